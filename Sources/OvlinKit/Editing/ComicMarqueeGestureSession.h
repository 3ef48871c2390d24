#pragma once

#include <optional>

#include "Model/CanvasGeometry.h"

// The state behind rubber-band selection: idle, active (start latched) or blocked (the gesture
// began on an element). Only update() and finish() change it.
class ComicMarqueeGestureSession {
public:
    ComicMarqueeGestureSession() = default;

    const std::optional<CanvasPoint>& start() const { return m_start; }
    bool isBlocked() const { return m_isBlocked; }

    // The band from the latched start to `current`, or nothing while blocked. The first update
    // decides: starting on an element blocks the gesture, otherwise `proposedStart` is latched
    // and later starts and element flags are ignored.
    std::optional<CanvasRect> update(CanvasPoint proposedStart, CanvasPoint current,
                                     bool startsOnElement);
    // Ends the gesture; the next one starts afresh.
    void finish();

    bool operator==(const ComicMarqueeGestureSession&) const = default;

private:
    std::optional<CanvasPoint> m_start;
    bool m_isBlocked = false;
};
