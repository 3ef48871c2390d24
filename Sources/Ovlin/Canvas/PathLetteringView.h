#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "Catalogs/FontRegistry.h"
#include "Model/ComicElement.h"

class QPainter;

// Lettering set along a polyline on the canvas: each character (grapheme cluster) on its own,
// spaced by its measured width, turned to follow the line, tilted by a fixed extra angle, with a
// hard copy of it in the stroke colour offset by (depth, depth) that turns with it. Sizes are page
// points: glyphs are drawn as outlines, so fractional sizes stay fractional at every zoom.
// An immutable value; it only draws.
struct PathLetteringView {
    QString text;
    std::optional<QString> fontName;
    double fontSize = 48;
    QColor fill;
    QColor stroke;
    std::optional<QList<CanvasPoint>> normalizedPath; // (0, 0) top-left, (1, 1) bottom-right
    double warp = 0.45;                               // arch height of the default path
    double glyphTilt = 0;                             // degrees
    double depth = 4;                                 // points
    const FontRegistry* registry = &FontRegistry::shared();

    // The view of a lettering element in a frame of `frameSize`: its font size (else 0.45 of the
    // frame's height, at most 72; then 4...512), colours, path, warp (0.45), tilt (0) and depth
    // (4, held to 0...40).
    static PathLetteringView forElement(const ComicElement& element, const QSizeF& frameSize,
                                        const FontRegistry& registry = FontRegistry::shared());

    // The text's user-perceived characters, in order.
    QStringList characters() const;
    // The polyline in view coordinates: the path when it has 2 points or more, else the default
    // arch of 25 points.
    QList<QPointF> pathPoints(const QSizeF& size) const;
    // The fraction of the line's length at which each character's centre sits.
    QList<double> glyphFractions(const QStringList& characters) const;
    // The point at `fraction` of the polyline's length and the direction (radians) there.
    static std::pair<QPointF, double> samplePath(const QList<QPointF>& points, double fraction);

    // The face characters are measured in: the named face at its own weight, else the system
    // font at black. The face they are drawn in: the member of that family nearest black.
    QFont measuringFont() const;
    QFont glyphFont() const;

    void paint(QPainter& painter, const QSizeF& size) const;
};
