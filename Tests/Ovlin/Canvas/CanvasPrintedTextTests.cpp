/*
 * Renders the same page twice, through the canvas widget and through the exporter, and compares
 * the pixels. For text, each rendering is compared with one of the same page without the text,
 * which leaves only the text's ink; its bounds and line bands must then agree between the two. For
 * dotted outlines the mean darkness along the top edge is compared instead. Both comparisons rely
 * on one pixel per point, from zoom 1 on the canvas and 72 dpi in the export. A last test only
 * writes files, and only when an environment variable names a folder.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

#include "Document/Binding.h"
#include "Canvas/PageCanvasView.h"
#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicExportService.h"
#include "Model/ComicProject.h"

// The page prints as the canvas shows it: the text of a caption, a balloon or a lettering element
// takes the same lines and the same place on a 100 % canvas and in a 72-dpi page image, and an
// outline puts down as much ink on both.
namespace {

using namespace Qt::StringLiterals;

struct TextCase {
    const char* name;
    ComicElementKind kind;
    QString text;
    bool bold = false;
    bool decorativeCapital = false;
};

// The three frames share the centre (300, 300) that the element is made with, for example 190 +
// 220 / 2 and 264 + 72 / 2 for a caption. When changing a frame, keep its centre there or change
// the point as well.
ComicElement elementFor(const TextCase& row)
{
    ComicElement element = ComicElement::make(row.kind, {300, 300});
    switch (row.kind) {
    case ComicElementKind::caption: element.frame = CanvasRect(190, 264, 220, 72); break;
    case ComicElementKind::balloon: element.frame = CanvasRect(210, 250, 180, 100); break;
    default: element.frame = CanvasRect(170, 245, 260, 110); break;
    }
    element.text = row.text;
    element.decorativeCapEnabled = row.decorativeCapital;
    if (row.bold) {
        ComicTextRun run;
        run.id = QUuid::createUuid();
        // The length counts UTF-16 units, as QString::size() does, so the run is as long as the
        // whole text.
        run.rangeLength = int(row.text.size());
        run.isBold = true;
        element.textRuns = QList<ComicTextRun>{run};
    }
    return element;
}

ComicPage pageWith(const ComicElement& element)
{
    ComicPage page = ComicPage::blank(1);
    page.backgroundHex = u"#FFFFFF"_s;
    page.elements = {element};
    return page;
}

// Needs no window on screen, since grab() renders the widget straight into a pixmap. The page is
// captured by value, so the canvas reads a fixed copy.
QImage canvasGrab(const ComicPage& page, double zoom = 1)
{
    PageCanvasInputs inputs;
    // The setters drop what they are given: nothing the canvas writes back can change the page
    // between the two renderings.
    inputs.page = Binding<ComicPage>([page] { return page; }, [](const ComicPage&) {});
    inputs.selectedElementID = Binding<std::optional<QUuid>>([] { return std::optional<QUuid>(); },
                                                             [](const std::optional<QUuid>&) {});
    inputs.selectedElementIDs = Binding<QSet<QUuid>>([] { return QSet<QUuid>(); }, [](const QSet<QUuid>&) {});
    // Guides would add lines that the exported page image is not expected to have.
    inputs.showsGuides = false;
    PageCanvasView canvas(inputs);
    canvas.setZoom(zoom);
    canvas.reload();
    // RGB32 gives four bytes a pixel, which the scan line casts in the measuring functions depend
    // on.
    return canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

ComicExportOptions exportOptions(ComicExportFormat format, qint64 dpi)
{
    return ComicExportOptions(format, dpi, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::automatic, ComicRasterArrangement::pageImages, 1080, 0,
                              ComicExportMetadata(QString(), QString(), QString(), u"en"_s,
                                                  ComicReadingDirection::leftToRight));
}

// The exporter returns encoded PNG bytes, which are decoded here. Bytes that do not decode give a
// null image; it has no rows, so no ink is found in it and the comparison with the canvas fails.
QImage printedAt72(const ComicPage& page)
{
    ComicProject project;
    project.title = u"Text"_s;
    project.pages = {page};
    const ComicExportOptions options = exportOptions(ComicExportFormat::png, 72);
    return QImage::fromData(ComicExportService::exportProject(project, options).data).convertToFormat(QImage::Format_RGB32);
}

// Where the text's ink lies: the rows where an image differs from the same page without the
// text, grouped into bands (one a line), and the bounding rectangle of those pixels.
struct Ink {
    QRect bounds;
    QList<std::pair<int, int>> bands; // first and last row of each run of inked rows
};

// Walks the rows from top to bottom with at most one band open; bandStart is its first row, or -1
// when none is open. If rows 270 to 280 hold ink, the band opens at 270 and is closed at row 281
// as {270, 280}. Lines whose ink touches or shares a row merge into one band, which is harmless as
// long as both renderings merge alike.
Ink inkOf(const QImage& withText, const QImage& without)
{
    Ink ink;
    int bandStart = -1;
    // The shared size keeps the scan line reads inside both images should they differ by a pixel.
    const int height = std::min(withText.height(), without.height());
    const int width = std::min(withText.width(), without.width());
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(withText.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        bool inked = false;
        for (int x = 0; x < width; ++x) {
            // A visible difference, not a rounding step of antialiasing.
            const int delta = std::abs(qGray(a[x]) - qGray(b[x]));
            if (delta > 40) {
                // Uniting with the initially null rectangle yields just this pixel, so the first
                // hit needs no special case.
                ink.bounds |= QRect(x, y, 1, 1);
                inked = true;
            }
        }
        if (inked && bandStart < 0)
            bandStart = y;
        if (!inked && bandStart >= 0) {
            ink.bands.append({bandStart, y - 1});
            bandStart = -1;
        }
    }
    // Ink that reaches the last row has no blank row after it to close its band.
    if (bandStart >= 0)
        ink.bands.append({bandStart, height - 1});
    return ink;
}

}

TEST(CanvasPrintedText, CanvasAndExportSetTheSameLinesInTheSamePlace)
{
    // The initialiser of a function-local static runs once per process, so repeating the test does
    // not register the fonts again.
    static const bool fonts = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(fonts);
    const QString twoLines = u"Midnight. One light left on Harbor Street."_s;
    const QString tooMuch = u"Midnight. One light left on Harbor Street, where the rain had not stopped for "
                            u"three days and nobody was awake to see it."_s;
    const TextCase rows[] = {
        {"caption, one line", ComicElementKind::caption, u"Midnight."_s},
        {"caption, two lines", ComicElementKind::caption, twoLines},
        {"caption, two lines, decorative capital", ComicElementKind::caption, twoLines, false, true},
        {"caption, bold", ComicElementKind::caption, twoLines, true},
        {"caption, too much text", ComicElementKind::caption, tooMuch},
        {"balloon, one line", ComicElementKind::balloon, u"Hey!"_s},
        {"balloon, several lines", ComicElementKind::balloon, u"Your words here, and a few more of them"_s},
        {"balloon, bold", ComicElementKind::balloon, u"Your words here!"_s, true},
        {"balloon, too much text", ComicElementKind::balloon, tooMuch},
        {"lettering, one line", ComicElementKind::lettering, u"KAPOW!"_s},
        {"lettering, two lines", ComicElementKind::lettering, u"BOOM\nCRASH"_s},
        {"lettering, bold", ComicElementKind::lettering, u"WHAM"_s, true},
        {"lettering, does not fit", ComicElementKind::lettering, u"KA-BLAMMO THUNDERCLAP"_s},
    };
    for (const TextCase& row : rows) {
        SCOPED_TRACE(row.name);
        const ComicElement element = elementFor(row);
        // A copy keeps the id, frame, fill and outline, so that these cancel out in the difference
        // and only the text remains.
        ComicElement empty = element;
        empty.text.clear();
        const Ink shown = inkOf(canvasGrab(pageWith(element)), canvasGrab(pageWith(empty)));
        const Ink printed = inkOf(printedAt72(pageWith(element)), printedAt72(pageWith(empty)));
        // Without this check, two renderings that both lack text would agree on everything below.
        ASSERT_FALSE(shown.bounds.isEmpty());
        EXPECT_LE(std::abs(shown.bounds.left() - printed.bounds.left()), 2);
        EXPECT_LE(std::abs(shown.bounds.right() - printed.bounds.right()), 2);
        EXPECT_LE(std::abs(shown.bounds.top() - printed.bounds.top()), 2);
        EXPECT_LE(std::abs(shown.bounds.bottom() - printed.bounds.bottom()), 2);
        // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(shown.bands.size(), printed.bands.size());
        for (qsizetype i = 0; i < shown.bands.size(); ++i) {
            EXPECT_LE(std::abs(shown.bands[i].first - printed.bands[i].first), 2) << i;
            EXPECT_LE(std::abs(shown.bands[i].second - printed.bands[i].second), 2) << i;
        }
    }
}

namespace {

// The mean grey of the rows that an outline of `width` along the top edge of `frame` covers,
// leaving out the corners.
double meanGreyAlongTop(const QImage& image, const QRectF& frame, double width)
{
    // The outline is centred on the edge. With top 100 and width 4 it covers rows 98 to 101. With
    // width 3 it spans 98.5 to 101.5, so the same four rows are taken and the outer two are half
    // covered.
    const int firstRow = int(std::floor(frame.top() - width / 2));
    const int lastRow = int(std::ceil(frame.top() + width / 2)) - 1;
    // Leaves 20 columns off at both ends: a frame from 100 to 400 is measured from column 120 to
    // 380. The frame must be more than 40 wide, or no pixel is counted and the mean is a division
    // by zero.
    const int firstColumn = int(frame.left()) + 20;
    const int lastColumn = int(frame.right()) - 20;
    double sum = 0;
    int count = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = firstColumn; x <= lastColumn; ++x, ++count)
            sum += qGray(row[x]);
    }
    return sum / count;
}

}

// Dotted outlines of panels and images are round dots on the canvas as in print: along the top
// edge the canvas lays down the ink of the 72-dpi page image, within a tenth.
TEST(CanvasPrintedOutline, DottedPanelAndImageOutlinesInkAsThePrintDoes)
{
    const struct {
        const char* name;
        ComicElementKind kind;
        double width;
    } rows[] = {
        {"panel, width 4", ComicElementKind::panel, 4},
        {"panel, width 2", ComicElementKind::panel, 2},
        {"image, width 4", ComicElementKind::image, 4},
        {"image, width 3", ComicElementKind::image, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ComicElement element = ComicElement::make(row.kind, {250, 200});
        element.frame = CanvasRect(100, 100, 300, 200);
        element.strokeWidth = row.width;
        element.strokeStyle = ComicStrokeStyle::dotted;
        element.strokeHex = u"#000000"_s;
        element.fillHex = u"#FFFFFF"_s;
        element.cornerRadius = 0;
        // Must repeat the element's frame above, as the measured rows and columns are derived from
        // it.
        const QRectF frame(100, 100, 300, 200);
        // Subtracting from 255 turns grey into ink: bare white paper gives 0 and solid black gives
        // 255.
        const double shownInk = 255 - meanGreyAlongTop(canvasGrab(pageWith(element)), frame, row.width);
        const double printedInk = 255 - meanGreyAlongTop(printedAt72(pageWith(element)), frame, row.width);
        // If no outline were drawn, both values would be 0 and the tolerance too, and the
        // comparison would pass.
        ASSERT_GT(printedInk, 10);
        EXPECT_NEAR(shownInk, printedInk, printedInk / 10);
    }
}

// With OVLIN_SCREENSHOT_DIR set, writes a comic page as the canvas shows it at 150 dpi
// ("canvas.png") and as a PDF ("page.pdf") for a person to compare; nothing is compared here.
TEST(CanvasPrintedText, SnapshotOfAPageOnTheCanvasAndInPrint)
{
    const QString folder = qEnvironmentVariable("OVLIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OVLIN_SCREENSHOT_DIR is not set";
    ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
    ComicPage page = ComicPage::sample();
    ComicElement caption = ComicElement::make(ComicElementKind::caption, {150, 520});
    caption.frame = CanvasRect(40, 470, 220, 72);
    caption.text = u"Midnight. One light left on Harbor Street."_s;
    caption.decorativeCapEnabled = true;
    // Copying the caption also copies its id, hence the new one; two elements on a page must be
    // told apart by id. The Hebrew text puts a right-to-left line on the page.
    ComicElement hebrew = caption;
    hebrew.id = QUuid::createUuid();
    hebrew.frame = CanvasRect(40, 560, 220, 50);
    hebrew.text = u"שלום, עולם."_s;
    hebrew.decorativeCapEnabled = false;
    ComicElement turned = ComicElement::make(ComicElementKind::balloon, {420, 520});
    turned.rotationDegrees = 90;
    turned.strokeStyle = ComicStrokeStyle::dashed;
    ComicElement rough = ComicElement::make(ComicElementKind::balloon, {420, 660});
    rough.text = u"Bold and rough!"_s;
    rough.strokeStyle = ComicStrokeStyle::rough;
    ComicTextRun bold;
    bold.id = QUuid::createUuid();
    bold.rangeLength = int(rough.text.size());
    bold.isBold = true;
    rough.textRuns = QList<ComicTextRun>{bold};
    ComicElement arc = ComicElement::make(ComicElementKind::lettering, {170, 690});
    arc.text = u"WHOOSH"_s;
    arc.letteringMode = ComicLetteringMode::path;
    arc.strokeWidth = 2;
    page.elements += {caption, hebrew, turned, rough, arc};

    // 150 / 72 is about 2.08 pixels a point, the density that the PDF is exported with below.
    canvasGrab(page, 150.0 / 72.0).save(QDir(folder).filePath(u"canvas.png"_s));
    ComicProject project;
    project.title = u"Seen"_s;
    project.pages = {page};
    QFile pdf(QDir(folder).filePath(u"page.pdf"_s));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(ComicExportService::exportProject(project, exportOptions(ComicExportFormat::pdf, 150)).data);
}
