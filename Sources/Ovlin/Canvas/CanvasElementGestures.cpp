#include "CanvasElementView.h"

#include "Canvas/LetteringPathEditor.h"
#include "Canvas/ResizeHandle.h"

namespace {

// The smallest width and height a resize leaves, in points.
constexpr double minimumResizeSize = 40;

}

std::optional<TransformControl> CanvasElementView::transformControlAt(CanvasPoint point) const
{
    if (!showsTransformHandles())
        return std::nullopt;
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
    if (!m_gesture.isDraggingElement) {
        m_gesture.isDraggingElement = true;
        if (!m_isSelected && m_callbacks.onSelect)
            m_callbacks.onSelect();
    }
    m_gesture.lastDragTranslation = translation;
    if (m_callbacks.onDrag)
        m_callbacks.onDrag(translation, false);
}

void CanvasElementView::moveDragEnded(QSizeF translation)
{
    if (!m_gesture.isDraggingElement)
        return;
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
    if (!m_gesture.resizeOrigin) {
        m_gesture.resizeOrigin = m_element.frame;
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Resize Element"));
    }
    // Always from the frame at the start, so that no error builds up over the changes.
    ComicElement resized = m_element;
    resized.frame = ResizeHandles::resized(handle, *m_gesture.resizeOrigin, translation, m_canvasSize,
                                           minimumResizeSize);
    if (m_writeElement && !(resized == m_element))
        m_writeElement(resized);
}

void CanvasElementView::resizeEnded()
{
    m_gesture.resizeOrigin.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Rotation ----

void CanvasElementView::rotationChanged(QSizeF translation)
{
    if (!m_gesture.rotationOrigin) {
        m_gesture.rotationOrigin = m_element.rotationDegrees;
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Rotate Element"));
    }
    // One degree a point, clockwise to the right; no snapping and no wrapping.
    ComicElement turned = m_element;
    turned.rotationDegrees = *m_gesture.rotationOrigin + translation.width();
    if (m_writeElement && !(turned == m_element))
        m_writeElement(turned);
}

void CanvasElementView::rotationEnded()
{
    m_gesture.rotationOrigin.reset();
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
    const QList<CanvasPoint> shown = LetteringPathEditor::editorPoints(m_element);
    if (index < 0 || index >= shown.size())
        return;
    if (m_gesture.activePathPoint != index) {
        const bool opening = !m_gesture.activePathPoint;
        m_gesture.activePathPoint = index;
        m_gesture.pathPointOrigin = shown[index];
        // Opened before anything is written, so that storing the default path joins the step.
        if (opening && m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Edit Lettering Path"));
    }
    // Always from the origin and the whole translation, so that nothing builds up.
    const std::optional<CanvasPoint> moved
        = LetteringPathEditor::movedPoint(m_element, *m_gesture.pathPointOrigin, translation);
    if (!moved)
        return;
    QList<CanvasPoint> points = shown;
    points[index] = *moved;
    ComicElement edited = m_element;
    edited.letteringPath = points;
    if (m_writeElement && !(edited == m_element))
        m_writeElement(edited);
}

void CanvasElementView::pathPointEnded()
{
    if (!m_gesture.activePathPoint)
        return;
    m_gesture.activePathPoint.reset();
    m_gesture.pathPointOrigin.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Cut off ----

void CanvasElementView::endGestures()
{
    if (m_gesture.isDraggingElement)
        moveDragEnded(m_gesture.lastDragTranslation);
    if (m_gesture.resizeOrigin)
        resizeEnded();
    if (m_gesture.rotationOrigin)
        rotationEnded();
    if (m_gesture.activePathPoint)
        pathPointEnded();
}

void CanvasElementView::abandonGestures()
{
    m_gesture = CanvasElementGestureState();
}
