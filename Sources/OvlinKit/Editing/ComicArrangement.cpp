#include "ComicArrangement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ComicPageClamp.h"
#include "Model/ComicPage.h"
#include "Model/ComicProjectValidation.h"

namespace {
// Positions, in drawing order, of the selected elements that may be moved (not locked).
QList<qsizetype> unlockedSelection(const ComicElementList& elements, const QSet<QUuid>& ids)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (ids.contains(elements[i].id) && !elements[i].isLocked)
            positions.append(i);
    }
    return positions;
}

bool isHorizontal(ComicAlignment alignment)
{
    return alignment == ComicAlignment::left || alignment == ComicAlignment::horizontalCenter
        || alignment == ComicAlignment::right;
}

// One axis of a frame, so that the same code aligns and distributes along x and y.
double& originAlong(CanvasRect& frame, bool horizontal)
{
    return horizontal ? frame.origin.x : frame.origin.y;
}

double originAlong(const CanvasRect& frame, bool horizontal)
{
    return horizontal ? frame.origin.x : frame.origin.y;
}

double sizeAlong(const CanvasRect& frame, bool horizontal)
{
    return horizontal ? frame.size.width : frame.size.height;
}

double centreAlong(CanvasRect frame, bool horizontal)
{
    return 0.5 * sizeAlong(frame, horizontal) + originAlong(frame, horizontal);
}

// Aligning and distributing do not keep elements on the page, so an element parked far off the
// page can push another past the coordinates a saved project may hold. Such an arrangement is
// undone as a whole: a project that saves must open again.
void undoIfUnloadable(ComicElementList& elements, const ComicElementList& before,
                      const QList<qsizetype>& moved)
{
    for (qsizetype i : moved) {
        if (ComicProjectValidation::hasValidGeometry(before[i])
            && !ComicProjectValidation::hasValidGeometry(elements[i])) {
            elements = before;
            return;
        }
    }
}
}

void ComicPage::nudge(const QSet<QUuid>& ids, double x, double y)
{
    // Each element is clamped on its own, so nudging against an edge can change the distances
    // between the nudged elements.
    for (qsizetype i : unlockedSelection(elements, ids)) {
        CanvasRect& frame = elements.writable(i).frame;
        frame.origin.x += x;
        frame.origin.y += y;
        frame = ComicPageClamp::clamped(frame, {width, height});
    }
}

void ComicPage::align(const QSet<QUuid>& ids, ComicAlignment alignment)
{
    const QList<qsizetype> positions = unlockedSelection(elements, ids);
    if (positions.size() < 2)
        return;
    const ComicElementList before = elements;
    const bool horizontal = isHorizontal(alignment);
    const auto frameAt = [&](qsizetype i) -> CanvasRect& { return elements.writable(i).frame; };

    switch (alignment) {
    case ComicAlignment::left:
    case ComicAlignment::top: {
        double target = originAlong(frameAt(positions.first()), horizontal);
        for (qsizetype i : positions)
            target = std::min(target, originAlong(frameAt(i), horizontal));
        for (qsizetype i : positions)
            originAlong(frameAt(i), horizontal) = target;
        break;
    }
    case ComicAlignment::right:
    case ComicAlignment::bottom: {
        const auto endOf = [&](qsizetype i) {
            return originAlong(frameAt(i), horizontal) + sizeAlong(frameAt(i), horizontal);
        };
        double target = endOf(positions.first());
        for (qsizetype i : positions)
            target = std::max(target, endOf(i));
        for (qsizetype i : positions)
            originAlong(frameAt(i), horizontal) = target - sizeAlong(frameAt(i), horizontal);
        break;
    }
    case ComicAlignment::horizontalCenter:
    case ComicAlignment::verticalCenter: {
        // The mean of the centres, not the middle of their bounding box.
        double sum = 0;
        for (qsizetype i : positions)
            sum += centreAlong(frameAt(i), horizontal);
        const double target = sum / double(positions.size());
        for (qsizetype i : positions)
            originAlong(frameAt(i), horizontal) = -0.5 * sizeAlong(frameAt(i), horizontal) + target;
        break;
    }
    }
    undoIfUnloadable(elements, before, positions);
}

void ComicPage::distribute(const QSet<QUuid>& ids, ComicDistributionAxis axis)
{
    QList<qsizetype> positions = unlockedSelection(elements, ids);
    if (positions.size() < 3)
        return;
    const ComicElementList before = elements;
    const bool horizontal = axis == ComicDistributionAxis::horizontal;
    // Ordered by origin, not by centre; equal origins keep their drawing order.
    // An origin that is not a number sorts last, so the order stays a strict weak one.
    const auto sortKey = [&](qsizetype i) {
        const double origin = originAlong(elements[i].frame, horizontal);
        return std::pair(std::isnan(origin), std::isnan(origin) ? 0.0 : origin);
    };
    std::stable_sort(positions.begin(), positions.end(),
                     [&](qsizetype a, qsizetype b) { return sortKey(a) < sortKey(b); });
    const double first = centreAlong(elements[positions.first()].frame, horizontal);
    const double last = centreAlong(elements[positions.last()].frame, horizontal);
    const double step = (last - first) / double(positions.size() - 1);
    for (qsizetype order = 0; order < positions.size(); ++order) {
        CanvasRect& frame = elements.writable(positions[order]).frame;
        originAlong(frame, horizontal) = -0.5 * sizeAlong(frame, horizontal) + (double(order) * step + first);
    }
    undoIfUnloadable(elements, before, positions);
}

void ComicPage::moveElements(const QSet<QUuid>& ids, bool toFront)
{
    ComicElementList moved;
    ComicElementList rest;
    for (qsizetype index = 0; index < elements.size(); ++index)
        (ids.contains(elements.at(index).id) ? moved : rest).appendShared(elements, index);
    if (moved.isEmpty())
        return;
    elements = toFront ? rest + moved : moved + rest;
}
