#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QSizeF>

#include "Model/ComicEnums.h"

class QPainter;

// The page's texture on the canvas: faint, slightly tilted hairlines across the whole page. Every
// texture but `none` draws the same kind of lines; they differ in spacing, first line and tilt,
// all derived from a seed, and grunge and photocopy are twice as dark. Takes no pointer events:
// it only paints.
struct PageTextureOverlay {
    ComicPageTexture texture = ComicPageTexture::none;

    // A hash of the texture's raw value that is the same in every process and on every machine
    // (64-bit FNV-1a of its UTF-8 bytes).
    static quint64 seed(ComicPageTexture texture);

    QColor color() const;
    // One line per row for a page of `size`, from the left edge to the right; none for `none`.
    QList<QLineF> lines(const QSizeF& size) const;
    // Strokes each line on its own at 0.6 points.
    void paint(QPainter& painter, const QSizeF& size) const;
};
