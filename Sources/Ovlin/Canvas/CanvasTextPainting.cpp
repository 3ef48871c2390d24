// The text of captions, balloons and lettering on the canvas, drawn on the element's unturned
// frame from the framework's one text layout, which every export draws too; the element view
// turns, fades, blends and masks it around this.

#include "CanvasElementContent.h"

#include "Canvas/CanvasElementLook.h"
#include "Canvas/CanvasElementView.h"
#include "Canvas/PathLetteringView.h"
#include "Design/ColorHex.h"

namespace {

void fillAt(QPainter& painter, const QPointF& origin, const QPainterPath& glyphs, const QColor& color)
{
    if (glyphs.isEmpty())
        return;
    painter.save();
    painter.translate(origin);
    ComicTextDrawing::fillGlyphs(painter, glyphs, color);
    painter.restore();
}

}

void CanvasElementContent::paintCaptionContent(QPainter& painter, const QRectF& frame)
{
    const QPainterPath& glyphs
        = m_look.textGlyphs(m_element, frame.size(), ComicTextDrawing::BalloonBody::drawn, m_registry);
    fillAt(painter, frame.topLeft(), glyphs, Qt::white);
}

void CanvasElementContent::paintBalloonText(QPainter& painter, const QRectF& frame,
                                            ComicTextDrawing::BalloonBody body)
{
    fillAt(painter, frame.topLeft(), m_look.textGlyphs(m_element, frame.size(), body, m_registry),
           CanvasElementView::balloonTextColor());
}

// Back to front: the extrusion, the outline ring and the fill. The element view composites the
// finished stack once, so that its opacity and blending act on the lettering as a whole.
void CanvasElementContent::paintOutlinedLettering(QPainter& painter, const QRectF& frame)
{
    painter.save();
    painter.translate(frame.topLeft());
    if (m_element.letteringMode == ComicLetteringMode::path) {
        const PathLetteringView view = PathLetteringView::forElement(m_element, frame.size(), m_registry);
        view.paint(painter, frame.size());
    } else {
        const QPainterPath& glyphs
            = m_look.textGlyphs(m_element, frame.size(), ComicTextDrawing::BalloonBody::drawn, m_registry);
        ComicTextDrawing::paintLettering(painter, glyphs, m_element, colorFromHex(m_element.fillHex),
                                         colorFromHex(m_element.strokeHex));
    }
    painter.restore();
}
