#pragma once

#include <QString>

#include "Model/EnumTable.h"

// What an export produces and how its raster output is made. Raw values equal the case names;
// construction from a raw value is exact (Model/EnumTable.h).

enum class ComicExportFormat { pdf, images, png, jpeg, tiff, epub, cbz };
enum class ComicRasterPackaging { automatic, zipArchive };
enum class ComicRasterArrangement { pageImages, webtoonStrip, socialCarousel };
enum class ComicExportColorProfile { sRGB, displayP3 };

// A format's row adds the extension of its multi-file form and the English sentence that the
// export center shows under its name.
struct ComicExportFormatRow : EnumRow<ComicExportFormat> {
    const char* fileExtension;
    const char* detail;
};

// Format names are product names and stay untranslated; only the detail sentence is looked up.
template <>
struct EnumTraits<ComicExportFormat> {
    static constexpr bool translated = false;
    static constexpr std::array<ComicExportFormatRow, 7> rows = {{
        {{ComicExportFormat::pdf, "pdf", "PDF"}, "pdf", "A print-ready, multi-page document."},
        {{ComicExportFormat::images, "images", "PNG Archive"}, "zip",
         "One lossless PNG per page, collected in a ZIP archive."},
        {{ComicExportFormat::png, "png", "PNG"}, "zip",
         "Lossless page images with crisp text and graphics."},
        {{ComicExportFormat::jpeg, "jpeg", "JPEG"}, "zip",
         "Compact page images for the web, messages, and social sharing."},
        {{ComicExportFormat::tiff, "tiff", "TIFF"}, "zip",
         "High-fidelity page images for professional image workflows."},
        {{ComicExportFormat::epub, "epub", "EPUB"}, "epub",
         "A fixed-layout EPUB 3 book for compatible readers."},
        {{ComicExportFormat::cbz, "cbz", "CBZ"}, "cbz", "A comic book archive for CBZ readers."},
    }};
};

// The extension of the format's multi-file form: "zip" for every raster format, even for png,
// jpeg and tiff, whose one-page exports come back as a single image file (the extension actually
// produced travels in ComicExportArtifact::fileExtension).
QString fileExtension(ComicExportFormat format);

// The one-sentence description, looked up through ComicLocalization on every call so that an
// installed translation replaces it; the English sentence is key and fallback.
QString detail(ComicExportFormat format);

template <>
struct EnumTraits<ComicRasterPackaging> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicRasterPackaging>, 2> rows = {{
        {ComicRasterPackaging::automatic, "automatic"},
        {ComicRasterPackaging::zipArchive, "zipArchive"},
    }};
};

template <>
struct EnumTraits<ComicRasterArrangement> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicRasterArrangement>, 3> rows = {{
        {ComicRasterArrangement::pageImages, "pageImages"},
        {ComicRasterArrangement::webtoonStrip, "webtoonStrip"},
        {ComicRasterArrangement::socialCarousel, "socialCarousel"},
    }};
};

template <>
struct EnumTraits<ComicExportColorProfile> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicExportColorProfile>, 2> rows = {{
        {ComicExportColorProfile::sRGB, "sRGB"},
        {ComicExportColorProfile::displayP3, "displayP3"},
    }};
};
