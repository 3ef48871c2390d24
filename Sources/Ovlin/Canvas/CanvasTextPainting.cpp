// The text of captions and lettering on the canvas, drawn in page space on the element's unturned
// frame; the element view turns, fades, blends and masks it around this.

#include "CanvasElementView.h"

#include "Canvas/CanvasTextContent.h"
#include "Canvas/PathLetteringView.h"
#include "Design/ColorHex.h"

const QPainterPath& CanvasElementView::textGlyphs(const QRectF& frame)
{
    if (!m_textGlyphs) {
        m_textGlyphs = m_element.kind == ComicElementKind::caption
            ? CanvasTextContent::captionLayout(m_element, frame, *m_registry).glyphs
            : CanvasTextContent::letteringGlyphs(m_element, frame, *m_registry);
    }
    return *m_textGlyphs;
}

void CanvasElementView::paintCaptionContent(QPainter& painter, const QRectF& frame)
{
    const QPainterPath& glyphs = textGlyphs(frame);
    if (!glyphs.isEmpty())
        painter.fillPath(glyphs, Qt::white);
}

void CanvasElementView::paintLetteringText(QPainter& painter, const QRectF& frame, const QColor& color,
                                           QPointF offset)
{
    const QPainterPath& glyphs = textGlyphs(frame);
    if (glyphs.isEmpty())
        return;
    // The one outline, filled where the copy goes: no copy of the path is made.
    painter.save();
    painter.translate(offset);
    painter.fillPath(glyphs, color);
    painter.restore();
}

// Back to front: the extrusion, the outline copies and the fill. The element view composites the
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
    const QColor stroke = colorFromHex(m_element.strokeHex);
    if (const double d = CanvasTextContent::depth(m_element); d > 0)
        paintLetteringText(painter, frame, stroke, QPointF(d, d));
    for (const QPointF& offset : CanvasTextContent::outlineOffsets(m_element))
        paintLetteringText(painter, frame, stroke, offset);
    paintLetteringText(painter, frame, colorFromHex(m_element.fillHex), QPointF());
}
