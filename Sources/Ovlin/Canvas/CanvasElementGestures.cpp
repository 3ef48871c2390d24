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
    if (!m_isDraggingElement) {
        m_isDraggingElement = true;
        if (!m_isSelected && m_callbacks.onSelect)
            m_callbacks.onSelect();
    }
    m_lastDragTranslation = translation;
    if (m_callbacks.onDrag)
        m_callbacks.onDrag(translation, false);
}

void CanvasElementView::moveDragEnded(QSizeF translation)
{
    if (!m_isDraggingElement)
        return;
    m_isDraggingElement = false;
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
    if (!m_resizeOrigin) {
        m_resizeOrigin = m_element.frame;
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Resize Element"));
    }
    // Always from the frame at the start, so that no error builds up over the changes.
    ComicElement resized = m_element;
    resized.frame = ResizeHandles::resized(handle, *m_resizeOrigin, translation, m_canvasSize, minimumResizeSize);
    if (m_writeElement && !(resized == m_element))
        m_writeElement(resized);
}

void CanvasElementView::resizeEnded()
{
    m_resizeOrigin.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Rotation ----

void CanvasElementView::rotationChanged(QSizeF translation)
{
    if (!m_rotationOrigin) {
        m_rotationOrigin = m_element.rotationDegrees;
        if (m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Rotate Element"));
    }
    // One degree a point, clockwise to the right; no snapping and no wrapping.
    ComicElement turned = m_element;
    turned.rotationDegrees = *m_rotationOrigin + translation.width();
    if (m_writeElement && !(turned == m_element))
        m_writeElement(turned);
}

void CanvasElementView::rotationEnded()
{
    m_rotationOrigin.reset();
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
    if (m_activePathPoint != index) {
        const bool opening = !m_activePathPoint;
        m_activePathPoint = index;
        m_pathPointOrigin = shown[index];
        // Opened before anything is written, so that storing the default path joins the step.
        if (opening && m_callbacks.onBeginEditing)
            m_callbacks.onBeginEditing(QStringLiteral("Edit Lettering Path"));
    }
    // Always from the origin and the whole translation, so that nothing builds up.
    const std::optional<CanvasPoint> moved = LetteringPathEditor::movedPoint(m_element, *m_pathPointOrigin, translation);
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
    if (!m_activePathPoint)
        return;
    m_activePathPoint.reset();
    m_pathPointOrigin.reset();
    if (m_callbacks.onEndEditing)
        m_callbacks.onEndEditing();
}

// ---- Cut off ----

void CanvasElementView::endGestures()
{
    if (m_isDraggingElement)
        moveDragEnded(m_lastDragTranslation);
    if (m_resizeOrigin)
        resizeEnded();
    if (m_rotationOrigin)
        rotationEnded();
    if (m_activePathPoint)
        pathPointEnded();
}

void CanvasElementView::abandonGestures()
{
    m_isDraggingElement = false;
    m_resizeOrigin.reset();
    m_rotationOrigin.reset();
    m_activePathPoint.reset();
    m_pathPointOrigin.reset();
}
