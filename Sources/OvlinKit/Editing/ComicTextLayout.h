#pragma once

#include <QString>

#include "Catalogs/FontRegistry.h"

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

}
