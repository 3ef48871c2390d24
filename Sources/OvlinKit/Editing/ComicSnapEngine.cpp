#include "ComicSnapEngine.h"

#include <cmath>

#include "ComicPageClamp.h"
#include "Model/ComicPage.h"

namespace ComicSnapEngine {

namespace {
struct Match {
    double candidate;
    double target;
};

// The candidate/target pair with the smallest distance within the threshold (inclusive). Pairs
// are visited candidate-major, and on equal distances the first one visited wins, which gives
// the tie-break order: left before centre before right; page lines, then element lines back to
// front, then guides.
std::optional<Match> closestMatch(const QList<double>& candidates, const QList<double>& targets,
                                  double threshold)
{
    std::optional<Match> best;
    double bestDistance = 0;
    for (double candidate : candidates) {
        for (double target : targets) {
            const double distance = std::abs(candidate - target);
            // A NaN distance or threshold fails this comparison and is never kept.
            if (!(distance <= threshold))
                continue;
            if (!best || distance < bestDistance) {
                best = Match{candidate, target};
                bestDistance = distance;
            }
        }
    }
    return best;
}

struct AxisLines {
    QList<double> x;
    QList<double> y;
};

AxisLines snapLines(const ComicPage& page, const QSet<QUuid>& excluding)
{
    AxisLines lines;
    lines.x = {0, 0.5 * page.width, page.width};
    lines.y = {0, 0.5 * page.height, page.height};
    for (const auto& element : page.elements) {
        if (excluding.contains(element.id) || element.isEffectivelyHidden())
            continue;
        const CanvasRect& f = element.frame;
        lines.x << f.origin.x << 0.5 * f.size.width + f.origin.x << f.origin.x + f.size.width;
        lines.y << f.origin.y << 0.5 * f.size.height + f.origin.y << f.origin.y + f.size.height;
    }
    if (page.guides) {
        for (const auto& guide : *page.guides)
            (guide.axis == ComicGuideAxis::vertical ? lines.x : lines.y) << guide.position;
    }
    return lines;
}

// Snaps one axis: `origin` and `size` of the moving frame on that axis. Returns the snapped
// origin and fills `guides` with the line snapped to.
double snapAxis(double origin, double size, const QList<double>& targets, double threshold,
                QList<double>& guides)
{
    const double edges[] = {origin, 0.5 * size + origin, origin + size};
    const auto match = closestMatch({edges[0], edges[1], edges[2]}, targets, threshold);
    if (!match)
        return origin;
    guides = {match->target};
    // The first edge equal to the matched candidate decides; only a zero size makes two equal.
    if (edges[0] == match->candidate)
        return match->target;
    if (edges[1] == match->candidate)
        return match->target + (-0.5 * size);
    return match->target - size;
}
}

ComicSnapResult snap(const CanvasRect& proposed, const ComicPage& page,
                     const QSet<QUuid>& excluding, double threshold, bool isEnabled)
{
    ComicSnapResult result;
    result.frame = proposed;
    if (isEnabled) {
        const AxisLines lines = snapLines(page, excluding);
        result.frame.origin.x = snapAxis(proposed.origin.x, proposed.size.width, lines.x,
                                         threshold, result.verticalGuides);
        result.frame.origin.y = snapAxis(proposed.origin.y, proposed.size.height, lines.y,
                                         threshold, result.horizontalGuides);
    }
    // Kept on the page even after a snap; the guide lists still name the lines snapped to.
    result.frame = constrained(result.frame, page);
    return result;
}

CanvasRect constrained(const CanvasRect& frame, const ComicPage& page)
{
    return ComicPageClamp::clamped(frame, {page.width, page.height});
}

}
