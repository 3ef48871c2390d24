#pragma once

#include <QString>
#include <array>

#include "Export/ComicExportFormat.h"
#include "Model/EnumTable.h"

// The destinations of the export center's first card. Each stands for one set of technical
// options; pressing its tile applies them all at once (ExportCenterModel::choosePreset).
enum class ExportPreset { print, webtoon, social, images, ebook, comicReader };

// The option values a preset writes. Width and spacing are pixels; a width of 0 means no target
// width, which only page images (that ignore it) receive.
struct ExportPresetValues {
    ComicExportFormat format;
    int dpi;
    double jpegQuality;
    ComicRasterArrangement rasterArrangement;
    int targetPixelWidth;
    int interPageSpacing;
};

// A preset's row adds the sentence shown as its tile's tooltip and the values it applies.
struct ExportPresetRow : EnumRow<ExportPreset> {
    const char* description;
    ExportPresetValues values;
};

// Titles and sentences are English keys, looked up when shown.
template <>
struct EnumTraits<ExportPreset> {
    static constexpr bool translated = true;
    using Format = ComicExportFormat;
    using Arrangement = ComicRasterArrangement;
    static constexpr std::array<ExportPresetRow, 6> rows = {{
        {{ExportPreset::print, "print", "Professional Print", "printer"},
         "A vector PDF for professional or desktop printing.",
         {Format::pdf, 300, 0.9, Arrangement::pageImages, 0, 0}},
        {{ExportPreset::webtoon, "webtoon", "Webtoon", "rectangle.portrait.on.rectangle.portrait"},
         "Join pages into a vertical strip ready for scrolling platforms.",
         {Format::jpeg, 144, 0.88, Arrangement::webtoonStrip, 1600, 48}},
        {{ExportPreset::social, "social", "Social Carousel", "square.grid.3x3.square"},
         "Fit pages onto consistent square slides without cropping.",
         {Format::jpeg, 144, 0.88, Arrangement::socialCarousel, 1080, 0}},
        {{ExportPreset::images, "images", "Image Editing", "photo.stack"},
         "Lossless images for continued work in image editors.",
         {Format::png, 300, 0.9, Arrangement::pageImages, 0, 0}},
        {{ExportPreset::ebook, "ebook", "eBook Reader", "books.vertical"},
         "A fixed-layout EPUB with cover, language, and reading direction.",
         {Format::epub, 144, 0.9, Arrangement::pageImages, 0, 0}},
        {{ExportPreset::comicReader, "comicReader", "Comic Reader", "book.pages"},
         "A CBZ archive with ComicInfo metadata.",
         {Format::cbz, 144, 0.9, Arrangement::pageImages, 0, 0}},
    }};
};

// The tile's tooltip, looked up with the English sentence as key.
QString presetDescription(ExportPreset preset);
const ExportPresetValues& presetValues(ExportPreset preset);
