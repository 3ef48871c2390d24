/*
 * Lays out the catalog's comic assets as labelled grids of thumbnails, one or more PNG sheets per
 * collection. The entry point first groups the catalog by collection name, then walks the groups
 * in catalog order and cuts each into pages. For each entry it paints a checkerboard, loads the
 * picture as a raster image and draws it over the pattern, so transparent areas stay visible. A
 * null image is the failure signal between loading and drawing, and turns into a red block instead
 * of stopping the run.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <cmath>

#ifdef OVLIN_HAVE_QTSVG
#include <QSvgRenderer>
#endif

#include "Catalogs/ComicAssetCatalog.h"
#include "Generators.h"

namespace gen {

namespace {

QImage loadAsset(const QString& path)
{
    if (path.endsWith(".svg")) {
#ifdef OVLIN_HAVE_QTSVG
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        const QSizeF size = renderer.viewBoxF().size();
        // The longer side of the view box becomes 400 pixels: a 200 by 100 box gets scale 2 and a
        // 400 by 200 canvas.
        const double scale = 400.0 / std::max(size.width(), size.height());
        QImage image = transparentCanvas(int(size.width() * scale), int(size.height() * scale));
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
#else
        return {};
#endif
    }
    return QImage(path);
}

void checkerboard(QPainter& painter, const QRectF& cell)
{
    const int step = 10;
    painter.save();
    // The last row and column of squares can overrun the cell. A height of 196 takes 20 rows,
    // reaching 200, and the clip cuts the extra 4.
    painter.setClipRect(cell);
    for (int y = 0; y * step < cell.height(); ++y)
        for (int x = 0; x * step < cell.width(); ++x)
            painter.fillRect(QRectF(cell.left() + x * step, cell.top() + y * step, step, step),
                             (x + y) % 2 ? QColor(214, 218, 224) : QColor(240, 242, 246));
    painter.restore();
}

}

int writeContactSheets(const QString& assetDirectory, const QString& sheetDirectory)
{
    QMap<QString, QList<ComicAsset>> collections;
    // QMap iterates by sorted key, so this list is what keeps the collections in the order of
    // their first appearance.
    QStringList order;
    for (const ComicAsset& asset : ComicAssetCatalog::all()) {
        if (!collections.contains(asset.collectionName))
            order.append(asset.collectionName);
        collections[asset.collectionName].append(asset);
    }

    QDir().mkpath(sheetDirectory);
    const QDir assets(assetDirectory);
    int written = 0;
    for (const QString& name : order) {
        const QList<ComicAsset>& items = collections[name];
        // The first item decides the grid for the whole collection.
        const bool scenes = items.first().isPanelScene();
        const int perSheet = scenes ? 16 : 48;
        const int columns = scenes ? 4 : 8;
        const int cellW = scenes ? 400 : 200;
        const int cellH = scenes ? 300 : 200;
        const int label = 18;
        for (int first = 0; first < items.size(); first += perSheet) {
            const int count = std::min(perSheet, int(items.size()) - first);
            // Rounds up so a part-filled row still gets space: 50 items at 48 per sheet leave 2
            // for the second, and (2 + 7) / 8 gives one row.
            const int rows = (count + columns - 1) / columns;
            QImage sheet = opaqueCanvas(columns * cellW, rows * (cellH + label), Qt::white);
            QPainter painter(&sheet);
            prepare(painter);
            painter.setFont(Fonts::fallback(12));
            for (int k = 0; k < count; ++k) {
                const ComicAsset& asset = items[first + k];
                const QRectF cell((k % columns) * cellW, (k / columns) * (cellH + label), cellW, cellH);
                checkerboard(painter, cell.adjusted(2, 2, -2, -2));
                const QImage image = loadAsset(assets.filePath(asset.relativeResourcePath));
                if (!image.isNull()) {
                    // Keeps at least 4 pixels free on every side. Pictures smaller than the cell
                    // are enlarged as well.
                    const QSizeF fitted = QSizeF(image.size()).scaled(cell.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
                    const QRectF target(cell.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
                    painter.drawImage(target, image);
                } else {
                    painter.fillRect(cell.adjusted(20, 20, -20, -20), Qt::red);
                }
                painter.setPen(Qt::black);
                painter.drawText(QRectF(cell.left(), cell.bottom(), cell.width(), label), Qt::AlignCenter,
                                 asset.relativeResourcePath.section(u'/', -1) + QString(" %1x%2").arg(image.width()).arg(image.height()));
            }
            painter.end();
            QString slug = name.toLower();
            slug.replace(QRegularExpression("[^a-z0-9]+"), "-");
            sheet.save(QDir(sheetDirectory).filePath(QString("%1-%2.png").arg(slug).arg(first / perSheet + 1)));
            ++written;
        }
    }
    return written;
}

}
