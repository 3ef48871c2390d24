#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>

#include "Model/ComicEnums.h"
#include "Model/ComicRecords.h"

class QPainter;

// The geometry that the page renderer and the canvas both draw: balloon outlines, fill patterns
// and the lines that lettering follows. Where the two draw with different constants, those are
// parameters here, so that each states its own values and neither copies the other's code.
// Everything is in page space (points, y down); nothing keeps state; any thread.
namespace ComicShapeGeometry {

// ---- Element outlines ----

// How the corners of a rounded rectangle are drawn. The page renderer rounds them with plain
// circular arcs; the canvas with continuous corners, whose rounding starts farther from the corner
// than an arc and whose curvature eases in from the straight edges instead of jumping.
enum class CornerStyle { circular, continuous };

// A rounded rectangle; the radius (negative and not a number read as 0) is held to half the
// shorter side, so that a large radius gives a capsule instead of crossing arcs.
QPainterPath roundedRectangle(const QRectF& rect, double radius, CornerStyle corners = CornerStyle::circular);

// The outline of a panel or image element in `rect`, from its normalised points ((0, 0) the
// rectangle's top-left corner, (1, 1) its bottom-right):
// - a present, non-empty `compoundPaths`: each contour of three points or more as a closed
//   subpath, shorter contours left out (so the outline may be empty);
// - else `freeformPoints` of three points or more as one closed polygon;
// - else the rounded rectangle with `cornerRadius`.
// Fill it with either rule: compound outlines wind so that both keep holes empty.
QPainterPath elementOutline(const QRectF& rect, const std::optional<QList<QList<CanvasPoint>>>& compoundPaths,
                            const std::optional<QList<CanvasPoint>>& freeformPoints, double cornerRadius,
                            CornerStyle corners = CornerStyle::circular);

// The contours (subpaths) of a path, each a path of its own.
QList<QPainterPath> contoursOf(const QPainterPath& path);

// The contours of a path gathered into parts: contours whose bounding rectangles overlap,
// directly or through others, are in one part, so that a hole stays with its glyph and no two
// parts cover the same spot. Each part keeps the path's fill rule; parts come in the order of
// their first contours.
QList<QPainterPath> overlappingParts(const QPainterPath& path);

// ---- Balloons ----

struct BalloonMetrics {
    double bodyInset = 2;          // body and tip distance from the rectangle's edges
    double minimumReserve = 0.08;  // share of the height kept below the body for tails
    double maximumReserve = 0.48;
    int maximumBubbles = 12;       // the body counted as the first
    double minimumBubbleDiameter = 7;
    int maximumTails = 12;         // drawn; every tail still counts for the reserve
};

// One tail: from the base's first corner a quadratic curve to the tip, a line to the base's
// second corner, closed.
struct BalloonTailShape {
    QPointF baseStart;
    QPointF control;
    QPointF tip;
    QPointF baseEnd;
};

struct BalloonShape {
    QRectF body;              // the ellipse is inscribed in it
    QList<QRectF> bubbles;    // thought circles, each inscribed in its square
    QList<BalloonTailShape> tails;
};

BalloonShape balloonShape(const QRectF& rect, const QList<ComicBalloonTail>& tails,
                          std::optional<qint64> bubbleCount, const BalloonMetrics& metrics = {});

// The shape as one path: body, bubbles, tails. Every subpath winds the same way, so that under
// the nonzero rule a tail overlapping the body adds to it instead of cutting a notch.
QPainterPath balloonPath(const BalloonShape& shape);

// ---- Fill patterns ----

// The opacities a pattern is drawn at; the colour's own alpha is replaced by them.
struct PatternOpacities {
    double dots = 0.2;   // halftone
    double lines = 0.18; // speed lines, and crosshatch unless it has its own
    double paper = 0.09; // paper fibres
    std::optional<double> crosshatch;
};

// The widths, in points, the line patterns are stroked at.
struct PatternLineWidths {
    double speedLines = 1.4;
    double crosshatch = 1;
    double paper = 0.8;
};

// What one pattern draws over a rectangle: filled dots, or stroked lines and curves.
struct PatternStrokes {
    QPainterPath path;
    bool filled = false;
    double lineWidth = 0;
    double opacity = 0;
};

// The pattern over `rect`, limited to what falls inside `visible` (the area a clip leaves;
// outside it nothing would show, so huge rectangles stay cheap). Empty for `none`, for a
// rectangle that is not finite, and for an empty visible area.
PatternStrokes patternStrokes(ComicFillPattern pattern, const QRectF& rect, const QRectF& visible,
                              const PatternOpacities& opacities = {}, const PatternLineWidths& widths = {});

// The centres of the halftone dots over `rect` that lie within `visible`, row by row.
QList<QPointF> halftoneDotCentres(const QRectF& rect, const QRectF& visible);
// The 38 speed-line rays from near the centre of `rect` to the length of its diagonal.
QList<QLineF> speedLineRays(const QRectF& rect);

// Draws the pattern over `rect` in `color` (alpha replaced), clipped to `clipPath` (even-odd).
void drawPattern(QPainter& painter, ComicFillPattern pattern, const QPainterPath& clipPath,
                 const QRectF& rect, const QColor& color, const PatternOpacities& opacities = {},
                 const PatternLineWidths& widths = {});

// ---- Lettering paths ----

// The curve lettering follows when it has no path of its own: `count` points across the
// rectangle from 8 % to 92 % of its width, at 64 % of its height at the ends and raised by
// 0.32 x warp x height in the middle (a negative warp bends it down).
QList<QPointF> defaultLetteringArc(const QRectF& rect, double warp, int count = 25);

// Where each glyph's centre sits along a lettering path, as a fraction of its length, from the
// glyphs' advance widths in order (each counted as at least 1): the centres spread over the
// middle 88 % of the path, spaced by the widths, 6 % left free at each end.
QList<double> glyphFractions(const QList<double>& widths);

// A point and direction at a fraction of a polyline's length. Segments shorter than 0.001
// count as 0.001 long; the fraction is clamped to 0...1 (not a number counts as 0). No points
// give (0, 0); one point gives it. The angle is the chosen segment's, in radians.
class PathSampler {
public:
    explicit PathSampler(QList<QPointF> points);
    std::pair<QPointF, double> sample(double fraction) const;

private:
    QList<QPointF> m_points;
    QList<double> m_ends;   // running end of each segment, in effective lengths
    double m_total = 0;     // the sum of the segments' true lengths
};

std::pair<QPointF, double> samplePath(const QList<QPointF>& points, double fraction);

}
