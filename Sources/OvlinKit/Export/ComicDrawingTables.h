#pragma once

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "Model/ComicElement.h"

// The drawing tables that the page canvas and the export share: the dash and cap of each stroke
// style, the composition mode of each blend mode, and where a picture goes in its frame. Where
// the two draw an element differently, the difference is an argument, so that each keeps its
// own values and the tables exist once.
namespace ComicDrawingTables {

// The pen that outlines `element` in `color`: its stroke width, the dashes and cap of its stroke
// style (absent: clean, solid; dotted: round dots) at phase 0, mitre limit 10, and `join`, the
// one thing in which the page's outlines and the canvas's differ. Nothing when the width is not
// a positive number (a pen of width 0 would be Qt's one-pixel cosmetic line).
std::optional<QPen> outlinePen(const ComicElement& element, const QColor& color, Qt::PenJoinStyle join);

// normal (also absent), multiply, screen, overlay, darken and lighten as Qt's modes of those
// names; normal is source-over.
QPainter::CompositionMode compositionMode(std::optional<ComicBlendMode> blendMode);

// What an element's picture offset counts in halves of: the placement box (the frame, inset in
// fit mode) as the page places it, or the whole frame as the canvas does.
enum class OffsetBase { placementBox, frame };

// How far an element's picture is shifted: imageOffsetX and imageOffsetY (not numbers: 0) halves
// of `base`'s width and height.
QSizeF pictureOffset(const ComicElement& element, QSizeF base);

// Where a picture of `pixels` goes in `frame` for a panel or image element: fitted inside a
// margin of 4 % of the shorter side (at most 12 points) or covering the frame, zoomed about its
// centre by imageScale (never below 1) and shifted by imageOffsetX and imageOffsetY halves of the
// `offsetBase`. Settings that are not numbers count as absent. Empty for a picture without
// pixels.
QRectF pictureRect(const ComicElement& element, const QRectF& frame, QSizeF pixels, OffsetBase offsetBase);

// The largest rectangle of the picture's proportions inside `box`, centred in it; empty when the
// picture or the box has no area.
QRectF fittedRect(QSizeF picture, const QRectF& box);

}
