#include "PageCanvasShadow.h"

#include <QPainter>
#include <cmath>

#include "Design/OVColors.h"

namespace {

constexpr double shadowRadius = 18;
constexpr double shadowOffsetY = 8;
constexpr double shadowOpacity = 0.14;

// One pass of a running-sum box blur along rows (or columns) of an 8-bit alpha image.
void boxBlur(QImage& alpha, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    const int width = alpha.width();
    const int height = alpha.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    QList<int> source(length);
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> uchar& {
            return horizontal ? alpha.scanLine(line)[i] : alpha.scanLine(i)[line];
        };
        for (int i = 0; i < length; ++i)
            source[i] = at(i);
        int sum = 0;
        const int window = 2 * radius + 1;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? source[i] : 0;
        for (int i = 0; i < length; ++i) {
            at(i) = uchar(sum / window);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum += (entering < length ? source[entering] : 0) - (leaving >= 0 ? source[leaving] : 0);
        }
    }
}

int marginPixels(double zoom)
{
    return int(std::ceil(shadowRadius * zoom));
}

}

// Three box blurs come close to a Gaussian; a shadow radius reads as about two standard
// deviations, so each box spans a third of the radius on either side.
const QImage& PageCanvasShadow::shadow(QSize pageSize, double zoom)
{
    if (m_pageSize == pageSize && m_zoom == zoom && !m_shadow.isNull())
        return m_shadow;
    const int side = marginPixels(zoom);
    QImage alpha(pageSize + QSize(2 * side, 2 * side), QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter painter(&alpha);
        painter.fillRect(QRect(QPoint(side, side), pageSize), QColor(0, 0, 0, 255));
    }
    const int box = std::max(1, int(std::lround(shadowRadius * zoom / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(alpha, box, true);
        boxBlur(alpha, box, false);
    }
    m_shadow = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    painter.drawImage(0, 0, alpha);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(m_shadow.rect(), QColor::fromRgbF(0, 0, 0, shadowOpacity));
    m_pageSize = pageSize;
    m_zoom = zoom;
    return m_shadow;
}

void PageCanvasShadow::paint(QPainter& painter, const QRect& canvasRect, double zoom,
                             const QPalette& palette)
{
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
