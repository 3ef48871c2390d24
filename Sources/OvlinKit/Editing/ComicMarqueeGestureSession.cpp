/*
 * Builds a selection rectangle from a drag, with one decision taken on the first update and held
 * until finish clears it.
 */
#include "ComicMarqueeGestureSession.h"

#include <algorithm>
#include <cmath>

std::optional<CanvasRect> ComicMarqueeGestureSession::update(CanvasPoint proposedStart,
                                                             CanvasPoint current,
                                                             bool startsOnElement)
{
    if (m_isBlocked)
        return std::nullopt;
    if (!m_start) {
        if (startsOnElement) {
            m_isBlocked = true;
            return std::nullopt;
        }
        m_start = proposedStart;
    }
    const CanvasPoint start = *m_start;
    // The size is never negative, whichever way the drag goes: from (50, 40) to (20, 60) gives
    // origin (20, 40) and size 30 by 20.
    return CanvasRect(std::min(current.x, start.x), std::min(current.y, start.y),
                      std::abs(current.x - start.x), std::abs(current.y - start.y));
}

void ComicMarqueeGestureSession::finish()
{
    m_start.reset();
    m_isBlocked = false;
}
