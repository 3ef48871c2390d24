// The text of captions, balloons and lettering on the canvas, drawn in page space on the
// element's unturned frame from the framework's one text layout, which every export draws too;
// the element view turns, fades, blends and masks it around this.

#include "CanvasElementView.h"

#include "Canvas/PathLetteringView.h"
#include "Design/ColorHex.h"

const QPainterPath& CanvasElementView::textGlyphs(const QRectF& frame, ComicTextDrawing::BalloonBody body)
{
    if (!m_textGlyphs)
        m_textGlyphs = ComicTextDrawing::elementText(m_element, frame, body, *m_registry).glyphs;
    return *m_textGlyphs;
}

void CanvasElementView::paintCaptionContent(QPainter& painter, const QRectF& frame)
{
    const QPainterPath& glyphs = textGlyphs(frame, ComicTextDrawing::BalloonBody::drawn);
    if (!glyphs.isEmpty())
        painter.fillPath(glyphs, Qt::white);
}

void CanvasElementView::paintBalloonText(QPainter& painter, const QRectF& frame, ComicTextDrawing::BalloonBody body)
{
    const QPainterPath& glyphs = textGlyphs(frame, body);
    if (!glyphs.isEmpty())
        painter.fillPath(glyphs, balloonTextColor());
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
    ComicTextDrawing::paintLettering(painter, textGlyphs(frame, ComicTextDrawing::BalloonBody::drawn), m_element,
                                     colorFromHex(m_element.fillHex), colorFromHex(m_element.strokeHex));
}
