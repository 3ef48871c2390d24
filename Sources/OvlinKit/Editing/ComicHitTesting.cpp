#include "ComicHitTesting.h"

#include <QSet>
#include <cmath>
#include <numbers>

#include "Model/ComicPage.h"

namespace ComicHitTesting {

namespace {
bool liesOnEdge(CanvasPoint a, CanvasPoint b, CanvasPoint p)
{
    // The cross product is deliberately not divided by the edge length: the tolerance is the
    // same for every edge of a normalised outline.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return std::abs(cross) < edgeTolerance
        && std::min(a.x, b.x) - edgeTolerance <= p.x && p.x <= std::max(a.x, b.x) + edgeTolerance
        && std::min(a.y, b.y) - edgeTolerance <= p.y && p.y <= std::max(a.y, b.y) + edgeTolerance;
}
}

bool outlineContains(const QList<CanvasPoint>& outline, CanvasPoint point)
{
    const qsizetype count = outline.size();
    if (count < 3)
        return false;
    bool inside = false;
    // The walk starts with the closing edge, from the last point to the first.
    for (qsizetype i = 0, j = count - 1; i < count; j = i++) {
        const CanvasPoint a = outline[j];
        const CanvasPoint b = outline[i];
        if (liesOnEdge(a, b, point))
            return true;
        if ((point.y < a.y) != (point.y < b.y)
            && point.x < (point.y - b.y) * (a.x - b.x) / (a.y - b.y) + b.x)
            inside = !inside;
    }
    return inside;
}

}

namespace {
// Turns a page point back by the element's rotation about the centre of its frame, so that it
// can be tested against the unrotated frame. Whole turns (0, 360, -720 ...) leave it unchanged;
// a rotation that is not a number gives a point that is not a number, which nothing contains.
CanvasPoint unrotated(const ComicElement& element, CanvasPoint point)
{
    const double degrees = element.rotationDegrees;
    if (std::fmod(degrees, 360.0) == 0.0)
        return point;
    const CanvasPoint centre = element.frame.center();
    const double theta = degrees * (-std::numbers::pi / 180.0);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}
}

bool ComicElement::containsCanvasPoint(CanvasPoint point) const
{
    const CanvasPoint p = unrotated(*this, point);
    if (!frame.contains(p))
        return false;
    const CanvasPoint normalised{(p.x - frame.origin.x) / frame.size.width,
                                 (p.y - frame.origin.y) / frame.size.height};

    // A combined panel: even-odd over all its outlines, so a hole's area (and its border) is out.
    if (compoundPaths && !compoundPaths->isEmpty()) {
        bool inside = false;
        for (const auto& outline : *compoundPaths)
            inside = inside != ComicHitTesting::outlineContains(outline, normalised);
        return inside;
    }
    if (freeformPoints && freeformPoints->size() >= 3)
        return ComicHitTesting::outlineContains(*freeformPoints, normalised);
    return true;
}

bool ComicElement::isEffectivelyHidden() const
{
    return opacity <= 0.001;
}

QList<QUuid> ComicPage::elementIDs(CanvasPoint point) const
{
    QList<QUuid> hits;
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (!it->isEffectivelyHidden() && it->containsCanvasPoint(point))
            hits.append(it->id);
    }
    return hits;
}

std::optional<QUuid> ComicPage::nextElementID(CanvasPoint point,
                                              const std::optional<QUuid>& current) const
{
    const QList<QUuid> hits = elementIDs(point);
    if (hits.isEmpty())
        return std::nullopt;
    const qsizetype index = current ? hits.indexOf(*current) : -1;
    if (index < 0)
        return hits.first();
    return hits[(index + 1) % hits.size()];
}

QSet<QUuid> ComicPage::elementIDsMovingWithSelection(const QSet<QUuid>& selection) const
{
    QSet<QUuid> panels;
    for (const auto& element : elements) {
        if (element.kind == ComicElementKind::panel && selection.contains(element.id))
            panels.insert(element.id);
    }
    if (panels.isEmpty())
        return selection;
    QSet<QUuid> moving = selection;
    for (const auto& element : elements) {
        if (element.attachedPanelID && panels.contains(*element.attachedPanelID))
            moving.insert(element.id);
    }
    return moving;
}
