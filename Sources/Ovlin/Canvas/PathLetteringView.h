#pragma once

#include "Export/ComicTextDrawing.h"
#include "Model/ComicElement.h"

// Lettering along a path on the canvas: the framework's path lettering, which every export sets
// the same way, so that the page prints as the canvas shows it.
using PathLetteringView = ComicPathLettering;
