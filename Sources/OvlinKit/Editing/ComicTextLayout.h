#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <optional>

#include "Catalogs/FontRegistry.h"

class QPaintDevice;
class QTextLine;
struct ComicElement;

// How much of a text fits an element's text box when it is set in the element's font, size,
// alignment and line spacing. Caption threads cut text between their captions with it and the
// export checks decide overflow with it, so it must give one answer everywhere:
//  - it measures in page points (a 72-dpi device), never at a screen's resolution;
//  - it uses the font's design metrics without hinting, and unrounded line heights;
//  - every line-break character ends a line (Qt's text layout ignores a plain "\n").
// It keeps no state and may run on any thread, export threads included.
//
// The text box is the frame less 32 x 16 points for captions and 40 x 28 for other kinds, at
// least 1 x 1. The size is fontSize, else 17 (caption), 48 (lettering) or 16, clamped to
// 4...512. The face is fontName when available, else its portable fallback, else the system
// font (bold for lettering). Lines wrap at word boundaries (inside a word only when it is wider
// than the box), stand apart by their leading plus letteringLineSpacing (negative counts as 0)
// and count only while the whole line fits the box height.
namespace ComicTextLayout {

// The number of UTF-16 units of `text`, from its start, that the fitting lines cover: always
// between 0 and text.size(). A line's trailing spaces and its line break count with it.
qsizetype visibleUTF16Length(const QString& text, const ComicElement& element,
                             const FontRegistry& registry = FontRegistry::shared());

// Whether some of `text` does not fit.
bool textOverflows(const QString& text, const ComicElement& element,
                   const FontRegistry& registry = FontRegistry::shared());

// The line layout behind the measure above, shared with the drawing of text so that what is
// measured to fit is what is drawn.

// A device of 72 dots per inch, on which a point of a font is a point of the page. One per thread.
const QPaintDevice& pagePointDevice();

// What stands in for a named face the registry does not hold.
enum class MissingFace {
    portableFallback, // the name's portable fallback face (pages look alike on every machine)
    systemFont,       // the system font, as the canvas shows an unavailable name
};

// The face named `fontName` (as it is when available, else as `missing` says) or, for no name
// or a name no face answers to, the system font at the real face nearest `systemWeight`.
// Sized in page points (fractional sizes stay fractional), design metrics without hinting.
QFont fontFor(const std::optional<QString>& fontName, double pointSize, QFont::Weight systemWeight,
              const FontRegistry& registry = FontRegistry::shared(),
              MissingFace missing = MissingFace::portableFallback);

// The system font at `pointSize`, set in the installed face whose weight is nearest `weight`
// (the heavier of two equally near). Qt would otherwise embolden a lighter face itself, which
// glyph outlines taken from the face would not show.
QFont systemFont(double pointSize, QFont::Weight weight);

// `font` set in the installed member of its family whose weight is nearest `weight` (the heavier
// of two equally near), upright or italic as `font` is, so that no weight is synthesised. A
// family the font database does not list keeps `font` as it is.
QFont nearestWeightMember(QFont font, QFont::Weight weight);

// `font` at `pointSize` page points without hinting.
QFont sizedFont(QFont font, double pointSize);

struct LineSettings {
    double width = 1;                        // lines wrap at this width (at least 1)
    Qt::Alignment alignment = Qt::AlignLeft; // Qt::AlignLeft or Qt::AlignHCenter
    double extraSpacing = 0;                 // between lines, after the leading; negative is 0
    // When present, the text's first user-perceived character (its whole grapheme cluster) is
    // set in this font.
    std::optional<QFont> firstCharacterFont;
};

// Which lines a layout gives before it stops.
enum class LineStop {
    // Lines while each fits whole in the height (text fitting).
    beforeFirstLineOverflowing,
    // Lines while each starts above the bottom of the height (drawing clipped to a box).
    beforeFirstLineBelow,
};

// One line as laid out: its QTextLine carries position (top-left of the box at 0, 0), ascent,
// descent and glyph runs; the UTF-16 range is in the whole text, the line break included.
struct LaidOutLine {
    const QTextLine& line;
    qsizetype textStart = 0;
    qsizetype textEnd = 0;
    double top = 0;
};

// Sets `text` in lines: every line break ends a line; lines wrap at words, inside a word only
// when it is wider than the width; they stack by ascent, descent, leading and the extra spacing.
// Each paragraph takes the direction of its first strong character; left alignment stays left.
// `visit` is called for each line in order, until `stop` says the height is used up.
void layOutLines(const QString& text, const QFont& font, const LineSettings& settings,
                 double height, LineStop stop, const std::function<void(const LaidOutLine&)>& visit);

}
