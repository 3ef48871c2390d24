/*
 * Pins down the values an export is described by: the formats with their raw values, names and
 * extensions, the options and metadata, the finished artifact, and the error messages. Most tests
 * build a value and compare its fields or its equality with another. Two depend on state shared by
 * the whole process, the default locale and the installed translation lookup. They change it
 * through small guard objects whose destructors put a known state back at the end of a block, so
 * the order of tests does not matter.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "Export/ComicExportOptions.h"
#include "Export/ComicExportService.h"

namespace {

using F = ComicExportFormat;

class DefaultLocale {
public:
    // The member saved is initialised before this body runs, and a default-constructed QLocale
    // takes the current default, so it holds the locale from before the change. Setting the
    // default in an initialiser ahead of it would lose that value.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved); }

private:
    QLocale saved;
};

// The destructor installs an empty lookup rather than the one found before, so these guards must
// not be nested: the inner one would also remove the outer one's lookup.
class InstalledLookup {
public:
    explicit InstalledLookup(ComicLocalization::Lookup lookup) { ComicLocalization::setLookup(std::move(lookup)); }
    ~InstalledLookup() { ComicLocalization::setLookup({}); }
};

ComicExportMetadata metadata(const QString& publisher)
{
    return ComicExportMetadata(QStringLiteral("Night Shift"), QStringLiteral("A. Author"), publisher,
                               QStringLiteral("de"), ComicReadingDirection::rightToLeft);
}

// The page list is unsorted, repeats 1 and has a negative entry, and the spacing is negative too,
// so that any sorting, clamping or removal of duplicates on construction would show. The
// resolution is cut to a whole number.
ComicExportOptions options(double dpi, double bleed, double jpegQuality, const QString& publisher)
{
    return ComicExportOptions(F::jpeg, qint64(dpi), QList<qint64>{4, 1, 1, -3}, bleed, true, jpegQuality,
                              ComicExportColorProfile::displayP3, ComicRasterPackaging::zipArchive,
                              ComicRasterArrangement::socialCarousel, 9000, -5, metadata(publisher));
}

TEST(ComicExportFormat, RawValuesNamesAndExtensions)
{
    struct Row {
        F format;
        const char* raw;
        const char* name;
        const char* extension;
    };
    // Every raster format reports the multi-file extension "zip", png, jpeg and tiff included.
    const Row rows[] = {
        {F::pdf, "pdf", "PDF", "pdf"},       {F::images, "images", "PNG Archive", "zip"},
        {F::png, "png", "PNG", "zip"},       {F::jpeg, "jpeg", "JPEG", "zip"},
        {F::tiff, "tiff", "TIFF", "zip"},    {F::epub, "epub", "EPUB", "epub"},
        {F::cbz, "cbz", "CBZ", "cbz"},
    };
    // Collects the formats in the order of the rows, which the comparison after the loop uses to
    // fix both the content and the order of allCases; a new format needs a row here, in its place.
    QList<F> order;
    for (const Row& row : rows) {
        order.append(row.format);
        EXPECT_EQ(rawValue(row.format), QLatin1String(row.raw));
        EXPECT_EQ(enumFromRaw<F>(QString::fromLatin1(row.raw)), row.format);
        EXPECT_EQ(displayName(row.format), QLatin1String(row.name));
        EXPECT_EQ(fileExtension(row.format), QLatin1String(row.extension)) << row.raw;
    }
    EXPECT_EQ(allCases<F>(), order);

    // Parsing is exact and minds the case: an extension such as "zip", a display name such as
    // "PDF", an empty string or a longer word with a valid start gives no value.
    for (const char* notAFormat : {"zip", "jpg", "PDF", "", "pngs"})
        EXPECT_EQ(enumFromRaw<F>(QString::fromLatin1(notAFormat)), std::nullopt) << notAFormat;
}

TEST(ComicExportFormat, DetailIsLookedUpOnEveryCall)
{
    EXPECT_EQ(detail(F::pdf), QStringLiteral("A print-ready, multi-page document."));
    EXPECT_EQ(detail(F::jpeg), QStringLiteral("Compact page images for the web, messages, and social sharing."));
    {
        // This lookup knows a single sentence and returns a null string for other keys, for which
        // the English sentence, itself the key, is used.
        InstalledLookup french([](const QString& key) {
            return key == QStringLiteral("A comic book archive for CBZ readers.")
                ? QStringLiteral("Une archive de bande dessinée pour les lecteurs CBZ.")
                : QString();
        });
        EXPECT_EQ(detail(F::cbz), QStringLiteral("Une archive de bande dessinée pour les lecteurs CBZ."));
        // Untranslated sentences and the names stay English.
        EXPECT_EQ(detail(F::epub), QStringLiteral("A fixed-layout EPUB 3 book for compatible readers."));
        EXPECT_EQ(displayName(F::cbz), QStringLiteral("CBZ"));
    }
    // The guard is gone, so the same call gives English again. A sentence kept from the French
    // block would fail here.
    EXPECT_EQ(detail(F::cbz), QStringLiteral("A comic book archive for CBZ readers."));
}

TEST(ComicExportFormat, RasterEnumerationsAreBuiltFromExactRawValues)
{
    // The lists are wrapped in parentheses because the preprocessor would take the commas inside
    // the braces for separators between macro arguments.
    EXPECT_EQ(allCases<ComicRasterPackaging>(),
              (QList{ComicRasterPackaging::automatic, ComicRasterPackaging::zipArchive}));
    EXPECT_EQ(allCases<ComicRasterArrangement>(),
              (QList{ComicRasterArrangement::pageImages, ComicRasterArrangement::webtoonStrip,
                     ComicRasterArrangement::socialCarousel}));
    EXPECT_EQ(allCases<ComicExportColorProfile>(),
              (QList{ComicExportColorProfile::sRGB, ComicExportColorProfile::displayP3}));

    EXPECT_EQ(enumFromRaw<ComicExportColorProfile>(u"sRGB"), ComicExportColorProfile::sRGB);
    // Raw values are compared letter by letter, so a different case or a shortened form, as in the
    // two pairs below, is not accepted.
    EXPECT_EQ(enumFromRaw<ComicExportColorProfile>(u"srgb"), std::nullopt);
    EXPECT_EQ(enumFromRaw<ComicRasterArrangement>(u"webtoonStrip"), ComicRasterArrangement::webtoonStrip);
    EXPECT_EQ(enumFromRaw<ComicRasterArrangement>(u"webtoon"), std::nullopt);
    EXPECT_EQ(enumFromRaw<ComicRasterPackaging>(u"zipArchive"), ComicRasterPackaging::zipArchive);
    EXPECT_EQ(enumFromRaw<ComicRasterPackaging>(u"zip"), std::nullopt);
}

TEST(ComicExportOptions, StoreValuesOutsideTheirRangesUnchanged)
{
    // Storing is separate from judging: a JPEG quality of 7 or a bleed of -20 must come back as
    // given, so code that reads the options cannot count on values within a range.
    const ComicExportOptions stored = options(10000, -20, 7, QStringLiteral("Moon Press"));
    EXPECT_EQ(stored.dpi, 10000);
    EXPECT_EQ(stored.bleed, -20);
    EXPECT_EQ(stored.jpegQuality, 7);
    EXPECT_EQ(stored.pageIndices, (QList<qint64>{4, 1, 1, -3}));
    EXPECT_EQ(stored.targetPixelWidth, 9000);
    EXPECT_EQ(stored.interPageSpacing, -5);
    EXPECT_EQ(stored.metadata.languageCode, QStringLiteral("de"));
    // A second object built from the same arguments must be equal, so the comparison goes by
    // content.
    EXPECT_EQ(stored, options(10000, -20, 7, QStringLiteral("Moon Press")));

    // The publisher sits inside the metadata, so this shows that equality reaches into the nested
    // value.
    EXPECT_NE(stored, options(10000, -20, 7, QStringLiteral("Sun Press")));
    ComicExportOptions allPages = stored;
    // A missing page list is different from a list that is present.
    allPages.pageIndices = std::nullopt;
    EXPECT_NE(stored, allPages);
}

TEST(ComicExportMetadata, LanguageDefaultsToTheLocaleAtEachConstruction)
{
    // The lambda builds a new object on each call and gives no language, so the constructor reads
    // the default locale in force at that moment.
    const auto withoutLanguage = [] {
        return ComicExportMetadata(QStringLiteral("T"), QString(), QString(),
                                   ComicReadingDirection::leftToRight);
    };
    {
        DefaultLocale french(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(withoutLanguage().languageCode, QStringLiteral("fr"));
    }
    {
        // The C locale stands for no country's language; the code must still be a usable one.
        DefaultLocale c(QLocale::c());
        EXPECT_EQ(withoutLanguage().languageCode, QStringLiteral("en"));
        // A given code is kept as it is, even one no locale has.
        EXPECT_EQ(ComicExportMetadata(QStringLiteral("T"), QString(), QString(), QStringLiteral("x-Klingon"),
                                      ComicReadingDirection::leftToRight)
                      .languageCode,
                  QStringLiteral("x-Klingon"));
    }
}

TEST(ComicExportArtifact, AbsentExtensionStoresTheFormatsMultiFileExtension)
{
    // The length is passed on its own, so the array holds exactly these four bytes.
    const QByteArray bytes("PK\x05\x06", 4);
    const std::pair<F, const char*> defaults[] = {
        {F::pdf, "pdf"}, {F::images, "zip"}, {F::png, "zip"}, {F::jpeg, "zip"},
        {F::tiff, "zip"}, {F::epub, "epub"}, {F::cbz, "cbz"},
    };
    for (const auto& [format, extension] : defaults)
        EXPECT_EQ(ComicExportArtifact(bytes, format).fileExtension, QLatin1String(extension))
            << rawValue(format).toStdString();

    // A given extension wins over the format's "zip", for an artifact that is one image and not an
    // archive. The format itself stays png.
    const ComicExportArtifact single(bytes, F::png, QStringLiteral("png"));
    EXPECT_EQ(single.fileExtension, QStringLiteral("png"));
    EXPECT_EQ(single.format, F::png);
    EXPECT_EQ(single, ComicExportArtifact(bytes, F::png, QStringLiteral("png")));
    // One byte more in the data is enough to make two artifacts differ.
    EXPECT_NE(single, ComicExportArtifact(bytes + 'x', F::png, QStringLiteral("png")));
}

TEST(ComicExportServiceError, DescriptionsAreWholeSentences)
{
    using E = ComicExportService::ExportError;
    // The number 1000 is there to show that page numbers are written without a thousands
    // separator.
    const std::pair<E, const char*> errors[] = {
        {E::cannotRenderPage(12), "Ovlin could not render page 12."},
        {E::cannotEncodePage(7), "Ovlin could not encode page 7."},
        {E::cannotRenderPage(1000), "Ovlin could not render page 1000."},
        {E::cannotReadPDF(), "Ovlin could not prepare the pages for export."},
        {E::invalidPageSelection(), "Choose at least one valid page to export."},
    };
    for (const auto& [error, sentence] : errors) {
        EXPECT_EQ(error.message(), QLatin1String(sentence));
        // what() must carry the same sentence as message(), so that code which knows just the
        // standard exception interface shows the same text.
        EXPECT_STREQ(error.what(), sentence);
    }
    // The case and the page can be read back as values, so callers need not parse the sentence.
    EXPECT_EQ(E::cannotEncodePage(7).errorCase(), E::Case::cannotEncodePage);
    EXPECT_EQ(E::cannotEncodePage(7).page(), 7);

    // Callers that show failures catch the common base.
    try {
        throw E::cannotRenderPage(3);
    } catch (const ComicError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Ovlin could not render page 3."));
    }
}

}
