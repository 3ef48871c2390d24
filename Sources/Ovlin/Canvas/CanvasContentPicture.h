#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>
#include <QTransform>
#include <functional>
#include <optional>

// An element view's turned, masked content kept as a bitmap at the painter's scale and pixel
// density, so that a repaint or a move draws one bitmap instead of the element's paths and text.
// The bitmap is drawn afresh when the content's generation or the painter's scale changes, or
// more of the frame shows than it holds. A move by whole pixels draws it where the frame now stands; a move by
// a fraction of a pixel may draw it at the nearest whole pixel (`Fit::shifted`), which its owner
// later replaces with a bitmap made at the exact place.
class CanvasContentPicture {
public:
    // Whether `painter` can take the bitmap: a raster painter that neither turns nor shears.
    static bool suits(const QPainter& painter);

    // Draws the part `visible` (a page rectangle) of the content whose unturned frame is `frame`,
    // with `opacity` and `mode` acting on it as one layer. `paintContent` paints the content in
    // page space when the bitmap is stale. False when the bitmap would be too large to keep: the
    // content is then to be drawn directly.
    // How the kept bitmap serves a placement: not at all, exactly, or moved by a fraction of a pixel.
    enum class Fit { stale, exact, shifted };
    // What draw did: nothing (the bitmap would be too large: the content is to be drawn directly),
    // drew the bitmap exactly where it belongs, or up to half a pixel off (only when `takesShifted`).
    enum class Drawn { nothing, exact, shifted };
    Drawn draw(QPainter& painter, quint64 generation, const QRectF& frame, const QRectF& visible,
        double opacity, QPainter::CompositionMode mode, bool takesShifted,
        const std::function<void(QPainter&)>& paintContent);

    // Where the bitmap of the part `visible` of the content framed by `frame` lies for a painter:
    // its device transform, its pixels and the frame's place in them.
    struct Placement {
        QTransform device;
        double ratio = 1;
        QRect pixels;
        QPointF origin;
        QRectF visibleInFrame;

        // Device pixels per point along each axis.
        QPointF scale() const { return {device.m11(), device.m22()}; }
    };
    // Empty when the bitmap would have no pixels or be too large to keep.
    static std::optional<Placement> placement(const QPainter& painter, const QRectF& frame, const QRectF& visible);
    Fit fit(quint64 generation, const Placement& placement) const;
    // Draws the bitmap afresh. It touches this picture only: the pictures of different elements
    // may be drawn on different threads at once, when what `paintContent` reads is theirs alone.
    void render(quint64 generation, const Placement& placement, const std::function<void(QPainter&)>& paintContent);

    // How often the bitmap was drawn afresh.
    int renderCount() const { return m_renderCount; }

private:
    // Where the kept bitmap's top-left falls for `placement`, in device pixels.
    QPointF bitmapTopLeft(const Placement& placement) const;

    // `origin` is where the frame's top-left falls, in pixels from the bitmap's top-left;
    // `visible` the part of the frame shown, in frame-local points; `scale` the painter's device
    // pixels per point.
    quint64 m_generation = 0;
    QRectF m_visible;
    QPointF m_scale;
    QPointF m_origin;
    QImage m_image;
    int m_renderCount = 0;
};
