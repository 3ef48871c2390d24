#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "Model/ComicElement.h"

// The geometry of the template thumbnails: a page fitted into a box, its elements' frames, the
// text sizes, the balloon's fixed tail, the lettering layers and the four fill patterns. Every
// length is in thumbnail points (a logical pixel of the view). These numbers belong to the
// thumbnail alone: the canvas and the page renderer draw the same elements with their own.
// Pure functions; any thread.
namespace TemplatePreviewGeometry {

// The page fitted into a box: s thumbnail points per page point, and the page rectangle centred
// in the box (box coordinates, origin at its top-left).
struct PageFit {
    double scale = 0;
    QRectF pageRect;
};

// s = min(box width / page width, box height / page height). Nothing when either page side is
// not positive and finite, or the box gives no positive, finite scale: such a page draws nothing.
std::optional<PageFit> pageFit(const QSizeF& box, double pageWidth, double pageHeight);

// An element's frame scaled by s, measured from the page rectangle's top-left corner. Its centre
// is the frame's centre times s.
QRectF elementRect(const CanvasRect& frame, double scale);

// How the text of an element kind is set.
struct TextLook {
    double defaultSize = 0;   // thumbnail size before scaling, when the element has no fontSize
    double inset = 0;         // free on every side of the frame
    double minimumScale = 1;  // the text shrinks down to this share of its size to fit
    std::optional<int> maximumLines;
};

// Balloons: 11, inset 5, shrinking to 0.5. Captions: 10, inset 4, 0.5. Lettering: 18, no inset,
// two lines at most, 0.35. Other kinds show no text (nothing).
std::optional<TextLook> textLook(ComicElementKind kind);

// (fontSize, else the kind's default) x s, but at least 7.
double textSize(const std::optional<double>& fontSize, double defaultSize, double scale);

// The balloon's tail: (18, 23), (4, 34), (28, 27) times s, from the frame's top-left corner.
QPolygonF balloonTail(double scale);

// One copy of a lettering text: where it is moved to, and whether it takes the stroke colour
// (else the fill colour).
struct LetteringLayer {
    QPointF offset;
    bool strokeColor = true;
};

// Bottom to top: the depth layer at (d, d) with d = s x (letteringDepth, else 2); four outline
// layers at (-o, 0), (0, -o), (o, 0), (0, o) with o = max(strokeWidth x s, 0.6); the fill layer
// unmoved.
QList<LetteringLayer> letteringLayers(const ComicElement& element, double scale);

// a, a + step, a + 2 step, ... while at most `limit` (met exactly, it is included); the k-th
// value is computed as a + k x step, never summed. Only the values within [from, to] are given,
// so a huge surface asks for no more than the part that shows.
QList<double> steppedValues(double start, double step, double limit, double from, double to);

// What one pattern draws on its surface (origin at the surface's top-left): filled dots or one
// stroked path, at an opacity replacing the colour's own.
struct PatternStrokes {
    QPainterPath path;
    bool filled = false;
    double lineWidth = 0;
    double opacity = 0;
};

// The pattern on a surface of `size` thumbnail points, limited to what lies in `visible`
// (surface coordinates; by default the whole surface):
//   halftone: dots of diameter 2 at x, y = 4, 12, 20, ..., filled at 0.2;
//   speedlines: 28 rays from the centre, from 0.2 R to R (R the diagonal), 1 wide at 0.22;
//   crosshatch: for x = -height, -height + 10, ... up to the width, (x, 0)-(x + h, h) and
//     (x, h)-(x + h, 0), 0.7 wide at 0.13;
//   paper: for y = 3, 10, 17, ... up to the height, (0, y)-(width, y + 0.6), 0.6 wide at 0.08.
// Empty for none and for a size that is not positive and finite.
PatternStrokes patternStrokes(ComicFillPattern pattern, const QSizeF& size,
                              const std::optional<QRectF>& visible = std::nullopt);

// The halftone dot centres on a surface, row by row.
QList<QPointF> halftoneDotCentres(const QSizeF& size, const QRectF& visible);

}
