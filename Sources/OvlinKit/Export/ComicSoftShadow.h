#pragma once

#include <QImage>

// The soft shadow an image casts: where it is opaque, black at `opacity`, blurred by a Gaussian of
// standard deviation `sigma` pixels (the filters' blur: three box passes each way, computed on the
// calling thread). The result is premultiplied ARGB of the image's size and device pixel ratio;
// give the image a transparent margin as wide as the shadow should reach, since pixels beyond its
// edges repeat the edge ones.
namespace ComicSoftShadow {

QImage of(const QImage& image, double sigma, double opacity);

// The same shadow of an opaque rectangle in an image of `size`, made from two blurred lines (a
// box blur of a rectangle is the product of its blurs along the rows and down the columns): a
// page's shadow costs no more than filling it.
QImage ofRectangle(QSize size, const QRect& rectangle, double sigma, double opacity);

}
