#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include "Catalogs/ComicAssetCatalog.h"

// Pictures of library assets drawn at the size a shelf tile or a library card shows them. Each
// is made off the GUI thread from the asset loader's picture and kept per asset, size and
// placement, so that scrolling and redrawing never decode or scale on the GUI thread. Until a
// picture is ready its view draws the empty frame, and is told by thumbnailReady().
class AssetThumbnails : public QObject {
    Q_OBJECT

public:
    // How the picture takes its box: whole inside it, or covering it and cropped.
    enum class Placement { fit, fill };

    struct Thumbnail {
        // False while the picture is being made.
        bool isReady = false;
        // Null when the asset has no picture (its file is missing or no image).
        QImage image;
    };

    // The one instance, living on the GUI thread for the whole run.
    static AssetThumbnails& shared();

    // The picture of `asset` scaled into `size` (device-independent pixels) at the device
    // pixel ratio given. When it is not ready yet its making starts, once.
    Thumbnail thumbnail(const ComicAsset& asset, QSize size, Placement placement, qreal devicePixelRatio);

    // The picture scaled into a box of `pixels` (fit keeps all of it, centred, on transparency;
    // fill covers the box and crops what overflows, centred).
    static QImage scaled(const QImage& picture, QSize pixels, Placement placement);

signals:
    void thumbnailReady(const QString& assetID);

private:
    AssetThumbnails() = default;
    void finished(const QString& key, const QString& assetID, const QImage& image);

    QCache<QString, QImage> m_done{64 * 1024}; // cost in KiB
    QSet<QString> m_pending;
};
