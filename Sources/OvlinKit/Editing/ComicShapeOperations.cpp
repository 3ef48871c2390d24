#include "ComicShapeOperations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <QSet>

#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"
#include "Model/ComicProjectValidation.h"

namespace {
using Vertex = RectilinearBooleanPath::Vertex;

// Directions of a step between grid vertices, in page terms (y grows downward).
enum Direction : int { right = 0, down = 1, left = 2, up = 3 };

constexpr std::array<Vertex, 4> stepOf = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

Vertex moved(Vertex v, int direction)
{
    return {v.x + stepOf[direction].x, v.y + stepOf[direction].y};
}

// Which outgoing edge a trace follows: turning right (clockwise) first keeps each loop tight
// around its own cells, so two regions that touch only at a corner give two loops sharing that
// vertex, never one loop that crosses itself.
int turnPriority(int incoming, int outgoing)
{
    static constexpr std::array<int, 4> byTurn = {1, 0, 3, 2}; // straight, right, back, left
    return byTurn[(outgoing - incoming + 4) % 4];
}

// The distinct values, sorted.
std::vector<double> distinctSorted(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

std::vector<double> midpoints(const std::vector<double>& edges)
{
    std::vector<double> centres;
    centres.reserve(edges.size() - 1);
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        centres.push_back((edges[i] + edges[i + 1]) / 2);
    return centres;
}

// The cells whose centre lies in [low, high] (inclusive), as a half-open index range. Centres
// grow with the index, so the range is contiguous.
std::pair<qint64, qint64> coveredCells(const std::vector<double>& centres, double low, double high)
{
    const auto first = std::lower_bound(centres.begin(), centres.end(), low);
    const auto end = std::upper_bound(centres.begin(), centres.end(), high);
    const qint64 a = first - centres.begin();
    return {a, std::max(a, qint64(end - centres.begin()))};
}

struct CellBlock {
    qint64 column0, column1, row0, row1; // half-open
    bool contains(qint64 i, qint64 j) const
    {
        return i >= column0 && i < column1 && j >= row0 && j < row1;
    }
};

bool isFilled(ComicShapeOperation operation, qint64 insideCount, bool insideFirst, qint64 total)
{
    switch (operation) {
    case ComicShapeOperation::none:
        return false;
    case ComicShapeOperation::union_:
        return insideCount >= 1;
    case ComicShapeOperation::subtract:
        return insideFirst && insideCount == 1;
    case ComicShapeOperation::intersect:
        return insideCount == total;
    case ComicShapeOperation::exclude:
        return insideCount % 2 == 1;
    }
    return false;
}

// The grid of the rectangles' distinct edges and which of its cells the operation fills.
struct Grid {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<bool> filled; // row-major over (xs.size() - 1) columns

    qint64 columns() const { return qint64(xs.size()) - 1; }
    qint64 rows() const { return qint64(ys.size()) - 1; }
    bool isFilled(qint64 i, qint64 j) const
    {
        return i >= 0 && j >= 0 && i < columns() && j < rows() && filled[size_t(j * columns() + i)];
    }
};

std::optional<Grid> classifiedGrid(const QList<CanvasRect>& rects, ComicShapeOperation operation)
{
    std::vector<double> xs, ys;
    for (const CanvasRect& r : rects) {
        xs.insert(xs.end(), {r.minX(), r.maxX()});
        ys.insert(ys.end(), {r.minY(), r.maxY()});
    }
    // Sorting needs comparable numbers; such a frame cannot be saved anyway.
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(xs.begin(), xs.end(), finite) || !std::all_of(ys.begin(), ys.end(), finite))
        return std::nullopt;

    Grid grid{distinctSorted(std::move(xs)), distinctSorted(std::move(ys)), {}};
    if (grid.xs.size() < 2 || grid.ys.size() < 2)
        return std::nullopt;
    const qint64 columns = grid.columns();
    const qint64 rows = grid.rows();
    if (columns > RectilinearBooleanPath::maximumGridCells / rows)
        return std::nullopt;

    // Each rectangle covers a block of cells (those whose centre it contains); a difference
    // array counts, per cell, how many rectangles contain its centre.
    const std::vector<double> cx = midpoints(grid.xs);
    const std::vector<double> cy = midpoints(grid.ys);
    std::vector<qint64> counts(size_t((rows + 1) * (columns + 1)), 0);
    const auto at = [&](qint64 i, qint64 j) -> qint64& { return counts[size_t(j * (columns + 1) + i)]; };
    QList<CellBlock> blocks;
    for (const CanvasRect& r : rects) {
        const auto [i0, i1] = coveredCells(cx, r.minX(), r.maxX());
        const auto [j0, j1] = coveredCells(cy, r.minY(), r.maxY());
        blocks.append({i0, i1, j0, j1});
        if (i0 == i1 || j0 == j1)
            continue;
        ++at(i0, j0);
        --at(i1, j0);
        --at(i0, j1);
        ++at(i1, j1);
    }
    for (qint64 j = 0; j <= rows; ++j) {
        for (qint64 i = 0; i <= columns; ++i) {
            if (i > 0)
                at(i, j) += at(i - 1, j);
            if (j > 0)
                at(i, j) += at(i, j - 1);
            if (i > 0 && j > 0)
                at(i, j) -= at(i - 1, j - 1);
        }
    }
    // The running sums turned the differences into per-cell counts in place.
    grid.filled.resize(size_t(rows * columns));
    bool any = false;
    for (qint64 j = 0; j < rows; ++j) {
        for (qint64 i = 0; i < columns; ++i) {
            const bool fill = isFilled(operation, at(i, j), blocks.first().contains(i, j), rects.size());
            grid.filled[size_t(j * columns + i)] = fill;
            any = any || fill;
        }
    }
    if (!any)
        return std::nullopt;
    return grid;
}

// The directed boundary edges of the filled cells, the filled cell always on the right: per
// vertex, a bit for each direction in which an edge leaves it. Every edge is one grid step, so
// the bits are the whole edge map.
class EdgeMap {
public:
    explicit EdgeMap(const Grid& grid)
        : m_columns(grid.columns() + 1), m_bits(size_t(m_columns * (grid.rows() + 1)), 0)
    {
        for (qint64 j = 0; j < grid.rows(); ++j) {
            for (qint64 i = 0; i < grid.columns(); ++i) {
                if (!grid.isFilled(i, j))
                    continue;
                if (!grid.isFilled(i, j - 1))
                    addEdge({i, j}, right);
                if (!grid.isFilled(i + 1, j))
                    addEdge({i + 1, j}, down);
                if (!grid.isFilled(i, j + 1))
                    addEdge({i + 1, j + 1}, left);
                if (!grid.isFilled(i - 1, j))
                    addEdge({i, j + 1}, up);
            }
        }
    }

