#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <array>
#include <optional>

#include "Model/CanvasGeometry.h"

// The eight resize handles of a selected element, in drawing and iteration order. Each moves
// one or two edges of the element's frame.
enum class ResizeHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

namespace ResizeHandles {

inline constexpr std::array<ResizeHandle, 8> all = {
    ResizeHandle::topLeft, ResizeHandle::top,    ResizeHandle::topRight,   ResizeHandle::right,
    ResizeHandle::bottomRight, ResizeHandle::bottom, ResizeHandle::bottomLeft, ResizeHandle::left,
};

// The case name: "topLeft", "left", ...
QString rawValue(ResizeHandle handle);
std::optional<ResizeHandle> fromRawValue(const QString& raw);

// The case name with a space before every capital that follows a lower-case letter:
// "top Left", "left".
QString accessibilityName(ResizeHandle handle);

// The new frame when `handle` of `start` is dragged by `translation` on a page of `canvasSize`.
// The handle's edges move; an edge that would come closer than `minimumSize` to the opposite
// one gives way (the left or top edge for a handle on that side, else the right or bottom
// edge); the frame is then kept inside the page on the left and top, cut at the right and
// bottom page edges, and never smaller than `minimumSize` on either axis.
CanvasRect resized(ResizeHandle handle, const CanvasRect& start, QSizeF translation,
                   CanvasSize canvasSize, double minimumSize);

// Where the handle sits in a box of `boxSize` whose top-left corner is (0, 0).
QPointF position(ResizeHandle handle, QSizeF boxSize);

// The pointer's shape over the handle: resizing along its direction.
Qt::CursorShape cursorShape(ResizeHandle handle);

}
