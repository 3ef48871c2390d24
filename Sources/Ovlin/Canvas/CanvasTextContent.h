#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <optional>

#include "Canvas/CanvasTextBlock.h"
#include "Catalogs/FontRegistry.h"
#include "Model/ComicElement.h"

// How the canvas sets the text of captions and lettering, as plain functions of the element and
// its frame in page space. The element view draws with them and keeps what they build until the
// element changes.
namespace CanvasTextContent {

// ---- Text traits ----

// Bold, italic and strikethrough on a style: a bold or slanted member of the font's family when
// it has one; otherwise the glyph outlines are thickened or leaned, as glyphs are drawn from the
// face itself and would not show a weight or slant Qt makes up. A font already bold or heavier
// stays as it is: bold never makes text lighter.
void applyTextTraits(ComicTextStyle& style, bool bold, bool italic, bool strikethrough);

// ---- Captions ----

inline constexpr double captionTextSize = 17;
inline constexpr double captionSideInset = 16;
inline constexpr double decorativeCapitalScale = 1.7;
inline constexpr double decorativeCapitalSpacing = 3;

// The caption's text box: the frame less 16 points on the left and on the right, full height.
QRectF captionTextBox(const QRectF& frame);
// Semibold at fontSize (else 17), held to 4...512, in the named face or the system font.
QFont captionFont(const ComicElement& element, const FontRegistry& registry = FontRegistry::shared());
// (fontSize or 17, held to 4...512) x 1.7.
double decorativeCapitalSize(const ComicElement& element);
// The named face (else the system font) at the capital's size, in its family's heaviest member.
QFont decorativeCapitalFont(const ComicElement& element, const FontRegistry& registry = FontRegistry::shared());
// Whether the caption starts with a decorative capital: asked for, and there is text.
bool showsDecorativeCapital(const ComicElement& element);

// The caption's text as laid out in its frame: leading-aligned and centred vertically as one
// row. With a decorative capital the row is the first character in the capital's font, 3 points,
// then the rest of the text wrapping in the width left, both on the rest's first baseline.
struct CaptionLayout {
    std::optional<QFont> capitalFont;
    QPointF capitalBaseline; // the capital's left end on its baseline
    double capitalWidth = 0;
    QFont textFont;
    QPointF textBaseline;    // the first line's left end on its baseline (of the rest, with a capital)
    QPainterPath glyphs;     // everything, to be filled white
};
CaptionLayout captionLayout(const ComicElement& element, const QRectF& frame,
                            const FontRegistry& registry = FontRegistry::shared());

// ---- Lettering ----

inline constexpr double maximumOutlineWidth = 12;
inline constexpr double outlineDiagonalShare = 0.72;
inline constexpr double defaultDepth = 4;
inline constexpr double maximumDepth = 40;
inline constexpr double blockFrameShare = 0.58;
inline constexpr double largestDefaultSize = 72;
inline constexpr double minimumLetteringScale = 0.3;
inline constexpr double defaultLineSpacing = 2;
inline constexpr double defaultShear = 0.12;

// strokeWidth held to 0...12.
double outlineWidth(const ComicElement& element);
// letteringDepth or 4, held to 0...40.
double depth(const ComicElement& element);
// Where the outline copies sit: none without an outline, else eight offsets at the outline's
// width, the diagonals at 0.72 of it, left, right, up, down, then the four corners.
QList<QPointF> outlineOffsets(const ComicElement& element);
// min(0.58 x frame height, 72): the size of block lettering that has no fontSize.
double blockDefaultSize(const ComicElement& element);

// One copy of block lettering: black weight at fontSize (else the block default), always
// italic, bold and strikethrough from the traits, shrinking down to 30 % to fit, lines
// letteringLineSpacing (else 2) apart and centred, in `color`.
CanvasTextBlock letteringTextBlock(const ComicElement& element, const QColor& color,
                                   const FontRegistry& registry = FontRegistry::shared());

// How the laid-out text is turned: sheared by letteringShear (else 0.12) about the text's
// top-left corner (x' = x + c (y - top)), then turned by glyphTiltDegrees (else 0) about its centre.
QTransform letteringTransform(const ComicElement& element, const QRectF& textRect);

// The glyphs of one copy of block lettering in `frame`, sheared and tilted, to be filled at
// each offset.
QPainterPath letteringGlyphs(const ComicElement& element, const QRectF& frame,
                             const FontRegistry& registry = FontRegistry::shared());

}
