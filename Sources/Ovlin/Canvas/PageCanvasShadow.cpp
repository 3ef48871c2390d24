/*
 * Draws the shadow and border around a page, using a blurred bitmap that is rebuilt only when the
 * page size or the zoom differs from the last one used. Painting places the bitmap by the same
 * margin it was built with, then strokes the border over it.
 */
#include "PageCanvasShadow.h"

#include <QPainter>
#include <cmath>

#include "Design/OVColors.h"
#include "Export/ComicSoftShadow.h"

namespace {

constexpr double shadowRadius = 18;
constexpr double shadowOffsetY = 8;
constexpr double shadowOpacity = 0.14;

// Rounded up so that the bitmap has room for the whole radius: at zoom 0.75 that is 13.5 pixels,
// so the margin is 14.
int marginPixels(double zoom)
{
    return int(std::ceil(shadowRadius * zoom));
}

}

// The shadow's blur reaches about three standard deviations: the shadow radius.
const QImage& PageCanvasShadow::shadow(QSize pageSize, double zoom)
{
    if (m_pageSize == pageSize && m_zoom == zoom && !m_shadow.isNull())
        return m_shadow;
    const int side = marginPixels(zoom);
    m_shadow = ComicSoftShadow::ofRectangle(pageSize + QSize(2 * side, 2 * side), QRect(QPoint(side, side), pageSize),
                                            shadowRadius * zoom / 3, shadowOpacity);
    m_pageSize = pageSize;
    m_zoom = zoom;
    return m_shadow;
}

void PageCanvasShadow::paint(QPainter& painter, const QRect& canvasRect, double zoom,
                             const QPalette& palette)
{
    // Written as a negation so that a NaN zoom is turned away too.
    if (canvasRect.isEmpty() || !(zoom > 0))
        return;
    painter.save();
    const int side = marginPixels(zoom);
    painter.drawImage(QPointF(canvasRect.left() - side, canvasRect.top() - side + shadowOffsetY * zoom),
                      shadow(canvasRect.size(), zoom));
    // The border is 1 point wide on the page's edge; the canvas covers its inner half.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(OVColors::border(palette), zoom));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(canvasRect));
    painter.restore();
}
