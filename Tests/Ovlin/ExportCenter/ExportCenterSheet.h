/*
 * Puts a real ExportCenterView on screen over a project held in memory, with helpers that find its
 * controls and operate them as a user would. The constructor stores the project, connects
 * callbacks that record their arguments, then builds, shows and activates the view. A test acts
 * through the click, press, choose and type helpers and afterwards reads labels, the view's model
 * or the recorded lists. Lookups report a test failure when nothing matches.
 */
#pragma once

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "ExportCenter/ExportCenterView.h"
#include "ExportCenter/ExportIssueRow.h"
#include "ExportCenter/ExportSection.h"
#include "ExportCenter/ExportStepper.h"
#include "ExportCenter/ExportTile.h"
#include "Ovlin/ExportCenter/ExportCenterFixtures.h"

namespace ExportCenterTest {

// A const at namespace scope has internal linkage, so each test file that includes this header
// gets its own copy and nothing clashes at link time.
const QList<ComicExportFormat> windowFormats = {ComicExportFormat::pdf,  ComicExportFormat::png,
                                                 ComicExportFormat::jpeg, ComicExportFormat::tiff,
                                                 ComicExportFormat::epub, ComicExportFormat::cbz};

// A shown sheet over a project the test owns, with callbacks that record what they receive.
// The fix callback moves the element inside its page, as the window does.
struct Sheet {
    // currentPage counts from zero: passing 2 makes the third page the current one.
    explicit Sheet(ComicProject project, std::optional<qint64> currentPage = std::nullopt)
    {
        // The project has to be in the holder before the view is built on its binding, since the
        // view takes its first state, such as the page range, from it.
        holder.project = std::move(project);
        ExportCenterCallbacks callbacks;
        // The callbacks keep the this pointer, so a Sheet has to stay at the address where it was
        // built.
        callbacks.onExport = [this](const ComicExportOptions& options) { exports.append(options); };
        callbacks.onPrint = [this](const ComicExportOptions& options) { prints.append(options); };
        callbacks.onLocateIssue = [this](const ComicPreflightIssue& issue) { located.append(issue); };
        callbacks.onFixIssue = [this](const ComicPreflightIssue& issue) {
            fixed.append(issue);
            // An issue that arrives here must carry a page index. The element is matched by ID on
            // that page alone, and its size is left as it was.
            for (ComicElement& element : holder.project.pages[*issue.pageIndex].elements.forWriting())
                if (element.id == issue.elementID)
                    element.frame.origin = {0, 0};
        };
        view = std::make_unique<ExportCenterView>(holder.binding(), currentPage, windowFormats, callbacks);
        view->show();
        // Key tests depend on this: without an active window QApplication::focusWidget() can be
        // null and setFocus() has no visible effect.
        QApplication::setActiveWindow(view.get());
    }

    bool calledBack() const { return !exports.isEmpty() || !prints.isEmpty() || !located.isEmpty() || !fixed.isEmpty(); }

    // Uses EXPECT because gtest's ASSERT macros only compile in functions that return void. A miss
    // is therefore recorded, and null goes back to the caller.
    template <typename T>
    T* child(const char* name) const
    {
        T* found = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* exportButton() const { return child<QPushButton>("exportButton"); }
    QPushButton* printButton() const { return child<QPushButton>("printButton"); }
    QString text(const char* labelName) const { return child<QLabel>(labelName)->text(); }
    // Visibility is judged relative to the sheet, so the answer tells whether the widget would
    // show with the sheet open, even if the sheet itself is closed.
    bool shows(const QWidget* widget) const { return widget->isVisibleTo(view.get()); }

    ExportSection* section(const QString& title) const
    {
        for (ExportSection* card : view->findChildren<ExportSection*>())
            if (card->title() == title)
                return card;
        ADD_FAILURE() << "no card " << title.toStdString();
        return nullptr;
    }

    ExportTile* tile(const char* kind, const QString& title) const
    {
        for (ExportTile* candidate : view->findChildren<ExportTile*>(QString::fromLatin1(kind)))
            if (candidate->text() == title)
                return candidate;
        ADD_FAILURE() << "no tile " << title.toStdString();
        return nullptr;
    }
    // A click as the user makes it, on the button as laid out after the last change.
    static void click(QAbstractButton* button)
    {
        // mouseClick aims at the button's centre, so pending layout events have to run first or
        // the size and place used could be out of date.
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void pressPreset(const QString& title) const { click(tile("presetTile", title)); }
    void pressFormat(const QString& title) const
    {
        // The format tiles stay hidden until this toggle is on. Setting it again when it is
        // already on changes nothing, so the helper can be called repeatedly.
        child<QToolButton>("advancedFormatToggle")->setChecked(true);
        click(tile("formatTile", title));
    }
    QString highlightedPreset() const
    {
        // Joins the titles of all selected tiles, so comparing the result with one title also
        // proves that no second tile is highlighted. No selection gives an empty string.
        QString highlighted;
        for (ExportTile* candidate : view->findChildren<ExportTile*>(QStringLiteral("presetTile")))
            if (candidate->isSelected())
                highlighted += candidate->text();
        return highlighted;
    }

    // A picker choice as the user makes it: the item, then the activation.
    void choose(const char* pickerName, int value) const
    {
        QComboBox* picker = child<QComboBox>(pickerName);
        // findData gives -1 for an unknown value. The activation is emitted by hand because
        // setCurrentIndex() called from code does not send it.
        const int index = picker->findData(value);
        ASSERT_GE(index, 0) << pickerName << " has no " << value;
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
    void chooseScope(ExportPageScope scope) const
    {
        auto* group = child<QWidget>("pageScope")->findChild<QButtonGroup*>();
        // The IDs in the button group have to equal the positions in allCases, so both must list
        // the scopes in the same order.
        group->button(int(allCases<ExportPageScope>().indexOf(scope)))->click();
    }
    void typeRange(const QString& text) const
    {
        QLineEdit* field = child<QLineEdit>("pageRangeField");
        // The old text is removed and the new one typed with key events, which make the field emit
        // textEdited. setText() would not emit that signal.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    QList<ExportIssueRow*> shownRows() const
    {
        QList<ExportIssueRow*> rows;
        for (ExportIssueRow* row : view->issueRows())
            if (shows(row))
                rows.append(row);
        return rows;
    }

    // Declared before the view and so destroyed after it, because the view works on a binding made
    // by this holder.
    ProjectHolder holder;
    std::unique_ptr<ExportCenterView> view;
    QList<ComicExportOptions> exports;
    QList<ComicExportOptions> prints;
    QList<ComicPreflightIssue> located;
    QList<ComicPreflightIssue> fixed;
};

// Return and Escape as the user presses them: to the widget that has the focus.
inline void press(QWidget& window, Qt::Key key)
{
    // With no focused widget the key goes to the window itself.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, key);
}

}
