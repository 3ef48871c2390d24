#pragma once

#include <QSizeF>
#include <optional>

#include "Model/CanvasGeometry.h"

// Where the gestures of an element view stand, from their first change to their end; all empty
// between gestures.
struct CanvasElementGestureState {
    bool isDraggingElement = false;
    // The move's last translation, with which a move cut off before its release is ended.
    QSizeF lastDragTranslation;
    std::optional<CanvasRect> resizeOrigin;
    std::optional<double> rotationOrigin;
    std::optional<int> activePathPoint;
    std::optional<CanvasPoint> pathPointOrigin;

    bool isActive() const { return isDraggingElement || resizeOrigin || rotationOrigin || activePathPoint; }
};
