/*
 * Drives the element style palette through its public calls and simulated clicks, then checks what
 * it shows. A test feeds the view a selected element, which decides its header, whether cards or a
 * hint appear, what shape they preview and which card is marked. A click travels the other way: it
 * reaches the callback given to the view, and the test, acting as owner, answers with a new
 * selected element. The last test needs no view and checks how a card limits the font size and
 * corner radius it previews.
 */
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "Panels/ElementStyleCard.h"
#include "Panels/ElementStylePaletteView.h"

namespace {

// The id is new on each call, so two styles with one name still differ. A test that needs to refer
// to a style later has to keep the returned value rather than build it again.
ComicElementStyle style(const QString& name)
{
    ComicElementStyle result;
    result.id = QUuid::createUuid();
    result.name = name;
    result.fillHex = QStringLiteral("#FFFFFF");
    result.strokeHex = QStringLiteral("#111111");
    result.strokeWidth = 2;
    return result;
}

// Leaving out styleID gives an element with no style applied, which is the case where no card may
// be marked.
ComicElement element(ComicElementKind kind, std::optional<QUuid> styleID = std::nullopt)
{
    ComicElement result = ComicElement::make(kind, {100, 100});
    result.styleID = styleID;
    return result;
}

// The callback given to the view captures this, so a Palette must stay where it was built. The
// members' order matters too: applied is declared before view, so it exists before the view can
// call back and outlives the view on destruction.
struct Palette {
    Palette()
        : view([this](const ComicElementStyle& applied) { this->applied.append(applied); })
    {
        styles = {style(QStringLiteral("Ink")), style(QStringLiteral("Pastel")), style(QStringLiteral("Noir"))};
        view.setStyles(styles);
        view.resize(220, 284);
        // The view has to be shown because QWidget::isVisible is false for children of a hidden
        // window, and the hint check relies on it.
        view.show();
    }
    QList<ComicElementStyle> styles;
    QList<ComicElementStyle> applied;
    ElementStylePaletteView view;
};

// Gives one flag per card in card order, so a comparison with a whole list also fails when a
// second card is marked or a card is missing.
QList<bool> marked(const ElementStylePaletteView& view)
{
    QList<bool> result;
    for (const ElementStyleCard* card : view.cards())
        result.append(card->isSelected());
    return result;
}

}

