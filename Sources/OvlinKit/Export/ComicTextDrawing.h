#pragma once

#include <algorithm>
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <utility>

#include "Catalogs/FontRegistry.h"
#include "Model/CanvasGeometry.h"

class QPainter;
struct ComicElement;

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

// Fills glyph outlines with `color`. The raster engine weighs every edge of a path against
// every other, so on a bitmap the glyphs are filled part by part
// (ComicShapeGeometry::overlappingParts), several times faster. Parts never overlap, so even a
// translucent colour covers no spot twice; they meet only where they share an anti-aliased
// pixel. A vector device takes the path whole.
void fillGlyphs(QPainter& painter, const QPainterPath& glyphs, const QColor& color);
// The paths fillGlyphs fills one after the other on `painter`'s device, for drawing the same
// glyphs several times.
QList<QPainterPath> glyphParts(const QPainter& painter, const QPainterPath& glyphs);

// The size the text takes when no width limits it: its widest line's advance by the height of
// its lines. Line breaks still end lines.
QSizeF measure(const QString& text, const QFont& font);

}

// Text set in a box: lines wrap at the box's width and are aligned as the style says, and the
// block of lines is centred vertically in the box. Glyphs are outlines in page points, so the
// text looks the same at every zoom and in every output.
//
// A block may shrink to fit: the font (and the first character's font) is scaled down, at most
// to `minimumScaleFactor` of its size, until the whole text fits the box. Qt's text layout has
// no such factor, so the block finds the scale itself. Lines that do not fit whole in the box at
// the scale chosen are left out; when not even the first line fits, that line is shown alone.
struct ComicTextBlock {
    QString text;
    ComicTextStyle style;          // the font at its full size
    double minimumScaleFactor = 1; // 1 or more: never shrinks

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
    // The same for lines already laid out in `box` (lines(box.size())).
    QRectF textRect(const QRectF& box, const Lines& laidOut) const;

    // The glyphs (and outline area) as drawn in `box`: scaled to fit, centred vertically.
    ComicTextDrawing::Shapes shapes(const QRectF& box) const;
    // The same for lines already laid out in `box`, which saves finding the scale again.
    ComicTextDrawing::Shapes shapes(const QRectF& box, const Lines& laidOut) const;

    // Whether the whole text fits a box of `box` at `scale`.
    bool fits(const QSizeF& box, double scale) const;
};

// ---- The text of captions, balloons and lettering (ComicTextDrawingElements.cpp) ----
//
// One layout of an element's text, which the canvas shows and every export draws, so that a page
// prints as it shows; the preflight asks it which texts are cut. Everything is in page space on
// the element's unturned frame: the element's rotation, opacity and blending act around it.
//
// Captions: white, leading-aligned, centred vertically in the frame less 16 points on the left
// and right, semibold at fontSize (else 17), with an optional decorative capital. Balloons: dark,
// centred lines, medium at fontSize (else 16), in the frame less 24 points left and right and 16
// at the bottom (a library picture's balloon: 24 on every side, shrinking to half). Block
// lettering: black weight at fontSize (else 0.58 of the frame's height, at most 72), always
// leaning, centred lines, shrinking to 30 % to fit, then sheared and tilted. The first text run's
// bold, italic and strikethrough act on the whole text. Lines that do not fit whole are left out.
namespace ComicTextDrawing {

inline constexpr double captionTextSize = 17;
inline constexpr double captionSideInset = 16;
inline constexpr double decorativeCapitalScale = 1.7;
inline constexpr double decorativeCapitalSpacing = 3;
inline constexpr double balloonTextSize = 16;
inline constexpr double maximumOutlineWidth = 12;
inline constexpr double defaultDepth = 4;
inline constexpr double maximumDepth = 40;
inline constexpr double blockFrameShare = 0.58;
inline constexpr double largestDefaultSize = 72;
inline constexpr double minimumLetteringScale = 0.3;
inline constexpr double defaultLineSpacing = 2;
inline constexpr double defaultShear = 0.12;
inline constexpr double minimumFontSize = 4;
inline constexpr double maximumFontSize = 512;

// A text size held to 4...512 points; not a number gives 4.
inline double clampedFontSize(double size)
{
    if (!(size >= minimumFontSize)) // also catches NaN
        return minimumFontSize;
    return std::min(size, maximumFontSize);
}

// fontSize, else `defaultSize`, held to 4...512 (not a number: 4); the named face, else the
// system font at `weight`. A name this machine lacks is set in the system font.
QFont elementFont(const ComicElement& element, double defaultSize, QFont::Weight weight,
                  const FontRegistry& registry = FontRegistry::shared());

// Bold, italic and strikethrough on a style: a bold or slanted member of the font's family when
// it has one; otherwise the glyph outlines are thickened or leaned, as glyphs are drawn from the
// face itself and would not show a weight or slant Qt makes up. A font already bold or heavier
// stays as it is: bold never makes text lighter.
void applyTextTraits(ComicTextStyle& style, bool bold, bool italic, bool strikethrough);

// ---- Captions ----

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
    qsizetype shownLength = 0; // UTF-16 units of the text that the lines shown cover
};
CaptionLayout captionLayout(const ComicElement& element, const QRectF& frame,
                            const FontRegistry& registry = FontRegistry::shared());

// ---- Balloons ----

// What a balloon's text sits in: its drawn outline, or a picture from the asset library.
enum class BalloonBody { drawn, picture };
QRectF balloonTextBox(const QRectF& frame, BalloonBody body);
ComicTextBlock balloonTextBlock(const ComicElement& element, BalloonBody body,
                                const FontRegistry& registry = FontRegistry::shared());
