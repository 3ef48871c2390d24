/*
 * Checks which issues preflight reports for a project and a set of export options, and in what
 * order. Small builders make pages, projects and options. The issues that come back are mostly
 * reduced to their ids and compared as one ordered list, so an extra, lost or moved issue fails
 * the test. Whole issues are compared where severity, message, page index, element id or suggested
 * fix matter. When nothing else is found the expected result is a single "ready" entry, which
 * stands in these tests for "no complaint".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicPreflight.h"
#include "Export/ComicTextDrawing.h"
#include "Model/ComicProject.h"
#include "OvlinKit/TestSupport.h"

namespace {

using namespace Qt::StringLiterals;
using F = ComicExportFormat;
using A = ComicRasterArrangement;
using K = ComicElementKind;
using Severity = ComicPreflightSeverity;
using OvlinTest::elementAt;

// Elements keep the order they are given in, which matters because preflight reports issues in
// element order.
ComicPage pageOf(double width, double height, ComicElementList elements = {})
{
    ComicPage page = ComicPage::blank(1);
    page.width = width;
    page.height = height;
    page.elements = std::move(elements);
    return page;
}

// The pages exactly as given: no pages at all is a project preflight must cope with.
ComicProject projectOf(QList<ComicPage> pages)
{
    ComicProject project;
    project.title = u"Preflight"_s;
    project.pages = std::move(pages);
    return project;
}

// Leaving out the page indices selects the whole project, while an empty list selects no page at
// all. The defaults of no bleed and plain page images keep those settings out of tests that are
// about something else.
ComicExportOptions optionsFor(F format, qint64 dpi, std::optional<QList<qint64>> pageIndices = std::nullopt,
                              double bleed = 0, A arrangement = A::pageImages, qint64 targetPixelWidth = 1080)
{
    return ComicExportOptions(format, dpi, std::move(pageIndices), bleed, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::automatic, arrangement, targetPixelWidth, 48,
                              ComicExportMetadata(u"Preflight"_s, QString(), QString(), u"en"_s,
                                                  ComicReadingDirection::leftToRight));
}

// Keeps order and duplicates, so comparing the result with a list also checks the sequence and
// that no issue was reported twice.
QStringList idsOf(const QList<ComicPreflightIssue>& issues)
{
    QStringList ids;
    for (const ComicPreflightIssue& issue : issues)
        ids.append(issue.id);
    return ids;
}

QStringList preflightIDs(const ComicProject& project, const ComicExportOptions& options)
{
    return idsOf(ComicExportService::preflight(project, options));
}

// Issue ids carry the element's UUID in upper case without braces, whereas QUuid writes lower
// case, with braces by default. Both differences have to be removed for the expected ids to match.
QString upper(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Long enough to overflow the 90 by 60 point frames below, and also the 200 by 80 caption that is
// later cut down to what fits.
const QString paragraph = u"Meanwhile the heroes hurried across the rooftops of the sleeping city, "
                          "looking for the thief who had taken the mayor's golden clock."_s;

// Works on its own copy and changes only the text, so the element keeps its id and issues can
// still be matched to it.
ComicElement withText(ComicElement element, const QString& text)
{
    element.text = text;
    return element;
}

TEST(ComicPreflightSeverity, RawValuesAreExact)
{
    EXPECT_EQ(rawValue(Severity::info), 0);
    EXPECT_EQ(rawValue(Severity::warning), 1);
    EXPECT_EQ(rawValue(Severity::error), 2);
    // Goes from number to severity and back, so both directions of the mapping have to agree.
    for (qint64 raw : {0, 1, 2})
        EXPECT_EQ(rawValue(*preflightSeverity(raw)), raw);
    // Numbers just outside 0 to 2, and one far outside, give no severity instead of being pulled
    // to the nearest one.
    for (qint64 raw : {-1, 3, 100})
        EXPECT_EQ(preflightSeverity(raw), std::nullopt) << raw;
}

TEST(ComicPreflight, NoValidPageIsAnErrorThatDoesNotStopTheOtherChecks)
{
    // Five pages have the indices 0 to 4, so the selected index 7 matches none of them.
    const ComicProject five = projectOf(QList<ComicPage>(5, pageOf(612, 792)));
    const auto issues = ComicExportService::preflight(five, optionsFor(F::png, 72, QList<qint64>{7}));
    ASSERT_EQ(idsOf(issues), (QStringList{u"pages"_s, u"low-resolution"_s}));
    EXPECT_EQ(issues[0], ComicPreflightIssue(u"pages"_s, Severity::error, u"No valid pages are selected."_s,
                                             std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(issues[1], ComicPreflightIssue(u"low-resolution"_s, Severity::warning,
                                             u"72 dpi is best for screens and may look soft when printed."_s,
                                             std::nullopt, std::nullopt, std::nullopt));

    // PDF gives no low-resolution warning even at 72 dpi, which leaves the page error alone in the
    // list.
    EXPECT_EQ(preflightIDs(five, optionsFor(F::pdf, 72, QList<qint64>{7})), QStringList{u"pages"_s});
    // An empty selection is an error, unlike an absent one, which means every page.
    EXPECT_EQ(preflightIDs(five, optionsFor(F::pdf, 300, QList<qint64>{})), QStringList{u"pages"_s});
    EXPECT_EQ(preflightIDs(projectOf({}), optionsFor(F::png, 300)), QStringList{u"pages"_s});
}

TEST(ComicPreflight, ACleanProjectIsReadyWithItsSelectedPageCount)
{
    const ComicProject project = projectOf(QList<ComicPage>(5, pageOf(612, 792)));
    // Index 4 is listed twice but counted once: 0, 2 and 4 make the three pages in the message.
    const auto issues = ComicExportService::preflight(project, optionsFor(F::png, 300, QList<qint64>{0, 2, 4, 4}));
    ASSERT_EQ(issues.size(), 1);
    EXPECT_EQ(issues[0], ComicPreflightIssue(u"ready"_s, Severity::info, u"Ready to export 3 page(s)."_s,
                                             std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(ComicExportService::preflight(project, optionsFor(F::pdf, 300)).front().message,
              u"Ready to export 5 page(s)."_s);
}

TEST(ComicPreflight, LowResolutionWarnsForEveryFormatButPDF)
{
    const ComicProject project = projectOf({pageOf(612, 792)});
    // 72 dpi itself still warns, and so do values no export could be drawn at, such as -30. The
    // warning takes the place of the "ready" entry.
    const std::pair<F, qint64> warned[] = {{F::images, 72}, {F::png, 72},  {F::jpeg, 1},  {F::tiff, -30},
                                           {F::epub, 72},   {F::cbz, 72}, {F::png, 50}};
    for (const auto& [format, dpi] : warned)
        EXPECT_EQ(preflightIDs(project, optionsFor(format, dpi)), QStringList{u"low-resolution"_s})
            << rawValue(format).toStdString() << " at " << dpi;

    EXPECT_EQ(preflightIDs(project, optionsFor(F::pdf, 72)), QStringList{u"ready"_s});
    // The first whole resolution above the bound, so together with the 72 dpi rows this fixes the
    // limit exactly.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 73)), QStringList{u"ready"_s});
}

TEST(ComicPreflight, PagesPastTheRasterLimitAreErrorsWithoutAPageIndex)
{
    const ComicProject project = projectOf({pageOf(1500, 1500), pageOf(612, 792), pageOf(1500, 1500)});
    // 1500 points at 600 dpi are 12,500 pixels; at 576 dpi exactly 12,000, which is allowed.
    const auto issues = ComicExportService::preflight(project, optionsFor(F::png, 600));
    // The id uses the zero-based page index while the message counts from one, so "dimensions-2"
    // belongs to "Page 3". The small page between them gives nothing: 792 points at 600 dpi are
    // 6,600 pixels.
    ASSERT_EQ(idsOf(issues), (QStringList{u"dimensions-0"_s, u"dimensions-2"_s}));
    EXPECT_EQ(issues[0], ComicPreflightIssue(u"dimensions-0"_s, Severity::error,
                                             u"Page 1 would exceed the 12,000-pixel export limit. Lower the "
                                             "resolution or bleed."_s,
                                             std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(issues[1].message,
              u"Page 3 would exceed the 12,000-pixel export limit. Lower the resolution or bleed."_s);

    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 576)), QStringList{u"ready"_s});
    // The number in the id is the page's index in the project, not its place in the selection.
    // Page 2 comes second in this selection but is still "dimensions-2", and the oversized page 0
    // is not reported because it was not selected.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 600, QList<qint64>{1, 2})), QStringList{u"dimensions-2"_s});
    // The bleed counts, clamped to 144 as it is drawn: 1500 + 2 * 144 points at 576 dpi pass the limit.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::epub, 576, QList<qint64>{0}, 500)),
              QStringList{u"dimensions-0"_s});
    // More than 600 dpi is drawn at 600; PDF has no raster limit.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::cbz, 5000, QList<qint64>{0})), QStringList{u"dimensions-0"_s});
    EXPECT_EQ(preflightIDs(project, optionsFor(F::pdf, 600)), QStringList{u"ready"_s});
}

TEST(ComicPreflight, ResolutionsBelow72AreMeasuredAt72)
{
    // 12,001 points are 12,001 pixels at 72 dpi, but only 8,335 at the 50 dpi asked for.
    const ComicProject project = projectOf({pageOf(12001, 792)});
    // The size is measured at 72 dpi, yet the resolution warning is still given for the 50 dpi
    // asked for. The size error comes first.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 50)),
              (QStringList{u"dimensions-0"_s, u"low-resolution"_s}));
}

// Webtoon strips and carousels draw each page at a resolution derived from the target width;
// the options' dpi does not reach them, so the limit is checked at the derived one.
TEST(ComicPreflight, ArrangedOutputIsMeasuredAtItsDerivedResolution)
{
    // A 72-point-wide page in a 4000-pixel webtoon is drawn at 600 dpi: 12,500 pixels high.
    const ComicProject narrow = projectOf({pageOf(72, 1500)});
    // Filling 4,000 pixels with 72 points would take 4,000 dpi, which is held to 600; 1,500 points
    // of height then become 1500 * 600 / 72 = 12,500 pixels.
    EXPECT_EQ(preflightIDs(narrow, optionsFor(F::png, 150, std::nullopt, 0, A::webtoonStrip, 4000)),
              QStringList{u"dimensions-0"_s});
    // As a plain page image the same page is measured at the 150 dpi asked for and is only 3,125
    // pixels high.
    EXPECT_EQ(preflightIDs(narrow, optionsFor(F::png, 150)), QStringList{u"ready"_s});

    // A large page in a 1600-pixel webtoon is drawn at 77 dpi, whatever the dpi asked for.
    const ComicProject large = projectOf({pageOf(1500, 1500)});
    // 1600 / 1500 * 72 is 76.8, hence the 77 dpi. Measured at the 600 dpi in the options, the page
    // would be 12,500 pixels a side and give an error.
    EXPECT_EQ(preflightIDs(large, optionsFor(F::png, 600, std::nullopt, 0, A::webtoonStrip, 1600)),
              QStringList{u"ready"_s});
    EXPECT_EQ(preflightIDs(large, optionsFor(F::jpeg, 600, std::nullopt, 0, A::socialCarousel, 1080)),
              QStringList{u"ready"_s});
    // A carousel scales the longer side, so the narrow page stays small there.
    EXPECT_EQ(preflightIDs(narrow, optionsFor(F::tiff, 150, std::nullopt, 0, A::socialCarousel, 4000)),
              QStringList{u"ready"_s});
    // EPUB and CBZ pages are always page images, drawn at the options' dpi.
    EXPECT_EQ(preflightIDs(large, optionsFor(F::epub, 600, std::nullopt, 0, A::webtoonStrip, 1600)),
              QStringList{u"dimensions-0"_s});
}

TEST(ComicPreflight, ImageAndStickerElementsWithoutImageAreMissing)
{
    ComicElement image = elementAt(K::image, {10, 10, 100, 100});
    image.imageData.reset();
    ComicElement sticker = elementAt(K::sticker, {10, 10, 100, 100});
    sticker.imageData.reset();
    // A panel without image data is complete as it is, so it must not be reported.
    ComicElement panel = elementAt(K::panel, {10, 10, 100, 100});
    panel.imageData.reset();
    // Four bytes cannot hold a whole picture, yet this element is not reported: the check asks
    // whether there is data, not whether it can be decoded.
    ComicElement placed = elementAt(K::image, {10, 10, 100, 100});
    placed.imageData = QByteArray("\x89PNG", 4);

    const ComicProject project = projectOf({pageOf(612, 792), pageOf(612, 792, {panel, image, placed, sticker})});
    const auto issues = ComicExportService::preflight(project, optionsFor(F::pdf, 300));
    ASSERT_EQ(idsOf(issues), (QStringList{u"missing-"_s + upper(image.id), u"missing-"_s + upper(sticker.id)}));
    // The page index in the issue is zero-based, so 1 goes with "Page 2" in the message.
    EXPECT_EQ(issues[0], ComicPreflightIssue(u"missing-"_s + upper(image.id), Severity::error,
                                             u"Page 2 contains a missing image."_s, 1, image.id, std::nullopt));
    EXPECT_EQ(issues[1].elementID, sticker.id);
}

TEST(ComicPreflight, TheBleedCheckUsesTheBleedUnclamped)
{
    struct Row {
        double bleed;
        CanvasRect frame;
        bool beyond;
    };
    // The page is 612 by 792 points, so with a bleed of 9 a frame may reach from -9 to 621 across
    // and to 801 down. A 50-point frame at x = 571 ends exactly at 621 and is allowed; at 571.5 it
    // ends at 621.5 and is beyond. With a bleed of -5 the right limit is 607, which a frame at 557
    // just meets.
    const Row rows[] = {
        {9, {-9, 100, 50, 50}, false},
        {9, {-9.5, 100, 50, 50}, true},
        {9, {100, -9.5, 50, 50}, true},
        {9, {571, 100, 50, 50}, false},
        {9, {571.5, 100, 50, 50}, true},
        {9, {100, 751, 50, 50}, false},
        {9, {100, 751.5, 50, 50}, true},
        // A negative bleed asks elements to keep that far inside every edge.
        {-5, {5, 5, 50, 50}, false},
        {-5, {4.9, 100, 50, 50}, true},
        {-5, {100, 4.9, 50, 50}, true},
        {-5, {557, 737, 50, 50}, false},
        {-5, {557.1, 100, 50, 50}, true},
        {-5, {100, 737.1, 50, 50}, true},
        // More than the 144 points drawn is allowed here.
        {200, {-200, -200, 50, 50}, false},
        {200, {-200.5, 100, 50, 50}, true},
        // An element larger than the page reaches beyond on both sides.
        {0, {-1, -1, 614, 794}, true},
    };
    for (const Row& row : rows) {
        // A panel needs no image and its text is not examined, so the bleed check is the only
        // element check that can speak up here.
        const ComicElement element = elementAt(K::panel, row.frame);
        const ComicProject project = projectOf({pageOf(612, 792, {element})});
        const auto issues = ComicExportService::preflight(project, optionsFor(F::pdf, 300, std::nullopt, row.bleed));
        SCOPED_TRACE(testing::Message() << "bleed " << row.bleed << ", frame " << row.frame.minX() << ", "
                                        << row.frame.minY());
        ASSERT_EQ(issues.size(), 1);
        if (!row.beyond) {
            EXPECT_EQ(issues[0].id, u"ready"_s);
            continue;
        }
        EXPECT_EQ(issues[0], ComicPreflightIssue(u"overflow-"_s + upper(element.id), Severity::warning,
                                                 u"An element on page 1 extends beyond the bleed area."_s, 0,
                                                 element.id, ComicPreflightFix::moveInsidePage));
    }
}

TEST(ComicPreflight, ARotatedElementIsJudgedByItsUnrotatedFrame)
{
    // Turned by 45 degrees, this square's corners would reach past the page's left edge.
    ComicElement square = elementAt(K::panel, {2, 300, 200, 200});
    // Half the diagonal of a 200-point square is about 141 points. Around the centre at x = 102
    // the leftmost corner lands near -39, outside a page without bleed, while the unrotated frame
    // starts at 2.
    square.rotationDegrees = 45;
    EXPECT_EQ(preflightIDs(projectOf({pageOf(612, 792, {square})}), optionsFor(F::pdf, 300)),
              QStringList{u"ready"_s});
}

TEST(ComicPreflight, OverflowingTextIsFoundInBalloonsCaptionsAndLettering)
{
    ComicElementList elements;
    for (K kind : {K::balloon, K::caption, K::lettering, K::panel, K::image, K::sticker}) {
        ComicElement element = withText(elementAt(kind, {100, 100, 90, 60}), paragraph);
        // Given to every kind so that the image and the sticker do not add "missing" issues to a
        // list that should hold only text ones.
        element.imageData = QByteArray("\x89PNG", 4);
        elements.append(element);
    }
    const ComicProject project = projectOf({pageOf(612, 792, elements)});
    const auto issues = ComicExportService::preflight(project, optionsFor(F::pdf, 300));
    // Panels, images and stickers may carry text but are never examined for it.
    ASSERT_EQ(idsOf(issues), (QStringList{u"text-"_s + upper(elements[0].id), u"text-"_s + upper(elements[1].id),
                                          u"text-"_s + upper(elements[2].id)}));
    EXPECT_EQ(issues[1], ComicPreflightIssue(u"text-"_s + upper(elements[1].id), Severity::warning,
                                             u"Text may overflow on page 1."_s, 0, elements[1].id, std::nullopt));
}

TEST(ComicPreflight, TextThatFitsGivesNothing)
{
    // The lines the page shows of the paragraph, and nothing more, fit.
    ComicElement caption = withText(elementAt(K::caption, {100, 100, 200, 80}), paragraph);
    // Takes the count from the text layout itself, using the caption's drawing rectangle, so the
    // test holds whichever font is installed.
    const qsizetype fitting =
        ComicTextDrawing::elementText(caption, ComicPDFRenderer::drawingRect(caption)).shownLength;
    // Both bounds are needed for the test to mean something: at zero the caption would be left
    // empty, and at the full length nothing would have been cut.
    ASSERT_GT(fitting, 0);
    ASSERT_LT(fitting, paragraph.size());
    caption.text = paragraph.left(fitting);
    // Without text there is nothing to overflow, however small the balloon.
    const ComicElement empty = withText(elementAt(K::balloon, {100, 300, 20, 20}), QString());

    EXPECT_EQ(preflightIDs(projectOf({pageOf(612, 792, {caption, empty})}), optionsFor(F::pdf, 300)),
              QStringList{u"ready"_s});
}

TEST(ComicPreflight, IssuesFollowPagesThenElementsThenCheckOrder)
{
    // Breaks two rules at once, having no image data and starting 40 points left of the page,
    // which shows the order of the checks within one element.
    ComicElement lostImage = elementAt(K::image, {-40, 10, 100, 100});
    lostImage.imageData.reset();
    // Also breaks two rules: its right edge is at 580 + 90 = 670 on a 612-point page, and the
    // paragraph does not fit.
    const ComicElement crowdedBalloon = withText(elementAt(K::balloon, {580, 10, 90, 60}), paragraph);
    const ComicElement offPage = elementAt(K::panel, {10, 780, 100, 100});
    const ComicProject project = projectOf({pageOf(612, 792, {offPage}), pageOf(1500, 1500),
                                            pageOf(612, 792, {lostImage, crowdedBalloon})});

    // The selection runs backwards, but the issues follow the project's page order. Size errors
    // for all selected pages come before any element issue, so page 1's precedes the overflow on
    // page 0. Within an element the order is missing image, overflow, then text.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 600, QList<qint64>{2, 1, 0})),
              (QStringList{u"dimensions-1"_s, u"overflow-"_s + upper(offPage.id), u"missing-"_s + upper(lostImage.id),
                           u"overflow-"_s + upper(lostImage.id), u"overflow-"_s + upper(crowdedBalloon.id),
                           u"text-"_s + upper(crowdedBalloon.id)}));
    // With no valid page selected, the faulty elements and the oversized page go unreported.
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 600, QList<qint64>{9})),
              (QStringList{u"pages"_s}));
}

TEST(ComicPreflight, MasterPageElementsAreNotExamined)
{
    // Placed directly on a page, this element would give both a missing-image error and an
    // overflow warning.
    ComicElement lostImage = elementAt(K::image, {-40, 10, 100, 100});
    lostImage.imageData.reset();
    const ComicMasterPage master{QUuid::createUuid(), u"Master"_s, {lostImage}};
    ComicPage page = pageOf(612, 792);
    // Ties the page to the master, so the clean result comes from master elements being skipped
    // and not from the master being unused.
    page.masterPageID = master.id;
    ComicProject project = projectOf({page});
    project.masterPages = QList<ComicMasterPage>{master};
    EXPECT_EQ(preflightIDs(project, optionsFor(F::png, 300)), QStringList{u"ready"_s});
}

TEST(ComicPreflight, OptionsOutOfEveryRangeNeverThrow)
{
    const ComicElement element = elementAt(K::panel, {10, 10, 50, 50});
    // The first page and its element are sound and must stay without issues even with a NaN bleed.
    // The second is a billion points wide with a NaN height, too large at any resolution used
    // here.
    const ComicProject project = projectOf({pageOf(612, 792, {element}), pageOf(1e9, std::nan(""))});
    for (A arrangement : {A::pageImages, A::webtoonStrip, A::socialCarousel}) {
        // Of the four indices only 0 and 1 exist; -1 and the largest integer are dropped without
        // an error of their own. The smallest integer serves as both dpi and target width, where
        // careless arithmetic could overflow.
        const ComicExportOptions odd = optionsFor(F::png, std::numeric_limits<qint64>::min(),
                                                  QList<qint64>{-1, 0, 1, std::numeric_limits<qint64>::max()},
                                                  std::nan(""), arrangement, std::numeric_limits<qint64>::min());
        // The same two issues are expected for every arrangement, so neither the NaN bleed nor the
        // absurd target width may add or hide one.
        EXPECT_EQ(preflightIDs(project, odd), (QStringList{u"dimensions-1"_s, u"low-resolution"_s}));
    }
}

}
