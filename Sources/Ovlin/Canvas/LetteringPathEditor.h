#pragma once

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <optional>

#include "Editing/ComicLetteringPathGestureSession.h"

// The editor of the path that path-mode lettering follows: the path as a dashed polyline over
// the element and a round handle on each of its points, in page points. It shows the editor
// points of ComicLetteringPathGestureSession, which also holds the rules of a point's drag, laid
// into the element's turned frame, so that a handle sits on the point the glyphs follow, also on
// turned lettering.
namespace LetteringPathEditor {

inline constexpr double handleDiameter = 12;
inline constexpr double ringWidth = 2;
inline constexpr double lineWidth = 1;
inline constexpr double lineOpacity = 0.8;

// The handles' centres on the page, in path order.
QList<QPointF> handleCentres(const ComicElement& element);
// The handle whose circle holds a page point, the last drawn first.
std::optional<int> handleAt(const ComicElement& element, CanvasPoint point);
// "Path point " and the point's number counted from 1.
QString handleLabel(int index);

// The polyline (accent at 0.8, 1 point, dashes of 4 and 3), then the handles.
void paint(QPainter& painter, const ComicElement& element);

}