    bool isEmpty() const { return m_remaining == 0; }
    quint8 outgoing(Vertex v) const { return m_bits[index(v)]; }

    // The first vertex, by row and then column, that still has edges. Vertices before the last
    // one returned have none left, so the search goes on from there.
    Vertex nextStart()
    {
        while (m_bits[size_t(m_scan)] == 0)
            ++m_scan;
        return {m_scan % m_columns, m_scan / m_columns};
    }

    void remove(Vertex v, int direction)
    {
        m_bits[index(v)] &= quint8(~(1u << direction));
        --m_remaining;
    }

private:
    size_t index(Vertex v) const { return size_t(v.y * m_columns + v.x); }
    void addEdge(Vertex from, int direction)
    {
        m_bits[index(from)] |= quint8(1u << direction);
        ++m_remaining;
    }

    qint64 m_columns;
    std::vector<quint8> m_bits;
    qint64 m_remaining = 0;
    qint64 m_scan = 0;
};

// One closed loop from the next start vertex, or nothing on a tracing fault.
std::optional<QList<Vertex>> traceLoop(EdgeMap& edges)
{
    const Vertex start = edges.nextStart();
    int direction = std::countr_zero(unsigned(edges.outgoing(start)));
    edges.remove(start, direction);
    QList<Vertex> loop{start};
    Vertex current = moved(start, direction);
    qint64 steps = 0;
    while (current != start) {
        if (steps++ == RectilinearBooleanPath::maximumTraceSteps)
            return std::nullopt;
        loop.append(current);
        const quint8 bits = edges.outgoing(current);
        if (bits == 0)
            return std::nullopt;
        int chosen = -1;
        for (int candidate = 0; candidate < 4; ++candidate) {
            if ((bits & (1u << candidate))
                && (chosen < 0 || turnPriority(direction, candidate) < turnPriority(direction, chosen)))
                chosen = candidate;
        }
        edges.remove(current, chosen);
        direction = chosen;
        current = moved(current, direction);
    }
    return loop;
}

bool isRotated(const ComicElement& panel)
{
    // A rotation that is not a number is no whole turn either.
    return !(std::abs(std::fmod(panel.rotationDegrees, 360.0)) < 0.001);
}
}

