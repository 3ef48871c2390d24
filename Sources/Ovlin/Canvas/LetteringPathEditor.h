#pragma once

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <optional>

#include "Model/ComicElement.h"

// The editor of the path that path-mode lettering follows: the path as a dashed polyline over
// the element and a round handle on each of its points, in page points. Path points are in unit
// coordinates of the element's frame; the editor lies in the element's turned frame, so that a
// handle sits on the point the glyphs follow, also on turned lettering.
namespace LetteringPathEditor {

inline constexpr double handleDiameter = 12;
inline constexpr double ringWidth = 2;
inline constexpr double lineWidth = 1;
inline constexpr double lineOpacity = 0.8;

// (0.08, 0.68), (0.34, 0.34), (0.66, 0.34), (0.92, 0.68): what the editor shows and the first
// drag stores while fewer than two points are stored.
QList<CanvasPoint> defaultPath();
// The stored path when it has two points or more, else the default.
QList<CanvasPoint> editorPoints(const ComicElement& element);

// From unit coordinates to the page: scaled into the frame, then turned with the element about
// the frame's centre.
QTransform unitToPage(const ComicElement& element);
// The handles' centres on the page, in path order.
QList<QPointF> handleCentres(const ComicElement& element);
// The handle whose circle holds a page point, the last drawn first.
std::optional<int> handleAt(const ComicElement& element, CanvasPoint point);
// "Path point " and the point's number counted from 1.
QString handleLabel(int index);

// Where the point that was at `origin` goes when the pointer has moved by `translation` page
// points since the drag began: the translation turned back into the element's frame, over the
// frame's size, added to the origin and held to 0...1 on each axis. Nothing when the frame has
// no width or no height.
std::optional<CanvasPoint> movedPoint(const ComicElement& element, CanvasPoint origin, QSizeF translation);

// The polyline (accent at 0.8, 1 point, dashes of 4 and 3), then the handles.
void paint(QPainter& painter, const ComicElement& element);

}
