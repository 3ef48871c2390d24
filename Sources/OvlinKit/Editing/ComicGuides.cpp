// The ruler guides of a page: adding, moving and removing them. Positions always stay on the page.

#include <algorithm>
#include <cmath>

#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"
#include "Model/ComicProject.h"

namespace {
// Two guides of one axis added closer than this would be indistinguishable on the canvas.
constexpr double minimumGuideSpacing = 0.5;

double extentAlong(const ComicPage& page, ComicGuideAxis axis)
{
    return axis == ComicGuideAxis::vertical ? page.width : page.height;
}

double clampedPosition(const ComicPage& page, ComicGuideAxis axis, double position)
{
    return std::min(extentAlong(page, axis), std::max(position, 0.0));
}
}

std::optional<QUuid> ComicPage::addGuide(ComicGuideAxis axis, double position)
{
    if (!std::isfinite(position))
        return std::nullopt;
    const double clamped = clampedPosition(*this, axis, position);
    const QList<ComicGuide> current = guides.value_or(QList<ComicGuide>());
    // Loading refuses a page with more guides than this, so no edit may go past it.
    if (current.size() >= ComicProject::maximumGuideCountPerPage)
        return std::nullopt;
    for (const auto& guide : current) {
        if (guide.axis == axis && std::abs(guide.position - clamped) < minimumGuideSpacing)
            return std::nullopt;
    }
    const ComicGuide added{ComicIdentifiers::make(), axis, clamped};
    guides = current + QList<ComicGuide>{added};
    return added.id;
}

void ComicPage::moveGuide(const QUuid& guideID, double position)
{
    if (!std::isfinite(position) || !guides)
        return;
    for (auto& guide : *guides) {
        if (guide.id == guideID) {
            guide.position = clampedPosition(*this, guide.axis, position);
            return;
        }
    }
}

void ComicPage::removeGuide(const QUuid& guideID)
{
    if (guides)
        guides->removeIf([&](const ComicGuide& guide) { return guide.id == guideID; });
}

void ComicPage::removeAllGuides()
{
    guides = QList<ComicGuide>();
}
