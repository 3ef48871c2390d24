#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

enum class ComicTextAlignment { left, center };

// A stroke around the glyphs, centred on their outlines and drawn after the fill.
struct ComicTextOutline {
    QColor color;
    double width = 0; // points; 0 or less draws no outline
};

// A hard-edged copy of the fill and outline, drawn first, offset in the painter's coordinates
// (x right, y down), so that it turns with whatever transform the caller has set.
struct ComicTextShadow {
    QColor color;
    QPointF offset;
};

// How a text is drawn. Fonts are sized in page points (QFont::pointSizeF); ComicTextLayout's
// fontFor() and systemFont() make them.
struct ComicTextStyle {
    QFont font;
    // The text's first user-perceived character (its whole grapheme cluster) is set in this.
    std::optional<QFont> firstCharacterFont;
    ComicTextAlignment alignment = ComicTextAlignment::left;
    double lineSpacing = 0; // extra points between lines; negative counts as 0
    QColor fill = Qt::black;
    std::optional<ComicTextOutline> outline;
    std::optional<ComicTextShadow> shadow;
    double obliqueness = 0; // a glyph's top leans right by this times its height above the baseline
    bool strikethrough = false; // a bar across every line, in the fill colour
};

// Draws text as filled glyph outlines, laid out by the same line layout that text fitting
// measures with (ComicTextLayout::layOutLines). Because every glyph becomes a path, outlines,
// shadows and shear look the same on a bitmap and through the PDF device, and a PDF embeds no
// fonts. Characters no face holds are drawn with Qt's fallback face or not at all (colour
// bitmaps such as emoji have no outline). Any thread; glyph outlines are cached process-wide.
namespace ComicTextDrawing {

// The shapes of a drawing, in the painter's coordinates, before clipping and shadow: the glyph
// fill (strikethrough included) and the area its outline covers (empty without an outline).
struct Shapes {
    QPainterPath fill;
    QPainterPath outline;
};

// Lays `text` out from the top of `box` (lines wrap at its width) and returns its shapes; lines
// that start below the box are left out.
Shapes shapes(const QString& text, const QRectF& box, const ComicTextStyle& style);

// Draws `text` from the top of `box`, clipped to the box: shadow, then fill, then outline.
void draw(QPainter& painter, const QString& text, const QRectF& box, const ComicTextStyle& style);

// The size the text takes when no width limits it: its widest line's advance by the height of
// its lines. Line breaks still end lines.
QSizeF measure(const QString& text, const QFont& font);

}