QList<Vertex> RectilinearBooleanPath::removingCollinearVertices(const QList<Vertex>& loop)
{
    const qsizetype n = loop.size();
    if (n < 4)
        return loop;
    QList<Vertex> kept;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& before = loop[(i + n - 1) % n];
        const Vertex& here = loop[i];
        const Vertex& after = loop[(i + 1) % n];
        const bool straight = (before.x == here.x && here.x == after.x)
            || (before.y == here.y && here.y == after.y);
        if (!straight)
            kept.append(here);
    }
    return kept;
}

std::optional<RectilinearBooleanPath> RectilinearBooleanPath::make(const ComicElementList& panels,
                                                                   ComicShapeOperation operation)
{
    if (panels.isEmpty())
        return std::nullopt;
    QList<CanvasRect> rects;
    for (const ComicElement& panel : panels)
        rects.append(panel.frame);
    const std::optional<Grid> grid = classifiedGrid(rects, operation);
    if (!grid)
        return std::nullopt;

    EdgeMap edges(*grid);
    QList<QList<Vertex>> loops;
    while (!edges.isEmpty()) {
        const auto loop = traceLoop(edges);
        if (!loop || loop->size() < 3)
            return std::nullopt;
        loops.append(removingCollinearVertices(*loop));
    }

    constexpr double inf = std::numeric_limits<double>::infinity();
    double minX = inf, minY = inf, maxX = -inf, maxY = -inf;
    for (const auto& loop : loops) {
        for (const Vertex& v : loop) {
            minX = std::min(minX, grid->xs[size_t(v.x)]);
            maxX = std::max(maxX, grid->xs[size_t(v.x)]);
            minY = std::min(minY, grid->ys[size_t(v.y)]);
            maxY = std::max(maxY, grid->ys[size_t(v.y)]);
        }
    }
    if (!(maxX > minX) || !(maxY > minY))
        return std::nullopt;

    RectilinearBooleanPath path;
    path.frame = CanvasRect(minX, minY, maxX - minX, maxY - minY);
    for (const auto& loop : loops) {
        QList<CanvasPoint> contour;
        contour.reserve(loop.size());
        for (const Vertex& v : loop)
            contour.append({(grid->xs[size_t(v.x)] - minX) / path.frame.size.width,
                            (grid->ys[size_t(v.y)] - minY) / path.frame.size.height});
        path.normalizedContours.append(contour);
    }
    return path;
}

std::optional<QUuid> ComicPage::applyShapeOperation(const QUuid& groupID, ComicShapeOperation operation)
{
    const auto isMember = [&](const ComicElement& e) {
        return e.groupID == groupID && e.kind == ComicElementKind::panel;
    };
    ComicElementList panels;
    for (const ComicElement& e : elements) {
        if (isMember(e))
            panels.append(e);
    }
    if (operation == ComicShapeOperation::none || panels.size() < 2)
        return std::nullopt;
    // One unsuitable panel stops the whole operation: the grid only knows upright rectangles.
    for (const ComicElement& panel : panels) {
        if (isRotated(panel) || panel.freeformPoints || panel.compoundPaths)
            return std::nullopt;
    }
    const auto path = RectilinearBooleanPath::make(panels, operation);
    if (!path)
        return std::nullopt;

    QSet<QUuid> removed;
    for (const ComicElement& panel : panels)
        removed.insert(panel.id);
    ComicElement combined = panels.first();
    combined.frame = path->frame;
    combined.freeformPoints.reset();
    combined.compoundPaths = path->normalizedContours;
    combined.id = ComicIdentifiers::make();
    combined.groupID.reset();
    combined.shapeOperation = operation;
    if (combined.attachedPanelID && removed.contains(*combined.attachedPanelID))
        combined.attachedPanelID.reset(); // it would name itself
    // Loading refuses a panel smaller than a point, or with more (or longer) outlines than a
    // project may hold; such a result would be work that can never be opened again.
    if (!ComicProjectValidation::hasValidGeometry(combined))
        return std::nullopt;

    elements.removeIf(isMember);
    // Whatever belonged to one of the combined panels belongs to the combined panel now, so
    // that no attachment is left naming an element that is gone.
    elements.writeWhere([&removed](const ComicElement& e) { return e.attachedPanelID && removed.contains(*e.attachedPanelID); },
                        [&combined](ComicElement& e) { e.attachedPanelID = combined.id; });
    elements.append(combined);
    return combined.id;
}
