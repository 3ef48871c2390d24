/*
 * Builds the text payloads for drags and starts the drags, either as a real copy drag or through a
 * replacement starter held in one static variable.
 */
#include "Panels/LibraryDrag.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace LibraryDrag {

namespace {

Starter& installedStarter()
{
    static Starter starter;
    return starter;
}

}

QString kindText(ComicElementKind kind)
{
    return rawValue(kind);
}

QString assetText(const ComicAsset& asset)
{
    return QStringLiteral("ovlin-asset:") + asset.id;
}

QMimeData* textMimeData(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void start(QWidget* source, QMimeData* data, QPoint hotSpot, const QPixmap& image)
{
    // An empty function tests false, so the real drag runs unless a starter is set. The image and
    // hot spot are not passed to a starter.
    if (const Starter& starter = installedStarter()) {
        starter(source, data);
        return;
    }
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    drag->setPixmap(image.isNull() ? source->grab() : image);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
}

void setStarter(Starter starter)
{
    installedStarter() = std::move(starter);
}

}
