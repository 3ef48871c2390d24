#pragma once

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QString>
#include <optional>

#include "Document/ComicLeastRecentlyUsed.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Model/CanvasGeometry.h"
#include "Model/ComicElement.h"
#include "Model/ComicError.h"

// A bundled asset that cannot be had: its file is not there, or reading it failed. Both carry
// the asset's relative resource path.
class CompanyComicAssetError : public ComicError {
public:
    enum class Case { missingResource, unreadableResource };

    CompanyComicAssetError(Case errorCase, const QString& path);
    Case errorCase() const noexcept { return m_case; }
    const QString& path() const noexcept { return m_path; }

private:
    Case m_case;
    QString m_path;
};

// Images by key, least recently used first out, within a count and a total cost. Safe to use from
// any thread.
class AssetImageCache {
public:
    AssetImageCache(qsizetype countLimit, qint64 costLimit);

    // What an image costs: its width x height x 4 bytes, at least 1.
    static qint64 cost(QSize size);

    // The image under `key` (now the most recently used), or a null image.
    QImage image(const QString& key);
    // Stores the image under `key` (replacing any), then drops the least recently used entries
    // until both limits hold again.
    void insert(const QString& key, const QImage& image);
    void clear();

    qsizetype count() const;
    qint64 totalCost() const;

private:
    mutable QMutex m_mutex;
    ComicLeastRecentlyUsed<QString, QImage> m_images;
};

// Turns a library asset into its file, its bytes, a picture to show and a new canvas element.
// Assets come only from the catalog (ComicAssetCatalog::asset for ids from drags and documents),
// so their paths are the catalog's own. Its one state is the process-wide image cache.
namespace CompanyComicAssetLoader {

constexpr qsizetype imageCacheCountLimit = 180;
constexpr qint64 imageCacheCostLimit = 128 * 1024 * 1024;

// The "CompanyComicAssets" folder of the resources folder (ComicResourceLocator).
QString assetsDirectory();
// Replaces the application's resources folder (ComicResourceLocator::setResourcesDirectory:
// fonts and icons follow too; empty finds it again) and empties the image cache, whose images
// came from the old folder.
void setResourcesDirectory(const QString& resourcesDirectory);

// The asset's file: the asset folder with the relative path appended as it stands; nothing when
// no file is there.
std::optional<QString> resourcePath(const ComicAsset& asset);

// The file's bytes, read every time (the element keeps them). Throws CompanyComicAssetError.
QByteArray data(const ComicAsset& asset);

// The asset's picture, from the cache or decoded and cached under its id: a bitmap as decoded,
// an SVG (when it passes the decoder's checks) drawn at its own size. A null image when there is
// none; a failure caches nothing. Never throws.
QImage image(const ComicAsset& asset);

// A new element carrying the asset, centred on `center`: a balloon for a speech balloon (text
// "Your words here!", no outline), an image for a scene, a sticker for the rest, sized to the
// picture's proportions within the kind's long and minimum short side, or the kind's default
// frame when there is no picture. Throws what data() throws.
ComicElement makeElement(const ComicAsset& asset, CanvasPoint center);

// The process-wide cache image() uses.
AssetImageCache& imageCache();

}
