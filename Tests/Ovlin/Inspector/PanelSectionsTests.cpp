/*
 * Works the inspector's picture and outline sections for a panel through their widgets, then reads
 * the stored project back. A test builds its elements by hand, hands them to showSelected, acts
 * through a button, a picker or a file import, and compares page(0), the undo stack or the
 * selection. Imports finish through the event loop, so their results may be read only after the
 * preparing flag has dropped.
 */
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Inspector/InspectorPicker.h"
#include "Inspector/PanelSections.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ComicElementKind;

class PanelSectionsTest : public InspectorTest {
protected:
    // Selects after the view is built, then runs the pending events, so that the sections can
    // follow the selection before the test reads them.
    InspectorView& showSelected(const ComicElementList& elements, const QUuid& selected)
    {
        InspectorView& view = showInspector(projectWith(elements));
        controller->state().setSelectedElementID(selected);
        QApplication::processEvents();
        return view;
    }
    PanelImageSection& imageSection() const
    {
        return *static_cast<PanelImageSection*>(inspector->section(InspectorSectionSlot::panelImage));
    }
    PanelShapeSection& shapeSection() const
    {
        return *static_cast<PanelShapeSection*>(inspector->section(InspectorSectionSlot::panelShape));
    }
    // Imports the file into the selected panel and waits for the picture to come back.
    void importAndWait(const QString& path)
    {
        inspector->importPanelPhoto({path});
        // When the wait times out, ASSERT leaves only this helper; the calling test goes on to its
        // own checks.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !inspector->isPreparingPanelPhoto(); }));
        QApplication::processEvents();
    }
    QString writeImage(const QString& name, int width, int height, bool alpha)
    {
        QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // An opacity of 120 out of 255 makes the picture truly translucent, not merely stored in a
        // format with an alpha channel.
        image.fill(alpha ? QColor(200, 40, 40, 120) : QColor(40, 90, 200));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    static ComicElement panel(CanvasRect frame)
    {
        ComicElement made = ComicElement::make(Kind::panel, frame.center());
        made.frame = frame;
        return made;
    }

    QTemporaryDir folder;
};

}

TEST_F(PanelSectionsTest, TheImportChoosesFillOrFitAndResetsTheAdjustments)
{
    ComicElement target = panel({40, 40, 220, 160});
    target.imageData = QByteArray("old");
    target.imageScale = 2.5;
    target.imageFilter = ComicImageFilter::noir;
    showSelected({target}, target.id);
    EXPECT_EQ(imageSection().chooseButton()->text(), u"Replace Photo or Logo…"_s);

    struct Case {
        QString path;
        ComicImageContentMode mode;
    };
    // The panel is 220 by 160, a ratio of 1.375. The alpha picture has that very ratio (440 /
    // 320), so its transparency alone accounts for fit. 4000 / 1000 is 4, far wider than the
    // panel, and gives fit as well; 450 / 320 is about 1.41, close enough for fill.
    const QList<Case> cases{
        {writeImage(u"alpha.png"_s, 440, 320, true), ComicImageContentMode::fit},
        {writeImage(u"wide.jpg"_s, 4000, 1000, false), ComicImageContentMode::fit},
        {writeImage(u"near.jpg"_s, 450, 320, false), ComicImageContentMode::fill},
    };
    for (const Case& c : cases) {
        // The cases share one panel and one stack, so the count is taken afresh: an import with
        // all its resets must be a single undo step.
        const int steps = stack->count();
        importAndWait(c.path);
        const ComicElement stored = page(0).elements[0];
        EXPECT_EQ(stored.imageContentMode, c.mode) << c.path.toStdString();
        EXPECT_NE(stored.imageData, QByteArray("old"));
        EXPECT_EQ(stored.imageScale, 1);
        EXPECT_EQ(stored.imageFilter, ComicImageFilter::none);
        EXPECT_EQ(stack->count(), steps + 1);
    }
}

