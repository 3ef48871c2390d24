#pragma once

#include <QList>

#include "Model/CanvasGeometry.h"

// Limits the offset by which a set of elements is dragged so that the box around all of them
// stays on the page.
namespace ComicDragEngine {

// The allowed offset: per axis the proposed one limited to [-box min, page extent - box max].
// An axis on which the box does not fit does not move; no frames, or a delta or page size that
// is not finite, gives (0, 0). A box that sticks out but fits is pulled back even by a zero delta.
CanvasPoint constrainedDelta(CanvasPoint delta, const QList<CanvasRect>& movingFrames,
                             CanvasSize pageSize);

}
