#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

// Drawing a bitmap much smaller than its pixel size. Bilinear sampling reads only the four
// pixels around each sample, so below half size it skips pixels: fine patterns alias into
// coarse stripes or moiré. Such a picture is first reduced by area averaging to the pixels it
// covers on the device; vector outputs (PDF) keep the full picture, since their reader scales.
namespace ComicPictureScaling {

// Whether drawing `source` pixels over `covered` device pixels skips pixels: less than half
// the pixel size along either axis.
bool needsPrefilter(QSize source, QSize covered);

// The device pixels `rect` (in the painter's user space) covers, at least 1 by 1; a rotated or
// sheared rectangle counts by its bounding box.
QSize devicePixels(const QPainter& painter, const QRectF& rect);

// `source` reduced by area averaging to `covered` pixels when it needs a prefilter, else
// `source` itself.
QImage prefiltered(const QImage& source, QSize covered);

// Whether `painter` draws into pixels through Qt's raster engine (an image, a widget) rather than
// onto a vector device such as the PDF, which keeps paths and pictures as they are.
bool drawsIntoPixels(const QPainter& painter);

// Draws `image` stretched over `target` with smooth sampling; on a raster device a picture
// drawn at less than half its pixel size is prefiltered first.
void drawSmoothly(QPainter& painter, const QRectF& target, const QImage& image);

}
