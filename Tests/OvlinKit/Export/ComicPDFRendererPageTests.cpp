/*
 * Checks how whole pages reach the PDF: which pages are drawn and in what order, their size with a
 * bleed, crop marks, trim boxes, masters, balloon clipping, cancelling, and how long the image
 * memo holds pictures. Small builders make pages, projects and elements with known sizes and flat
 * colours, and these go through ComicPDFRenderer. The result is then judged from outside, as
 * reported page sizes, uncompressed bytes or single pixels of a rasterised page. Page sizes and
 * frames are in points, so at 72 dpi a pixel equals a point, while 144 dpi doubles the
 * coordinates.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <cmath>
#include <limits>

#include "Export/ComicImageMemo.h"
#include "Export/ComicPDFPageBoxes.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicError.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/PdfCheck.h"
#include "OvlinKit/Support/PhotoLikeImage.h"
#include "OvlinKit/Support/SampleProject.h"
#include "OvlinKit/TestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using OvlinTest::elementAt;

// The id is fresh on each call, so two pages built alike still differ by id; a copied page keeps
// the id of its source.
ComicPage pageOf(double width, double height, const QString& background = u"#FFFFFF"_s)
{
    ComicPage page;
    page.id = QUuid::createUuid();
    page.width = width;
    page.height = height;
    page.backgroundHex = background;
    return page;
}

// Leaving masters out passes std::nullopt, which is a different value from an empty list of
// masters.
ComicProject projectOf(QList<ComicPage> pages, std::optional<QList<ComicMasterPage>> masters = std::nullopt)
{
    return ComicProject(1, QUuid::createUuid(), u"Pages"_s, {}, {}, std::move(pages), std::nullopt, std::nullopt,
                        std::move(masters));
}

// Three pages told apart by their sizes: 600 x 700, 610 x 710, 620 x 720.
ComicProject threeSizes()
{
    return projectOf({pageOf(600, 700), pageOf(610, 710), pageOf(620, 720)});
}

// With no stroke and no text, a pixel sampled inside the frame can show nothing but the fill,
// which is what the colour checks rely on.
ComicElement filled(ComicElementKind kind, CanvasRect frame, const QString& fill)
{
    ComicElement element = elementAt(kind, frame);
    element.fillHex = fill;
    element.strokeWidth = 0;
    element.text.clear();
    return element;
}

// Draws straight onto a bitmap at one pixel a point, without a PDF in between. The canvas starts
// black so that a white pixel afterwards proves the page painted its own background. The painter
// is ended before the image is returned, because an image should not be handed on while a painter
// is still active on it.
QImage pageImage(const ComicPage& page, const ComicElementList& masters = {})
{
    QImage image(qRound(page.width), qRound(page.height), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    ComicPDFRenderer::render(page, masters, painter);
    painter.end();
    return image;
}

// Allows each channel to be off by up to 11, which absorbs rounding in the rasteriser: 0xCC (204)
// accepts 193 to 215. Alpha is not looked at.
bool isColour(QRgb pixel, int red, int green, int blue)
{
    return std::abs(qRed(pixel) - red) < 12 && std::abs(qGreen(pixel) - green) < 12 && std::abs(qBlue(pixel) - blue) < 12;
}

TEST(ComicPDFRendererPages, drawsTheIndicesInTheirOrderWithDuplicates)
{
    // The sizes serve as the pages' names: a report of page sizes shows which pages were drawn and
    // in what order, without reading any content.
    const ComicProject project = threeSizes();
    struct Case {
        std::optional<QList<int>> indices;
        QStringList sizes;
    };
    // std::nullopt stands for all pages in project order. A list is followed as written: 2, 0, 2
    // gives three pages with the last one twice, and -1 and 99 are skipped without an error,
    // leaving page 1 alone.
    const QList<Case> cases{
        {std::nullopt, {u"600 x 700 pts"_s, u"610 x 710 pts"_s, u"620 x 720 pts"_s}},
        {QList<int>{2, 0, 2}, {u"620 x 720 pts"_s, u"600 x 700 pts"_s, u"620 x 720 pts"_s}},
        {QList<int>{-1, 1, 99}, {u"610 x 710 pts"_s}},
    };
    for (const Case& c : cases) {
        // No bleed here, so the media size equals the page size and can identify the page.
        const PdfCheck::Report report = PdfCheck::inspect(ComicPDFRenderer::render(project, c.indices, 0, false));
        EXPECT_TRUE(report.valid);
        EXPECT_EQ(report.pages(), c.sizes.size());
        QStringList sizes;
        for (const QString& size : report.pageSizes)
            sizes.append(PdfCheck::withoutPaperName(size));
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_EQ(report.fields.value(u"Creator"_s), u"Ovlin"_s);
    }
}

// An empty list is not the same as std::nullopt: it selects no page, where std::nullopt selects
// them all. Both an empty list and one with nothing but invalid indices must still end in a
// well-formed PDF that carries its Creator field, even with bleed and marks asked for.
TEST(ComicPDFRendererPages, invalidIndicesOnlyGiveADocumentWithoutPages)
{
    const ComicProject project = projectOf({pageOf(612, 792), pageOf(612, 792)});
    for (const QList<int>& indices : {QList<int>{-1, 99}, QList<int>{}}) {
        const PdfCheck::Report report = PdfCheck::inspect(ComicPDFRenderer::render(project, indices, 9, true));
        EXPECT_TRUE(report.valid);
        EXPECT_EQ(report.pages(), 0);
        EXPECT_EQ(report.fields.value(u"Creator"_s), u"Ovlin"_s);
    }
}

// The bleed is held to 0 to 144 points. NaN becomes 0 and infinity 144; NaN needs its own row
// because comparisons with it are false, so a plain minimum and maximum may let it through into
// the page size.
TEST(ComicPDFRendererPages, clampsTheBleed)
{
    EXPECT_EQ(ComicPDFRenderer::effectiveBleed(-5), 0);
    EXPECT_EQ(ComicPDFRenderer::effectiveBleed(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ComicPDFRenderer::effectiveBleed(9), 9);
    EXPECT_EQ(ComicPDFRenderer::effectiveBleed(200), 144);
    EXPECT_EQ(ComicPDFRenderer::effectiveBleed(std::numeric_limits<double>::infinity()), 144);

    struct Case {
        double width, height, bleed;
        QString size;
    };
    // The bleed is added on both sides of each dimension. 200 is clamped to 144, so the width is
    // 612 + 2 x 144 = 900 and the height 792 + 288 = 1080. Fractions survive: 595.28 + 2 x 4.5 =
    // 604.28.
    const QList<Case> cases{
        {612, 792, -5, u"612 x 792 pts"_s},
        {612, 792, 200, u"900 x 1080 pts"_s},
        {612, 792, 9, u"630 x 810 pts"_s},
        {595.28, 841.89, 4.5, u"604.28 x 850.89 pts"_s},
    };
    for (const Case& c : cases) {
        const ComicProject project = projectOf({pageOf(c.width, c.height)});
        // Marks are switched on in all the cases, which shows that they take no room of their own:
        // with the bleed clamped to 0 the page stays 612 x 792.
        const PdfCheck::Report report = PdfCheck::inspect(ComicPDFRenderer::render(project, std::nullopt, c.bleed, true));
        EXPECT_TRUE(report.valid);
        // This has to be an assertion that stops the test, as first() on an empty list is
        // undefined.
        ASSERT_EQ(report.pageSizes.size(), 1);
        EXPECT_EQ(PdfCheck::withoutPaperName(report.pageSizes.first()), c.size) << c.bleed;
    }
}

TEST(ComicPDFRendererPages, cropMarksRunFromTwoPointsToTheirReach)
{
    // Each segment runs, as the table of corners gives it, between the gap of 2 points beyond
    // the trim corner and the reach; at bleed 2 the reach (1.5) is the nearer end.
    struct Case {
        double bleed, from, to; // from = the gap, to = the reach
    };
    // The reaches listed are three quarters of the bleed, capped at 12 points: 9 gives 6.75, 2
    // gives 1.5, and 40 would give 30 but stops at 12.
    for (const Case& c : {Case{9, 2, 6.75}, Case{40, 2, 12}, Case{2, 2, 1.5}}) {
        // The coordinates are those of the media box, so the trim area starts at (b, b) and ends
        // at (b + w, b + h).
        const double w = 612, h = 792, b = c.bleed;
        const QList<QLineF> segments = ComicPDFRenderer::cropMarkSegments(w, h, b);
        // The order is part of the check: top left, top right, bottom left, bottom right, with the
        // horizontal mark before the vertical one. For bleed 9 the first runs from (9 - 6.75, 9) =
        // (2.25, 9) to (7, 9). For bleed 2 the ends swap sides, and it goes from (0.5, 2) back to
        // (0, 2).
        const QList<QLineF> expected{
            {b - c.to, b, b - c.from, b},                 {b, b - c.to, b, b - c.from},
            {b + w + c.from, b, b + w + c.to, b},         {b + w, b - c.to, b + w, b - c.from},
            {b - c.to, b + h, b - c.from, b + h},         {b, b + h + c.from, b, b + h + c.to},
            {b + w + c.from, b + h, b + w + c.to, b + h}, {b + w, b + h + c.from, b + w, b + h + c.to},
        };
        // The loop below indexes eight segments, so a shorter list must stop the test here.
        ASSERT_EQ(segments.size(), 8);
        for (qsizetype i = 0; i < 8; ++i) {
            EXPECT_NEAR(segments[i].x1(), expected[i].x1(), 1e-9) << b << " segment " << i;
            EXPECT_NEAR(segments[i].y1(), expected[i].y1(), 1e-9) << b << " segment " << i;
            EXPECT_NEAR(segments[i].x2(), expected[i].x2(), 1e-9) << b << " segment " << i;
            EXPECT_NEAR(segments[i].y2(), expected[i].y2(), 1e-9) << b << " segment " << i;
        }
    }
}

TEST(ComicPDFRendererPages, marksAreStrokedHalfAPointWideInTheBleedOnly)
{
    const ComicProject project = projectOf({pageOf(612, 792)});
    // Page content is compressed in the PDF, so the operator that sets the line width can be
    // searched for after unpacking. The page has no elements, which leaves the marks as the source
    // of a 0.5 width.
    const QByteArray marked = PdfCheck::uncompressed(ComicPDFRenderer::render(project, std::nullopt, 9, true));
    EXPECT_TRUE(marked.contains("0.5 w")) << "the marks' line width";
    const QByteArray unmarked = PdfCheck::uncompressed(ComicPDFRenderer::render(project, std::nullopt, 9, false));
    // A bleed of -5 is clamped to 0, and without a bleed there is no room for marks, even when
    // they are asked for.
    const QByteArray noBleed = PdfCheck::uncompressed(ComicPDFRenderer::render(project, std::nullopt, -5, true));
    EXPECT_FALSE(unmarked.contains("0.5 w"));
    EXPECT_FALSE(noBleed.contains("0.5 w"));

    // At 144 dpi a point is two pixels: the top-left horizontal mark lies on y = 18 from x = 4.5
    // to 14; the gap of 2 points next to the corner stays clear.
    const QImage image = PdfCheck::rasterise(ComicPDFRenderer::render(project, std::nullopt, 9, true), 144);
    ASSERT_FALSE(image.isNull());
    // Half a point is one pixel here, centred on y = 18, so it covers half of row 17 and half of
    // row 18. Black over white then reads about 128 and not 0, hence the limit of 160. Pixel 16
    // lies in the gap between 14 and the trim corner at 18; pixel 2 lies beyond the outer end at
    // 4.5.
    EXPECT_LT(qGray(image.pixel(8, 18)), 160);
    EXPECT_GT(qGray(image.pixel(16, 18)), 240);
    EXPECT_GT(qGray(image.pixel(2, 18)), 240);
}

// With a bleed the print PDF says where to cut: each page's TrimBox is its trim area (the media
// box inset by the bleed) and its BleedBox the whole media box, which stays as it was.
TEST(ComicPDFRendererPages, aBleedWritesEachPagesTrimAndBleedBoxes)
{
    // The boxes are read back with an outside tool, so without it the test is skipped and does not
    // fail.
    if (QStandardPaths::findExecutable(u"pdfinfo"_s).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    const ComicProject project = projectOf({pageOf(612, 792), pageOf(600, 700)});
    const QByteArray pdf = ComicPDFRenderer::render(project, std::nullopt, 9, true);
    EXPECT_TRUE(PdfCheck::inspect(pdf).valid);

    const PdfCheck::PdfFile file(pdf);
    // With an explicit page range pdfinfo prints the boxes per page, with the page number in
    // front. Both pages are needed, since they differ in size and so must differ in their boxes.
    const PdfCheck::ToolRun run =
        PdfCheck::runTool(u"pdfinfo"_s, {u"-box"_s, u"-f"_s, u"1"_s, u"-l"_s, u"2"_s, file.path()});
    QStringList boxes; // "Page 1 TrimBox: 9.00 9.00 621.00 801.00", ...
    // pdfinfo pads its columns with spaces; simplified() reduces each run to one, which lets the
    // lines be compared as plain text.
    for (const QString& line : run.output.split(u'\n')) {
        if (line.contains(u"Box:"_s))
            boxes.append(line.simplified());
    }
    // Page 1 is 612 + 18 = 630 wide, and its trim area ends at 9 + 612 = 621. Page 2 gives 618 and
    // 609 in the same way, so boxes worked out once for the whole document would fail here.
    for (const char* expected : {"Page 1 MediaBox: 0.00 0.00 630.00 810.00", "Page 1 TrimBox: 9.00 9.00 621.00 801.00",
                                 "Page 1 BleedBox: 0.00 0.00 630.00 810.00", "Page 2 MediaBox: 0.00 0.00 618.00 718.00",
                                 "Page 2 TrimBox: 9.00 9.00 609.00 709.00", "Page 2 BleedBox: 0.00 0.00 618.00 718.00"})
        EXPECT_TRUE(boxes.contains(QLatin1String(expected))) << expected << "\n" << run.output.toStdString();

    // Without a bleed the trim area is the whole page, and no TrimBox is written, whether or not
    // marks are asked for.
    EXPECT_FALSE(ComicPDFRenderer::render(project, std::nullopt, 0, true).contains("/TrimBox"));
}

// The boxes are written from a skeleton kept while the document went out, which leaves the data
// of its streams behind: however Cairo's bytes are cut into writes (a stream keyword or its end
// marker split between two of them), the update comes out the same.
TEST(ComicPDFRendererPages, thePageBoxesDoNotDependOnHowTheDocumentWasWritten)
{
    ComicPage page = pageOf(300, 200);
    ComicElement photo = elementAt(ComicElementKind::image, {{20, 20}, {200, 150}});
    // A photo-like JPEG makes stream data the bulk of the file, which gives the size limit on the
    // kept text below something to measure.
    photo.imageData = SampleProject::jpeg(OvlinTest::photoLikeImage(400, 300));
    page.elements = {photo};
    // Rendered without a bleed, so the document has no boxes yet and the update made below is the
    // one source of them.
    const QByteArray pdf = ComicPDFRenderer::render(projectOf({page, page}), std::nullopt, 0, false);
    // One entry per page, the trim area before the bleed area. The trim rectangle is given as
    // position and size: 9 + 282 = 291 and 9 + 182 = 191 are the far corner that pdfinfo reports
    // at the end.
    const QList<std::optional<ComicPDFPageBoxes::PageBoxes>> boxes = {
        std::nullopt, ComicPDFPageBoxes::PageBoxes{QRectF(9, 9, 282, 182), QRectF(0, 0, 300, 200)}};

    // Feeds the same bytes to a new skeleton in pieces of the given size, the last one cut to what
    // is left, and returns the update that would follow the document. Pieces of 1 byte split each
    // keyword at each possible place; 7 is shorter than "endstream", so that marker can never
    // arrive whole.
    const auto updateAfterWritesOf = [&](qsizetype size) {
        ComicPDFPageBoxes::DocumentSkeleton skeleton;
        for (qsizetype at = 0; at < pdf.size(); at += size)
            skeleton.append(pdf.constData() + at, std::min(size, pdf.size() - at));
        // The size has to count the dropped stream bytes too: the update is appended to the
        // document, and a PDF's cross-references are offsets from the start of the file. These
        // checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(skeleton.documentSize(), pdf.size());
        // The photo's pixels are not kept.
        EXPECT_LT(skeleton.text().size(), pdf.size() / 4);
        return ComicPDFPageBoxes::pageBoxesUpdate(skeleton, boxes);
    };
    const QByteArray whole = updateAfterWritesOf(pdf.size());
    // Without this, a set of empty updates would all be equal and the comparison below would pass
    // for nothing.
    ASSERT_FALSE(whole.isEmpty());
    for (const qsizetype size : {1, 2, 7, 4096})
        EXPECT_EQ(updateAfterWritesOf(size), whole) << size;

    // The update is appended and the original bytes stay untouched, which is how PDF allows a
    // finished document to be amended.
    const QByteArray updated = pdf + whole;
    EXPECT_TRUE(PdfCheck::inspect(updated).valid);
    const PdfCheck::PdfFile file(updated);
    const QString shown =
        PdfCheck::runTool(u"pdfinfo"_s, {u"-box"_s, u"-f"_s, u"1"_s, u"-l"_s, u"2"_s, file.path()}).output.simplified();
    // A page without boxes of its own is trimmed at its media box.
    EXPECT_TRUE(shown.contains(u"Page 1 TrimBox: 0.00 0.00 300.00 200.00"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Page 2 TrimBox: 9.00 9.00 291.00 191.00"_s)) << shown.toStdString();
}

TEST(ComicPDFRendererPages, theBackgroundFillsTheBleed)
{
    const ComicProject project = projectOf({pageOf(200, 300, u"#3366CC"_s)});
    const QImage image = PdfCheck::rasterise(ComicPDFRenderer::render(project, std::nullopt, 9, true), 72);
    // 200 + 2 x 9 = 218 and 300 + 18 = 318, at one pixel a point.
    ASSERT_EQ(image.size(), QSize(218, 318));
    // Two opposite corners, the left and the top edge of the bleed, and the middle of the page.
    // The samples in the bleed stay clear of the crop marks, which lie on the lines of the trim
    // edges.
    for (const QPoint pixel : {QPoint(1, 1), QPoint(216, 316), QPoint(1, 150), QPoint(109, 5), QPoint(109, 150)})
        EXPECT_TRUE(isColour(image.pixel(pixel), 0x33, 0x66, 0xCC)) << pixel.x() << "," << pixel.y();
}

TEST(ComicPDFRendererPages, theFirstMasterOfAnIdIsDrawnBeneathThePage)
{
    // Both masters share this id on purpose, so the lookup has two candidates and the order of the
    // list must decide.
    const QUuid masterID = QUuid::createUuid();
    const ComicMasterPage red{masterID, u"Red"_s, {filled(ComicElementKind::panel, {10, 10, 80, 80}, u"#FF0000"_s)}};
    const ComicMasterPage green{masterID, u"Green"_s, {filled(ComicElementKind::panel, {10, 10, 80, 80}, u"#00FF00"_s)}};
    ComicPage page = pageOf(100, 100);
    page.masterPageID = masterID;
    page.elements = {filled(ComicElementKind::panel, {50, 50, 40, 40}, u"#0000FF"_s)};
    // Copied after the elements were set, so the two pages differ in their master alone; the new
    // id below matches no master.
    ComicPage withoutMaster = page;
    withoutMaster.masterPageID = QUuid::createUuid();

    const ComicProject project = projectOf({page, withoutMaster}, QList<ComicMasterPage>{red, green});
    const QByteArray pdf = ComicPDFRenderer::render(project, std::nullopt, 0, false);
    const QImage first = PdfCheck::rasterise(pdf, 72, 1);
    const QImage second = PdfCheck::rasterise(pdf, 72, 2);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // (30, 30) lies in the master's panel (10 to 90) but outside the page's own (50 to 90), while
    // (70, 70) lies in both and shows which one is on top.
    EXPECT_TRUE(isColour(first.pixel(30, 30), 255, 0, 0)) << "the first master";
    EXPECT_TRUE(isColour(first.pixel(70, 70), 0, 0, 255)) << "the page above its master";
    EXPECT_TRUE(isColour(second.pixel(30, 30), 255, 255, 255)) << "a missing master draws nothing";
    EXPECT_TRUE(isColour(second.pixel(70, 70), 0, 0, 255));
}

TEST(ComicPDFRendererPages, findsThePanelABalloonIsClippedTo)
{
    // The balloon's centre, (100, 100), lies in both back and front. Front comes later in the
    // list, so it is drawn above back and must win. The caption is later still, but it is not a
    // panel.
    ComicElement back = filled(ComicElementKind::panel, {0, 0, 200, 200}, u"#FFFFFF"_s);
    ComicElement front = filled(ComicElementKind::panel, {50, 50, 100, 100}, u"#FFFFFF"_s);
    ComicElement other = filled(ComicElementKind::panel, {300, 0, 100, 100}, u"#FFFFFF"_s);
    ComicElement caption = filled(ComicElementKind::caption, {60, 60, 40, 40}, u"#FFFFFF"_s);
    const ComicElementList elements{back, front, other, caption};

    ComicElement balloon = filled(ComicElementKind::balloon, {80, 80, 40, 40}, u"#FF0000"_s);
    balloon.clipsToPanel = true;
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(balloon, elements)->id, front.id) << "topmost under the centre";

    // The attachment goes before the position: the balloon's centre is nowhere near this panel,
    // which starts at x = 300.
    balloon.attachedPanelID = other.id;
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(balloon, elements)->id, other.id) << "the attached panel";

    // An attachment that does not lead to a panel is passed over, and the rule of the topmost
    // panel under the centre applies again.
    balloon.attachedPanelID = caption.id;
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(balloon, elements)->id, front.id) << "a caption is no panel";

    balloon.attachedPanelID.reset();
    balloon.frame = {500, 500, 40, 40};
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(balloon, elements), nullptr) << "outside every panel";

    // Back at a place where a panel would be found, so the switched-off flag is the one reason
    // left for the null result.
    balloon.frame = {80, 80, 40, 40};
    balloon.clipsToPanel = false;
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(balloon, elements), nullptr);

    // The caption's centre, (80, 80), lies inside front and back, so its kind is what rules it
    // out.
    ComicElement clippedCaption = caption;
    clippedCaption.clipsToPanel = true;
    EXPECT_EQ(ComicPDFRenderer::clippingPanel(clippedCaption, elements), nullptr) << "only balloons are clipped";
}

TEST(ComicPDFRendererPages, aClippedBalloonStaysInsideItsPanel)
{
    ComicPage page = pageOf(220, 160);
    ComicElement panel = filled(ComicElementKind::panel, {50, 50, 100, 100}, u"#0000FF"_s);
    // The balloon spans x = 100 to 180 and the panel ends at 150. Its centre, (140, 90), is still
    // inside the panel, which is what makes that panel the clip.
    ComicElement balloon = filled(ComicElementKind::balloon, {100, 80, 80, 20}, u"#FF0000"_s);
    balloon.clipsToPanel = true;
    page.elements = {panel, balloon};

    const QImage clipped = pageImage(page);
    // Both samples are taken at y = 90, half way up the balloon, so a rounded outline does not
    // matter there: x = 125 lies inside the panel, x = 170 beyond it.
    EXPECT_TRUE(isColour(clipped.pixel(125, 90), 255, 0, 0));
    EXPECT_TRUE(isColour(clipped.pixel(170, 90), 255, 255, 255)) << "cut at the panel's edge";

    // The same page with the flag off shows that the white pixel above came from the clip and not
    // from the balloon's shape.
    page.elements.writable(1).clipsToPanel = false;
    const QImage unclipped = pageImage(page);
    EXPECT_TRUE(isColour(unclipped.pixel(170, 90), 255, 0, 0));
}

TEST(ComicPDFRendererPages, aStoppedTokenThrowsAtTheFirstValidPage)
{
    const ComicProject project = threeSizes();
    std::stop_source source;
    // Stopped before rendering starts, so the first look at the token must already throw.
    source.request_stop();
    EXPECT_THROW(ComicPDFRenderer::render(project, std::nullopt, 0, false, source.get_token()), ComicCancelled);
    // The invalid -1 is passed over and page 1 then throws. The list with invalid indices alone
    // never comes to a page to draw, so it completes with an empty document in spite of the
    // stopped token.
    EXPECT_THROW(ComicPDFRenderer::render(project, QList<int>{-1, 1}, 0, false, source.get_token()), ComicCancelled);
    const PdfCheck::Report report
        = PdfCheck::inspect(ComicPDFRenderer::render(project, QList<int>{-1, 99}, 0, false, source.get_token()));
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.pages(), 0);
}

TEST(ComicPDFRendererPages, renderErrorsSayWhatFailed)
{
    EXPECT_EQ(ComicPDFRenderer::RenderError::cannotCreateConsumer().message(),
              u"Ovlin could not prepare the PDF output."_s);
    EXPECT_EQ(ComicPDFRenderer::RenderError::cannotCreateContext().message(),
              u"Ovlin could not create the PDF drawing context."_s);
    EXPECT_NE(ComicPDFRenderer::RenderError::cannotCreateConsumer().errorCase(),
              ComicPDFRenderer::RenderError::cannotCreateContext().errorCase());
}

// Different colours give different PNG bytes, and those bytes are how the memo test tells one
// picture from another.
QByteArray pictureOf(QColor colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ComicElement pictured(ComicElementKind kind, const QByteArray& picture)
{
    ComicElement element = filled(kind, {10, 10, 40, 40}, u"#FFFFFF"_s);
    element.imageData = picture;
    return element;
}

TEST(ComicPDFRendererPages, theMemoHoldsOnlyPicturesOfPagesStillToDraw)
{
    // Page 0 shows A, page 1 shows A in a panel and B in an image, page 2 shows C; the master
    // under pages 0 and 2 shows M. A sticker's picture is drawn as it is, never through the memo.
    const QByteArray a = pictureOf(Qt::red), b = pictureOf(Qt::green), c = pictureOf(Qt::blue),
                     m = pictureOf(Qt::yellow);
    const ComicMasterPage master{QUuid::createUuid(), u"M"_s, {pictured(ComicElementKind::panel, m)}};
    ComicPage first = pageOf(60, 60), second = pageOf(60, 60), third = pageOf(60, 60);
    first.masterPageID = third.masterPageID = master.id;
    first.elements = {pictured(ComicElementKind::panel, a), pictured(ComicElementKind::sticker, b)};
    second.elements = {pictured(ComicElementKind::panel, a), pictured(ComicElementKind::image, b)};
    third.elements = {pictured(ComicElementKind::image, c)};
    const ComicProject project = projectOf({first, second, third}, QList<ComicMasterPage>{master});

    // Declared before the memo, since the memo's function holds a reference to this list and must
    // not outlive it.
    QList<QByteArray> processed;
    // Notes each call and then does the real processing, so the list shows how often and in which
    // order the memo had to work.
    ComicImageMemo memo([&processed](const QByteArray& data, const ComicImageProcessor::Settings& settings) {
        processed.append(data);
        return ComicImageProcessor::processedImage(data, settings);
    });
    const QList<int> order{2, 0, 2, 1};
    // The memo must learn the whole order, repeats included, before the first page is drawn; from
    // it the memo can tell when a picture has had its last use. The count is already 4 (A, B, C
    // and M) although nothing has been processed yet.
    ComicPDFRenderer::expectDraws(memo, project, order);
    EXPECT_EQ(memo.heldCount(), 4);

    // After each page: C and M wait for the second page 2, A for page 1, B for page 1.
    const QList<qsizetype> heldAfter{4, 4, 2, 0};
    // Left unfilled, as this test counts pictures and does not read the canvas.
    QImage canvas(60, 60, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const ComicPage& page = project.pages[order[i]];
        ComicPDFRenderer::renderPlaced(page, project.masterElements(page), 0, false, painter, {&memo});
        EXPECT_EQ(memo.heldCount(), heldAfter[i]) << "after drawing " << i + 1 << " pages";
    }
    painter.end();
    // M comes first because the master is drawn beneath the page's own elements. A is used on two
    // pages and C twice on one, yet each appears once.
    EXPECT_EQ(processed, (QList<QByteArray>{m, c, a, b})) << "each picture processed once, when first drawn";
}

TEST(ComicPDFRendererPages, theSampleProjectPrintsWithBleedAndMarks)
{
    const ComicProject project = SampleProject::project();
    EXPECT_NO_THROW(project.validateForLoading());
    // The indices used below depend on this count, so a changed sample project stops the test
    // here.
    ASSERT_EQ(project.pages.size(), 9);

    // The first page, with its photos and master, and the action page, whose strong background
    // reaches into the bleed beyond the marks.
    const int actionPage = 4;
    // Guards the choice of page: with a pale background the samples in the bleed would prove
    // little.
    ASSERT_EQ(project.pages[actionPage].backgroundHex, u"#F2B134"_s);
    const QByteArray pdf = ComicPDFRenderer::render(project, QList<int>{0, actionPage}, 9, true);
    const PdfCheck::Report report = PdfCheck::inspect(pdf);
    EXPECT_TRUE(report.valid);
    ASSERT_EQ(report.pages(), 2);
    for (const QString& size : report.pageSizes)
        EXPECT_EQ(PdfCheck::withoutPaperName(size), u"630 x 810 pts"_s);
    // The 2 is the page's place in the PDF, counted from 1, and not its index in the project,
    // which is 4.
    const QImage image = PdfCheck::rasterise(pdf, 72, 2);
    ASSERT_EQ(image.size(), QSize(630, 810));
    // One sample at the left edge of the bleed and one in its top right corner. Both lie outside
    // the marks, which end 6.75 points from the trim corner and so 2.25 points from the edge.
    EXPECT_TRUE(isColour(image.pixel(1, 400), 0xF2, 0xB1, 0x34));
    EXPECT_TRUE(isColour(image.pixel(628, 1), 0xF2, 0xB1, 0x34));
}

} // namespace
