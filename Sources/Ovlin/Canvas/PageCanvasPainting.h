#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QUuid>
#include <optional>

class CanvasElementView;
class CanvasGuideView;
class QPainter;
class QPalette;
struct ComicPage;

// The bitmaps of the still page while the page canvas moves elements, at the canvas's zoom and
// pixel density: `below` is the widget as painted up to the element at `lowest`; `above` holds
// the still elements after `highest` and the guides, or is null when they are painted live (one
// of them blends: blending is not kept by a layer). Each frame of the move then paints only the
// elements from `lowest` to `highest` between the two.
struct PageCanvasMovingLayers {
    qsizetype lowest = 0;
    qsizetype highest = -1;
    QImage below;
    QImage above;
};

// Paints the page canvas from its parts as they stand: the canvas's colour behind the page, then,
// scaled by the zoom and clipped to the page, the background, the texture, the master elements,
// the page's element views, the guides, the snap lines, the marquee and the inner half of the
// page's border. The canvas makes one for each paint; it keeps nothing.
struct PageCanvasPainting {
    const ComicPage& page;
    double zoom = 1;
    const QPalette& palette;
    QRect widgetRect;
    double pixelRatio = 1;
    const QList<CanvasElementView*>& masterViews;
    const QList<CanvasElementView*>& elementViews;
    const QList<CanvasGuideView*>& guideViews;
    const QList<double>& verticalSnapLines;
    const QList<double>& horizontalSnapLines;
    const std::optional<QRectF>& marqueeRect;

    // The page rectangle a widget rectangle shows.
    QRectF exposedPageRect(const QRect& widgetRect) const;
    // Everything, painting only the views that meet `exposed`.
    void paint(QPainter& painter, const QRectF& exposed) const;

    // The still page's bitmaps for a move of the elements `moving`; none when none of them is on
    // the page or the widget has no pixels.
    std::optional<PageCanvasMovingLayers> makeMovingLayers(const QSet<QUuid>& moving) const;
    // One frame of a move: the bitmaps with the moving elements between them.
    void paintMovingFrame(
        QPainter& painter, const PageCanvasMovingLayers& layers, const QRectF& exposed) const;

private:
    // The canvas's colour behind the page, then, scaled by the zoom and clipped to the page: the
    // background, the texture and the master elements. The painter is left scaled and clipped.
    void paintBase(QPainter& painter, const QRectF& exposed) const;
    // The page's element views from `first` up to, not including, `end` that meet `exposed`.
    void paintElements(QPainter& painter, qsizetype first, qsizetype end, const QRectF& exposed) const;
    void paintGuides(QPainter& painter) const;
    void paintSnapLinesAndMarquee(QPainter& painter) const;
    void paintBorder(QPainter& painter) const;
};
