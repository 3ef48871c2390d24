/*
 * Places, hit-tests and paints the round resize handles and the rotation knob around a handle box.
 * controlAt tests a press against the same rectangles that paint draws into, so a changed size or
 * offset moves the picture and the press area together. Nothing is kept between calls: all
 * positions follow from the box passed in.
 */
#include "CanvasTransformHandles.h"

#include <QPen>
#include <cmath>

#include "Design/OVColors.h"

namespace {

QRectF circleAt(QPointF centre, double diameter)
{
    return {centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter};
}

bool circleContains(const QRectF& circle, CanvasPoint point)
{
    const QPointF centre = circle.center();
    // The rim counts as inside, the corners of the bounding square do not.
    return std::hypot(point.x - centre.x(), point.y - centre.y()) <= circle.width() / 2;
}

QPen ringPen()
{
    QPen pen(OVColors::accent(), CanvasTransformHandles::ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

void paintRingedCircle(QPainter& painter, const QRectF& circle)
{
    // The ring straddles the circle's edge, so an 11-point handle looks 13 points wide, while a
    // press counts only up to 5.5 points from its centre.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    painter.setPen(ringPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}

}

namespace CanvasTransformHandles {

QRectF handleRect(ResizeHandle handle, const QRectF& box)
{
    return circleAt(box.topLeft() + ResizeHandles::position(handle, box.size()), handleDiameter);
}

// The knob is a stack of the bar, a gap and the circle, centred on a point above the box.
QRectF knobCircleRect(const QRectF& box)
{
    // With the box's top at 100 the stack is 31 high and starts at 67.5; the bar ends at 83.5 and
    // the circle spans 86.5 to 98.5, clear of the box.
    const double stackHeight = knobBarHeight + knobSpacing + knobDiameter;
    const double stackTop = box.top() - knobStackCentreAbove - stackHeight / 2;
    const QPointF centre(box.center().x(), stackTop + knobBarHeight + knobSpacing + knobDiameter / 2);
    return circleAt(centre, knobDiameter);
}

QRectF knobBarRect(const QRectF& box)
{
    const double stackHeight = knobBarHeight + knobSpacing + knobDiameter;
    const double stackTop = box.top() - knobStackCentreAbove - stackHeight / 2;
    return {box.center().x() - knobBarWidth / 2, stackTop, knobBarWidth, knobBarHeight};
}

std::optional<TransformControl> controlAt(const QRectF& box, CanvasPoint point)
{
    // The handle means nothing for a rotation, but equality compares it, so it needs one fixed
    // value.
    if (circleContains(knobCircleRect(box), point) || knobBarRect(box).contains(point.x, point.y))
        return TransformControl{TransformControl::Kind::rotation, ResizeHandle::topLeft};
    // Later handles are drawn over earlier ones.
    for (auto handle = ResizeHandles::all.crbegin(); handle != ResizeHandles::all.crend(); ++handle)
        if (circleContains(handleRect(*handle, box), point))
            return TransformControl{TransformControl::Kind::resize, *handle};
    return std::nullopt;
}

void paint(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const ResizeHandle handle : ResizeHandles::all)
        paintRingedCircle(painter, handleRect(handle, box));
    painter.fillRect(knobBarRect(box), OVColors::accent());
    paintRingedCircle(painter, knobCircleRect(box));
    painter.restore();
}

}
