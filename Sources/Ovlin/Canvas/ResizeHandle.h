#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <array>

#include "Editing/ComicResizeEngine.h"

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

// The case name with a space before every capital that follows a lower-case letter:
// "top Left", "left".
QString accessibilityName(ResizeHandle handle);

// The edges of the frame that the handle drags (ComicResizeGestureSession moves them).
ComicResizeEdges edges(ResizeHandle handle);

// Where the handle sits in a box of `boxSize` whose top-left corner is (0, 0).
QPointF position(ResizeHandle handle, QSizeF boxSize);

// The pointer's shape over the handle: resizing along its direction.
Qt::CursorShape cursorShape(ResizeHandle handle);

}
