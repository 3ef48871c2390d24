// The text of captions and lettering on the canvas, drawn in page space on the element's unturned
// frame; the element view turns, fades, blends and masks it around this.

#include "CanvasElementView.h"

#include <QPainterPathStroker>

#include "Canvas/CanvasTextContent.h"
#include "Canvas/PathLetteringView.h"
#include "Design/ColorHex.h"

const QPainterPath& CanvasElementView::textGlyphs(const QSizeF& frameSize)
{
    if (!m_textGlyphs) {
        const QRectF local(QPointF(), frameSize);
        m_textGlyphs = m_element.kind == ComicElementKind::caption
            ? CanvasTextContent::captionLayout(m_element, local, *m_registry).glyphs
            : CanvasTextContent::letteringGlyphs(m_element, local, *m_registry);
    }
    return *m_textGlyphs;
}

const QPainterPath& CanvasElementView::letteringOutline(const QSizeF& frameSize)
{
    if (!m_letteringOutline) {
        // Every point within the outline width of a glyph: what eight copies moved by that width
        // in each direction cover, as one ring with no gaps on the diagonals.
        QPainterPathStroker stroker;
        stroker.setWidth(2 * CanvasTextContent::outlineWidth(m_element));
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath ring = stroker.createStroke(textGlyphs(frameSize));
        ring.setFillRule(Qt::WindingFill);
        m_letteringOutline = ring;
    }
    return *m_letteringOutline;
}

void CanvasElementView::paintCaptionContent(QPainter& painter, const QRectF& frame)
{
    const QPainterPath& glyphs = textGlyphs(frame.size());
    if (glyphs.isEmpty())
        return;
    painter.save();
    painter.translate(frame.topLeft());
    painter.fillPath(glyphs, Qt::white);
    painter.restore();
}

// Back to front: the extrusion, the outline ring and the fill. The element view composites the
// finished stack once, so that its opacity and blending act on the lettering as a whole.
void CanvasElementView::paintOutlinedLettering(QPainter& painter, const QRectF& frame)
{
    if (m_element.letteringMode == ComicLetteringMode::path) {
        const PathLetteringView view = PathLetteringView::forElement(m_element, frame.size(), *m_registry);
        painter.save();
        painter.translate(frame.topLeft());
        view.paint(painter, frame.size());
        painter.restore();
        return;
    }
    const QPainterPath& glyphs = textGlyphs(frame.size());
    if (glyphs.isEmpty())
        return;
    const QColor stroke = colorFromHex(m_element.strokeHex);
    painter.save();
    painter.translate(frame.topLeft());
    if (const double d = CanvasTextContent::depth(m_element); d > 0)
        painter.fillPath(glyphs.translated(d, d), stroke);
    if (CanvasTextContent::outlineWidth(m_element) > 0) {
        // The glyphs under the ring too, so that a translucent fill shows the outline colour
        // beneath it as the outline copies did.
        painter.fillPath(letteringOutline(frame.size()), stroke);
        painter.fillPath(glyphs, stroke);
    }
    painter.fillPath(glyphs, colorFromHex(m_element.fillHex));
    painter.restore();
}
