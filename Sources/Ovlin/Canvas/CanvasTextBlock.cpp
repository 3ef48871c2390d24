/*
 * Finds the scale at which a text fits its box, lays out its lines at that scale and turns them
 * into vertically centred glyph shapes. fittingScale() searches by calling fits(), which lays the
 * text out in the style from scaledStyle(). lines() and shapes() both run fittingLines() at the
 * scale found; textRect() builds on the first and paint() on the second, so measured and drawn
 * text agree. No result is kept, so calling textRect() and then paint() searches twice.
 */
#include "CanvasTextBlock.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

#include "Editing/ComicTextLayout.h"

namespace {

constexpr double scalePrecision = 0.001;

QFont scaledFont(const QFont& font, double scale)
{
    return ComicTextLayout::sizedFont(font, font.pointSizeF() * scale);
}

ComicTextLayout::LineSettings lineSettings(const ComicTextStyle& style, double width)
{
    ComicTextLayout::LineSettings settings;
    settings.width = width;
    settings.alignment = style.alignment == ComicTextAlignment::center ? Qt::AlignHCenter : Qt::AlignLeft;
    settings.extraSpacing = style.lineSpacing;
    settings.firstCharacterFont = style.firstCharacterFont;
    return settings;
}

// How far down the lines that fit whole reach, and how much of the text they cover. When not
// even the first line fits, that line alone.
CanvasTextBlock::Lines fittingLines(const QString& text, const ComicTextStyle& style, const QSizeF& box)
{
    CanvasTextBlock::Lines lines;
    const ComicTextLayout::LineSettings settings = lineSettings(style, box.width());
    const auto visit = [&lines](const ComicTextLayout::LaidOutLine& laidOut) {
        // The ascent comes from the line that starts at character 0. Height and coverage are
        // overwritten line by line and end with the last one visited, while the width keeps the
        // largest so far.
        if (laidOut.textStart == 0)
            lines.firstAscent = laidOut.line.ascent();
        lines.height = laidOut.top + laidOut.line.ascent() + laidOut.line.descent();
        lines.width = std::max(lines.width, laidOut.line.naturalTextWidth());
        lines.coveredLength = laidOut.textEnd;
    };
    ComicTextLayout::layOutLines(text, style.font, settings, box.height(),
                                 ComicTextLayout::LineStop::beforeFirstLineOverflowing, visit);
    // Nothing covered means that no line fitted whole. This pass uses another stopping rule and a
    // height close to 0, and the flag keeps whatever follows the first line out of the result.
    if (lines.coveredLength == 0) {
        bool first = true;
        ComicTextLayout::layOutLines(text, style.font, settings, 1e-9, ComicTextLayout::LineStop::beforeFirstLineBelow,
                                     [&](const ComicTextLayout::LaidOutLine& laidOut) {
                                         if (first)
                                             visit(laidOut);
                                         first = false;
                                     });
    }
    return lines;
}

}

ComicTextStyle CanvasTextBlock::scaledStyle(double scale) const
{
    ComicTextStyle scaled = style;
    scaled.font = scaledFont(style.font, scale);
    if (style.firstCharacterFont)
        scaled.firstCharacterFont = scaledFont(*style.firstCharacterFont, scale);
    // The outline keeps its share of the glyph size: at a scale of 0.5, 20-point text with an
    // outline of 0.7 becomes 10-point text with 0.35. Line spacing is copied unscaled.
    if (scaled.outline)
        scaled.outline->width *= scale;
    return scaled;
}

bool CanvasTextBlock::fits(const QSizeF& box, double scale) const
{
    if (text.isEmpty())
        return true;
    const ComicTextStyle scaled = scaledStyle(scale);
    const ComicTextLayout::LineSettings settings = lineSettings(scaled, box.width());
    // The layout stops before the first line that overflows, so the end of the last line visited
    // tells whether text was left over.
    qsizetype covered = 0;
    ComicTextLayout::layOutLines(text, scaled.font, settings, box.height(),
                                 ComicTextLayout::LineStop::beforeFirstLineOverflowing,
                                 [&covered](const ComicTextLayout::LaidOutLine& line) { covered = line.textEnd; });
    return covered >= text.size();
}

double CanvasTextBlock::fittingScale(const QSizeF& box) const
{
    // A minimum that is not finite counts as 1, which turns shrinking off.
    const double minimum = std::isfinite(minimumScaleFactor) ? minimumScaleFactor : 1;
    if (minimum >= 1 || fits(box, 1))
        return 1;
    // A minimum that is still too large is returned all the same, and the lines that overflow are
    // left out later. A minimum of 0 or less gives 0.001, which keeps the font size above 0.
    if (!(minimum > 0) || !fits(box, minimum))
        return std::max(minimum, scalePrecision);
    // Fitting only gets easier as the text gets smaller: halve the interval down to the precision.
    double fitting = minimum;
    double overflowing = 1;
    // `fitting` is known to fit and `overflowing` known not to, before and after each halving, so
    // returning `fitting` errs towards smaller text. Starting from 0.3 and 1, ten halvings bring
    // the gap of 0.7 down to about 0.0007.
    while (overflowing - fitting > scalePrecision) {
        const double middle = (fitting + overflowing) / 2;
        (fits(box, middle) ? fitting : overflowing) = middle;
    }
    return fitting;
}

CanvasTextBlock::Lines CanvasTextBlock::lines(const QSizeF& box) const
{
    if (text.isEmpty() || !(box.width() > 0) || !(box.height() > 0))
        return {};
    const double scale = fittingScale(box);
    Lines laidOut = fittingLines(text, scaledStyle(scale), box);
    laidOut.scale = scale;
    return laidOut;
}

QRectF CanvasTextBlock::textRect(const QRectF& box) const
{
    const Lines laidOut = lines(box.size());
    const double top = box.top() + (box.height() - laidOut.height) / 2;
    const double left = style.alignment == ComicTextAlignment::center
        ? box.center().x() - laidOut.width / 2
        : box.left();
    return {left, top, laidOut.width, laidOut.height};
}

ComicTextDrawing::Shapes CanvasTextBlock::shapes(const QRectF& box) const
{
    if (text.isEmpty() || !box.isValid())
        return {};
    const ComicTextStyle scaled = scaledStyle(fittingScale(box.size()));
    const Lines lines = fittingLines(text, scaled, box.size());
    const double top = box.top() + (box.height() - lines.height) / 2;
    // A box exactly as high as the fitting lines: the drawing leaves out every line below them.
    return ComicTextDrawing::shapes(text, QRectF(box.left(), top, box.width(), lines.height), scaled);
}

void CanvasTextBlock::paint(QPainter& painter, const QRectF& box) const
{
    const ComicTextDrawing::Shapes drawn = shapes(box);
    if (!drawn.fill.isEmpty())
        painter.fillPath(drawn.fill, style.fill);
    // The outline is already an area, so it is filled, not stroked. Its colour can come from the
    // unscaled style because scaling changes just the width.
    if (!drawn.outline.isEmpty() && style.outline)
        painter.fillPath(drawn.outline, style.outline->color);
}
