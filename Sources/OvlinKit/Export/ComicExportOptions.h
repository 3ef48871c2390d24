#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "Export/ComicExportFormat.h"
#include "Model/ComicEnums.h"

// The values in which an export is asked for and in which its result comes back. They store
// exactly what they are given: every limit (dpi, bleed, JPEG quality, widths) is applied by the
// operation that uses the value, so an options value may hold, and compare equal by, values
// outside those ranges.

// Book details for EPUB and CBZ packaging.
struct ComicExportMetadata {
    QString title;
    QString author;
    QString publisher;
    QString languageCode;
    ComicReadingDirection readingDirection;

    // The language code defaults to the current locale's language ("en" when it has none),
    // worked out anew for every value built.
    ComicExportMetadata(QString title, QString author, QString publisher,
                        ComicReadingDirection readingDirection);
    ComicExportMetadata(QString title, QString author, QString publisher, QString languageCode,
                        ComicReadingDirection readingDirection);

    bool operator==(const ComicExportMetadata&) const = default;
};

struct ComicExportOptions {
    ComicExportFormat format;
    qint64 dpi;
    // Zero-based indices into the project's pages; absent means every page.
    std::optional<QList<qint64>> pageIndices;
    double bleed;
    bool includeCropMarks;
    double jpegQuality;
    ComicExportColorProfile colorProfile;
    ComicRasterPackaging rasterPackaging;
    ComicRasterArrangement rasterArrangement;
    qint64 targetPixelWidth;
    qint64 interPageSpacing;
    ComicExportMetadata metadata;

    // Callers build every field themselves: there are no defaults and no checks.
    ComicExportOptions(ComicExportFormat format, qint64 dpi, std::optional<QList<qint64>> pageIndices,
                       double bleed, bool includeCropMarks, double jpegQuality,
                       ComicExportColorProfile colorProfile, ComicRasterPackaging rasterPackaging,
                       ComicRasterArrangement rasterArrangement, qint64 targetPixelWidth,
                       qint64 interPageSpacing, ComicExportMetadata metadata);

    bool operator==(const ComicExportOptions&) const = default;
};

// The result of an export: the bytes, the format asked for and the extension (without a dot)
// of the file actually produced.
// What an export written to a device produced: the format asked for and the extension of the
// file it wrote.
struct ComicExportedFile {
    ComicExportFormat format;
    QString fileExtension;

    bool operator==(const ComicExportedFile&) const = default;
};

struct ComicExportArtifact {
    QByteArray data;
    ComicExportFormat format;
    QString fileExtension;

    // Without an extension, the format's multi-file extension is stored.
    ComicExportArtifact(QByteArray data, ComicExportFormat format,
                        std::optional<QString> fileExtension = std::nullopt);

    bool operator==(const ComicExportArtifact&) const = default;
};
