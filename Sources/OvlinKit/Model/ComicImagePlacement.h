#pragma once

#include "Model/CanvasGeometry.h"
#include "Model/ComicEnums.h"

// How a picture takes the frame it is put into (ComicImagePlacement.cpp; putting the bytes in is
// ComicElement::replaceImageData and ComicPage::placeImageInPanel).
namespace ComicImagePlacement {

// `fit` when the picture's shape is far from the frame's: the larger of picture aspect ÷ frame
// aspect and frame aspect ÷ picture aspect is at least `fitRatio` (frame aspect = width ÷ the
// larger of height and 1); `fill` otherwise, also when the comparison cannot be made (a value
// that is not a number). Each caller names its own `fitRatio`.
ComicImageContentMode contentMode(double pictureAspect, CanvasSize frame, double fitRatio);

}