TEST(ElementStylePalette, HeaderAndHintFollowTheSelectedElement)
{
    Palette palette;
    // One view runs through the rows in order, so they also test the changes between states: the
    // sticker row must leave the hint up, and the balloon row must replace it with cards.
    const struct {
        const char* name;
        std::optional<ComicElement> selected;
        const char* label;
        bool grid;
    } cases[] = {
        {"nothing selected", std::nullopt, "Select an element", false},
        {"sticker", element(ComicElementKind::sticker), "Comic Asset", false},
        {"balloon", element(ComicElementKind::balloon), "Balloon", true},
        {"caption", element(ComicElementKind::caption), "Caption", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        palette.view.setSelectedElement(row.selected);
        EXPECT_EQ(palette.view.selectionLabelText(), QString::fromUtf8(row.label));
        EXPECT_EQ(palette.view.isShowingGrid(), row.grid);
        // Without the grid the card list has to be empty, not merely hidden.
        EXPECT_EQ(palette.view.cards().size(), row.grid ? palette.styles.size() : 0);
        EXPECT_EQ(palette.view.findChild<QWidget*>(QStringLiteral("styleHint"))->isVisible(), !row.grid);
    }
    EXPECT_EQ(palette.view.accessibleName(), QStringLiteral("Element styles"));
}

TEST(ElementStylePalette, CardsShowTheKindsPreviewAndTwoPerRow)
{
    Palette palette;
    palette.view.setSelectedElement(element(ComicElementKind::balloon));
    const QList<ElementStyleCard*> cards = palette.view.cards();
    ASSERT_EQ(cards.size(), 3);
    // Positions come from the layout, which may not have run yet. Waiting until the second card
    // has left x = 0 keeps the comparisons below from reading unplaced cards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards[1]->x() > 0; }));
    for (const ElementStyleCard* card : cards)
        EXPECT_EQ(ElementStyleCard::previewShape(card->elementKind()), ElementStyleCard::PreviewShape::capsule);
    // Three cards at two per row: 0 and 1 share a row with equal widths, and 2 starts the next
    // one.
    EXPECT_EQ(cards[0]->y(), cards[1]->y());
    EXPECT_LT(cards[0]->x(), cards[1]->x());
    EXPECT_GT(cards[2]->y(), cards[0]->y());
    EXPECT_EQ(cards[0]->width(), cards[1]->width());

    palette.view.setSelectedElement(element(ComicElementKind::lettering));
    // The cards are fetched again after the selection changes; the pointers taken earlier are not
    // used past that point.
    EXPECT_EQ(ElementStyleCard::previewShape(palette.view.cards()[0]->elementKind()),
              ElementStyleCard::PreviewShape::lettering);
    for (ComicElementKind kind : {ComicElementKind::panel, ComicElementKind::caption, ComicElementKind::image})
        EXPECT_EQ(ElementStyleCard::previewShape(kind), ElementStyleCard::PreviewShape::roundedRectangle);
}

TEST(ElementStylePalette, ClickAppliesTheCardsStyleAndTheMarkFollowsTheElement)
{
    Palette palette;
    // The mark is found by style id: the element carries the id of styles[1], so the second card
    // is marked.
    palette.view.setSelectedElement(element(ComicElementKind::panel, palette.styles[1].id));
    EXPECT_EQ(marked(palette.view), QList<bool>({false, true, false}));

    QTest::mouseClick(palette.view.cards()[2], Qt::LeftButton, {}, palette.view.cards()[2]->rect().center());
    ASSERT_EQ(palette.applied.size(), 1);
    EXPECT_EQ(palette.applied[0], palette.styles[2]);
    // The click alone changes no mark: the owner's new element does.
    EXPECT_EQ(marked(palette.view), QList<bool>({false, true, false}));
    palette.view.setSelectedElement(element(ComicElementKind::panel, palette.styles[2].id));
    EXPECT_EQ(marked(palette.view), QList<bool>({false, false, true}));
    palette.view.setSelectedElement(element(ComicElementKind::panel));
    EXPECT_EQ(marked(palette.view), QList<bool>({false, false, false}));
}

TEST(ElementStyleCardTest, TooltipAndAccessibleTexts)
{
    Palette palette;
    palette.view.setSelectedElement(element(ComicElementKind::caption, palette.styles[0].id));
    ElementStyleCard* card = palette.view.cards()[0];
    EXPECT_EQ(card->toolTip(), QStringLiteral("Apply Ink to the selected element"));
    EXPECT_EQ(card->accessibleName(), QStringLiteral("Apply Ink style"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(palette.view.cards()[1])->state().checked);
}

TEST(ElementStyleCardTest, LetteringFontAndCornerRadiusLimits)
{
    const struct {
        // An unset size falls back to 24 and 40 is cut to 28. There is no lower limit at work
        // here: 2 stays 2.
        std::optional<double> size;
        double expected;
    } sizes[] = {{std::nullopt, 24}, {40, 28}, {28, 28}, {12, 12}, {2, 2}};
    for (const auto& row : sizes) {
        ComicElementStyle lettering = style(QStringLiteral("Shout"));
        lettering.fontSize = row.size;
        EXPECT_EQ(ElementStyleCard::letteringFontSize(lettering), row.expected);
    }
    ComicElementStyle unnamed = style(QStringLiteral("Shout"));
    EXPECT_EQ(ElementStyleCard::letteringFontName(unnamed), QStringLiteral("Bangers-Regular"));
    unnamed.fontName = QStringLiteral("Oi-Regular");
    EXPECT_EQ(ElementStyleCard::letteringFontName(unnamed), QStringLiteral("Oi-Regular"));
    unnamed.fontSize = 40;
    // The built font must use the limited size, so a style asking for 40 yields 28 pixels.
    EXPECT_EQ(ElementStyleCard::letteringFont(unnamed).pixelSize(), 28);

    const struct {
        // The radius is held between 0 and 10: 30 becomes 10, -5 becomes 0 and 4.5 passes
        // unchanged. NaN needs its own row because it compares false with both limits, so a plain
        // clamp could let it through; it must become 0.
        double radius;
        double expected;
    } radii[] = {{30, 10}, {-5, 0}, {4.5, 4.5}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& row : radii) {
        ComicElementStyle rounded = style(QStringLiteral("Soft"));
        rounded.cornerRadius = row.radius;
        EXPECT_EQ(ElementStyleCard::previewCornerRadius(rounded), row.expected) << row.radius;
    }
}
