#include "LetteringPathEditor.h"

#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "Design/OVColors.h"
#include "Model/ComicLocalization.h"

namespace {

double unitClamped(double value)
{
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

QTransform turn(const ComicElement& element)
{
    return QTransform().rotate(finiteOr(element.rotationDegrees, 0));
}

}

namespace LetteringPathEditor {

QList<CanvasPoint> defaultPath()
{
    return {{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.92, 0.68}};
}

QList<CanvasPoint> editorPoints(const ComicElement& element)
{
    if (element.letteringPath && element.letteringPath->size() >= 2)
        return *element.letteringPath;
    return defaultPath();
}

QTransform unitToPage(const ComicElement& element)
{
    const CanvasRect& frame = element.frame;
    const CanvasPoint centre = frame.center();
    // Applied left to right: into the frame, then about its centre with the element.
    return QTransform::fromScale(frame.width(), frame.height())
        * QTransform::fromTranslate(frame.minX() - centre.x, frame.minY() - centre.y) * turn(element)
        * QTransform::fromTranslate(centre.x, centre.y);
}

QList<QPointF> handleCentres(const ComicElement& element)
{
    const QTransform toPage = unitToPage(element);
    QList<QPointF> centres;
    for (const CanvasPoint& point : editorPoints(element))
        centres.append(toPage.map(QPointF(point.x, point.y)));
    return centres;
}

std::optional<int> handleAt(const ComicElement& element, CanvasPoint point)
{
    const QList<QPointF> centres = handleCentres(element);
    for (qsizetype index = centres.size() - 1; index >= 0; --index) {
        const QPointF& centre = centres[index];
        if (std::hypot(point.x - centre.x(), point.y - centre.y()) <= handleDiameter / 2)
            return int(index);
    }
    return std::nullopt;
}

QString handleLabel(int index)
{
    return ComicLocalization::text(QStringLiteral("Path point ")) + QString::number(index + 1);
}

std::optional<CanvasPoint> movedPoint(const ComicElement& element, CanvasPoint origin, QSizeF translation)
{
    const double width = element.frame.width();
    const double height = element.frame.height();
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    // The pointer moves on the page; the point moves in the element's own, turned, frame.
    const QPointF local = turn(element).inverted().map(QPointF(translation.width(), translation.height()));
    return CanvasPoint{unitClamped(origin.x + local.x() / width), unitClamped(origin.y + local.y() / height)};
}

void paint(QPainter& painter, const ComicElement& element)
{
    const QList<QPointF> centres = handleCentres(element);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QColor lineColor = OVColors::accent();
    lineColor.setAlphaF(float(lineOpacity));
    QPen line(lineColor, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    line.setMiterLimit(10);
    line.setDashPattern({4 / lineWidth, 3 / lineWidth}); // in pen widths
    line.setDashOffset(0);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF(centres));

    QPen ring(OVColors::accent(), ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    ring.setMiterLimit(10);
    for (const QPointF& centre : centres) {
        const QRectF circle(centre.x() - handleDiameter / 2, centre.y() - handleDiameter / 2, handleDiameter,
                            handleDiameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    painter.restore();
}

}
