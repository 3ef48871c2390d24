/*
 * Derives the frame from the stored m_origin on each call, so repeated steps do not add up and the
 * element passed in supplies everything except its frame.
 */
#include "ComicResizeGestureSession.h"

CanvasRect ComicResizeGestureSession::frame(CanvasPoint translation, CanvasSize pageSize) const
{
    const CanvasRect dragged = ComicResizeEngine::resized(m_origin, m_edges, translation, pageSize, minimumSize);
    return ComicResizeEngine::keptOnPage(dragged, pageSize, minimumSize);
}

ComicElement ComicResizeGestureSession::step(const ComicElement& element, CanvasPoint translation,
                                             CanvasSize pageSize) const
{
    ComicElement resized = element;
    resized.frame = frame(translation, pageSize);
    return resized;
}
