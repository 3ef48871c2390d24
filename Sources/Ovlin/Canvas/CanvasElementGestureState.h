#pragma once

#include <QSizeF>
#include <optional>

#include "Editing/ComicLetteringPathGestureSession.h"
#include "Editing/ComicResizeGestureSession.h"
#include "Editing/ComicRotationGestureSession.h"

// Where the gestures of an element view stand, from their first change to their end; all empty
// between gestures. The sessions hold each gesture's origin and rules; the move only reports to
// the canvas, which runs its own session for the whole selection.
struct CanvasElementGestureState {
    bool isDraggingElement = false;
    // The move's last translation, with which a move cut off before its release is ended.
    QSizeF lastDragTranslation;
    std::optional<ComicResizeGestureSession> resize;
    std::optional<ComicRotationGestureSession> rotation;
    std::optional<ComicLetteringPathGestureSession> pathPoint;

    bool isActive() const { return isDraggingElement || resize || rotation || pathPoint; }
};
