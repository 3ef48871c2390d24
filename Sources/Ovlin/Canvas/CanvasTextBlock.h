#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include "Export/ComicTextDrawing.h"

// Text set in a box on the canvas: lines wrap at the box's width and are aligned as the style
// says, and the block of lines is centred vertically in the box. Glyphs are outlines in page
// points, so the text looks the same at every zoom.
//
// A block may shrink to fit: the font (and the first character's font) is scaled down, at most
// to `minimumScaleFactor` of its size, until the whole text fits the box. Qt's text layout has
// no such factor, so the canvas finds the scale itself. Lines that do not fit whole in the box
// at the scale chosen are left out; when not even the first line fits, that line is shown alone.
struct CanvasTextBlock {
    QString text;
    ComicTextStyle style;             // the font at its full size
    double minimumScaleFactor = 1;    // 1 or more: never shrinks

    // The largest scale in minimumScaleFactor...1 at which the whole text fits `box`, found to
    // within 1/1000; minimumScaleFactor when the text does not fit even then.
    double fittingScale(const QSizeF& box) const;

    // The style with its fonts scaled by `scale`.
    ComicTextStyle scaledStyle(double scale) const;

    // The lines drawn in a box of `box`, at the fitting scale: how high they reach, the widest
    // one's natural width, the first one's ascent and how much of the text they cover.
    struct Lines {
        double height = 0;
        double width = 0;
        double firstAscent = 0;
        qsizetype coveredLength = 0;
        double scale = 1;
    };
    Lines lines(const QSizeF& box) const;

    // The rectangle the lines take in `box`: as wide as the widest line, placed by the
    // alignment, and centred vertically as drawn.
    QRectF textRect(const QRectF& box) const;

    // The glyphs (and outline area) as drawn in `box`: scaled to fit, centred vertically.
    ComicTextDrawing::Shapes shapes(const QRectF& box) const;

    // Fills the shapes in the style's colours.
    void paint(QPainter& painter, const QRectF& box) const;

    // Whether the whole text fits a box of `box` at `scale`.
    bool fits(const QSizeF& box, double scale) const;
};
