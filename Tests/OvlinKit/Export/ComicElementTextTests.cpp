/*
 * Prints comic elements through the export renderer and compares the ink with the text layout the
 * same code reports. The first test goes through the templates' captions and balloons, the second
 * sets a cut text beside one that fits, and both hold the preflight's list of issues against the
 * layout. The third looks at glyph outlines to tell which way a paragraph runs. The last writes
 * contact sheets when an environment variable names a folder. The three comparing tests register
 * the bundled fonts before they lay out text, and the last does so once it has a folder, since the
 * measurements depend on them.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicPreflight.h"
#include "Export/ComicTextDrawing.h"
#include "Model/ComicProject.h"
#include "Model/EnumTable.h"

// The one layout of element texts as the page prints it: every template's texts print whole and
// the preflight names exactly the texts that are cut; paragraphs run in their text's direction.
namespace {

using namespace Qt::StringLiterals;

// Layout is in points, 72 to the inch, and images are in pixels: a page 612 points wide becomes
// 612 * 150 / 72 = 1275 pixels.
constexpr double pixelsPerPoint = 150.0 / 72.0;

// The static local runs its initialiser once per process, however many tests call this, so the
// fonts are not registered again.
void registerFonts()
{
    static const bool registered = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(registered);
}

// The element alone, drawn by the export at 150 dpi into an image of the page.
QImage printed(const ComicElement& element, QSizeF page)
{
    // Rounding up keeps a page with a fractional pixel size from losing its last row or column.
    QImage image(QSize(int(std::ceil(page.width() * pixelsPerPoint)), int(std::ceil(page.height() * pixelsPerPoint))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // From here on the renderer draws in page points and the painter turns them into pixels.
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    ComicPDFRenderer::render(element, painter);
    return image;
}

// The pixels in which two images differ, as a bounding rectangle.
QRect differingPixels(const QImage& a, const QImage& b)
{
    // Both images must have the same size and 32 bits a pixel, as the rows are read as QRgb and
    // the loops run to the size of the first. The result starts null, and uniting a null rectangle
    // with a pixel gives that pixel, so identical images return a null rectangle.
    QRect found;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (rowA[x] != rowB[x])
                found |= QRect(x, y, 1, 1);
    }
    return found;
}

ComicProject projectOf(const ComicPage& page)
{
    ComicProject project;
    project.title = u"Text"_s;
    project.pages = {page};
    return project;
}

// The resolution matches pixelsPerPoint, so the preflight judges a page at the same size as the
// images printed above.
ComicExportOptions pngAt150()
{
    return ComicExportOptions(ComicExportFormat::png, 150, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::automatic, ComicRasterArrangement::pageImages, 1080, 0,
                              ComicExportMetadata(QString(), QString(), QString(), u"en"_s,
                                                  ComicReadingDirection::leftToRight));
}

// Keeps the issues whose id starts with "text-" and drops the others, so that a test can compare
// the whole list without caring what else the preflight reports.
QStringList textIssues(const ComicProject& project)
{
    QStringList ids;
    for (const ComicPreflightIssue& issue : ComicExportService::preflight(project, pngAt150()))
        if (issue.id.startsWith(u"text-"_s))
            ids.append(issue.id);
    return ids;
}

}

TEST(ComicElementText, EveryTemplateTextPrintsWholeAndThePreflightFlagsNone)
{
    registerFonts();
    for (const ComicPageTemplate tmpl : allCases<ComicPageTemplate>()) {
        const ComicPage page = makePage(tmpl, 1, 612, 792);
        for (const ComicElement& element : page.elements) {
            if (element.kind != ComicElementKind::caption && element.kind != ComicElementKind::balloon)
                continue;
            SCOPED_TRACE((rawValue(tmpl) + u" "_s + element.text).toStdString());
            // The layout gets the rectangle that drawingRect gives for the element, and its glyph
            // outlines are in page points, which is why they are scaled before the comparison with
            // pixels.
            const ComicTextDrawing::ElementText text =
                ComicTextDrawing::elementText(element, ComicPDFRenderer::drawingRect(element));
            EXPECT_FALSE(text.isCut());
            // The ink the text adds covers its whole glyphs: nothing of them is clipped away.
            ComicElement empty = element;
            empty.text.clear();
            const QRect ink = differingPixels(printed(element, {612, 792}), printed(empty, {612, 792}));
            const QRectF glyphs = text.glyphs.boundingRect();
            const QRectF expected(glyphs.topLeft() * pixelsPerPoint, glyphs.size() * pixelsPerPoint);
            // Two pixels at 150 dpi are just under one point, which leaves room for antialiased
            // edges but not for a clipped line.
            EXPECT_LE(std::abs(ink.top() - expected.top()), 2) << ink.top() << " " << expected.top();
            // QRect::bottom() is the last row inside the rectangle while QRectF::bottom() is the
            // edge after it: ink in rows 10 to 19 has bottom 19 but ends at 20. The right side
            // below needs the same added 1.
            EXPECT_LE(std::abs(ink.bottom() + 1 - expected.bottom()), 2) << ink.bottom() << " " << expected.bottom();
            EXPECT_LE(std::abs(ink.left() - expected.left()), 2);
            EXPECT_LE(std::abs(ink.right() + 1 - expected.right()), 2);
        }
        EXPECT_EQ(textIssues(projectOf(page)), QStringList()) << rawValue(tmpl).toStdString();
    }
}

TEST(ComicElementText, ThePreflightFlagsExactlyTheTextsThatAreCut)
{
    registerFonts();
    // The template's own texts stay on the page. They raise no issue, as the test above shows, so
    // the expected list holds nothing but the crowded caption.
    ComicPage page = makePage(ComicPageTemplate::heroWithSidebar, 1, 612, 792);
    ComicElement crowded = ComicElement::make(ComicElementKind::caption, {300, 400});
    crowded.frame = CanvasRect(200, 380, 220, 72);
    crowded.text = u"Midnight. One light left on Harbor Street, and the rain had not stopped for three days "
                   u"while the town slept under it."_s;
    ComicElement fitting = crowded;
    // The copy would otherwise share the crowded caption's id, and the issue list could not tell
    // which of the two was flagged.
    fitting.id = QUuid::createUuid();
    fitting.text = u"Midnight. One light left on Harbor Street."_s;
    page.elements += {crowded, fitting};

    const ComicTextDrawing::ElementText cut = ComicTextDrawing::elementText(crowded, ComicPDFRenderer::drawingRect(crowded));
    EXPECT_TRUE(cut.isCut());
    // A cut text still shows its beginning; a layout that dropped the text altogether would also
    // count as cut, and this line tells them apart.
    EXPECT_GT(cut.shownLength, 0);
    EXPECT_FALSE(ComicTextDrawing::isTextCut(fitting, ComicPDFRenderer::drawingRect(fitting)));
    // The issue id carries the element's UUID in upper case without braces, the form the expected
    // string is built in.
    EXPECT_EQ(textIssues(projectOf(page)),
              QStringList{u"text-"_s + crowded.id.toString(QUuid::WithoutBraces).toUpper()});
}

// A sentence in a caption wide enough for one line: with the paragraph right to left, its final
// full stop is the leftmost glyph, a small mark on the baseline.
TEST(ComicElementText, RightToLeftSentencesEndAtTheirLeft)
{
    registerFonts();
    for (const QString& sentence : {u"שלום, עולם."_s, u"مرحبا بالعالم."_s}) {
        SCOPED_TRACE(sentence.toStdString());
        ComicElement caption = ComicElement::make(ComicElementKind::caption, {300, 300});
        caption.frame = CanvasRect(100, 250, 400, 60);
        caption.text = sentence;
        caption.fontName.reset();
        caption.fontSize = 20;
        // Without the decorative cap the outlines hold just the sentence, so the leftmost contour
        // belongs to its text.
        caption.decorativeCapEnabled = false;
        const QRectF frame = ComicPDFRenderer::drawingRect(caption);
        const ComicTextDrawing::CaptionLayout layout = ComicTextDrawing::captionLayout(caption, frame);
        QRectF leftmost;
        // Each contour of the glyph outlines becomes one polygon, and the one starting furthest
        // left is kept; the null rectangle lets the first contour in.
        for (const QPolygonF& contour : layout.glyphs.toSubpathPolygons()) {
            const QRectF bounds = contour.boundingRect();
            if (leftmost.isNull() || bounds.left() < leftmost.left())
                leftmost = bounds;
        }
        ASSERT_FALSE(leftmost.isNull());
        // At size 20 the mark must be lower than 4 points and end within 2 points of the baseline.
        // In a left-to-right paragraph the full stop would move to the right end, and the leftmost
        // contour would come from a letter.
        EXPECT_LT(leftmost.height(), 0.2 * 20);
        EXPECT_NEAR(leftmost.bottom(), layout.textBaseline.y(), 0.1 * 20);
        // Drawn by the export in those same glyphs, at the caption's left.
        EXPECT_LT(leftmost.left(), frame.left() + 16 + 0.2 * 20);
    }
}

// With OVLIN_SCREENSHOT_DIR set, writes the 65 template pages as printed, side by side
// ("templates.png"), and their header bands with the badges at 100 dpi ("template-headers.png"),
// for a person to look at; nothing is compared here.
TEST(ComicElementText, SnapshotOfEveryTemplatePage)
{
    const QString folder = qEnvironmentVariable("OVLIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OVLIN_SCREENSHOT_DIR is not set";
    registerFonts();
    const QList<ComicPageTemplate> templates = allCases<ComicPageTemplate>();
    constexpr int columns = 13;
    constexpr double pageScale = 0.6;
    // A page at 0.6 of its size is 367 by 475 pixels. The 8 pixels added to each cell form the gap
    // between neighbours.
    const QSize page(qRound(612 * pageScale), qRound(792 * pageScale));
    // The integer division rounds the number of rows up: 65 templates in 13 columns give (65 + 12)
    // / 13 = 5 rows, and a 66th would start a sixth.
    QImage sheet(columns * (page.width() + 8), int((templates.size() + columns - 1) / columns) * (page.height() + 8),
                 QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    constexpr int headerColumns = 3;
    constexpr double headerScale = 100.0 / 72.0;
    // The band covers the top 100 points of the page over its full width, 850 by 139 pixels at 100
    // dpi.
    const QSize header(qRound(612 * headerScale), qRound(100 * headerScale));
    QImage headers(headerColumns * (header.width() + 8),
                   int((templates.size() + headerColumns - 1) / headerColumns) * (header.height() + 8), QImage::Format_RGB32);
    headers.fill(Qt::darkGray);
    for (qsizetype i = 0; i < templates.size(); ++i) {
        const ComicPage made = makePage(templates.at(i), 1, 612, 792);
        // Each painter lives for one turn of the loop. It has to end before the next one opens on
        // the same image, and before the images are saved.
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        // The remainder picks the column and the quotient the row: page 14 lands in column 1, row
        // 1, at (375, 483).
        painter.translate((i % columns) * (page.width() + 8), (i / columns) * (page.height() + 8));
        // The clip is set before the scale, so it is in pixels of the cell and keeps the drawing
        // out of the gap and the next page.
        painter.setClipRect(QRect(QPoint(), page));
        painter.scale(pageScale, pageScale);
        ComicPDFRenderer::render(made, {}, painter);
        QPainter band(&headers);
        band.setRenderHint(QPainter::Antialiasing);
        band.translate((i % headerColumns) * (header.width() + 8), (i / headerColumns) * (header.height() + 8));
        band.setClipRect(QRect(QPoint(), header));
        band.scale(headerScale, headerScale);
        // The whole page is rendered again; the clip leaves its header band.
        ComicPDFRenderer::render(made, {}, band);
    }
    // The folder must already exist, as QImage::save creates none.
    sheet.save(folder + u"/templates.png"_s);
    headers.save(folder + u"/template-headers.png"_s);
}
