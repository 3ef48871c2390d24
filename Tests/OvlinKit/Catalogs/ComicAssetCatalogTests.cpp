/*
 * Pins the built-in comic asset catalog to its expected contents: ids, names, search terms,
 * category sizes, order and the short list of common balloons. Most tests read only the catalog in
 * memory, while the last one opens each listed file in the resource folder beside the test
 * program. The tests share no state, but their numbers depend on each other, so adding or removing
 * an asset means changing the total, its category's count and possibly the fixed positions.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QSet>

#ifdef OVLIN_HAVE_QTSVG
#include <QSvgRenderer>
#endif

#include "Catalogs/ComicAssetCatalog.h"

namespace {

// Keeps the order of the list, so comparing two results checks order as well as membership.
QStringList idsOf(const QList<ComicAsset>& assets)
{
    QStringList ids;
    for (const ComicAsset& asset : assets)
        ids.append(asset.id);
    return ids;
}

TEST(ComicAssetCatalog, AllAssetsHaveUniqueIdsEqualToTheirPaths)
{
    const auto& all = ComicAssetCatalog::all();
    // Fatal, because the fixed positions read below need a catalog of this size.
    ASSERT_EQ(all.size(), 1116);
    QSet<QString> seen;
    for (const ComicAsset& asset : all) {
        EXPECT_EQ(asset.id, asset.relativeResourcePath);
        seen.insert(asset.id);
        // Ids double as paths that are joined to a root folder. A leading slash would make QDir
        // ignore that root, and ".." could climb out of it.
        EXPECT_FALSE(asset.id.startsWith(u'/')) << asset.id.toStdString();
        EXPECT_FALSE(asset.id.contains(QLatin1String(".."))) << asset.id.toStdString();
    }
    // A set drops repeats, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(seen.size(), all.size());

    EXPECT_EQ(all.first().id, "scenes/original/01-cafe-friends.png");
    // The sixteen scenes take positions 0 to 15, so position 16 is the first speech balloon and
    // marks where one category ends and the next begins.
    EXPECT_EQ(all[16].id, "speech/modern/speech_1.svg");
    EXPECT_EQ(all[16].displayName, "Modern 1");
    // The file's number is a search term of its own and comes last.
    EXPECT_EQ(all[16].searchTerms, QStringList({"speech", "bubble", "balloon", "dialogue", "modern", "1"}));
    EXPECT_EQ(all.last().id, "effects/comic_fun/211.png");
    EXPECT_EQ(all.last().displayName, "Comic Fun 211");
}

TEST(ComicAssetCatalog, NamesAndFoldersOfTheNumberedCollections)
{
    // One row per numbered collection. Some titles cannot be worked out from the folder name:
    // 20240921 becomes "Outline 2024" and no_text/20240922 becomes "No Text A".
    struct Case {
        const char* id;
        const char* displayName;
        const char* collection;
        const char* lastTerm;
    } cases[] = {
        {"speech/modern/speech_7.svg", "Modern 7", "Modern", "7"},
        {"speech/classic/bubble_19.png", "Classic 19", "Classic", "19"},
        {"speech/20240921/bubble_11.png", "Outline 2024 11", "Outline 2024", "11"},
        {"speech/no_text/20240922/bubble_122.png", "No Text A 122", "No Text A", "122"},
        {"effects/smoke_explosion/98.png", "Smoke & Explosion 98", "Smoke & Explosion", "98"},
        {"effects/sound_effects/136.png", "Sound Effects 136", "Sound Effects", "136"},
        {"effects/emotion/229.png", "Emotion 229", "Emotion", "229"},
        {"effects/comic_fun/211.png", "Comic Fun 211", "Comic Fun", "211"},
    };
    for (const Case& c : cases) {
        const auto asset = ComicAssetCatalog::asset(QString::fromUtf8(c.id));
        // Fatal, because the checks below dereference the optional.
        ASSERT_TRUE(asset.has_value()) << c.id;
        EXPECT_EQ(asset->displayName, QString::fromUtf8(c.displayName));
        EXPECT_EQ(asset->collectionName, QString::fromUtf8(c.collection));
        EXPECT_EQ(asset->searchTerms.last(), QString::fromUtf8(c.lastTerm));
    }
}

TEST(ComicAssetCatalog, SkippedNumbersHaveNoAsset)
{
    // A gap in the numbering stays a gap, and later files keep their own numbers. That is why
    // Comic Fun runs up to 211 but holds only 210 assets.
    EXPECT_FALSE(ComicAssetCatalog::asset("effects/sound_effects/102.png"));
    EXPECT_FALSE(ComicAssetCatalog::asset("effects/comic_fun/125.png"));
    EXPECT_TRUE(ComicAssetCatalog::asset("effects/sound_effects/101.png"));
    EXPECT_TRUE(ComicAssetCatalog::asset("effects/sound_effects/103.png"));
    EXPECT_TRUE(ComicAssetCatalog::asset("effects/comic_fun/126.png"));
}

TEST(ComicAssetCatalog, LookupIsExact)
{
    const QString id = "speech/modern/speech_2.svg";
    ASSERT_TRUE(ComicAssetCatalog::asset(id));
    // Near misses that a forgiving lookup might accept: other letter case, stray spaces, a
    // shortened or absolute path, an unresolved "..", a padded number and a null string. Ids are
    // compared as plain text and not as file paths.
    for (const QString& miss : {QString("Speech/Modern/Speech_2.svg"), QString("speech/modern/speech_2.SVG"),
                                QString(" speech/modern/speech_2.svg"), QString("speech/modern/speech_2.svg "),
                                QString("speech_2.svg"), QString("modern/speech_2.svg"),
                                QString("/speech/modern/speech_2.svg"), QString("speech/modern/../modern/speech_2.svg"),
                                QString("speech/modern/speech_02.svg"), QString()})
        EXPECT_FALSE(ComicAssetCatalog::asset(miss)) << miss.toStdString();
}

TEST(ComicAssetCatalog, AssetsByCategory)
{
    // Without a category the whole catalog is returned.
    EXPECT_EQ(ComicAssetCatalog::assets(), ComicAssetCatalog::all());

    // Listed in enumeration order, which the final comparison relies on. The counts add up to the
    // full catalog: 16 + 300 + 98 + 135 + 229 + 128 + 210 = 1116.
    const QList<std::pair<ComicAssetCategory, int>> expected = {
        {ComicAssetCategory::originalScene, 16}, {ComicAssetCategory::speechBalloon, 300},
        {ComicAssetCategory::smokeExplosion, 98}, {ComicAssetCategory::soundEffect, 135},
        {ComicAssetCategory::emotion, 229},       {ComicAssetCategory::comicJoy, 128},
        {ComicAssetCategory::comicFun, 210},
    };
    // Makes a newly added category fail here until it gets a row in the table.
    ASSERT_EQ(allCases<ComicAssetCategory>().size(), expected.size());
    QList<ComicAsset> concatenated;
    for (const auto& [category, count] : expected) {
        const auto inCategory = ComicAssetCatalog::assets(category);
        EXPECT_EQ(inCategory.size(), count) << rawValue(category).toStdString();
        for (const ComicAsset& asset : inCategory)
            EXPECT_EQ(asset.category, category);
        concatenated.append(inCategory);
    }
    // The categories come in catalog order and in enumeration order.
    EXPECT_EQ(idsOf(concatenated), idsOf(ComicAssetCatalog::all()));
}

TEST(ComicAssetCatalog, VectorAndSceneFlags)
{
    int vectors = 0;
    int scenes = 0;
    for (const ComicAsset& asset : ComicAssetCatalog::all()) {
        // Comparing the two conditions for equality checks both directions: Modern assets are
        // vectors, and nothing outside that collection is.
        EXPECT_EQ(asset.isVector(), asset.collectionName == "Modern") << asset.id.toStdString();
        EXPECT_EQ(asset.isPanelScene(), asset.collectionName == "Original Comic Scenes") << asset.id.toStdString();
        // A bool adds 0 or 1, so the sums count the assets for which the flag is set.
        vectors += asset.isVector();
        scenes += asset.isPanelScene();
    }
    EXPECT_EQ(vectors, 48);
    EXPECT_EQ(scenes, 16);
}

TEST(ComicAssetCatalog, SearchableText)
{
    // The text is lower case and joins the name, the collection, the category and then the search
    // terms with spaces. Words that occur in more than one part, such as "cafe", are kept each
    // time.
    EXPECT_EQ(ComicAssetCatalog::all().first().searchableText(),
              "cafe friends original comic scenes original scenes friends coffee cafe everyday scene photo panel "
              "background original");

    // The category name (plural) is searchable even where the collection name is singular.
    const auto smoke = ComicAssetCatalog::asset("effects/smoke_explosion/1.png");
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->collectionName, "Smoke & Explosion");
    EXPECT_TRUE(smoke->searchableText().contains("smoke & explosions"));
    // The plural cannot be found inside the singular "emotion", so a match has to come from the
    // category name.
    const auto emotion = ComicAssetCatalog::asset("effects/emotion/1.png");
    ASSERT_TRUE(emotion);
    EXPECT_TRUE(emotion->searchableText().contains("emotions"));
}

TEST(ComicAssetCatalog, CategoryTable)
{
    EXPECT_EQ(displayName(ComicAssetCategory::smokeExplosion), "Smoke & Explosions");
    EXPECT_EQ(displayName(ComicAssetCategory::originalScene), "Original Scenes");
    EXPECT_EQ(symbolName(ComicAssetCategory::comicFun), "party.popper");
    // Raw names are matched with their exact letter case, and an unknown one gives an empty
    // optional instead of a default category.
    EXPECT_EQ(enumFromRaw<ComicAssetCategory>(u"comicJoy"), ComicAssetCategory::comicJoy);
    EXPECT_FALSE(enumFromRaw<ComicAssetCategory>(u"ComicJoy"));
}

TEST(ComicAssetCatalog, CommonBalloons)
{
    const auto& balloons = ComicAssetCatalog::commonBalloons();
    // The balloons must follow the id list in order with none left out, so an id that the catalog
    // does not know would show up here.
    EXPECT_EQ(idsOf(balloons), ComicAssetCatalog::commonBalloonIDs());
    // Fatal, because first() and last() need a list that is not empty.
    ASSERT_EQ(balloons.size(), 10);
    EXPECT_EQ(balloons.first().id, "speech/modern/speech_2.svg");
    EXPECT_EQ(balloons.last().id, "speech/modern/speech_24.svg");
    for (const ComicAsset& balloon : balloons) {
        EXPECT_EQ(balloon.category, ComicAssetCategory::speechBalloon);
        EXPECT_EQ(balloon.collectionName, "Modern");
        EXPECT_TRUE(balloon.isVector());
    }
}

TEST(ComicAssetCatalog, EqualAssetsHashAlike)
{
    const ComicAsset a = ComicAssetCatalog::all()[20];
    ComicAsset b = a;
    // Both calls use the same seed, since hashes made with different seeds cannot be compared.
    EXPECT_EQ(qHash(a, 7), qHash(b, 7));
    // Changes only the copy; the list detaches from the one it shares with the original.
    b.searchTerms.append("extra");
    EXPECT_NE(a, b);
    // Unequal values may in general share a hash, but with this fixed input and seed a difference
    // shows that the search terms take part in it.
    EXPECT_NE(qHash(a, 7), qHash(b, 7));
}

// The generator run by the build must have drawn every file of the catalog.
TEST(ComicAssetLibrary, EveryCatalogFileExistsDecodesAndIsUnique)
{
    // Found from the program's own folder, so the test does not depend on the working directory.
    const QDir root(QCoreApplication::applicationDirPath() + "/Resources/CompanyComicAssets");
    ASSERT_TRUE(root.exists()) << root.path().toStdString();

    // Maps the digest of a file's contents to the asset that had it, so a duplicate can be
    // reported together with its twin.
    QHash<QByteArray, QString> byDigest;
    for (const ComicAsset& asset : ComicAssetCatalog::all()) {
        const QString path = root.filePath(asset.relativeResourcePath);
        QFile file(path);
        // A file that cannot be opened ends the test at once, while most content checks below let
        // the loop go on and report further assets.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << asset.id.toStdString();
        const QByteArray bytes = file.readAll();

        if (asset.isVector()) {
            // The markup must start at the very first byte, so leading blanks or a byte order mark
            // would fail. Without Qt SVG this is the only check on a vector's contents.
            EXPECT_TRUE(bytes.startsWith("<?xml") || bytes.startsWith("<svg")) << asset.id.toStdString();
#ifdef OVLIN_HAVE_QTSVG
            QSvgRenderer renderer(bytes);
            EXPECT_TRUE(renderer.isValid()) << asset.id.toStdString();
            // An empty view box would leave the drawing without a size to scale from.
            EXPECT_FALSE(renderer.viewBoxF().isEmpty()) << asset.id.toStdString();
#endif
        } else {
            // Naming the format makes a picture of another type fail even if its file name ends in
            // .png.
            const QImage image = QImage::fromData(bytes, "PNG");
            ASSERT_FALSE(image.isNull()) << asset.id.toStdString();
            // Scenes fill a panel; every other picture is a cut-out sticker.
            if (asset.isPanelScene())
                EXPECT_GE(image.width(), 1600) << asset.id.toStdString();
            else
                EXPECT_TRUE(image.hasAlphaChannel()) << asset.id.toStdString();
        }

        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        const auto previous = byDigest.constFind(digest);
        // The message reads previous only when the expectation fails, and then it points to a real
        // entry.
        EXPECT_TRUE(previous == byDigest.constEnd())
            << asset.id.toStdString() << " is identical to " << previous->toStdString();
        // A repeated digest overwrites the earlier id, so a third identical file would be reported
        // against the second.
        byDigest.insert(digest, asset.id);
    }
}

}
