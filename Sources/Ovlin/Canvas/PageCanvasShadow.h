#pragma once

#include <QImage>
#include <QPalette>
#include <QRect>

class QPainter;

// What the page canvas shows outside the page: the page's shadow (black at 0.14, blurred over
// 18 points, 8 points down) and the outer half of its 1-point border, both scaled with the zoom.
// The canvas widget is exactly the page, so the widget that holds it paints these beneath it.
// The blurred shadow is made once per page size and zoom, not on every repaint.
class PageCanvasShadow {
public:
    // How far the shadow reaches beyond the page on its widest side, in points.
    static constexpr double reachPoints = 18 + 8;

    // Paints the shadow and the border around a canvas that covers `canvasRect` at `zoom`.
    void paint(QPainter& painter, const QRect& canvasRect, double zoom, const QPalette& palette);

private:
    const QImage& shadow(QSize pageSize, double zoom);

    QImage m_shadow;
    QSize m_pageSize;
    double m_zoom = 0;
};
