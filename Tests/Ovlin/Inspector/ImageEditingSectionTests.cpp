/*
 * Checks the photo editing section: rotation, flips, framing, colour adjustments, filter and
 * corner transparency. Each adjustment is an optional field of the element, and much of what is
 * tested is the difference between an absent value, a stored default and a real edit. Tests start
 * from untouchedPhoto, where none is set, act on the controls through showSelected, and read the
 * element back with stored(). InspectorView::hasImageEdits is also tested directly, without any
 * controls.
 */
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Inspector/DoubleSlider.h"
#include "Inspector/ImageEditingSection.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorToggle.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

namespace {

using Kind = ComicElementKind;

class ImageEditingTest : public InspectorTest {
protected:
    // Puts a project with this one element into a new inspector and selects it. A test may call it
    // again for another photo and must then use the newly returned section. The cast is unchecked,
    // so the imageEditing slot has to hold an ImageEditingSection.
    ImageEditingSection& showSelected(const ComicElement& photo)
    {
        InspectorView& view = showInspector(projectWith({photo}));
        controller->state().setSelectedElementID(photo.id);
        QApplication::processEvents();
        return *static_cast<ImageEditingSection*>(view.section(InspectorSectionSlot::imageEditing));
    }

    // Reads the first element only, which is enough because showSelected makes a page with a
    // single one.
    ComicElement stored() const { return page(0).elements[0]; }

    static void click(QAbstractButton* button)
    {
        // Events run after the click so that enabled states and visible rows are up to date for
        // the next check.
        button->click();
        QApplication::processEvents();
    }
};

// A photo whose fifteen adjustments are all absent.
ComicElement untouchedPhoto(Kind kind = Kind::panel)
{
    ComicElement made = ComicElement::make(kind, {200, 300});
    // The bytes need not be a real picture. They only have to be present, as the section stays
    // hidden for an element without a photo.
    made.imageData = QByteArray("image");
    return made;
}

}

TEST_F(ImageEditingTest, QuarterTurnsWrapAroundAndNeverGoNegative)
{
    ImageEditingSection& section = showSelected(untouchedPhoto());
    click(section.rotateLeftButton());
    // Absent turns count as 0, and one turn left from 0 is stored as 3, not as -1.
    EXPECT_EQ(stored().imageRotationQuarterTurns, 3);

    ComicElement zero = untouchedPhoto(Kind::image);
    zero.imageRotationQuarterTurns = 0;
    ImageEditingSection& again = showSelected(zero);
    QList<std::optional<qint64>> turns;
    for (int click = 0; click < 4; ++click) {
        // The loop variable hides the helper of the same name, hence this->.
        this->click(again.rotateRightButton());
        turns.append(stored().imageRotationQuarterTurns);
    }
    // The fourth turn stores 0 and does not clear the field.
    EXPECT_EQ(turns, (QList<std::optional<qint64>>{1, 2, 3, 0}));
    // Counts the four right turns only. The left turn made before the second showSelected is no
    // longer on the stack.
    EXPECT_EQ(stack->count(), 4);
}

