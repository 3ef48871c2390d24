#pragma once

#include "Model/CanvasGeometry.h"

// The one rule that keeps a frame on its page by moving its origin, shared by snapping, copying
// and nudging.
namespace ComicPageClamp {

// Per axis origin = min(max(origin, 0), max(page extent - frame size, 0)); the size never
// changes. A frame wider (taller) than the page starts at 0 and overhangs the far edge.
CanvasRect clamped(const CanvasRect& frame, CanvasSize page);

}