TEST_F(PanelSectionsTest, AnUnreadableFileShowsTheSentenceAndChangesNothing)
{
    const ComicElement target = panel({40, 40, 220, 160});
    showSelected({target}, target.id);
    EXPECT_EQ(imageSection().chooseButton()->text(), u"Choose Photo or Logo…"_s);
    // isVisibleTo tells whether the widget would show if the inspector did, so the check does not
    // depend on a window being on screen.
    EXPECT_TRUE(imageSection().dropHint()->isVisibleTo(inspector.get()));
    EXPECT_FALSE(imageSection().removeButton()->isVisibleTo(inspector.get()));

    const QString path = folder.filePath(u"garbage.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The PNG signature comes first, so the suffix and the opening bytes both promise a picture,
    // and the failure has to come from reading the rest.
    file.write("\x89PNG\r\n\x1a\nnot really a picture");
    file.close();
    const ComicProject before = project();
    importAndWait(path);
    EXPECT_EQ(inspector->panelImageError(), u"The selected file is not a supported image."_s);
    ASSERT_NE(inspector->openAlert(), nullptr);
    EXPECT_EQ(inspector->openAlert()->informativeText(), u"The selected file is not a supported image."_s);
    // The error text stays set while the alert is open and is cleared by answering it.
    answerAlert(u"OK"_s);
    EXPECT_EQ(inspector->panelImageError(), std::nullopt);
    EXPECT_EQ(project(), before);
}

TEST_F(PanelSectionsTest, ASelectionMovedToABalloonDropsThePicture)
{
    const ComicElement target = panel({40, 40, 220, 160});
    const ComicElement balloon = ComicElement::make(Kind::balloon, {300, 300});
    showSelected({target, balloon}, target.id);
    const ComicProject before = project();
    inspector->importPanelPhoto({writeImage(u"photo.jpg"_s, 300, 200, false)});
    // The picture is prepared on another thread and reported through the event loop, so the
    // selection changes before it returns.
    controller->state().setSelectedElementID(balloon.id);
    // The flag drops for a discarded picture too, so the comparison below runs after the result
    // has come back, not before.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !inspector->isPreparingPanelPhoto(); }));
    EXPECT_EQ(project(), before);
}

TEST_F(PanelSectionsTest, FreeformAndRectangleSwitchTheOutline)
{
    ComicElement rounded = panel({40, 40, 220, 160});
    rounded.cornerRadius = 12;
    showSelected({rounded}, rounded.id);
    PanelShapeSection& section = shapeSection();
    EXPECT_EQ(section.operationPicker()->currentText(), u"None"_s);
    EXPECT_FALSE(section.rectangleButton()->isEnabled());
    EXPECT_FALSE(section.applyButton()->isEnabled());

    section.freeformButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(page(0).elements[0].freeformPoints, PanelShapeSection::freeformPreset());
    EXPECT_EQ(page(0).elements[0].cornerRadius, 0);
    // One click makes two undo steps here, with both the points and the corner radius changed.
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(section.rectangleButton()->isEnabled());

    section.rectangleButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(page(0).elements[0].freeformPoints, std::nullopt);

    // None is stored as a present case.
    section.operationPicker()->activated(0);
    EXPECT_EQ(page(0).elements[0].shapeOperation, ComicShapeOperation::none);
}

TEST_F(PanelSectionsTest, ApplyToGroupSelectsTheCombinedPanelOrNothing)
{
    const QUuid group = QUuid::createUuid();
    ComicElement first = panel({40, 40, 200, 160});
    ComicElement second = panel({160, 100, 200, 160});
    ComicElement other = panel({40, 500, 100, 100});
    // The loop goes over pointers so that it changes first and second themselves; a list of values
    // would hold copies.
    for (ComicElement* member : {&first, &second}) {
        member->groupID = group;
        member->shapeOperation = ComicShapeOperation::union_;
    }
    // The ungrouped panel stands between the two members: three elements become two, because it
    // survives while the members give way to one combined panel at the end of the list.
    showSelected({first, other, second}, first.id);
    ASSERT_TRUE(shapeSection().applyButton()->isEnabled());
    shapeSection().applyButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(page(0).elements.size(), 2);
    const ComicElement combined = page(0).elements.last();
    EXPECT_NE(combined.id, first.id);
    EXPECT_NE(combined.id, second.id);
    EXPECT_EQ(controller->state().selectedElementID(), std::optional<QUuid>(combined.id));
    EXPECT_EQ(controller->state().selectedElementIDs(), QSet<QUuid>{combined.id});

    // Rotating a member keeps the group from combining: the project stays as it was, yet the
    // selection is cleared and the inspector falls back to the document. The local copies are
    // still uncombined, so they can be shown again.
    second.rotationDegrees = 15;
    showSelected({first, second}, first.id);
    const ComicProject before = project();
    shapeSection().applyButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(project(), before);
    EXPECT_EQ(controller->state().selectedElementID(), std::nullopt);
    EXPECT_EQ(inspector->titleLabel()->text(), u"Document"_s);
}