TEST_F(ImageEditingTest, TheRotateAndFlipButtonsSayWhatTheyDoAndFlipsStayPresent)
{
    ImageEditingSection& section = showSelected(untouchedPhoto());
    struct Case {
        QToolButton* button;
        const char* name;
        const char* help;
    };
    // The buttons show an icon and no text, so the accessible name and the tool tip are the only
    // words that tell them apart.
    for (const Case& c : {Case{section.rotateLeftButton(), "Rotate Left", "Rotate image left 90 degrees"},
                          Case{section.rotateRightButton(), "Rotate Right", "Rotate image right 90 degrees"},
                          Case{section.flipHorizontalButton(), "Flip Horizontally", "Flip image horizontally"},
                          Case{section.flipVerticalButton(), "Flip Vertically", "Flip image vertically"}}) {
        EXPECT_EQ(c.button->accessibleName(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.button->toolTip(), QString::fromUtf8(c.help));
        EXPECT_FALSE(c.button->icon().isNull()) << c.name;
        EXPECT_TRUE(c.button->text().isEmpty());
    }
    click(section.flipHorizontalButton());
    EXPECT_EQ(stored().imageFlipHorizontal, true);
    click(section.flipHorizontalButton());
    // Flipping back stores false instead of clearing the field. The vertical flip was never
    // touched and so stays absent.
    EXPECT_EQ(stored().imageFlipHorizontal, false);
    EXPECT_EQ(stored().imageFlipVertical, std::nullopt);
}

TEST_F(ImageEditingTest, RecenterAndResetAreEnabledByTheirOwnFieldsAndWriteOnce)
{
    ImageEditingSection& section = showSelected(untouchedPhoto());
    EXPECT_FALSE(section.recenterButton()->isEnabled());
    EXPECT_FALSE(section.resetButton()->isEnabled());

    // The content mode counts as an edit for Reset but not for Recenter, which looks at the zoom
    // and the offsets.
    click(section.fitModeButton());
    EXPECT_EQ(stored().imageContentMode, ComicImageContentMode::fit);
    EXPECT_FALSE(section.recenterButton()->isEnabled());
    EXPECT_TRUE(section.resetButton()->isEnabled());

    // Makes edits of both kinds: the offset and the zoom, which Recenter takes back, and the
    // exposure and the flip, which it must leave alone.
    QTest::keyClick(section.horizontalSlider(), Qt::Key_Right);
    QTest::keyClick(section.zoomSlider(), Qt::Key_End);
    QTest::keyClick(section.exposureSlider(), Qt::Key_Home);
    click(section.flipVerticalButton());
    EXPECT_EQ(stored().imageScale, 4);
    EXPECT_EQ(stored().imageExposure, -2);
    EXPECT_TRUE(section.recenterButton()->isEnabled());

    int steps = stack->count();
    click(section.recenterButton());
    // Three fields change in one step, so a single undo would bring back the whole framing.
    EXPECT_EQ(stack->count(), steps + 1);
    EXPECT_EQ(stored().imageScale, 1);
    EXPECT_EQ(stored().imageOffsetX, 0);
    EXPECT_EQ(stored().imageOffsetY, 0);
    EXPECT_EQ(stored().imageExposure, -2);
    EXPECT_EQ(stored().imageFlipVertical, true);
    EXPECT_EQ(stored().imageContentMode, ComicImageContentMode::fit);
    EXPECT_FALSE(section.recenterButton()->isEnabled());

    steps = stack->count();
    click(section.resetButton());
    EXPECT_EQ(stack->count(), steps + 1);
    // Reset stores the defaults as present values and does not clear the fields, so each one is
    // listed here. The id and the frame are copied from the stored element because Reset has no
    // say in them.
    ComicElement expected = untouchedPhoto();
    expected.id = stored().id;
    expected.imageContentMode = ComicImageContentMode::fill;
    expected.imageScale = 1;
    expected.imageOffsetX = 0;
    expected.imageOffsetY = 0;
    expected.imageExposure = 0;
    expected.imageContrast = 1;
    expected.imageSaturation = 1;
    expected.imageWarmth = 0;
    expected.imageRotationQuarterTurns = 0;
    expected.imageFlipHorizontal = false;
    expected.imageFlipVertical = false;
    expected.imageFilter = ComicImageFilter::none;
    expected.imageFilterIntensity = 1;
    expected.instantAlphaEnabled = false;
    expected.instantAlphaTolerance = 0.18;
    expected.frame = stored().frame;
    EXPECT_EQ(stored(), expected);
    EXPECT_FALSE(section.resetButton()->isEnabled());
    // Present defaults are no edits. If they were, Reset would stay enabled after its own work.
    EXPECT_FALSE(InspectorView::hasImageEdits(stored()));
}

TEST_F(ImageEditingTest, HasImageEditsLooksAtEachOfTheFifteenFields)
{
    const ComicElement base = untouchedPhoto();
    // Each entry moves one field away from its default, so a field that hasImageEdits forgets
    // fails under its own name. The saturation uses NaN, which is unequal to every number: a test
    // with != 1 sees it, while one that asks whether the difference is greater than some bound
    // would not.
    const QList<std::pair<const char*, std::function<void(ComicElement&)>>> edits = {
        {"fit", [](ComicElement& e) { e.imageContentMode = ComicImageContentMode::fit; }},
        {"zoom", [](ComicElement& e) { e.imageScale = 1.5; }},
        {"offset x", [](ComicElement& e) { e.imageOffsetX = -0.2; }},
        {"offset y", [](ComicElement& e) { e.imageOffsetY = 0.2; }},
        {"exposure", [](ComicElement& e) { e.imageExposure = 1; }},
        {"contrast", [](ComicElement& e) { e.imageContrast = 0.5; }},
        {"saturation", [](ComicElement& e) { e.imageSaturation = std::nan(""); }},
        {"warmth", [](ComicElement& e) { e.imageWarmth = 0.1; }},
        {"turns", [](ComicElement& e) { e.imageRotationQuarterTurns = 2; }},
        {"flip h", [](ComicElement& e) { e.imageFlipHorizontal = true; }},
        {"flip v", [](ComicElement& e) { e.imageFlipVertical = true; }},
        {"filter", [](ComicElement& e) { e.imageFilter = ComicImageFilter::noir; }},
        {"strength", [](ComicElement& e) { e.imageFilterIntensity = 0.5; }},
        {"corner colour", [](ComicElement& e) { e.instantAlphaEnabled = true; }},
        {"tolerance", [](ComicElement& e) { e.instantAlphaTolerance = 0.3; }},
    };
    EXPECT_FALSE(InspectorView::hasImageEdits(base));
    for (const auto& [name, edit] : edits) {
        // A fresh copy for each entry. Edits that piled up would hide a forgotten field behind the
        // ones before it.
        ComicElement edited = base;
        edit(edited);
        EXPECT_TRUE(InspectorView::hasImageEdits(edited)) << name;
    }
}

TEST_F(ImageEditingTest, StrengthAndToleranceShowOnlyWhileTheyApplyAndKeepTheirValues)
{
    ImageEditingSection& section = showSelected(untouchedPhoto(Kind::image));
    EXPECT_EQ(section.filterPicker()->currentText(), QStringLiteral("Original"));
    EXPECT_EQ(section.filterPicker()->count(), 18);
    EXPECT_FALSE(section.showsRow(section.strengthSlider()));
    EXPECT_FALSE(section.showsRow(section.toleranceSlider()));

    section.filterPicker()->setCurrentIndex(1);
    // Setting the index does not emit activated, so the user's choice is signalled by hand.
    emit section.filterPicker()->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(section.filterPicker()->currentText(), QStringLiteral("Comic Ink"));
    EXPECT_EQ(stored().imageFilter, ComicImageFilter::comic);
    EXPECT_TRUE(section.showsRow(section.strengthSlider()));
    // The strength is still absent here and reads as 1, the top of the slider. Home then stores 0,
    // a value that can be told from that default below.
    EXPECT_EQ(section.strengthSlider()->value(), DoubleSlider::resolution);
    QTest::keyClick(section.strengthSlider(), Qt::Key_Home);

    section.filterPicker()->setCurrentIndex(0);
    emit section.filterPicker()->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(stored().imageFilter, ComicImageFilter::none);
    // Going back to "Original" hides the row but keeps the strength at 0, so it is not put back to
    // 1.
    EXPECT_EQ(stored().imageFilterIntensity, 0);
    EXPECT_FALSE(section.showsRow(section.strengthSlider()));

    click(section.cornerColorToggle());
    EXPECT_EQ(stored().instantAlphaEnabled, true);
    EXPECT_TRUE(section.showsRow(section.toleranceSlider()));
    // The absent tolerance reads as 0.18. It is compared through positionOf because the slider
    // holds whole positions, not the number itself.
    EXPECT_EQ(section.toleranceSlider()->value(), section.toleranceSlider()->positionOf(0.18));
    EXPECT_EQ(section.cornerColorToggle()->toolTip(),
              QStringLiteral("Makes colors similar to the image's lower-left corner transparent"));
    click(section.cornerColorToggle());
    EXPECT_FALSE(section.showsRow(section.toleranceSlider()));
    EXPECT_EQ(stored().instantAlphaEnabled, false);
}

TEST_F(ImageEditingTest, OnlyPanelsAndImagesHoldingAPhotoShowTheSection)
{
    // Each element misses one of the two conditions: the sticker holds a photo but is of the wrong
    // kind, and the panel is of the right kind but holds none.
    ComicElement sticker = untouchedPhoto(Kind::sticker);
    ComicElement bare = element(Kind::panel);
    InspectorView& view = showInspector(projectWith({sticker, bare}));
    controller->state().setSelectedElementID(sticker.id);
    QApplication::processEvents();
    EXPECT_FALSE(visibleBoxTitles().contains("Image Editing"));

    controller->state().setSelectedElementID(bare.id);
    QApplication::processEvents();
    EXPECT_FALSE(visibleBoxTitles().contains("Image Editing"));
    // The photo arrives through the page while the selection stays the same, so the section has to
    // follow the content of the element and not just a change of selection. Index 1 is the bare
    // panel.
    ComicPage withPhoto = page(0);
    withPhoto.elements.writable(1).imageData = QByteArray("image");
    view.page().set(withPhoto);
    QApplication::processEvents();
    EXPECT_TRUE(visibleBoxTitles().contains("Image Editing"));
}
