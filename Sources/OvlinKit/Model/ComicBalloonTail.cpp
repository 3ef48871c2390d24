#include "ComicElement.h"

#include "ComicEnvironment.h"

QList<ComicBalloonTail> ComicElement::effectiveBalloonTails() const
{
    if (balloonTails)
        return *balloonTails;
    // Elements from before tail lists carry at most one tail in their single-tail fields.
    ComicBalloonTail tail;
    tail.id = ComicIdentifiers::make();
    tail.anchor = balloonTailAnchor.value_or(0.38);
    tail.length = balloonTailLength.value_or(0.22);
    tail.width = balloonTailWidth.value_or(0.28);
    tail.isReversed = balloonTailReversed.value_or(false);
    tail.bend = 0;
    return {tail};
}
