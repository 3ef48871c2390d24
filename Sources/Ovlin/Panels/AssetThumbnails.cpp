/*
 * Makes scaled pictures of library assets as background jobs and serves them from a bounded cache.
 * A request that misses in m_done starts a job, and its key waits in m_pending; finished() moves
 * the key across and signals, and the view then asks again and finds the picture.
 */
#include "Panels/AssetThumbnails.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Document/CompanyComicAssetLoader.h"
#include "Document/RunOnPool.h"

AssetThumbnails& AssetThumbnails::shared()
{
    // Never destroyed: a picture still being made when the program ends reports to it.
    static AssetThumbnails* instance = new AssetThumbnails;
    return *instance;
}

AssetThumbnails::Thumbnail AssetThumbnails::thumbnail(const ComicAsset& asset, QSize size, Placement placement,
                                                      qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // An empty box counts as ready with no picture, so a caller does not wait for a signal that
    // would not come.
    if (pixels.isEmpty())
        return {true, {}};
    // The folder is part of the key: the same id names another file when the folder changes.
    const QString key = CompanyComicAssetLoader::assetsDirectory() + QLatin1Char('\n') + asset.id + QLatin1Char('\n')
        + QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height())
        + (placement == Placement::fill ? QStringLiteral(" fill") : QStringLiteral(" fit"));
    if (const QImage* done = m_done.object(key)) {
        QImage image = *done;
        // The key holds physical pixels but not the ratio, so the copy gets it here: 88 pixels may
        // mean 44 at ratio 2 or 88 at ratio 1.
        image.setDevicePixelRatio(devicePixelRatio);
        return {true, image};
    }
    if (!m_pending.contains(key)) {
        m_pending.insert(key);
        runOnPool(
            this,
            [asset, pixels, placement] { return scaled(CompanyComicAssetLoader::image(asset), pixels, placement); },
            [this, key, id = asset.id](const QFuture<QImage>& made) {
                finished(key, id, made.resultCount() > 0 ? made.result() : QImage());
            });
    }
    return {false, {}};
}

void AssetThumbnails::finished(const QString& key, const QString& assetID, const QImage& image)
{
    m_pending.remove(key);
    // The floor of 1 gives a null picture a cost too, so a failed load is remembered rather than
    // restarted by each repaint. An 88 x 68 picture costs 23.
    m_done.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    emit thumbnailReady(assetID);
}

QImage AssetThumbnails::scaled(const QImage& picture, QSize pixels, Placement placement)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0 || pixels.isEmpty())
        return {};
    const double scaleX = double(pixels.width()) / picture.width();
    const double scaleY = double(pixels.height()) / picture.height();
    // A 200 x 100 picture in a 44 x 34 box has scales 0.22 and 0.34: fit draws 44 x 22, fill 68 x
    // 34 with 12 cropped left and right.
    const double scale = placement == Placement::fill ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Scaled in one smooth step first: drawing a large picture straight into a small box aliases.
    const QSize drawnPixels(std::max(1, int(std::lround(drawn.width()))), std::max(1, int(std::lround(drawn.height()))));
    const QImage resized = picture.scaled(drawnPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(QPoint((pixels.width() - drawnPixels.width()) / 2, (pixels.height() - drawnPixels.height()) / 2),
                      resized);
    return result;
}
