#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>

#include "Catalogs/ComicAssetCatalog.h"
#include "Model/ComicEnums.h"

class QMimeData;
class QWidget;

// The plain-text payloads that the element shelf and the asset library offer to the page
// canvas, and the one place their drags start.
namespace LibraryDrag {

// The kind's raw value alone, such as "panel".
QString kindText(ComicElementKind kind);
// "ovlin-asset:" followed by the asset's id, unescaped.
QString assetText(const ComicAsset& asset);
// A new mime data object holding `text` as its one plain-text item; the caller owns it.
QMimeData* textMimeData(const QString& text);

// Drags `data` (taken over) from `source`. The image follows the pointer, held at `hotSpot`;
// without one the source as drawn does. Returns once the drag has ended.
void start(QWidget* source, QMimeData* data, QPoint hotSpot, const QPixmap& image = {});

// Replaces what start() does, for tests (an empty function puts the real drag back). The
// starter takes the data over.
using Starter = std::function<void(QWidget* source, QMimeData* data)>;
void setStarter(Starter starter);

}
