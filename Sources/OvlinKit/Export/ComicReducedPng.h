#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Reading a palette or grey PNG straight to a smaller true-colour image. Qt's PNG reader reads
// such a file whole at four bytes a pixel (so its allocation limit refuses sizes a true-colour
// PNG of the same size passes) and hands a scaled read back re-quantised to a fixed palette
// with dithering, which speckles flat areas. Here libpng expands each row to RGBA as it is read
// and the row is area-averaged into the reduced image at once: only the reduced image and a
// few rows are ever held, as in Qt's own scaled read of a true-colour PNG.
// No state; any thread.
namespace ComicReducedPng {

// Whether the PNG's header says its pixels are palette indices or grey levels (with or without
// alpha) stored row after row, not interlaced: the files decodeReduced reads.
bool isStreamablePaletteOrGrey(const QByteArray& png);

// The PNG area-averaged to `size` (no larger than the stored size on either side), averaging
// in premultiplied alpha so transparent pixels add no colour. Format_ARGB32 when the file has
// alpha (an alpha channel or a transparent palette entry or grey level), RGB32 otherwise, with
// the colour space the file names. A null image for a file that is broken or cut short, or
// whose reduced image the readers' allocation limit refuses.
QImage decodeReduced(const QByteArray& png, QSize size);

}