// Dark whatever the balloon's colours or the desktop's theme: balloons are light.
QColor balloonTextColor();

// ---- Lettering ----

// strokeWidth held to 0...12.
double outlineWidth(const ComicElement& element);
// letteringDepth or 4, held to 0...40.
double depth(const ComicElement& element);
// min(0.58 x frame height, 72): the size of block lettering that has no fontSize.
double blockDefaultSize(const ComicElement& element);

// One copy of block lettering: black weight at fontSize (else the block default), always
// italic, bold and strikethrough from the traits, shrinking down to 30 % to fit, lines
// letteringLineSpacing (else 2) apart and centred, in `color`.
ComicTextBlock letteringTextBlock(const ComicElement& element, const QColor& color,
                                  const FontRegistry& registry = FontRegistry::shared());

// How the laid-out text is turned: sheared by letteringShear (else 0.12) about the text's
// top-left corner (x' = x + c (y - top)), then turned by glyphTiltDegrees (else 0) about its centre.
QTransform letteringTransform(const ComicElement& element, const QRectF& textRect);

// Block lettering's glyphs in `frame`, back to front: the extrusion (the glyphs in `stroke`
// moved the depth right and down), the outline copies (in `stroke` at each outline offset) and
// the glyphs in `fill`. The caller composites them as one, so that opacity acts on the whole.
void paintLettering(QPainter& painter, const QPainterPath& glyphs, const ComicElement& element,
                    const QColor& fill, const QColor& stroke);
// Every point within `width` of the closed contour `contour`, with round joins, to be filled
// with the nonzero rule: lettering's outline ring around one contour of its glyphs. Rings are
// kept by the contour's shape, so that a letter that comes again at the same size and slant (in
// the word, in lettering beside it, at another zoom) is stroked once and moved into place.
QPainterPath contourRing(const QPainterPath& contour, double width);

}

// ---- Lettering along a path ----

// Lettering set along a polyline: each character (grapheme cluster) on its own, spaced by its
// measured width over the middle 88 % of the line, turned to follow it and tilted by a fixed
// extra angle, with a hard copy (the extrusion) offset by (depth, depth) that turns with it.
// Characters are measured in the named face at its own weight (else the black system font) and
// drawn in the member of that family nearest black. Sizes are page points. The canvas and every
// export set path lettering with it; they fill the extrusion and the outline in the stroke colour.
struct ComicPathLettering {
    QString text;
    std::optional<QString> fontName;
    double fontSize = 48;
    QColor fill;
    QColor stroke;
    double outlineWidth = 0;                          // points, centred on the glyphs' edges
    std::optional<QList<CanvasPoint>> normalizedPath; // (0, 0) top-left, (1, 1) bottom-right
    double warp = 0.45;                               // arch height of the default path
    double glyphTilt = 0;                             // degrees
    double depth = 4;                                 // points
    const FontRegistry* registry = &FontRegistry::shared();

    // The lettering of an element in a frame of `frameSize`: its font size (else 0.45 of the
    // frame's height, at most 72; then 4...512), colours, outline (strokeWidth), path, warp
    // (0.45), tilt (0) and depth (4, held to 0...40).
    static ComicPathLettering forElement(const ComicElement& element, const QSizeF& frameSize,
                                         const FontRegistry& registry = FontRegistry::shared());

    // The text's user-perceived characters, in order.
    QStringList characters() const;
    // The polyline in frame coordinates: the path when it has 2 points or more, else the default
    // arch of 25 points.
    QList<QPointF> pathPoints(const QSizeF& size) const;
    // The fraction of the line's length at which each character's centre sits.
    QList<double> glyphFractions(const QStringList& characters) const;
    // The point at `fraction` of the polyline's length and the direction (radians) there.
    static std::pair<QPointF, double> samplePath(const QList<QPointF>& points, double fraction);

    QFont measuringFont() const;
    QFont glyphFont() const;

    // Every character placed on the line in a frame of `size` (origin at its top-left), and
    // the same moved by the depth in each character's own turn.
    struct Glyphs {
        QPainterPath glyphs;
        QPainterPath extrusion;
    };
    Glyphs glyphs(const QSizeF& size) const;

    // Back to front: the extrusion in the stroke colour, the glyphs in the fill colour, their
    // outline in the stroke colour; in a frame of `size` at the painter's origin.
    void paint(QPainter& painter, const QSizeF& size) const;
};

namespace ComicTextDrawing {

// ---- Any element ----

// The text of a caption, a balloon or block lettering as it is drawn in `frame`: its glyphs
// (lettering sheared and tilted) and how much of the text they show. Path lettering sets every
// character along its path: no glyphs here, and nothing is cut. Other kinds hold no text.
struct ElementText {
    QPainterPath glyphs;       // nonzero rule; captions fill it white, balloons dark, lettering as above
    qsizetype shownLength = 0; // UTF-16 units of the text, from its start, that are drawn
    qsizetype length = 0;      // of the whole text

    // Some of the text is not drawn: lines that do not fit the box are left out.
    bool isCut() const { return shownLength < length; }
};
ElementText elementText(const ComicElement& element, const QRectF& frame, BalloonBody body = BalloonBody::drawn,
                        const FontRegistry& registry = FontRegistry::shared());
// elementText(...).isCut() without building the glyphs.
bool isTextCut(const ComicElement& element, const QRectF& frame, BalloonBody body = BalloonBody::drawn,
               const FontRegistry& registry = FontRegistry::shared());

}
