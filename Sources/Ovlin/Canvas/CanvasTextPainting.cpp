// The text of captions, balloons and lettering on the canvas, drawn on the element's unturned
// frame from the framework's one text layout, which every export draws too; the element view
// turns, fades, blends and masks it around this.

#include "CanvasElementView.h"

#include "Canvas/PathLetteringView.h"
#include "Design/ColorHex.h"

// Laid out in frame-local coordinates, so that a move keeps the layout.
const QPainterPath& CanvasElementView::textGlyphs(const QSizeF& frameSize, ComicTextDrawing::BalloonBody body)
{
    if (!m_textGlyphs)
        m_textGlyphs = ComicTextDrawing::elementText(m_element, QRectF(QPointF(), frameSize), body, *m_registry).glyphs;
    return *m_textGlyphs;
}

namespace {

void fillAt(QPainter& painter, const QPointF& origin, const QPainterPath& glyphs, const QColor& color)
{
    if (glyphs.isEmpty())
        return;
    painter.save();
    painter.translate(origin);
    painter.fillPath(glyphs, color);
    painter.restore();
}

}

void CanvasElementView::paintCaptionContent(QPainter& painter, const QRectF& frame)
{
    fillAt(painter, frame.topLeft(), textGlyphs(frame.size(), ComicTextDrawing::BalloonBody::drawn), Qt::white);
}

void CanvasElementView::paintBalloonText(QPainter& painter, const QRectF& frame, ComicTextDrawing::BalloonBody body)
{
    fillAt(painter, frame.topLeft(), textGlyphs(frame.size(), body), balloonTextColor());
}

// Back to front: the extrusion, the outline ring and the fill. The element view composites the
// finished stack once, so that its opacity and blending act on the lettering as a whole.
void CanvasElementView::paintOutlinedLettering(QPainter& painter, const QRectF& frame)
{
    painter.save();
    painter.translate(frame.topLeft());
    if (m_element.letteringMode == ComicLetteringMode::path) {
        const PathLetteringView view = PathLetteringView::forElement(m_element, frame.size(), *m_registry);
        view.paint(painter, frame.size());
    } else {
        ComicTextDrawing::paintLettering(painter, textGlyphs(frame.size(), ComicTextDrawing::BalloonBody::drawn),
                                         m_element, colorFromHex(m_element.fillHex), colorFromHex(m_element.strokeHex));
    }
    painter.restore();
}
