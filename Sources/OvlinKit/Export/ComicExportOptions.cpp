/*
 * Constructors that take strings, page lists and bytes by value and move them into the fields, so
 * a caller handing over a temporary pays for no deep copy. Two fields can be derived instead of
 * given: the language code from the locale and the file extension from the format. Both are
 * settled while the value is built, so equality compares the outcome, not whether it was given or
 * derived.
 */
#include "ComicExportOptions.h"

#include "Model/ComicDocumentSettings.h"

// Delegates, so the fields are set in one place. Equal arguments can still give unequal values if
// currentLanguageCode() answers differently between two calls.
ComicExportMetadata::ComicExportMetadata(QString title, QString author, QString publisher,
                                         ComicReadingDirection readingDirection)
    : ComicExportMetadata(std::move(title), std::move(author), std::move(publisher),
                          ComicDocumentSettings::currentLanguageCode(), readingDirection)
{
}

// Stores the language code as given, even an empty one.
ComicExportMetadata::ComicExportMetadata(QString title, QString author, QString publisher,
                                         QString languageCode,
                                         ComicReadingDirection readingDirection)
    : title(std::move(title)), author(std::move(author)), publisher(std::move(publisher)),
      languageCode(std::move(languageCode)), readingDirection(readingDirection)
{
}

// A page list that is present but empty stays distinct from an absent one: the export rejects the
// first as an invalid selection.
ComicExportOptions::ComicExportOptions(ComicExportFormat format, qint64 dpi,
                                       std::optional<QList<qint64>> pageIndices, double bleed,
                                       bool includeCropMarks, double jpegQuality,
                                       ComicExportColorProfile colorProfile,
                                       ComicRasterPackaging rasterPackaging,
                                       ComicRasterArrangement rasterArrangement,
                                       qint64 targetPixelWidth, qint64 interPageSpacing,
                                       ComicExportMetadata metadata)
    : format(format), dpi(dpi), pageIndices(std::move(pageIndices)), bleed(bleed),
      includeCropMarks(includeCropMarks), jpegQuality(jpegQuality), colorProfile(colorProfile),
      rasterPackaging(rasterPackaging), rasterArrangement(rasterArrangement),
      targetPixelWidth(targetPixelWidth), interPageSpacing(interPageSpacing),
      metadata(std::move(metadata))
{
}

// The parameter hides the free function of the same name, hence the leading :: on the call. An
// extension that is present but empty is kept as it is.
ComicExportArtifact::ComicExportArtifact(QByteArray data, ComicExportFormat format,
                                         std::optional<QString> fileExtension)
    : data(std::move(data)), format(format),
      fileExtension(fileExtension ? std::move(*fileExtension) : ::fileExtension(format))
{
}
