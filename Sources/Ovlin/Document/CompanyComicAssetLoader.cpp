/*
 * Takes a catalog asset from its relative path to a file, and from there along two ways: the raw
 * bytes, whose absence is an error, and a decoded picture, whose absence is only a null image.
 * Pictures are kept in one process-wide cache under the asset's id, guarded by a mutex.
 * makeElement joins both ways, storing the bytes in the element and using the picture only to size
 * its frame.
 */
#include "CompanyComicAssetLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <algorithm>

#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicImageDecoder.h"

CompanyComicAssetError::CompanyComicAssetError(Case errorCase, const QString& path)
    : ComicError((errorCase == Case::missingResource
                      ? QStringLiteral("The bundled comic asset is missing: ")
                      : QStringLiteral("Ovlin could not read the bundled comic asset: "))
                 + path),
      m_case(errorCase), m_path(path)
{
}

AssetImageCache::AssetImageCache(qsizetype countLimit, qint64 costLimit) : m_images(countLimit, costLimit) { }

qint64 AssetImageCache::cost(QSize size)
{
    // A null size of -1 x -1 counts as 0 x 0 and costs 1, so even empty images use up budget. The
    // product is formed in 64 bits: 1920 x 1080 gives 8,294,400, and 30000 x 30000 would overflow
    // an int.
    return std::max<qint64>(qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4, 1);
}

QImage AssetImageCache::image(const QString& key)
{
    const QMutexLocker locker(&m_mutex);
    // Even a lookup changes the table, as it moves the entry to the front. The pointer leads into
    // that entry, so the image is copied out before the lock is released.
    const QImage* found = m_images.find(key);
    return found ? *found : QImage();
}

void AssetImageCache::insert(const QString& key, const QImage& image)
{
    const QMutexLocker locker(&m_mutex);
    // Making room for an image over the whole budget leaves nothing, that image included.
    if (!m_images.insert(key, image, cost(image.size())))
        m_images.clear();
}

void AssetImageCache::clear()
{
    const QMutexLocker locker(&m_mutex);
    m_images.clear();
}

// count() and totalCost() lock separately, so an insert on another thread may fall between two
// such calls.
qsizetype AssetImageCache::count() const
{
    const QMutexLocker locker(&m_mutex);
    return m_images.count();
}

qint64 AssetImageCache::totalCost() const
{
    const QMutexLocker locker(&m_mutex);
    return m_images.totalCost();
}

namespace CompanyComicAssetLoader {

namespace {

const QString assetsFolderName = QStringLiteral("CompanyComicAssets");

struct KindFrame {
    ComicElementKind kind;
    double longSide;
    double minimumShortSide;
};

// The size an asset's element takes, by kind: the long side, and the short side it never goes
// below (a very wide picture gets a taller frame than its proportions).
constexpr KindFrame kindFrames[] = {
    {ComicElementKind::image, 360, 160},
    {ComicElementKind::balloon, 260, 120},
    {ComicElementKind::sticker, 210, 88},
};

ComicElementKind elementKind(ComicAssetCategory category)
{
    switch (category) {
    case ComicAssetCategory::speechBalloon:
        return ComicElementKind::balloon;
    case ComicAssetCategory::originalScene:
        return ComicElementKind::image;
    default:
        return ComicElementKind::sticker;
    }
}

CanvasRect frameForPicture(ComicElementKind kind, QSizeF picture, CanvasPoint center)
{
    // The result is used without a check for the end, so kindFrames needs a row for whatever kind
    // elementKind can return.
    const KindFrame* sides = std::find_if(std::begin(kindFrames), std::end(kindFrames),
                                          [kind](const KindFrame& row) { return row.kind == kind; });
    const double aspect = picture.width() / picture.height();
    CanvasSize size;
    // The long side is fixed and the short side follows the proportions down to its minimum. An
    // image of 1600 x 400 has aspect 4 and gets 360 x 160, not 360 x 90; a sticker of 100 x 300
    // gets 88 x 210, not 70 x 210.
    if (aspect >= 1)
        size = {sides->longSide, std::max(sides->longSide / aspect, sides->minimumShortSide)};
    else
        size = {std::max(sides->longSide * aspect, sides->minimumShortSide), sides->longSide};
    return {{center.x - size.width / 2, center.y - size.height / 2}, size};
}

// An SVG is drawn once, at its own size, onto a transparent bitmap.
QImage picture(const ComicDecodedImage& decoded)
{
    if (!decoded.isSvg())
        return decoded.image();
    // Rounding can bring a tiny drawing down to 0, and a bitmap without area is null and cannot be
    // painted on.
    const QSize size = decoded.size().toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show wherever the drawing leaves gaps.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    decoded.draw(painter, QRectF(QPointF(0, 0), decoded.size()));
    return image;
}

}

QString assetsDirectory()
{
    return ComicResourceLocator::resourcesDirectory() + u'/' + assetsFolderName;
}

void setResourcesDirectory(const QString& resourcesDirectory)
{
    ComicResourceLocator::setResourcesDirectory(resourcesDirectory);
    // Asset ids stay the same when the folder changes, so without this image() would go on
    // returning pictures from the old folder.
    imageCache().clear();
}

std::optional<QString> resourcePath(const ComicAsset& asset)
{
    const QString path = assetsDirectory() + u'/' + asset.relativeResourcePath;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QByteArray data(const ComicAsset& asset)
{
    const std::optional<QString> path = resourcePath(asset);
    if (!path)
        throw CompanyComicAssetError(CompanyComicAssetError::Case::missingResource, asset.relativeResourcePath);
    std::optional<QByteArray> bytes = ComicImageDecoder::readRegularFile(*path);
    if (!bytes)
        throw CompanyComicAssetError(CompanyComicAssetError::Case::unreadableResource, asset.relativeResourcePath);
    return std::move(*bytes);
}

QImage image(const ComicAsset& asset)
{
    if (QImage cached = imageCache().image(asset.id); !cached.isNull())
        return cached;
    const std::optional<QString> path = resourcePath(asset);
    if (!path)
        return {};
    const std::optional<QByteArray> bytes = ComicImageDecoder::readRegularFile(*path);
    if (!bytes)
        return {};
    const QImage decoded = picture(ComicImageDecoder::decode(*bytes));
    if (decoded.isNull())
        return {};
    // The cache is not locked while decoding, so two threads may decode the same asset at once;
    // the later insert simply replaces the earlier.
    imageCache().insert(asset.id, decoded);
    return decoded;
}

ComicElement makeElement(const ComicAsset& asset, CanvasPoint center)
{
    const ComicElementKind kind = elementKind(asset.category);
    ComicElement element = ComicElement::make(kind, center);
    element.assetIdentifier = asset.id;
    // Comes before the picture, so a missing or unreadable file throws here and no element is
    // returned.
    element.imageData = data(asset);
    const QImage shown = image(asset);
    // A null image measures 0 x 0. The check keeps the frame that make() gave and spares
    // frameForPicture a division by zero.
    if (shown.width() > 0 && shown.height() > 0)
        element.frame = frameForPicture(kind, QSizeF(shown.size()), center);
    if (kind == ComicElementKind::balloon) {
        element.text = QStringLiteral("Your words here!");
        element.strokeWidth = 0;
    }
    return element;
}

AssetImageCache& imageCache()
{
    static AssetImageCache cache(imageCacheCountLimit, imageCacheCostLimit);
    return cache;
}

}
