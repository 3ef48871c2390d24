#pragma once

#include <QList>
#include <compare>
#include <optional>

#include "Model/ComicElementList.h"

// The operation itself is a ComicPage member: applyShapeOperation(groupID, operation) replaces
// the rectangular panels of a group by one panel whose outline is their union, difference,
// intersection or exclusive-or (ComicShapeOperations.cpp). This is the exact outline arithmetic
// behind it.

// The boolean combination of axis-aligned rectangles, computed exactly on the grid of their own
// edges: no floating-point clipping. Every cell between consecutive distinct edges is filled or
// not by the operation; the boundary between filled and empty cells is traced into closed loops
// with the filled area on the right of the direction of travel (outer boundaries clockwise on the
// y-down page, holes counter-clockwise), and runs of collinear vertices are merged.
struct RectilinearBooleanPath {
    // A grid vertex (column into the distinct x edges, row into the distinct y edges); the same
    // pair names the cell whose top-left corner it is.
    struct Vertex {
        qint64 x = 0;
        qint64 y = 0;

        // Row first, then column: the order in which loops are started.
        std::strong_ordering operator<=>(const Vertex& other) const
        {
            if (const auto row = y <=> other.y; row != 0)
                return row;
            return x <=> other.x;
        }
        bool operator==(const Vertex&) const = default;
    };

    CanvasRect frame;                               // bounding box of the result, page points
    QList<QList<CanvasPoint>> normalizedContours;   // the loops, as fractions of `frame`

    // A loop longer than this many edges is taken as a tracing fault.
    static constexpr qint64 maximumTraceSteps = 100000;
    // More cells than this (roughly a thousand panels in general position) are refused rather
    // than allowed to exhaust memory; the outlines of such a result could not be stored anyway.
    static constexpr qint64 maximumGridCells = qint64(1) << 22;

    // The frames of `panels` (in page order: the first is the one `subtract` keeps) combined by
    // `operation`; nothing when no outline results: operation none, fewer than two distinct x
    // or y edges, a frame that is not finite, no filled cell, a tracing fault or a degenerate
    // bounding box.
    static std::optional<RectilinearBooleanPath> make(const ComicElementList& panels,
                                                      ComicShapeOperation operation);

    // The loop without vertices that lie on a straight line between their neighbours (as traced,
    // cyclically); loops of fewer than 4 vertices come back unchanged.
    static QList<Vertex> removingCollinearVertices(const QList<Vertex>& loop);
};
