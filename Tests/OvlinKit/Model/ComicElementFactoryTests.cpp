/*
 * Fixes what a newly made element looks like for each kind, and the exact content of the sample
 * page. The factory tests build elements from a kind and a centre point and compare frames, fonts
 * and defaults. The sample tests read a single shared page, whose ids therefore stay the same on
 * every read, and check its six elements by position.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Model/ComicPage.h"

namespace {

TEST(ComicElementFactory, FramesAreCentredOnThePointAndNeverClamped)
{
    struct Case {
        ComicElementKind kind;
        CanvasPoint center;
        CanvasRect frame;
    };
    // The origin is the centre minus half the kind's size. A caption of 220 × 72 at (5000, -300)
    // starts at 5000 - 110 = 4890 and -300 - 36 = -336; negative and very distant origins are kept
    // as they are.
    const Case cases[] = {
        {ComicElementKind::panel, {100, 100}, {-10, 20, 220, 160}},
        {ComicElementKind::balloon, {0, 0}, {-90, -50, 180, 100}},
        {ComicElementKind::caption, {5000, -300}, {4890, -336, 220, 72}},
        {ComicElementKind::lettering, {130, 55}, {0, 0, 260, 110}},
        {ComicElementKind::image, {-1e6, 1e6}, {-1e6 - 110, 1e6 - 80, 220, 160}},
        {ComicElementKind::sticker, {0, 0}, {-90, -90, 180, 180}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicElement::make(c.kind, c.center).frame, c.frame) << rawValue(c.kind).toStdString();
}

TEST(ComicElementFactory, OnlyLetteringCarriesAFont)
{
    for (ComicElementKind kind : allCases<ComicElementKind>()) {
        const ComicElement element = ComicElement::make(kind, {0, 0});
        if (kind == ComicElementKind::lettering) {
            EXPECT_EQ(element.fontName, std::optional<QString>(QStringLiteral("Bangers-Regular")));
            EXPECT_EQ(element.fontSize, std::optional<double>(48));
        } else {
            EXPECT_FALSE(element.fontName.has_value()) << rawValue(kind).toStdString();
            EXPECT_FALSE(element.fontSize.has_value()) << rawValue(kind).toStdString();
        }
    }
}

TEST(ComicElementFactory, KindLooksAndCommonDefaults)
{
    const ComicElement caption = ComicElement::make(ComicElementKind::caption, {0, 0});
    // The text ends in the single character U+2026, not in three dots.
    EXPECT_EQ(caption.text, QStringLiteral("Meanwhile") + QChar(0x2026));
    EXPECT_EQ(caption.fillHex, QStringLiteral("#155BD0"));
    EXPECT_EQ(caption.strokeHex, QStringLiteral("#155BD0"));

    const ComicElement sticker = ComicElement::make(ComicElementKind::sticker, {0, 0});
    EXPECT_EQ(sticker.fillHex, QStringLiteral("#FFFFFF00"));
    EXPECT_EQ(sticker.strokeWidth, 0);

    const ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {10, 20});
    EXPECT_EQ(balloon.cornerRadius, 12);
    // The optional holds false here, which is not equal to an empty optional; the same distinction
    // applies to the other optional defaults below.
    EXPECT_EQ(balloon.isPinned, std::optional<bool>(false));
    EXPECT_EQ(balloon.blendMode, std::optional(ComicBlendMode::normal));
    EXPECT_EQ(balloon.balloonBubbleCount, std::optional<qint64>(1));
    EXPECT_EQ(balloon.letteringMode, std::optional(ComicLetteringMode::block));
    EXPECT_EQ(balloon.shapeOperation, std::optional(ComicShapeOperation::none));
    EXPECT_EQ(balloon.strokeStyle, std::optional(ComicStrokeStyle::clean));
    EXPECT_FALSE(balloon.balloonTails.has_value());
    EXPECT_FALSE(balloon.balloonTailAnchor.has_value());
    EXPECT_FALSE(balloon.imageData.has_value());

    // Two calls with the same arguments differ only in their ids.
    ComicElement again = ComicElement::make(ComicElementKind::balloon, {10, 20});
    EXPECT_NE(again.id, balloon.id);
    // Equality includes the id, so it has to be aligned before the remaining fields can be
    // compared.
    again.id = balloon.id;
    EXPECT_EQ(again, balloon);
}

TEST(ComicSamplePage, BuiltOnceWithTheSameIdsOnEveryRead)
{
    const ComicPage first = ComicPage::sample();
    const ComicPage second = ComicPage::sample();
    EXPECT_EQ(first, second);
    // Both calls return a reference to one object; `first` and `second` above are copies of it.
    EXPECT_EQ(&ComicPage::sample(), &ComicPage::sample());

    ASSERT_EQ(first.elements.size(), 6);
    // The page's id and those of its six elements must all differ; a duplicate would leave the set
    // with fewer than seven.
    QSet<QUuid> ids{first.id};
    for (const auto& element : first.elements)
        ids.insert(element.id);
    EXPECT_EQ(ids.size(), 7);
}

TEST(ComicSamplePage, LayoutAndTexts)
{
    const ComicPage& page = ComicPage::sample();
    // Taking over the id and elements makes a blank first page equal to the sample, so the sample
    // differs from it in nothing else.
    ComicPage blank = ComicPage::blank(1);
    blank.id = page.id;
    blank.elements = page.elements;
    EXPECT_EQ(page, blank);

    // Listed in element order, which the index checks below rely on. The panels and the caption
    // keep gaps of 16: 28 + 340 + 16 = 384 across, 28 + 200 + 16 = 244 and 28 + 352 + 16 = 396
    // down. The balloon lies inside the first panel, while the lettering, from y = 510, overlaps
    // the third, which ends at 552.
    const QList<std::pair<ComicElementKind, CanvasRect>> layout = {
        {ComicElementKind::panel, {28, 28, 340, 352}},
        {ComicElementKind::panel, {384, 28, 200, 200}},
        {ComicElementKind::panel, {384, 244, 200, 308}},
        {ComicElementKind::caption, {28, 396, 340, 72}},
        {ComicElementKind::balloon, {88, 92, 190, 104}},
        {ComicElementKind::lettering, {64, 510, 480, 150}},
    };
    for (qsizetype i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(page.elements[i].kind, layout[i].first) << i;
        EXPECT_EQ(page.elements[i].frame, layout[i].second) << i;
        EXPECT_EQ(page.elements[i].strokeWidth, 2) << i;
    }
    EXPECT_EQ(page.elements[2].fillHex, QStringLiteral("#F0E7DC"));
    EXPECT_EQ(page.elements[2].cornerRadius, 0);
    EXPECT_EQ(page.elements[3].text, QStringLiteral("A new story begins") + QChar(0x2026));
    EXPECT_EQ(page.elements[5].text, QStringLiteral("OVLIN"));
    EXPECT_EQ(page.elements[5].fontName, std::optional<QString>(QStringLiteral("Bangers-Regular")));
    // The sample sets its own size here; the factory gives lettering 48.
    EXPECT_EQ(page.elements[5].fontSize, std::optional<double>(54));
    EXPECT_FALSE(page.elements[4].balloonTails.has_value());
    EXPECT_FALSE(page.elements[4].fontName.has_value());
}

}
