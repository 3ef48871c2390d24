/*
 * Pins the asset library's filter to the real catalog: the expected counts, first ids and
 * collection names come from its data, so a change to the catalog has to be carried over here. One
 * table runs category, collection and search text together, and the tests after it take the
 * query's clean-up and the collection list on their own.
 */
#include <gtest/gtest.h>

#include "Panels/AssetLibraryFilter.h"

namespace {

qsizetype countOf(const QList<ComicAsset>& assets, ComicAssetCategory category)
{
    return std::count_if(assets.cbegin(), assets.cend(), [&](const ComicAsset& a) { return a.category == category; });
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct FilterCase {
    const char* name;
    QString categoryID;
    QString collectionName;
    QString searchText;
    qsizetype count;
    QString firstID;  // empty when nothing is shown
};

class AssetLibraryFilterCases : public ::testing::TestWithParam<FilterCase> { };

TEST_P(AssetLibraryFilterCases, ShowsTheCatalogOrderedMatches)
{
    const FilterCase& c = GetParam();
    const QList<ComicAsset> shown = AssetLibraryFilter::filteredAssets(c.categoryID, c.collectionName, c.searchText);
    EXPECT_EQ(shown.size(), c.count);
    // first() may not be called on an empty list, hence the test before it.
    EXPECT_EQ(shown.isEmpty() ? QString() : shown.first().id, c.firstID);
    // Catalog order: positions in the full catalog only grow.
    qsizetype previous = -1;
    // Strict growth rules out duplicates as well as disorder. An asset missing from the catalog
    // gives -1, which fails even in first place, because previous starts at -1.
    for (const ComicAsset& asset : shown) {
        const qsizetype position = ComicAssetCatalog::all().indexOf(asset);
        EXPECT_GT(position, previous);
        previous = position;
    }
}

// An unknown category shows the same 1116 assets as "all". The query is matched as one piece of
// text, so a doubled space inside it finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Filters, AssetLibraryFilterCases,
    ::testing::Values(
        FilterCase{"UnknownCategoryIsAll", "nope", "all", "", 1116, "scenes/original/01-cafe-friends.png"},
        FilterCase{"AllCategoryName", "all", "all", "", 1116, "scenes/original/01-cafe-friends.png"},
        FilterCase{"OneCategory", "speechBalloon", "all", "", 300, "speech/modern/speech_1.svg"},
        FilterCase{"QueryAcrossNameAndCollection", "all", "all", "cafe friends original comic", 1,
                   "scenes/original/01-cafe-friends.png"},
        FilterCase{"TwoSpacesDoNotMatch", "all", "all", "cafe friends  original", 0, ""},
        FilterCase{"CollectionWithSearch", "speechBalloon", "Classic", "classic 1", 11, "speech/classic/bubble_1.png"},
        FilterCase{"CollectionOfAnotherCategory", "emotion", "Classic", "", 0, ""},
        FilterCase{"NoMatch", "all", "all", "no such asset anywhere", 0, ""}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(AssetLibraryFilter, QueryIsTrimmedAndLowerCasedButKeepsInnerSpaces)
{
    const QList<ComicAsset> shown = AssetLibraryFilter::filteredAssets("all", "all", QStringLiteral("  Sound EFFECTS \n"));
    const qsizetype soundEffects = ComicAssetCatalog::assets(ComicAssetCategory::soundEffect).size();
    EXPECT_EQ(soundEffects, 135);
    // Together with the loop below this checks both directions: no sound effect is left out, and
    // nothing shown lacks the words.
    EXPECT_EQ(countOf(shown, ComicAssetCategory::soundEffect), soundEffects);
    for (const ComicAsset& asset : shown)
        EXPECT_TRUE(asset.searchableText().contains(QStringLiteral("sound effects"))) << asset.id.toStdString();
    EXPECT_EQ(AssetLibraryFilter::query(QStringLiteral("\tCAF\u00C9 ")), QStringLiteral("caf\u00E9"));
    // An e followed by a combining acute accent is composed into the single character, so both
    // spellings search alike.
    EXPECT_EQ(AssetLibraryFilter::query(QStringLiteral("cafe\u0301")), QStringLiteral("caf\u00E9"));
}

TEST(AssetLibraryFilter, CollectionsOfTheCategoryOnlyDistinctAndSorted)
{
    EXPECT_EQ(AssetLibraryFilter::collections("speechBalloon"),
              (QStringList{"Classic", "Dynamic 2024", "Expressive 2024", "Holiday 2024", "Modern", "No Text A",
                           "No Text B", "No Text C", "Outline 2024"}));
    EXPECT_EQ(AssetLibraryFilter::collections("soundEffect"), QStringList{"Sound Effects"});
    const QStringList all = AssetLibraryFilter::collections("anything else");
    EXPECT_EQ(all.size(), 15);
    EXPECT_EQ(all.first(), QStringLiteral("Classic"));
    EXPECT_TRUE(std::is_sorted(all.cbegin(), all.cend()));
    // Category ids are case-sensitive: the capital S alone makes this one unknown.
    EXPECT_FALSE(AssetLibraryFilter::category("SpeechBalloon").has_value());
}

}
