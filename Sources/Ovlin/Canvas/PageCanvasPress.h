#pragma once

#include <QPointF>
#include <QUuid>
#include <optional>

#include "Canvas/ResizeHandle.h"

// What a press on the page canvas took hold of, kept until its release: the drag that follows
// goes on with what the press found, whatever lies under the pointer later.
struct PageCanvasPress {
    // From the front: a guide, a handle or the knob of the primary selection, a lettering path
    // point, an element's body, or the page.
    enum class Target { page, guide, elementBody, resizeHandle, rotationKnob, pathPoint };

    QPointF widgetPosition;
    std::optional<QUuid> guideID;
    bool dragging = false;
    Target target = Target::page;
    std::optional<QUuid> elementID;
    ResizeHandle handle = ResizeHandle::topLeft;
    int pathPoint = 0;
    bool marqueeStarted = false;
};
