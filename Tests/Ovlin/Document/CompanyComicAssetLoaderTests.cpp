/*
 * Checks how the loader turns bundled asset files into pictures and comic elements, and how its
 * picture cache evicts. The fixture points the loader at a temporary folder, the tests write asset
 * files there, and the results are compared with the bytes and proportions written. The loader's
 * folder and its cache are shared by the whole process, so the folder is put back after each
 * fixture test, and tests that depend on a fresh decode clear the cache first. The cache class is
 * also tested alone, with small limits.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "Document/CompanyComicAssetLoader.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicImageDecoder.h"
#include "Ovlin/Support/ImportPictures.h"

using namespace ImportPictures;

namespace {

// Gives the first catalogue asset of the category that is vector or raster as asked. When there is
// none it records a failure without stopping the test, and the empty asset returned keeps the
// caller running.
ComicAsset firstAsset(ComicAssetCategory category, bool vector = false)
{
    for (const ComicAsset& asset : ComicAssetCatalog::assets(category)) {
        if (asset.isVector() == vector)
            return asset;
    }
    ADD_FAILURE() << "no such asset";
    return {};
}

// A resources folder of the test's own, whose asset files the test writes.
class CompanyComicAssetLoaderTest : public ::testing::Test {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so no test runs against a
    // folder that could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(resources.isValid());
        bundled = ComicResourceLocator::resourcesDirectory();
        CompanyComicAssetLoader::setResourcesDirectory(resources.path());
    }
    // An empty path ends the redirection. It has to happen here, before the fixture's temporary
    // folder is deleted along with the fixture.
    void TearDown() override { CompanyComicAssetLoader::setResourcesDirectory({}); }

    // The assertions leave only this helper when they fail; the calling test goes on. The file is
    // closed when the function returns, so the bytes are on disk before the loader reads them.
    void writeAsset(const ComicAsset& asset, const QByteArray& bytes)
    {
        const QString path = resources.filePath(QStringLiteral("CompanyComicAssets/") + asset.relativeResourcePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir resources;
    // The application's own resources, which the test's folder replaces.
    QString bundled;
};

const CanvasPoint center{500, 400};

// The frame of the given size around the shared centre: centred(360, 180) starts at (320, 310).
CanvasRect centred(double width, double height)
{
    return {{center.x - width / 2, center.y - height / 2}, {width, height}};
}

}

TEST_F(CompanyComicAssetLoaderTest, ElementsTakeTheKindAndThePicturesProportions)
{
    // Scenes are 360 wide and take their height from the picture, but not under 160: 400 x 100
    // would give 90 and gets 160. An emotion sticker is 210 high and takes its width from the
    // picture, but not under 88: 25 x 100 would give 52.5 and gets 88.
    const struct {
        ComicAssetCategory category;
        QSize picture;
        ComicElementKind kind;
        CanvasRect frame;
    } rows[] = {
        {ComicAssetCategory::originalScene, {100, 100}, ComicElementKind::image, centred(360, 360)},
        {ComicAssetCategory::originalScene, {200, 100}, ComicElementKind::image, centred(360, 180)},
        {ComicAssetCategory::originalScene, {400, 100}, ComicElementKind::image, centred(360, 160)},
        {ComicAssetCategory::emotion, {50, 100}, ComicElementKind::sticker, centred(105, 210)},
        {ComicAssetCategory::emotion, {25, 100}, ComicElementKind::sticker, centred(88, 210)},
        {ComicAssetCategory::soundEffect, {100, 100}, ComicElementKind::sticker, centred(210, 210)},
        {ComicAssetCategory::speechBalloon, {100, 100}, ComicElementKind::balloon, centred(260, 260)},
    };
    for (const auto& row : rows) {
        const ComicAsset asset = firstAsset(row.category);
        const QByteArray bytes = encoded(marked(row.picture.width(), row.picture.height(), QImage::Format_ARGB32), "png");
        writeAsset(asset, bytes);
        // The rows of one category share the same asset, so a picture left in the cache would give
        // the next row the proportions of the previous one.
        CompanyComicAssetLoader::imageCache().clear();
        const ComicElement element = CompanyComicAssetLoader::makeElement(asset, center);
        EXPECT_EQ(element.kind, row.kind);
        EXPECT_EQ(element.frame, row.frame) << asset.id.toStdString();
        EXPECT_EQ(element.assetIdentifier, asset.id);
        // The element carries the file's bytes as they are, not a re-encoded picture.
        EXPECT_EQ(element.imageData, bytes);
        // A balloon picture gets its own placeholder text and no stroke, while the other kinds
        // keep the text that a plain element of their kind starts with.
        if (row.kind == ComicElementKind::balloon) {
            EXPECT_EQ(element.text, QStringLiteral("Your words here!"));
            EXPECT_EQ(element.strokeWidth, 0);
        } else {
            EXPECT_EQ(element.text, ComicElement::make(row.kind, center).text);
        }
    }
}

TEST_F(CompanyComicAssetLoaderTest, ALibraryBalloonSvgIsAPictureAtItsOwnSize)
{
    const ComicAsset modern = firstAsset(ComicAssetCategory::speechBalloon, true);
    QFile shipped(bundled + QStringLiteral("/CompanyComicAssets/")
                  + modern.relativeResourcePath);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    const QByteArray svg = shipped.readAll();
    // The shipped file is copied into the test's folder, because the loader now looks only there.
    writeAsset(modern, svg);
    const std::optional<QSizeF> size = ComicImageDecoder::checkedSvg(svg);
    ASSERT_TRUE(size);

    const QImage picture = CompanyComicAssetLoader::image(modern);
    // The drawn picture has the size the SVG itself states, rounded to whole pixels.
    EXPECT_EQ(picture.size(), size->toSize());
    EXPECT_GT(picture.pixelColor(picture.width() / 2, picture.height() / 2).alpha(), 0);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0); // the corner is outside the balloon
    // The element keeps the SVG source, although image() gives a raster picture.
    EXPECT_EQ(CompanyComicAssetLoader::makeElement(modern, center).imageData, svg);
}

TEST_F(CompanyComicAssetLoaderTest, AMissingFileIsReportedWithItsPath)
{
    // No other test here loads this category, so none of them can leave a cached picture that
    // hides the missing file.
    const ComicAsset asset = firstAsset(ComicAssetCategory::comicFun);
    EXPECT_FALSE(CompanyComicAssetLoader::resourcePath(asset));
    EXPECT_TRUE(CompanyComicAssetLoader::image(asset).isNull());
    // image() answers a missing file with a null picture, but these two calls must throw. Wrapping
    // the lambdas in std::function gives them one type, so that one loop can run both.
    for (const auto& call : {std::function<void()>([&] { CompanyComicAssetLoader::data(asset); }),
                             std::function<void()>([&] { CompanyComicAssetLoader::makeElement(asset, center); })}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const CompanyComicAssetError& error) {
            EXPECT_EQ(error.errorCase(), CompanyComicAssetError::Case::missingResource);
            EXPECT_EQ(error.path(), asset.relativeResourcePath);
            EXPECT_EQ(error.message(), QStringLiteral("The bundled comic asset is missing: ") + asset.relativeResourcePath);
        }
    }
}

TEST_F(CompanyComicAssetLoaderTest, BytesThatAreNoPictureGiveAnElementWithTheDefaultFrame)
{
    const ComicAsset asset = firstAsset(ComicAssetCategory::smokeExplosion);
    writeAsset(asset, "no picture here");
    CompanyComicAssetLoader::imageCache().clear();
    EXPECT_TRUE(CompanyComicAssetLoader::image(asset).isNull());
    // A failed decode leaves no entry behind, which is what lets the repaired file below be picked
    // up.
    EXPECT_EQ(CompanyComicAssetLoader::imageCache().count(), 0);

    const ComicElement element = CompanyComicAssetLoader::makeElement(asset, center);
    EXPECT_EQ(element.kind, ComicElementKind::sticker);
    EXPECT_EQ(element.frame, ComicElement::make(ComicElementKind::sticker, center).frame);
    EXPECT_EQ(element.imageData, QByteArray("no picture here"));
    EXPECT_EQ(element.assetIdentifier, asset.id);

    // A later call reads the file again.
    writeAsset(asset, encoded(marked(20, 10), "png"));
    EXPECT_EQ(CompanyComicAssetLoader::image(asset).size(), QSize(20, 10));
}

TEST_F(CompanyComicAssetLoaderTest, APictureIsDecodedOnceAndThenComesFromTheCache)
{
    const ComicAsset asset = firstAsset(ComicAssetCategory::comicJoy);
    writeAsset(asset, encoded(marked(30, 20), "png"));
    CompanyComicAssetLoader::imageCache().clear();
    const QImage first = CompanyComicAssetLoader::image(asset);
    EXPECT_EQ(CompanyComicAssetLoader::imageCache().totalCost(), 30 * 20 * 4);
    // With the file gone, only the cache can still supply the picture. An equal cacheKey shows
    // that it is the same image data and not a second decode.
    QFile::remove(*CompanyComicAssetLoader::resourcePath(asset));
    EXPECT_EQ(CompanyComicAssetLoader::image(asset).cacheKey(), first.cacheKey());
}

TEST(AssetImageCache, EvictsTheLeastRecentlyUsedByCountAndByCost)
{
    // A cost is four bytes per pixel, 3 x 5 x 4 = 60, and at least 1 even for an empty size.
    EXPECT_EQ(AssetImageCache::cost(QSize(0, 0)), 1);
    EXPECT_EQ(AssetImageCache::cost(QSize(3, 5)), 60);

    // The cost limit is far out of reach here, so only the count of 2 can evict.
    AssetImageCache byCount(2, 1'000'000);
    byCount.insert(QStringLiteral("a"), QImage(1, 1, QImage::Format_ARGB32));
    byCount.insert(QStringLiteral("b"), QImage(1, 1, QImage::Format_ARGB32));
    EXPECT_FALSE(byCount.image(QStringLiteral("a")).isNull()); // "a" is now the most recent
    byCount.insert(QStringLiteral("c"), QImage(1, 1, QImage::Format_ARGB32));
    EXPECT_EQ(byCount.count(), 2);
    EXPECT_TRUE(byCount.image(QStringLiteral("b")).isNull());
    EXPECT_FALSE(byCount.image(QStringLiteral("a")).isNull());

    AssetImageCache byCost(100, 1000);
    byCost.insert(QStringLiteral("a"), QImage(10, 10, QImage::Format_ARGB32)); // 400
    byCost.insert(QStringLiteral("b"), QImage(10, 10, QImage::Format_ARGB32)); // 800
    byCost.insert(QStringLiteral("a"), QImage(10, 10, QImage::Format_ARGB32)); // replaced: still 800
    EXPECT_EQ(byCost.totalCost(), 800);
    byCost.insert(QStringLiteral("c"), QImage(10, 10, QImage::Format_ARGB32)); // 1200: "b" goes
    EXPECT_EQ(byCost.totalCost(), 800);
    EXPECT_TRUE(byCost.image(QStringLiteral("b")).isNull());
    // A picture that is over the limit by itself is not kept, and the entries that were there go
    // too, leaving the cache empty.
    byCost.insert(QStringLiteral("huge"), QImage(20, 20, QImage::Format_ARGB32)); // 1600 alone
    EXPECT_EQ(byCost.count(), 0);
    EXPECT_EQ(byCost.totalCost(), 0);
}
