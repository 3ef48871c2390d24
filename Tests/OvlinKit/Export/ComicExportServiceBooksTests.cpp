/*
 * Exports whole comic books and looks inside the resulting archives. A small project with
 * recognisable page widths goes through exportProject as CBZ and as EPUB, and the tests read
 * single entries back to check image sizes, metadata and reading direction. The EPUB test gathers
 * its books, adds two made from the sample project, and hands them to the external validator in
 * one call at the end. The project's id and dates are fixed, so expected strings can be written
 * out in full.
 */
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QImage>
#include <QTimeZone>

#include "Export/ComicExportService.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/ArchiveCheck.h"
#include "OvlinKit/Support/EPUBCheck.h"
#include "OvlinKit/Support/SampleProject.h"
#include "OvlinKit/Support/StoredEntries.h"
#include "OvlinKit/TestSupport.h"

namespace {

using F = ComicExportFormat;

// Eight pages told apart by their widths (100, 110, ... 170 points, 140 high), each with a panel
// so that the book's images show something.
ComicProject eightPages()
{
    QList<ComicPage> pages;
    for (int i = 0; i < 8; ++i) {
        ComicPage page = ComicPage::blank(i + 1);
        // The width identifies a page after export, since the pixel width of an image leads back
        // to its index.
        page.width = 100 + 10 * i;
        page.height = 140;
        ComicElement panel = OvlinTest::elementAt(ComicElementKind::panel, {10, 10, page.width - 20, 60});
        panel.fillHex = QStringLiteral("#E06C4A");
        page.elements = {panel};
        pages.append(page);
    }
    // The modification time has 750 milliseconds on purpose: the book's date must drop them.
    return ComicProject(ComicProject::currentFormatVersion, QUuid(QStringLiteral("{0f8c2e6a-3b1d-4c5e-9a7f-112233445566}")),
                        QStringLiteral("Harbour Lights"), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC),
                        QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 750), Qt::UTC), pages);
}

// The indices count from zero and are given in reverse, 6 before 2, while the book must follow the
// project's order. An empty title leaves the choice to the export, which then uses the project's
// title.
ComicExportOptions bookOptions(F format, ComicReadingDirection direction, const QString& title = QString())
{
    return ComicExportOptions(format, 144, QList<qint64>{6, 2}, 9, true, 0.2, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::zipArchive, ComicRasterArrangement::webtoonStrip, 720, 400,
                              ComicExportMetadata(title, QStringLiteral("Ana Ink"), QString(), QStringLiteral("en-US"),
                                                  direction));
}

// Decodes the bytes strictly as PNG; data in another format gives a null image and so an empty
// size.
QSize pixelSizeOf(const QByteArray& png)
{
    return QImage::fromData(png, "PNG").size();
}

// Project pages 3 and 7 become the book's pages 1 and 2, drawn as PNG at the options' resolution
// and bleed (2 pixels a point, 9 points on each side); the JPEG quality, packaging and
// arrangement play no part.
TEST(ComicExportServiceBooks, CBZHoldsTheSelectedPagesByBookNumber)
{
    const ComicExportArtifact cbz =
        ComicExportService::exportProject(eightPages(), bookOptions(F::cbz, ComicReadingDirection::rightToLeft));
    EXPECT_EQ(cbz.format, F::cbz);
    EXPECT_EQ(cbz.fileExtension, QStringLiteral("cbz"));
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(cbz.data));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(cbz.data, {"page-001.png", "page-002.png", "ComicInfo.xml"}));
    // Index 2 is 120 points wide: with 9 points of bleed on each side (120 + 18) * 2 = 276, and
    // the height is (140 + 18) * 2 = 316. Index 6 is 160 wide and gives 356, so the sizes also
    // prove the order.
    EXPECT_EQ(pixelSizeOf(StoredEntries::data(cbz.data, "page-001.png")), QSize(276, 316));
    EXPECT_EQ(pixelSizeOf(StoredEntries::data(cbz.data, "page-002.png")), QSize(356, 316));
    // The entry is compared as a whole. An empty publisher still has its element, and PageCount is
    // the 2 pages chosen, not the project's 8.
    EXPECT_EQ(StoredEntries::data(cbz.data, "ComicInfo.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ComicInfo><Title>Harbour Lights</Title><Writer>Ana Ink"
              "</Writer><Publisher></Publisher><PageCount>2</PageCount><Manga>YesAndRightToLeft</Manga></ComicInfo>");
}

