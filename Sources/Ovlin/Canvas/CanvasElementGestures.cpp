/*
 * Turns drags on an element, its handles and its lettering path points into selection, editing and
 * write callbacks. The first change of a gesture opens its state in m_gesture, later changes go
 * through that state, and the end clears it and reports. Resize, rotation and path edits write the
 * element between a begin and an end callback, while a move only reports its translation to the
 * canvas.
 */
#include "CanvasElementView.h"

#include "Canvas/LetteringPathEditor.h"
#include "Canvas/ResizeHandle.h"

namespace {

CanvasPoint offset(QSizeF translation)
{
    return {translation.width(), translation.height()};
}

// A gesture writes its element only when a change changed it.
void writeChanged(const CanvasElementView::ElementWriter& write, const ComicElement& edited,
                  const ComicElement& shown)
{
    if (write && !(edited == shown))
        write(edited);
}

}

std::optional<TransformControl> CanvasElementView::transformControlAt(CanvasPoint point) const
{
    if (!showsTransformHandles())
        return std::nullopt;
    // Controls are looked up around the selection box, 4 points outside the frame on each side,
    // not around the frame itself.
    return CanvasTransformHandles::controlAt(selectionBox(), point);
}

bool CanvasElementView::bodyContains(CanvasPoint point) const
{
    return m_element.frame.contains(point);
}

// ---- Move ----

void CanvasElementView::moveDragChanged(QSizeF translation)
{
    if (m_element.isLocked)
        return;
    // Only the first change selects, and it does so before the first drag report, so the canvas
    // can have this element in its selection by then.
    if (!m_gesture.isDraggingElement) {
        m_gesture.isDraggingElement = true;
        if (!m_isSelected && m_callbacks.onSelect)
            m_callbacks.onSelect();
    }
    // Replaced, not summed: endGestures passes this value on when no release arrives.
    m_gesture.lastDragTranslation = translation;
    if (m_callbacks.onDrag)
        m_callbacks.onDrag(translation, false);
}

void CanvasElementView::moveDragEnded(QSizeF translation)
{
    // A release without a started move, as on a locked element, reports nothing.
    if (!m_gesture.isDraggingElement)
        return;
    // Cleared before the callback, so that a call back into endGestures does not end the move
    // twice.
    m_gesture.isDraggingElement = false;
    if (m_callbacks.onDrag)
        m_callbacks.onDrag(translation, true);
}

// ---- Resize ----

void CanvasElementView::resizeChanged(ResizeHandle handle, QSizeF translation)
{
    if (m_element.isLocked)
        return;
    if (!m_isSelected && m_callbacks.onSelect)
        m_callbacks.onSelect();
    // The session takes the frame as it stands at the first change, and editing begins once,
    // before the first write.
    if (!m_gesture.resize) {
        m_gesture.resize.emplace(m_element.frame, ResizeHandles::edges(handle));
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Resize Element"));
    }
    const ComicElement resized = m_gesture.resize->step(m_element, offset(translation), m_canvasSize);
    writeChanged(m_writeElement, resized, m_element);
}

void CanvasElementView::resizeEnded()
{
    m_gesture.resize.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Rotation ----

void CanvasElementView::rotationChanged(QSizeF translation)
{
    if (!m_gesture.rotation) {
        m_gesture.rotation.emplace(m_element.rotationDegrees);
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Rotate Element"));
    }
    writeChanged(m_writeElement, m_gesture.rotation->step(m_element, offset(translation)), m_element);
}

void CanvasElementView::rotationEnded()
{
    m_gesture.rotation.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Lettering path ----

std::optional<int> CanvasElementView::pathPointAt(CanvasPoint point) const
{
    if (!showsLetteringPathEditor())
        return std::nullopt;
    return LetteringPathEditor::handleAt(m_element, point);
}

void CanvasElementView::pathPointChanged(int index, QSizeF translation)
{
    // Another index in mid-gesture starts a new session for that point but stays in the open
    // editing step: going from point 1 to point 2 calls onBeginEditing once. If no session can
    // begin, the current one is left as it was.
    if (!m_gesture.pathPoint || m_gesture.pathPoint->index() != index) {
        const auto started = ComicLetteringPathGestureSession::begin(m_element, index);
        if (!started)
            return;
        // Has to be read before the assignment below, which makes the session present in either
        // case.
        const bool opening = !m_gesture.pathPoint;
        m_gesture.pathPoint = started;
        // Opened before anything is written, so that storing the default path joins the step.
        if (opening && m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Edit Lettering Path"));
    }
    // Without a resulting path nothing is written, but the session stays open for the next change.
    const std::optional<QList<CanvasPoint>> path = m_gesture.pathPoint->path(m_element, offset(translation));
    if (!path)
        return;
    ComicElement edited = m_element;
    edited.letteringPath = *path;
    writeChanged(m_writeElement, edited, m_element);
}

void CanvasElementView::pathPointEnded()
{
    // No session may ever have begun, and an end must not be reported without its beginning.
    if (!m_gesture.pathPoint)
        return;
    m_gesture.pathPoint.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Cut off ----

void CanvasElementView::endGestures()
{
    // Each open gesture is closed through its own end method, so that the canvas gets the same
    // callbacks as on a release.
    if (m_gesture.isDraggingElement)
        moveDragEnded(m_gesture.lastDragTranslation);
    if (m_gesture.resize)
        resizeEnded();
    if (m_gesture.rotation)
        rotationEnded();
    if (m_gesture.pathPoint)
        pathPointEnded();
}

// Drops the state without any callback: neither a final drag report nor an end of editing is sent,
// unlike endGestures.
void CanvasElementView::abandonGestures()
{
    m_gesture = CanvasElementGestureState();
}
