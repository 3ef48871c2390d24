/*
 * Turns a pointer drag into a new lettering path: begin records where the grabbed point stood, and
 * path maps the page translation into the turned frame and returns the points for the caller to
 * store. Nothing here writes to the element. Both read the points through editorPoints, so an
 * index names the same point before and after the default path is first stored.
 */
#include "ComicLetteringPathGestureSession.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN is tested first because std::clamp would hand it back; infinities end up at 0 or 1.
double unitClamped(double value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

QTransform turn(const ComicElement& element)
{
    return QTransform().rotate(finiteOr(element.rotationDegrees, 0));
}

}

QList<CanvasPoint> ComicLetteringPathGestureSession::defaultPath()
{
    return {{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.92, 0.68}};
}

QList<CanvasPoint> ComicLetteringPathGestureSession::editorPoints(const ComicElement& element)
{
    if (element.letteringPath && element.letteringPath->size() >= 2)
        return *element.letteringPath;
    return defaultPath();
}

QTransform ComicLetteringPathGestureSession::unitToPage(const ComicElement& element)
{
    const CanvasRect& frame = element.frame;
    const CanvasPoint centre = frame.center();
    // Applied left to right: into the frame, then about its centre with the element.
    return QTransform::fromScale(frame.width(), frame.height())
        * QTransform::fromTranslate(frame.minX() - centre.x, frame.minY() - centre.y) * turn(element)
        * QTransform::fromTranslate(centre.x, centre.y);
}

std::optional<ComicLetteringPathGestureSession> ComicLetteringPathGestureSession::begin(const ComicElement& element,
                                                                                          int index)
{
    const QList<CanvasPoint> shown = editorPoints(element);
    if (index < 0 || index >= shown.size())
        return std::nullopt;
    return ComicLetteringPathGestureSession(index, shown[index]);
}

std::optional<QList<CanvasPoint>> ComicLetteringPathGestureSession::path(const ComicElement& element,
                                                                         CanvasPoint translation) const
{
    QList<CanvasPoint> points = editorPoints(element);
    const double width = element.frame.width();
    const double height = element.frame.height();
    // Written as !(width > 0) so that a NaN size is refused along with zero and negative ones
    // before the division below.
    if (m_index >= points.size() || !(width > 0) || !(height > 0))
        return std::nullopt;
    // The pointer moves on the page; the point moves in the element's own, turned, frame.
    const QPointF local = turn(element).inverted().map(QPointF(translation.x, translation.y));
    // With an unturned frame 200 wide and an origin x of 0.34, a drag of 50 to the right gives
    // 0.34 + 50 / 200 = 0.59.
    points[m_index] = {unitClamped(m_origin.x + local.x() / width), unitClamped(m_origin.y + local.y() / height)};
    return points;
}