// Books of both directions, of the sample comic too, that the validator passes without a word;
// the same project exported twice gives the same bytes (the identifier and date come from the
// project, not the clock), and the colour profile reaches the book's images.
TEST(ComicExportServiceBooks, EPUBsPassTheValidatorAndDescribeTheProject)
{
    const ComicProject project = eightPages();
    // The title has spaces and a line break around it, which must be gone in the package document
    // checked below.
    const ComicExportArtifact rtl =
        ComicExportService::exportProject(project, bookOptions(F::epub, ComicReadingDirection::rightToLeft, " Tide \n"));
    const ComicExportArtifact ltr =
        ComicExportService::exportProject(project, bookOptions(F::epub, ComicReadingDirection::leftToRight));
    EXPECT_EQ(rtl.format, F::epub);
    EXPECT_EQ(rtl.fileExtension, QStringLiteral("epub"));
    for (const QByteArray& book : {rtl.data, ltr.data}) {
        EXPECT_TRUE(ArchiveCheck::passesUnzipTest(book));
        EXPECT_TRUE(ArchiveCheck::listsStoredEntries(
            book, {"mimetype", "META-INF/container.xml", "OEBPS/images/page-001.png", "OEBPS/pages/page-001.xhtml",
                   "OEBPS/images/page-002.png", "OEBPS/pages/page-002.xhtml", "OEBPS/nav.xhtml", "OEBPS/content.opf"}));
    }
    // The second image is again index 6, 356 pixels wide, so the EPUB orders its pages as the CBZ
    // does.
    EXPECT_EQ(pixelSizeOf(StoredEntries::data(rtl.data, "OEBPS/images/page-002.png")), QSize(356, 316));
    const QString package = QString::fromUtf8(StoredEntries::data(rtl.data, "OEBPS/content.opf"));
    EXPECT_TRUE(package.contains("<dc:title>Tide</dc:title>"));
    // The project's id is given in lower case above and must appear in upper case in the book.
    EXPECT_TRUE(package.contains("urn:uuid:0F8C2E6A-3B1D-4C5E-9A7F-112233445566"));
    EXPECT_TRUE(package.contains("<meta property=\"dcterms:modified\">2025-03-14T09:26:53Z</meta>"));
    EXPECT_TRUE(package.contains("page-progression-direction=\"rtl\""));
    // The second export uses freshly built options, so equal bytes mean that nothing random or
    // taken from the clock gets into the archive.
    EXPECT_EQ(ComicExportService::exportProject(project, bookOptions(F::epub, ComicReadingDirection::leftToRight)).data,
              ltr.data);

    // A copy with just the colour profile changed, so the primaries read below can be traced to
    // that option.
    ComicExportOptions p3 = bookOptions(F::epub, ComicReadingDirection::leftToRight);
    p3.colorProfile = ComicExportColorProfile::displayP3;
    const ComicExportArtifact wide = ComicExportService::exportProject(project, p3);
    // The primaries come from the colour space of the decoded image, so the profile must be
    // embedded in the PNG and not merely applied to its pixels.
    EXPECT_EQ(QImage::fromData(StoredEntries::data(wide.data, "OEBPS/images/page-001.png")).colorSpace().primaries(),
              QColorSpace::Primaries::DciP3D65);

    QList<QByteArray> books{rtl.data, ltr.data, wide.data};
    const ComicProject sample = SampleProject::project();
    for (const ComicReadingDirection direction : {ComicReadingDirection::leftToRight, ComicReadingDirection::rightToLeft}) {
        ComicExportOptions options = bookOptions(F::epub, direction);
        // The sample project is exported without a page selection, at 72 dpi, which is one pixel a
        // point and keeps the images small.
        options.pageIndices = std::nullopt;
        options.dpi = 72;
        books.append(ComicExportService::exportProject(sample, options).data);
        EXPECT_TRUE(ArchiveCheck::passesUnzipTest(books.last()));
    }
    // A missing validator fails the test instead of skipping it, and the assertion stops before
    // the check that needs it.
    ASSERT_TRUE(EPUBCheck::isInstalled()) << "install the Debian package epubcheck";
    EXPECT_TRUE(EPUBCheck::areClean(books));
}

}
