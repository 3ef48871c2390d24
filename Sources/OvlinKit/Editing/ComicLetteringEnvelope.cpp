// Enveloping puts a plain balloon behind a lettering element and groups the two.

#include <algorithm>

#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"

namespace {
// Margin added on every side of the lettering.
constexpr double envelopeMargin = 18;
// Loading refuses an element larger than this on a side, so the balloon never grows past it.
constexpr double maximumEnvelopeSide = 10000;

// The balloon's size on one axis and its origin, pushed back inside the page at the far edge
// and never before the page's start.
std::pair<double, double> envelopeSpan(double origin, double size, double extent)
{
    const double grown = std::min(size + 2 * envelopeMargin, maximumEnvelopeSide);
    const double start = std::min(std::max(0.0, origin - envelopeMargin), std::max(0.0, extent - grown));
    return {start, grown};
}
}

std::optional<QSet<QUuid>> ComicPage::envelopLettering(const QUuid& requestedID)
{
    // A copy: the caller's id may live in this page's elements, which the insertion below moves.
    const QUuid letteringID = requestedID;
    const auto it = std::find_if(elements.cbegin(), elements.cend(), [&](const ComicElement& e) {
        return e.id == letteringID && e.kind == ComicElementKind::lettering;
    });
    if (it == elements.cend())
        return std::nullopt;
    const qsizetype index = it - elements.cbegin();
    const CanvasRect lettering = it->frame;

    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, lettering.center());
    const auto [x, width] = envelopeSpan(lettering.origin.x, lettering.size.width, this->width);
    const auto [y, height] = envelopeSpan(lettering.origin.y, lettering.size.height, this->height);
    balloon.frame = CanvasRect(x, y, width, height);
    balloon.text.clear();
    balloon.balloonTails = QList<ComicBalloonTail>();
    balloon.balloonBubbleCount = 1;

    const QUuid group = ComicIdentifiers::make();
    balloon.groupID = group;
    elements.writable(index).groupID = group;
    // Drawn immediately beneath the lettering.
    elements.insert(index, balloon);
    return QSet<QUuid>{balloon.id, letteringID};
}
