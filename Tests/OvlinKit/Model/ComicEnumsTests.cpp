/*
 * Checks the text side of the model's enums: raw values to cases and back, the exact spelling that
 * enumFromRaw accepts, the names shown to users, and the size of two case lists. The localization
 * lookup is global state, so the test that installs one has to clear it before another test
 * compares plain English names.
 */
#include <gtest/gtest.h>

#include "Model/ComicElement.h"

namespace {

// Covers just the cases that allCases lists. A failed ASSERT leaves this function but not the
// calling test, so the remaining enums are still checked.
template <typename E>
void expectRoundTrip()
{
    for (E value : allCases<E>()) {
        const auto back = enumFromRaw<E>(rawValue(value));
        ASSERT_TRUE(back.has_value()) << rawValue(value).toStdString();
        EXPECT_EQ(*back, value);
    }
}

TEST(ComicEnums, EveryRawValueRoundTrips)
{
    expectRoundTrip<ComicGuideAxis>();
    expectRoundTrip<ComicElementKind>();
    expectRoundTrip<ComicFillPattern>();
    expectRoundTrip<ComicImageContentMode>();
    expectRoundTrip<ComicImageFilter>();
    expectRoundTrip<ComicLetteringMode>();
    expectRoundTrip<ComicShapeOperation>();
    expectRoundTrip<ComicBlendMode>();
    expectRoundTrip<ComicStrokeStyle>();
    expectRoundTrip<ComicPageTexture>();
    expectRoundTrip<ComicPageDisplayMode>();
    expectRoundTrip<ComicReadingDirection>();
    expectRoundTrip<ComicScriptElementKind>();
    expectRoundTrip<ComicTextTrait>();
}

TEST(ComicEnums, ConstructionIsExact)
{
    EXPECT_EQ(enumFromRaw<ComicElementKind>(u"panel"), ComicElementKind::panel);
    // Wrong case, stray spaces and the empty string are refused, and so is "Comic Asset", which is
    // the display name of sticker and not a raw value.
    for (const char16_t* raw : {u"Panel", u" panel", u"panel ", u"Comic Asset", u""})
        EXPECT_FALSE(enumFromRaw<ComicElementKind>(raw).has_value()) << QString::fromUtf16(raw).toStdString();
    EXPECT_EQ(enumFromRaw<ComicFillPattern>(u"speedlines"), ComicFillPattern::speedlines);
    EXPECT_FALSE(enumFromRaw<ComicFillPattern>(u"Speedlines"));
    EXPECT_FALSE(enumFromRaw<ComicFillPattern>(u"speedLines"));
    EXPECT_EQ(enumFromRaw<ComicImageFilter>(u"pixellate"), ComicImageFilter::pixellate);
    EXPECT_FALSE(enumFromRaw<ComicImageFilter>(u"pixelate"));
    // "union" is a C++ keyword, so the case carries an underscore that its raw value does not
    // have.
    EXPECT_EQ(enumFromRaw<ComicShapeOperation>(u"union"), ComicShapeOperation::union_);
    EXPECT_FALSE(enumFromRaw<ComicShapeOperation>(u"union_"));
    EXPECT_FALSE(enumFromRaw<ComicGuideAxis>(u"Vertical"));
}

TEST(ComicEnums, DisplayNames)
{
    // Display names cannot be derived from case names: none reads "Original" as a filter but
    // "Solid" as a fill pattern, and halftone differs between the two as well.
    struct Case {
        QString actual;
        const char* expected;
    } cases[] = {
        {displayName(ComicElementKind::sticker), "Comic Asset"},
        {displayName(ComicElementKind::panel), "Panel"},
        {displayName(ComicImageFilter::none), "Original"},
        {displayName(ComicImageFilter::halftone), "Color Halftone"},
        {displayName(ComicFillPattern::none), "Solid"},
        {displayName(ComicFillPattern::halftone), "Halftone Dots"},
        {displayName(ComicImageContentMode::fit), "Fit"},
        {displayName(ComicStrokeStyle::dryBrush), "Dry Brush"},
        {displayName(ComicStrokeStyle::doubleLine), "Double Line"},
        {displayName(ComicStrokeStyle::clean), "Clean"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(ComicEnums, TranslatedNamesGoThroughTheLookupButStrokeStylesDoNot)
{
    // The angle brackets show whether a name went through the lookup.
    ComicLocalization::setLookup([](const QString& key) { return QStringLiteral("<") + key + QStringLiteral(">"); });
    EXPECT_EQ(displayName(ComicElementKind::sticker), QStringLiteral("<Comic Asset>"));
    EXPECT_EQ(displayName(ComicStrokeStyle::dryBrush), QStringLiteral("Dry Brush"));
    // Content modes bypass the lookup too: the result is "Fill", not "<Fill>".
    EXPECT_EQ(displayName(ComicImageContentMode::fill), QStringLiteral("Fill"));
    // An empty function removes the lookup, after which text() gives back its key unchanged.
    ComicLocalization::setLookup({});
    EXPECT_EQ(ComicLocalization::text(QString()), QString());
    EXPECT_EQ(ComicLocalization::text(QStringLiteral("Caption")), QStringLiteral("Caption"));
}

TEST(ComicEnums, CaseCounts)
{
    // Adding or removing a texture or a filter means changing these counts, and none has to stay
    // first.
    EXPECT_EQ(allCases<ComicPageTexture>().size(), 16);
    EXPECT_EQ(allCases<ComicPageTexture>().first(), ComicPageTexture::none);
    EXPECT_EQ(allCases<ComicImageFilter>().size(), 18);
    EXPECT_EQ(allCases<ComicImageFilter>().first(), ComicImageFilter::none);
}
}
