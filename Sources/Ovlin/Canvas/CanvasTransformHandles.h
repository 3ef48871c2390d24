#pragma once

#include <QPainter>
#include <QRectF>
#include <optional>

#include "Canvas/ResizeHandle.h"

// What a press on an element's transform handles takes hold of: one resize handle or the
// rotation knob.
struct TransformControl {
    enum class Kind { resize, rotation };
    Kind kind = Kind::resize;
    ResizeHandle handle = ResizeHandle::topLeft; // for `resize`

    bool operator==(const TransformControl&) const = default;
};

// The eight resize handles and the rotation knob of the primary selection, laid out in the
// handle box (the element's unrotated frame grown by 4 points on every side), in page points.
// They stay axis-aligned when the element is turned.
namespace CanvasTransformHandles {

inline constexpr double handleDiameter = 11;
inline constexpr double knobDiameter = 12;
inline constexpr double ringWidth = 2;
inline constexpr double knobBarWidth = 1;
inline constexpr double knobBarHeight = 16;
inline constexpr double knobSpacing = 3;
// The knob's stack (bar above circle) is centred this far above the handle box's top edge.
inline constexpr double knobStackCentreAbove = 17;

// The circle of a resize handle on the page.
QRectF handleRect(ResizeHandle handle, const QRectF& box);
// The knob's circle and its bar.
QRectF knobCircleRect(const QRectF& box);
QRectF knobBarRect(const QRectF& box);

// The control whose drawn shape holds the point; the knob lies over the handles.
std::optional<TransformControl> controlAt(const QRectF& box, CanvasPoint point);

void paint(QPainter& painter, const QRectF& box);

}
