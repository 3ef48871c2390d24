#pragma once

// Outlines of speech and thought balloons, shared by the vector and the bitmap balloon sets.
// A balloon is a body, optional tail wedges and, for thoughts, a trail of small bubbles; the
// pieces overlap, and inking them together (all outlines first, then all fills) leaves one
// seamless outline around their union.

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include "Canvas.h"

namespace gen {

enum class BalloonBody { oval, rounded, box, cloud, burst, wavy, squircle, octagon, twin, pill, scroll, drip };
enum class BalloonTail { none, pointed, curved, bubbles, zigzag, twin };

struct BalloonForm {
    QRectF body;
    BalloonBody shape = BalloonBody::oval;
    BalloonTail tail = BalloonTail::pointed;
    double tailAngle = 120;   // screen degrees from the body centre, 90 = straight down
    double tailLength = 70;   // beyond the body's edge
    double tailWidth = 40;    // at the base
    double tailBend = 0.3;    // -1...1, sideways curve of the tail
    int bumps = 12;           // cloud scallops, burst spikes or wave count
    double roughness = 0.25;  // burst depth or wave amplitude
};

struct BalloonGeometry {
    QList<QPainterPath> pieces; // body first
    QPainterPath united() const;
    QRectF bounds() const;
    void translate(QPointF offset);
};

BalloonGeometry balloonGeometry(const BalloonForm& form, Rng& rng);

// The point on the body's edge (approximated by its ellipse) in a screen direction.
QPointF edgePoint(const QRectF& body, double angleDegrees, double scale = 1.0);

// SVG path data of a painter path (absolute commands, one decimal).
QByteArray svgPathData(const QPainterPath& path);

}
