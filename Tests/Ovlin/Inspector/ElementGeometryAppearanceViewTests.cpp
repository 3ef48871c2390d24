/*
 * Drives the geometry and appearance controls as a user would, then checks both the stored page
 * element and the undo stack. A test builds elements, passes them to showSelected, and acts on a
 * picker, number field, slider, button or colour well. It reads the outcome with stored(), which
 * goes to the page and not to the control, so a control that merely looks right does not pass.
 * Step counts on the stack show how many writes an action made, and that showing or refusing a
 * value made none.
 */
#include <QColorDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Inspector/CompactNumberField.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/ElementGeometryAppearanceView.h"
#include "Inspector/InspectorColorWell.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/LocaleNumberField.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

namespace {

using Kind = ComicElementKind;

class GeometryAppearanceTest : public InspectorTest {
protected:
    // Selects the first element, so the list must not be empty. Events are processed before the
    // section is fetched so that the view has taken up the selection. The static_cast is
    // unchecked: the geometryAppearance slot has to hold an ElementGeometryAppearanceView.
    ElementGeometryAppearanceView& showSelected(const ComicElementList& elements)
    {
        InspectorView& view = showInspector(projectWith(elements));
        controller->state().setSelectedElementID(elements.first().id);
        QApplication::processEvents();
        return *static_cast<ElementGeometryAppearanceView*>(view.section(InspectorSectionSlot::geometryAppearance));
    }

    // The index follows the order of the list given to showSelected. The result is a copy, so one
    // taken before an action does not change with it.
    ComicElement stored(int index = 0) const { return page(0).elements[index]; }

