/*
 * Pins down the built-in element styles, the catalog of fill presets, and what applying a style
 * does to an element. The first two tests read their lists by position, because a style's id and a
 * preset's "fill-NNN" number are both the list index plus one. The last test applies styles to a
 * lettering element that has its own preset, opacity and stroke style, then compares the whole
 * element, so a field wrongly kept shows up as surely as one wrongly changed.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Model/ComicElement.h"

namespace {

TEST(ComicElementStyle, BuiltInStylesHaveFixedDecimalIds)
{
    const QList<ComicElementStyle> styles = ComicElementStyle::builtInStyles();
    // Stops the test on a wrong size, since entries up to index 11 are read below.
    ASSERT_EQ(styles.size(), 12);
    for (qsizetype i = 0; i < styles.size(); ++i) {
        // The last group is the position in decimal, padded to twelve digits: i = 9 gives
        // 000000000010, where hexadecimal would give 00000000000a.
        const QString expected =
            QStringLiteral("00000000-0000-4000-8000-%1").arg(i + 1, 12, 10, QLatin1Char('0'));
        EXPECT_EQ(styles[i].id, QUuid::fromString(expected)) << i;
        EXPECT_EQ(styles[i].cornerRadius, 0);
        // These fields are optionals, so the check is that they are unset; a font size of 0 would
        // count as set and fail.
        EXPECT_FALSE(styles[i].fontName || styles[i].fontSize || styles[i].fillPresetID) << i;
    }
    EXPECT_EQ(styles[9].id.toString(QUuid::WithoutBraces), QStringLiteral("00000000-0000-4000-8000-000000000010"));

    const ComicElementStyle& graphite = styles[11];
    EXPECT_EQ(graphite.name, QStringLiteral("Soft Graphite"));
    EXPECT_EQ(graphite.fillHex, QStringLiteral("#F0F1F3"));
    EXPECT_EQ(graphite.strokeHex, QStringLiteral("#555B66"));
    EXPECT_EQ(graphite.strokeWidth, 2);
    EXPECT_EQ(graphite.strokeStyle, ComicStrokeStyle::pencil);
    EXPECT_EQ(styles[8].strokeStyle, ComicStrokeStyle::ink);
    EXPECT_EQ(styles[0].name, QStringLiteral("Classic Ink"));
}

TEST(ComicFillPreset, TellingRows)
{
    const QList<ComicFillPreset> catalog = ComicFillPreset::catalog();
    ASSERT_EQ(catalog.size(), 191);
    using P = ComicFillPattern;
    // The rows fit a pattern that repeats every 5 presets and a scale of 0.65 + 0.15 * (index %
    // 8). For fill-043 the index is 42: 42 % 5 = 2 gives speed lines, and 42 % 8 = 2 gives 0.95.
    const ComicFillPreset rows[] = {
        {"fill-001", "Solid 1", P::none, "#111111", "#FFFFFF", 0.65},
        {"fill-002", "Halftone Dots 2", P::halftone, "#155BD0", "#FFFFFF", 0.8},
        {"fill-007", "Halftone Dots 7", P::halftone, "#FFFFFF", "#FFFFFF", 1.5499999999999998},
        {"fill-008", "Speed Lines 8", P::speedlines, "#111111", "#F7E7CE", 1.7000000000000002},
        {"fill-010", "Comic Paper 10", P::paper, "#F04444", "#F7E7CE", 0.8},
        {"fill-043", "Speed Lines 43", P::speedlines, "#111111", "#FFFFFF", 0.95},
        {"fill-191", "Solid 191", P::none, "#155BD0", "#FFF2A8", 1.5499999999999998},
    };
    for (const auto& row : rows) {
        // Drops the five characters "fill-" and turns the number into an index: "043" becomes 43,
        // then 42.
        const qsizetype index = row.id.mid(5).toInt() - 1;
        // Exact equality, scale included: the values are what the arithmetic gives, not decimals.
        EXPECT_EQ(catalog[index], row) << row.id.toStdString();
    }
    EXPECT_EQ(catalog[6].scale, 1.5499999999999998);
    EXPECT_EQ(catalog[7].scale, 1.7000000000000002);
}

TEST(ComicFillPreset, CatalogIsDistinctAndCycles)
{
    const QList<ComicFillPreset> catalog = ComicFillPreset::catalog();
    // The key leaves out id and name, so two presets that look the same collapse into one entry
    // and the set ends up smaller than the catalog.
    std::set<std::tuple<ComicFillPattern, QString, QString, double>> looks;
    QList<int> whiteOnWhite;
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        const ComicFillPreset& preset = catalog[i];
        looks.insert({preset.pattern, preset.foregroundHex, preset.backgroundHex, preset.scale});
        // Solids sit at indexes 0, 5, 10 and so on, which are fill-001, fill-006 and fill-011.
        EXPECT_EQ(preset.pattern == ComicFillPattern::none, i % 5 == 0) << i;
        EXPECT_EQ(preset.name.startsWith(QStringLiteral("Solid ")), i % 5 == 0) << i;
        if (preset.foregroundHex == preset.backgroundHex)
            whiteOnWhite.append(int(i + 1));
    }
    EXPECT_EQ(looks.size(), size_t(catalog.size()));
    // The numbers are 42 apart, which fits 7 foregrounds cycling under 6 backgrounds that each
    // last for 7 presets.
    EXPECT_EQ(whiteOnWhite, (QList<int>{7, 49, 91, 133, 175}));
}

ComicElement styledLettering()
{
    ComicElement element = ComicElement::make(ComicElementKind::lettering, {50, 50});
    element.fillPresetID = QStringLiteral("fill-010");
    // The pattern and the opacity are not fields of a style, so apply() must leave both: the
    // pattern stays paper even when the preset becomes fill-002 or is cleared.
    element.fillPattern = ComicFillPattern::paper;
    element.opacity = 0.5;
    element.strokeStyle = ComicStrokeStyle::dotted;
    return element;
}

TEST(ComicElementStyle, ApplyCopiesTheLookAndAlwaysSetsThePreset)
{
    ComicElementStyle withFontName = ComicElementStyle::builtInStyles()[3];
    withFontName.fontName = QStringLiteral("Oi-Regular");
    ComicElementStyle withPreset = ComicElementStyle::builtInStyles()[0];
    withPreset.fillPresetID = QStringLiteral("fill-002");
    withPreset.fontSize = 20;
    withPreset.cornerRadius = 6;

    struct Case {
        const char* name;
        ComicElementStyle style;
        // The font name and size expected after applying. Where the style sets none, they are the
        // ones the lettering element already had.
        std::optional<QString> fontName;
        std::optional<double> fontSize;
    };
    const Case cases[] = {
        {"built-in", ComicElementStyle::builtInStyles()[1], QStringLiteral("Bangers-Regular"), 48},
        {"font name only", withFontName, QStringLiteral("Oi-Regular"), 48},
        {"preset and size", withPreset, QStringLiteral("Bangers-Regular"), 20},
    };
    for (const auto& c : cases) {
        const ComicElement before = styledLettering();
        ComicElement element = before;
        element.apply(c.style);
        EXPECT_EQ(element.styleID, std::optional(c.style.id)) << c.name;
        // Unlike the font fields, the preset is copied even when the style has none, so a built-in
        // style clears the element's fill-010.
        EXPECT_EQ(element.fillPresetID, c.style.fillPresetID) << c.name;
        EXPECT_EQ(element.fontName, c.fontName) << c.name;
        EXPECT_EQ(element.fontSize, c.fontSize) << c.name;
        EXPECT_EQ(element.strokeStyle, std::optional(c.style.strokeStyle)) << c.name;

        // Nothing beyond the style's fields changes, and a second application is a no-op.
        ComicElement expected = before;
        expected.styleID = c.style.id;
        expected.fillHex = c.style.fillHex;
        expected.strokeHex = c.style.strokeHex;
        expected.strokeWidth = c.style.strokeWidth;
        expected.cornerRadius = c.style.cornerRadius;
        expected.fontName = c.fontName;
        expected.fontSize = c.fontSize;
        expected.fillPresetID = c.style.fillPresetID;
        expected.strokeStyle = c.style.strokeStyle;
        EXPECT_EQ(element, expected) << c.name;
        ComicElement twice = element;
        twice.apply(c.style);
        EXPECT_EQ(twice, element) << c.name;
    }
}

}
