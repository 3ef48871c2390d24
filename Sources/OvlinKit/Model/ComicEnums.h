/*
 * Declares the closed sets of choices the model works with and gives each enum an EnumTraits table
 * that pairs its cases with raw text and, for some, with a text to show. A new case needs both an
 * enumerator and a row, and the array size raised with them. Changing a raw text changes the
 * stored form; the text to show is separate from it. Stroke styles go another way: their shown
 * name comes from a displayName specialisation, which has to be declared before its first use.
 */
#pragma once

#include "EnumTable.h"

// The closed vocabularies of the model. Raw values are the stored form and equal the case
// names; construction from a raw value is exact (see EnumTable.h).

enum class ComicElementKind { panel, balloon, caption, lettering, image, sticker };
// The fill preset catalogue cycles through allCases of this enum by position, so adding or moving
// a case there gives existing fill-NNN ids another pattern.
enum class ComicFillPattern { none, halftone, speedlines, crosshatch, paper };
// ComicImagePlacement::contentMode picks between the two: fit for a picture whose shape is far
// from the frame's, fill for a close one.
enum class ComicImageContentMode { fill, fit };
// A newly placed picture starts with none, see ComicElement::replaceImageData.
enum class ComicImageFilter {
    none, comic, noir, process, posterize, lineArt, halftone, dotScreen, sepia,
    chrome, instant, tonal, bloom, gloom, pixellate, crystallize, edgeWork, vignette
};
enum class ComicLetteringMode { block, multiline, path };
// `union` is a C++ keyword; the stored raw value stays "union".
enum class ComicShapeOperation { none, union_, subtract, intersect, exclude };
enum class ComicBlendMode { normal, multiply, screen, overlay, darken, lighten };
enum class ComicStrokeStyle {
    clean, marker, brush, dryBrush, scratch, rough, pencil, ink, doubleLine, dotted, dashed
};
enum class ComicPageTexture {
    none, cleanPaper, recycledPaper, newsprint, watercolor, canvas, linen, parchment,
    concrete, wood, metal, cosmic, grunge, vintage, photocopy, mangaTone
};
enum class ComicPageDisplayMode { single, twoUp, facing };
enum class ComicReadingDirection { leftToRight, rightToLeft };
enum class ComicTextTrait { bold, italic, strikethrough };

// The sticker row shows a text unlike its raw value, so neither can be derived from the other;
// stored data goes by the raw value.
template <>
struct EnumTraits<ComicElementKind> {
    static constexpr bool translated = true;
    // The array size is written by hand: a row too many does not compile, but one too few may
    // leave a default-filled row at the end.
    static constexpr std::array<EnumRow<ComicElementKind>, 6> rows = {{
        {ComicElementKind::panel, "panel", "Panel"},
        {ComicElementKind::balloon, "balloon", "Balloon"},
        {ComicElementKind::caption, "caption", "Caption"},
        {ComicElementKind::lettering, "lettering", "Lettering"},
        {ComicElementKind::image, "image", "Image"},
        {ComicElementKind::sticker, "sticker", "Comic Asset"},
    }};
};

template <>
struct EnumTraits<ComicFillPattern> {
    static constexpr bool translated = true;
    // The case none reads as Solid on display, so code that looks up a pattern has to go by the
    // raw text or the case.
    static constexpr std::array<EnumRow<ComicFillPattern>, 5> rows = {{
        {ComicFillPattern::none, "none", "Solid"},
        {ComicFillPattern::halftone, "halftone", "Halftone Dots"},
        {ComicFillPattern::speedlines, "speedlines", "Speed Lines"},
        {ComicFillPattern::crosshatch, "crosshatch", "Crosshatch"},
        {ComicFillPattern::paper, "paper", "Comic Paper"},
    }};
};

template <>
struct EnumTraits<ComicImageContentMode> {
    static constexpr bool translated = false;
    // Raw and shown text differ only in the capital, but a lookup by raw value is exact, so Fill
    // does not match fill.
    static constexpr std::array<EnumRow<ComicImageContentMode>, 2> rows = {{
        {ComicImageContentMode::fill, "fill", "Fill"},
        {ComicImageContentMode::fit, "fit", "Fit"},
    }};
};

template <>
struct EnumTraits<ComicImageFilter> {
    static constexpr bool translated = true;
    // The case none reads as Original here, and halftone as Color Halftone, while the fill pattern
    // with the same raw text reads as Halftone Dots; the two enums stay apart by type.
    static constexpr std::array<EnumRow<ComicImageFilter>, 18> rows = {{
        {ComicImageFilter::none, "none", "Original"},
        {ComicImageFilter::comic, "comic", "Comic Ink"},
        {ComicImageFilter::noir, "noir", "Noir"},
        {ComicImageFilter::process, "process", "Retro Process"},
        {ComicImageFilter::posterize, "posterize", "Poster Color"},
        {ComicImageFilter::lineArt, "lineArt", "Line Art"},
        {ComicImageFilter::halftone, "halftone", "Color Halftone"},
        {ComicImageFilter::dotScreen, "dotScreen", "Dot Screen"},
        {ComicImageFilter::sepia, "sepia", "Sepia Story"},
        {ComicImageFilter::chrome, "chrome", "Chrome Pop"},
        {ComicImageFilter::instant, "instant", "Instant Camera"},
        {ComicImageFilter::tonal, "tonal", "Tonal Ink"},
        {ComicImageFilter::bloom, "bloom", "Dream Bloom"},
        {ComicImageFilter::gloom, "gloom", "Drama Gloom"},
        {ComicImageFilter::pixellate, "pixellate", "Pixel Hero"},
        {ComicImageFilter::crystallize, "crystallize", "Crystal Mosaic"},
        {ComicImageFilter::edgeWork, "edgeWork", "Etched Lines"},
        {ComicImageFilter::vignette, "vignette", "Spotlight Vignette"},
    }};
};