    static void type(LocaleNumberField* field, const QString& text)
    {
        // Selecting everything first makes the keys replace the old text instead of adding to it,
        // and Return commits the entry.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }

    // A choice of the user in the picker.
    static void choose(InspectorPicker* picker, int row)
    {
        // Setting the index from code does not make a combo box emit activated, which Qt keeps for
        // choices of the user, so the signal is sent by hand. It also goes out when the row is
        // already the current one, and some tests below rely on that.
        picker->setCurrentIndex(row);
        emit picker->activated(row);
        QApplication::processEvents();
    }

    static bool rowShown(QWidget* field)
    {
        // The cast result is used unchecked, so the field's parent must have a QFormLayout as its
        // layout. isRowVisible asks the form about the row, which does not depend on the field
        // being scrolled into view.
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        return form->isRowVisible(field);
    }
};

}

TEST_F(GeometryAppearanceTest, APresetChoiceMakesFourStepsAndOnlyAChoiceAppliesIt)
{
    // Both colours differ from those of the preset chosen below, so each of the two colour writes
    // can be seen.
    ComicElement panel = element(Kind::panel);
    panel.fillHex = "#FFFFFF";
    panel.strokeHex = "#222222";
    // Pairs the preset's id with a fill the preset does not have, #123456 instead of #F7E7CE. If
    // selecting this panel applied the preset, its stored fill would change.
    ComicElement carrier = element(Kind::panel);
    carrier.fillPresetID = "fill-008";
    carrier.fillHex = "#123456";
    ElementGeometryAppearanceView& view = showSelected({panel, carrier});
    EXPECT_EQ(view.fillLibraryPicker()->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(view.fillLibraryPicker()->count(), 192);

    choose(view.fillLibraryPicker(), 8);
    ComicElement expected = panel;
    expected.fillPresetID = "fill-008";
    expected.fillPattern = ComicFillPattern::speedlines;
    expected.fillHex = "#F7E7CE";
    expected.strokeHex = "#111111";
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(view.fillLibraryPicker()->currentIndex(), 8);
    // One step each for the id, the pattern, the fill and the stroke, in that order, as the undos
    // below show.
    ASSERT_EQ(stack->count(), 4);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Page"));

    // Undo takes the writes back one at a time, the last first.
    stack->undo();
    EXPECT_EQ(stored().strokeHex, panel.strokeHex);
    EXPECT_EQ(stored().fillHex, expected.fillHex);
    stack->undo();
    EXPECT_EQ(stored().fillHex, panel.fillHex);
    EXPECT_EQ(stored().fillPattern, expected.fillPattern);
    stack->undo();
    EXPECT_EQ(stored().fillPattern, panel.fillPattern);
    // Three of the four steps are undone here, so the id, written first, is still set. The three
    // redos then bring back the pattern, the fill and the stroke.
    EXPECT_EQ(stored().fillPresetID, expected.fillPresetID);
    for (int step = 0; step < 3; ++step)
        stack->redo();
    EXPECT_EQ(stored(), expected);

    // "Custom" clears the id and keeps what the preset set.
    choose(view.fillLibraryPicker(), 0);
    expected.fillPresetID.reset();
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(stack->count(), 5);

    // Selecting a panel that carries a preset shows it without applying it.
    controller->state().setSelectedElementID(carrier.id);
    QApplication::processEvents();
    EXPECT_EQ(view.fillLibraryPicker()->currentIndex(), 8);
    EXPECT_EQ(stored(1), carrier);
    EXPECT_EQ(stack->count(), 5);
}

TEST_F(GeometryAppearanceTest, AnUnknownPresetShowsNoRowAndChoosingTheSameOneAgainWritesNothing)
{
    ComicElement unknown = element(Kind::image);
    // An id that matches no row gives index -1. Falling back to row 0 would show "Custom", which
    // stands for having no id at all.
    unknown.fillPresetID = "fill-999";
    ComicElement known = element(Kind::image);
    known.fillPresetID = "fill-008";
    known.fillHex = "#123456";
    ElementGeometryAppearanceView& view = showSelected({unknown, known});
    EXPECT_EQ(view.fillLibraryPicker()->currentIndex(), -1);

    controller->state().setSelectedElementID(known.id);
    QApplication::processEvents();
    // Row 8 is the preset this image already names. The choice must not put the preset's fill over
    // #123456, nor leave an empty step on the stack.
    choose(view.fillLibraryPicker(), 8);
    EXPECT_EQ(stored(1), known);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(GeometryAppearanceTest, AbsentStyleBlendAndPatternShowTheirFirstCaseAndAChoiceStoresIt)
{
    ComicElement panel = element(Kind::panel);
    // Absent values, not stored defaults: the pickers have to show the first case without having
    // written it.
    panel.strokeStyle.reset();
    panel.blendMode.reset();
    panel.fillPattern.reset();
    ElementGeometryAppearanceView& view = showSelected({panel});
    EXPECT_EQ(view.strokeStylePicker()->count(), 11);
    EXPECT_EQ(view.strokeStylePicker()->currentText(), displayName(ComicStrokeStyle::clean));
    QStringList blends;
    for (int row = 0; row < view.blendPicker()->count(); ++row)
        blends.append(view.blendPicker()->itemText(row));
    EXPECT_EQ(blends, (QStringList{"Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten"}));
    EXPECT_EQ(view.blendPicker()->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(view.graphicFillPicker()->currentText(), QStringLiteral("Solid"));

    // Row 0 is already the current row in all three pickers. Choosing it still makes a step each,
    // because an absent value and a stored first case are different.
    for (InspectorPicker* picker : {view.strokeStylePicker(), view.blendPicker(), view.graphicFillPicker()})
        choose(picker, 0);
    EXPECT_EQ(stored().strokeStyle, ComicStrokeStyle::clean);
    EXPECT_EQ(stored().blendMode, ComicBlendMode::normal);
    EXPECT_EQ(stored().fillPattern, ComicFillPattern::none);
    EXPECT_EQ(stack->count(), 3);

    // Counting from 0 in the list above, row 5 is "Lighten".
    choose(view.blendPicker(), 5);
    EXPECT_EQ(stored().blendMode, ComicBlendMode::lighten);
}

TEST_F(GeometryAppearanceTest, TheFillRowsShowForPanelsAndImagesOnly)
{
    const QList<std::pair<Kind, bool>> cases = {
        {Kind::panel, true}, {Kind::image, true}, {Kind::balloon, false},
        {Kind::caption, false}, {Kind::lettering, false}, {Kind::sticker, false},
    };
    // Built in the order of the cases, so one index serves both the expected result and the
    // element to select.
    ComicElementList elements;
    for (const auto& c : cases)
        elements.append(element(c.first));
    ElementGeometryAppearanceView& view = showSelected(elements);
    for (qsizetype index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(rawValue(cases[index].first).toStdString());
        controller->state().setSelectedElementID(elements[index].id);
        QApplication::processEvents();
        EXPECT_EQ(rowShown(view.graphicFillPicker()), cases[index].second);
        EXPECT_EQ(rowShown(view.fillLibraryPicker()), cases[index].second);
        EXPECT_TRUE(rowShown(view.opacitySlider()));
        EXPECT_TRUE(rowShown(view.rotationField()));
    }
}

TEST_F(GeometryAppearanceTest, NumberFieldsRefuseWhatWouldNotReopenAndStoreTheRestAsTyped)
{
    ComicElement panel = element(Kind::panel);
    // Shown with one decimal as 10.5 while 10.46 stays stored. The comparisons with panel below
    // would fail if the field wrote its rounded text back.
    panel.rotationDegrees = 10.46;
    ElementGeometryAppearanceView& view = showSelected({panel});
    EXPECT_EQ(view.rotationField()->lineEdit()->text(), QLocale().toString(10.5, 'f', 1));
    EXPECT_EQ(view.xField()->field()->lineEdit()->width(), 62);
    EXPECT_EQ(view.xField()->field()->lineEdit()->accessibleName(), QStringLiteral("X"));

    // saysWhy tells the two kinds of refusal apart: text that is no number is dropped without a
    // message, while a number that is out of range or not finite gets a reason.
    struct Refused {
        const char* name;
        LocaleNumberField* field;
        QString text;
        bool saysWhy;
    };
    // The limits are probed just outside: 10001 is refused for the width and 100001 for x. The
    // accepted entries further down sit right on an edge, 10000 for the height and -100000 for y.
    const QList<Refused> refused = {
        {"X abc", view.xField()->field(), "abc", false},
        {"W 0", view.widthField()->field(), "0", true},
        {"W 10001", view.widthField()->field(), "10001", true},
        {"X 100001", view.xField()->field(), "100001", true},
        {"Stroke inf", view.strokeWidthField(), "inf", true},
        {"Rotation nan", view.rotationField(), "nan", true},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        type(c.field, c.text);
        // Compares the whole element, so a refused entry may not touch another field either.
        EXPECT_EQ(stored(), panel);
        EXPECT_EQ(c.field->refusal().isEmpty(), !c.saysWhy);
    }
    EXPECT_EQ(stack->count(), 0);

    // An angle above a full turn is kept as typed: 370 is not turned into 10.
    type(view.rotationField(), "370");
    type(view.heightField()->field(), "10000");
    type(view.yField()->field(), "-100000");
    EXPECT_EQ(stored().rotationDegrees, 370);
    EXPECT_EQ(stored().frame.size.height, 10000);
    EXPECT_EQ(stored().frame.origin.y, -100000);
    EXPECT_EQ(stack->count(), 3);
}

// The reason under a compact field wraps to the width of its row, and it goes once it no longer
// applies: a value stored in the field, a value that changes by other means (here an undo), and
// another selected element.
TEST_F(GeometryAppearanceTest, ARefusalSpansItsRowAndClearsOnTheNextValueAndSelection)
{
    const ComicElement panel = element(Kind::panel);
    const ComicElement other = element(Kind::panel);
    ElementGeometryAppearanceView& view = showSelected({panel, other});
    LocaleNumberField* width = view.widthField()->field();
    // An ASSERT inside a lambda leaves only the lambda, so after a failure here the test itself
    // goes on.
    const auto refuse = [&] {
        type(width, "0");
        QApplication::processEvents();
        ASSERT_FALSE(width->refusal().isEmpty());
    };
    // Finds the line by its text, since the view gives no direct access to it. Once the refusal is
    // empty, a visible label with empty text would match, so a nullptr result also means that no
    // blank line is left standing.
    const auto shownRefusal = [&]() -> QLabel* {
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->text() == width->refusal() && label->isVisible())
                return label;
        return nullptr;
    };

    refuse();
    QLabel* line = shownRefusal();
    ASSERT_NE(line, nullptr);
    // Wider than the two fields together, and so at most two lines: not a word or two a line.
    EXPECT_GT(line->width(), 2 * width->lineEdit()->width());
    EXPECT_LE(line->height(), 2 * line->fontMetrics().lineSpacing() + 2);

    type(width, "120");
    EXPECT_TRUE(width->refusal().isEmpty());
    EXPECT_EQ(shownRefusal(), nullptr);

    refuse();
    // The refused 0 never reached the stack, so this undo takes back the 120 typed before it and
    // the width returns to that of panel.
    stack->undo();
    QApplication::processEvents();
    EXPECT_EQ(stored().frame.size.width, panel.frame.size.width);
    EXPECT_TRUE(width->refusal().isEmpty());

    refuse();
    controller->state().setSelectedElementID(other.id);
    QApplication::processEvents();
    EXPECT_TRUE(width->refusal().isEmpty());
    EXPECT_EQ(shownRefusal(), nullptr);
}

TEST_F(GeometryAppearanceTest, AColourChosenInTheWellIsStoredAsSixUpperCaseDigits)
{
    ComicElement balloon = element(Kind::balloon);
    // Eight digits with the alpha last. Qt's own reading of such a string puts the alpha first and
    // would give 22, 33, 80 as the colour.
    balloon.fillHex = "#11223380";
    ElementGeometryAppearanceView& view = showSelected({balloon});
    view.fillWell()->click();
    // The dialog can be reached here only because click() returns while it is open. A dialog that
    // blocked until it was closed would hang the test.
    QColorDialog* dialog = view.fillWell()->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->currentColor(), QColor(0x11, 0x22, 0x33));
    // The green part, 0x0C, checks that a leading zero is kept: without padding the result would
    // have five digits.
    dialog->setCurrentColor(QColor(0xAB, 0x0C, 0xFE));
    dialog->accept();
    QApplication::processEvents();
    EXPECT_EQ(stored().fillHex, QStringLiteral("#AB0CFE"));
    EXPECT_EQ(stack->count(), 1);

    // A colour without an sRGB form writes nothing.
    view.strokeWell()->choose(QColor());
    EXPECT_EQ(stored().strokeHex, balloon.strokeHex);
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(GeometryAppearanceTest, SlidersStayInTheirRangesAndSquareIsDisabledAtZeroOnly)
{
    ComicElement image = element(Kind::image);
    image.cornerRadius = 0;
    image.opacity = 0.5;
    ElementGeometryAppearanceView& view = showSelected({image});
    EXPECT_FALSE(view.squareButton()->isEnabled());

    // Home and End go to the ends of the slider, which are 0.1 and 1 for the opacity, so an
    // element cannot be made fully invisible with it.
    QTest::keyClick(view.opacitySlider(), Qt::Key_Home);
    EXPECT_EQ(stored().opacity, 0.1);
    QTest::keyClick(view.opacitySlider(), Qt::Key_End);
    EXPECT_EQ(stored().opacity, 1.0);

    QTest::keyClick(view.cornerRadiusSlider(), Qt::Key_End);
    EXPECT_EQ(stored().cornerRadius, 80);
    // The field accepts more than the slider's top of 80. The slider then rests at its last
    // position, and 120 must stay stored instead of being pulled back to 80.
    type(view.cornerRadiusField(), "120");
    EXPECT_EQ(stored().cornerRadius, 120);
    EXPECT_EQ(view.cornerRadiusSlider()->value(), DoubleSlider::resolution);

    // Even 0.01 counts as rounded, so the button goes by an exact zero and not by a value that
    // looks like one.
    type(view.cornerRadiusField(), "0.01");
    EXPECT_TRUE(view.squareButton()->isEnabled());
    const int steps = stack->count();
    view.squareButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(stored().cornerRadius, 0);
    EXPECT_FALSE(view.squareButton()->isEnabled());
    EXPECT_EQ(stack->count(), steps + 1);
}
