/*
 * Lays the lettering path's editor points out on the page, finds the one under a press and paints
 * them. handleCentres does the mapping for both the hit test and the painting, so a handle is
 * grabbed where it is seen. The index handed out is the point's place in the path, counted from 0.
 * Centres are worked out afresh on each call, so they follow the element as it changes.
 */
#include "LetteringPathEditor.h"

#include <QPen>
#include <QPolygonF>
#include <cmath>

#include "Design/OVColors.h"
#include "Model/ComicLocalization.h"

namespace LetteringPathEditor {

QList<QPointF> handleCentres(const ComicElement& element)
{
    const QTransform toPage = ComicLetteringPathGestureSession::unitToPage(element);
    QList<QPointF> centres;
    for (const CanvasPoint& point : ComicLetteringPathGestureSession::editorPoints(element))
        centres.append(toPage.map(QPointF(point.x, point.y)));
    return centres;
}

std::optional<int> handleAt(const ComicElement& element, CanvasPoint point)
{
    const QList<QPointF> centres = handleCentres(element);
    // Paint draws in path order, so where points 0 and 3 coincide, 3 lies on top and must be the
    // one taken.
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

void paint(QPainter& painter, const ComicElement& element)
{
    const QList<QPointF> centres = handleCentres(element);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QColor lineColor = OVColors::accent();
    lineColor.setAlphaF(float(lineOpacity));
    QPen line(lineColor, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    line.setMiterLimit(10);
    // Qt measures dashes in multiples of the pen width; the division keeps them 4 and 3 points
    // long if lineWidth changes.
    line.setDashPattern({4 / lineWidth, 3 / lineWidth}); // in pen widths
    line.setDashOffset(0);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF(centres));

    QPen ring(OVColors::accent(), ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    ring.setMiterLimit(10);
    // Drawn after the polyline, so that the white discs cover the line's ends and bends.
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
