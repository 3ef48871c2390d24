#pragma once

#include <QApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "Inspector/InspectorView.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

// An inspector on a workspace controller, as the window's trailing column holds it, shown
// off-screen at its ideal width.
class InspectorTest : public WorkspaceTest {
protected:
    void TearDown() override
    {
        inspector.reset();
        WorkspaceTest::TearDown();
    }

    InspectorView& showInspector(const ComicProject& project)
    {
        inspector.reset();
        open(project);
        inspector = std::make_unique<InspectorView>(*controller);
        inspector->resize(280, 1600);
        inspector->show();
        QApplication::processEvents();
        return *inspector;
    }

    // One page holding the elements, from back to front.
    static ComicProject projectWith(const ComicElementList& elements)
    {
        ComicProject project = makeProject(1);
        project.pages[0].elements = elements;
        return project;
    }

    static ComicElement element(ComicElementKind kind, bool withImage = false)
    {
        ComicElement made = ComicElement::make(kind, {200, 300});
        if (withImage)
            made.imageData = QByteArray("image");
        return made;
    }

    // The titles of the element form's boxes on screen, top to bottom ("" for an untitled box).
    QStringList visibleBoxTitles() const
    {
        QList<QGroupBox*> boxes;
        for (QGroupBox* box : inspector->findChildren<QGroupBox*>()) {
            if (box->isVisibleTo(inspector.get()))
                boxes.append(box);
        }
        std::sort(boxes.begin(), boxes.end(), [this](QGroupBox* a, QGroupBox* b) {
            return a->mapTo(inspector.get(), QPoint()).y() < b->mapTo(inspector.get(), QPoint()).y();
        });
        QStringList titles;
        for (QGroupBox* box : boxes)
            titles.append(box->title());
        return titles;
    }

    // Chooses the button with `text` in the inspector's open alert.
    void answerAlert(const QString& text)
    {
        QMessageBox* alert = inspector->openAlert();
        ASSERT_NE(alert, nullptr);
        for (QAbstractButton* button : alert->buttons()) {
            if (button->text() == text) {
                button->click();
                QApplication::processEvents();
                return;
            }
        }
        FAIL() << "no button " << text.toStdString();
    }

    std::unique_ptr<InspectorView> inspector;
};