template <>
struct EnumTraits<ComicLetteringMode> {
    static constexpr bool translated = false;
    // Rows with two values leave the third column at its default, so this table supplies no text
    // to show.
    static constexpr std::array<EnumRow<ComicLetteringMode>, 3> rows = {{
        {ComicLetteringMode::block, "block"},
        {ComicLetteringMode::multiline, "multiline"},
        {ComicLetteringMode::path, "path"},
    }};
};

template <>
struct EnumTraits<ComicShapeOperation> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicShapeOperation>, 5> rows = {{
        {ComicShapeOperation::none, "none"},
        {ComicShapeOperation::union_, "union"},
        {ComicShapeOperation::subtract, "subtract"},
        {ComicShapeOperation::intersect, "intersect"},
        {ComicShapeOperation::exclude, "exclude"},
    }};
};

template <>
struct EnumTraits<ComicBlendMode> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicBlendMode>, 6> rows = {{
        {ComicBlendMode::normal, "normal"},
        {ComicBlendMode::multiply, "multiply"},
        {ComicBlendMode::screen, "screen"},
        {ComicBlendMode::overlay, "overlay"},
        {ComicBlendMode::darken, "darken"},
        {ComicBlendMode::lighten, "lighten"},
    }};
};

// Stroke styles have no table of names: the name is derived from the raw value (below).
template <>
struct EnumTraits<ComicStrokeStyle> {
    static constexpr bool translated = false;
    // The raw text does double duty: it is stored as it is and split into words for display, so
    // renaming a row changes both. Capitals in a row are not split from each other and lose their
    // case after the first: inkXL would read Ink Xl.
    static constexpr std::array<EnumRow<ComicStrokeStyle>, 11> rows = {{
        {ComicStrokeStyle::clean, "clean"},
        {ComicStrokeStyle::marker, "marker"},
        {ComicStrokeStyle::brush, "brush"},
        {ComicStrokeStyle::dryBrush, "dryBrush"},
        {ComicStrokeStyle::scratch, "scratch"},
        {ComicStrokeStyle::rough, "rough"},
        {ComicStrokeStyle::pencil, "pencil"},
        {ComicStrokeStyle::ink, "ink"},
        {ComicStrokeStyle::doubleLine, "doubleLine"},
        {ComicStrokeStyle::dotted, "dotted"},
        {ComicStrokeStyle::dashed, "dashed"},
    }};
};

// "dryBrush" -> "Dry Brush": a blank between a lower-case letter and a following capital, then
// every word capitalised.
template <>
QString displayName<ComicStrokeStyle>(ComicStrokeStyle value);

template <>
struct EnumTraits<ComicPageTexture> {
    static constexpr bool translated = false;
    // The inner capitals belong to the stored text, so cleanpaper or mangatone names no texture.
    static constexpr std::array<EnumRow<ComicPageTexture>, 16> rows = {{
        {ComicPageTexture::none, "none"},
        {ComicPageTexture::cleanPaper, "cleanPaper"},
        {ComicPageTexture::recycledPaper, "recycledPaper"},
        {ComicPageTexture::newsprint, "newsprint"},
        {ComicPageTexture::watercolor, "watercolor"},
        {ComicPageTexture::canvas, "canvas"},
        {ComicPageTexture::linen, "linen"},
        {ComicPageTexture::parchment, "parchment"},
        {ComicPageTexture::concrete, "concrete"},
        {ComicPageTexture::wood, "wood"},
        {ComicPageTexture::metal, "metal"},
        {ComicPageTexture::cosmic, "cosmic"},
        {ComicPageTexture::grunge, "grunge"},
        {ComicPageTexture::vintage, "vintage"},
        {ComicPageTexture::photocopy, "photocopy"},
        {ComicPageTexture::mangaTone, "mangaTone"},
    }};
};

template <>
struct EnumTraits<ComicPageDisplayMode> {
    // The flag is set although the rows give no third value; the two are set independently.
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicPageDisplayMode>, 3> rows = {{
        {ComicPageDisplayMode::single, "single"},
        {ComicPageDisplayMode::twoUp, "twoUp"},
        {ComicPageDisplayMode::facing, "facing"},
    }};
};

template <>
struct EnumTraits<ComicReadingDirection> {
    static constexpr bool translated = true;
    // The direction is stored as a word, not as a number, so the order of the enumerators can
    // change without altering the stored form.
    static constexpr std::array<EnumRow<ComicReadingDirection>, 2> rows = {{
        {ComicReadingDirection::leftToRight, "leftToRight"},
        {ComicReadingDirection::rightToLeft, "rightToLeft"},
    }};
};

template <>
struct EnumTraits<ComicTextTrait> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicTextTrait>, 3> rows = {{
        {ComicTextTrait::bold, "bold"},
        {ComicTextTrait::italic, "italic"},
        {ComicTextTrait::strikethrough, "strikethrough"},
    }};
};
