/*
 * Pins down which comic projects may be loaded by breaking a valid one-page project in small ways
 * and comparing the error that validateForLoading throws with an exact expected value. Small
 * builders supply the project, elements and guides, and validationFailure turns a throw into an
 * optional, so "loads" and "fails with this error" are compared the same way. A table covers the
 * single limits on either side of their boundary, while separate tests cover panel attachment, the
 * order of rules, the error texts, and the limits on master pages and path points. The tests also
 * call the element checks and the canAdd functions directly, so that editing and loading agree on
 * what is acceptable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "Model/ComicProjectValidation.h"

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay outside the
// unnamed namespace below. With it, a failed comparison prints the error's sentence instead of raw
// bytes.
void PrintTo(const ComicProjectValidationError& error, std::ostream* os)
{
    *os << error.what();
}

namespace {

using VError = ComicProjectValidationError;
// Every ordering comparison with NaN is false, so a range check written as x < low || x > high
// would accept it. The NaN rows guard against rules being rewritten that way.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Catches checks that test only one end of a range. The corner radius row negates it to cover the
// other direction.
constexpr double inf = std::numeric_limits<double>::infinity();

// The starting point of every table row, so it must itself pass validation; otherwise rows would
// report this project's fault rather than their own edit's.
ComicProject oneBlankPage()
{
    return ComicProject(2, QUuid::createUuid(), QStringLiteral("T"), {}, {}, {ComicPage::blank(1)});
}

// The kind defaults to caption because most rows change fields that are checked whatever the kind:
// a bubble count of 0, for example, is refused on a caption too. Tests where the kind matters pass
// it explicitly.
ComicElement element(ComicElementKind kind = ComicElementKind::caption)
{
    return ComicElement::make(kind, {300, 400});
}

// Each call creates a new id, so guides from separate calls never break the rule on duplicate ids.
// A test that needs a shared id has to copy one guide.
ComicGuide guide(ComicGuideAxis axis, double position)
{
    return {QUuid::createUuid(), axis, position};
}

// Returns the thrown error by value, or nullopt when the project loads. Only VError is caught, so
// an exception of another type escapes and fails the test instead of passing as a validation
// result.
std::optional<VError> validationFailure(const ComicProject& project)
{
    try {
        project.validateForLoading();
    } catch (const VError& error) {
        return error;
    }
    return std::nullopt;
}

// Builds one element and copies it, so all entries carry the same id. The rows that accept such
// lists therefore also show that repeated element ids on a page are no violation.
ComicElementList elements(qsizetype count)
{
    return ComicElementList(count, element());
}

// One table entry. A nullopt in expected means the edited project must load; otherwise the whole
// error must match, including the page number or count it carries.
struct Row {
    const char* name;
    std::function<void(ComicProject&)> edit;
    std::optional<VError> expected;
};

// Each row edits a valid one-page project; the expectation is the first violation or none.
TEST(ComicProjectValidation, BoundaryTable)
{
    // Allocated once and captured by reference in the rows. QByteArray is implicitly shared, so
    // giving it to eight elements adds no further 64 MiB buffers.
    const QByteArray limitImage(ComicProject::maximumEmbeddedImageBytes, 'x');
    // Turns an edit of one element into an edit of the project. The element goes on the first
    // page, which is why these rows expect errors naming page 1. The inner lambda captures by
    // value because it outlives this call's parameters.
    auto withElement = [](std::function<void(ComicElement&)> change,
                          ComicElementKind kind = ComicElementKind::caption) {
        return [change, kind](ComicProject& p) {
            ComicElement e = element(kind);
            change(e);
            p.pages[0].elements.append(e);
        };
    };
    // The same adapter for edits of the first page, again copying the callable so that the stored
    // row doesn't refer to a dead parameter.
    auto pageEdit = [](std::function<void(ComicPage&)> change) {
        return [change](ComicProject& p) { change(p.pages[0]); };
    };

    // Limits are inclusive, so rows come in pairs around them: 500 pages load and 501 don't, a
    // side of 72 passes and 71.5 fails. The format version is bounded only from above here, since
    // 0 and -1 load while 3 is refused.
    const std::vector<Row> rows = {
        {"version 2", [](ComicProject& p) { p.formatVersion = 2; }, std::nullopt},
        {"version 3", [](ComicProject& p) { p.formatVersion = 3; }, VError::unsupportedFormat(3)},
        {"version 0", [](ComicProject& p) { p.formatVersion = 0; }, std::nullopt},
        {"version -1", [](ComicProject& p) { p.formatVersion = -1; }, std::nullopt},
        {"no pages", [](ComicProject& p) { p.pages.clear(); }, VError::pageCount(0)},
        {"500 pages", [](ComicProject& p) { p.pages = QList<ComicPage>(500, ComicPage::blank(1)); }, std::nullopt},
        {"501 pages", [](ComicProject& p) { p.pages = QList<ComicPage>(501, ComicPage::blank(1)); }, VError::pageCount(501)},

        {"page 72 x 10000", pageEdit([](ComicPage& pg) { pg.width = 72; pg.height = 10000; }), std::nullopt},
        {"page 10000 x 72", pageEdit([](ComicPage& pg) { pg.width = 10000; pg.height = 72; }), std::nullopt},
        {"page 71.5 wide", pageEdit([](ComicPage& pg) { pg.width = 71.5; }), VError::invalidPageSize(1)},
        {"page 10000.5 high", pageEdit([](ComicPage& pg) { pg.height = 10000.5; }), VError::invalidPageSize(1)},
        {"page infinite height", pageEdit([](ComicPage& pg) { pg.height = inf; }), VError::invalidPageSize(1)},
        {"page NaN height", pageEdit([](ComicPage& pg) { pg.height = nan; }), VError::invalidPageSize(1)},
        {"third page bad", [](ComicProject& p) {
             // Two valid pages come first, so the error must carry the position of the faulty page
             // counted from one: index 2 is reported as page 3.
             p.pages = {ComicPage::blank(1), ComicPage::blank(2), ComicPage::blank(3)};
             p.pages[2].width = 0;
         }, VError::invalidPageSize(3)},
        {"bleed 144, inset 720", pageEdit([](ComicPage& pg) { pg.bleed = 144; pg.safeAreaInset = 720; }), std::nullopt},
        {"bleed and inset absent", pageEdit([](ComicPage& pg) { pg.bleed.reset(); pg.safeAreaInset.reset(); }), std::nullopt},
        {"bleed 144.01", pageEdit([](ComicPage& pg) { pg.bleed = 144.01; }), VError::invalidPageSize(1)},
        {"bleed -0.01", pageEdit([](ComicPage& pg) { pg.bleed = -0.01; }), VError::invalidPageSize(1)},
        {"inset NaN", pageEdit([](ComicPage& pg) { pg.safeAreaInset = nan; }), VError::invalidPageSize(1)},
        {"inset 720.5", pageEdit([](ComicPage& pg) { pg.safeAreaInset = 720.5; }), VError::invalidPageSize(1)},

        {"256 guides", pageEdit([](ComicPage& pg) {
             // The guide list is optional, so a list is assigned before the loop; using -> on an
             // empty optional would be undefined behaviour. Positions run from 0 to 255, which
             // also makes 0 an accepted position.
             pg.guides = QList<ComicGuide>();
             for (int i = 0; i < 256; ++i) pg.guides->append(guide(ComicGuideAxis::vertical, i));
         }), std::nullopt},
        {"257 guides", pageEdit([](ComicPage& pg) {
             pg.guides = QList<ComicGuide>();
             for (int i = 0; i < 257; ++i) pg.guides->append(guide(ComicGuideAxis::vertical, i));
         }), VError::invalidGuide(1)},
        {"guides sharing an id", pageEdit([](ComicPage& pg) {
             // Both entries are copies of one guide and so have the same id, which a page doesn't
             // allow.
             const ComicGuide g = guide(ComicGuideAxis::vertical, 10);
             pg.guides = QList<ComicGuide>{g, g};
         }), VError::invalidGuide(1)},
        {"same guide id on two pages", [](ComicProject& p) {
             // Guide ids need to be unique only within a page. A set of seen ids carried over from
             // page 1 to page 2 would wrongly refuse this project.
             const ComicGuide g = guide(ComicGuideAxis::vertical, 10);
             p.pages = {ComicPage::blank(1), ComicPage::blank(2)};
             p.pages[0].guides = QList<ComicGuide>{g};
             p.pages[1].guides = QList<ComicGuide>{g};
         }, std::nullopt},
        {"vertical guide at page width", pageEdit([](ComicPage& pg) {
             pg.guides = QList<ComicGuide>{guide(ComicGuideAxis::vertical, pg.width)};
         }), std::nullopt},
        {"vertical guide at 700 on 800 x 600", pageEdit([](ComicPage& pg) {
             // The page is wider than it is high so that 700 tells the axes apart: a vertical
             // guide is measured against the width of 800 and fits.
             pg.width = 800; pg.height = 600;
             pg.guides = QList<ComicGuide>{guide(ComicGuideAxis::vertical, 700)};
         }), std::nullopt},
        {"horizontal guide at 700 on 800 x 600", pageEdit([](ComicPage& pg) {
             // The same position on the other axis is measured against the height of 600, so 700
             // lies off the page.
             pg.width = 800; pg.height = 600;
             pg.guides = QList<ComicGuide>{guide(ComicGuideAxis::horizontal, 700)};
         }), VError::invalidGuide(1)},
        {"guide at -0.5", pageEdit([](ComicPage& pg) {
             pg.guides = QList<ComicGuide>{guide(ComicGuideAxis::horizontal, -0.5)};
         }), VError::invalidGuide(1)},
        {"guide at NaN", pageEdit([](ComicPage& pg) {
             pg.guides = QList<ComicGuide>{guide(ComicGuideAxis::horizontal, nan)};
         }), VError::invalidGuide(1)},
        {"absent guide list", pageEdit([](ComicPage& pg) { pg.guides.reset(); }), std::nullopt},

        {"20000 elements", [](ComicProject& p) {
             // 15000 + 5000 reaches the limit of 20000 exactly. Splitting the elements over two
             // pages shows that the limit applies to the project's sum.
             p.pages = {ComicPage::blank(1), ComicPage::blank(2)};
             p.pages[0].elements = elements(15000);
             p.pages[1].elements = elements(5000);
         }, std::nullopt},
        // The running total is reported, and it is checked before any element of page 2:
        // the broken element there is never reached.
        {"15000 + 6000 elements", [](ComicProject& p) {
             p.pages = {ComicPage::blank(1), ComicPage::blank(2)};
             p.pages[0].elements = elements(15000);
             p.pages[1].elements = elements(6000);
             p.pages[1].elements.writable(0).frame.size.width = 0;
         }, VError::tooManyElements(21000)},
        {"page 2 guides checked before the total", [](ComicProject& p) {
             p.pages = {ComicPage::blank(1), ComicPage::blank(2)};
             p.pages[0].elements = elements(15000);
             p.pages[1].elements = elements(6000);
             // The total of 21000 is over the limit here as well, yet the guide error is expected:
             // a page's guides are examined before its elements are added to the total.
             p.pages[1].guides = QList<ComicGuide>{guide(ComicGuideAxis::vertical, -1)};
         }, VError::invalidGuide(2)},

        {"1 x 1 element at the coordinate bounds", withElement([](ComicElement& e) {
             // Both coordinates sit on their bound and both sides have the minimum length of 1.
             // The bound concerns the origin alone: the far edge, at y = 100001, may lie beyond
             // it.
             e.frame = CanvasRect(-100000, 100000, 1, 1);
         }), std::nullopt},
        {"element 10000 x 10000", withElement([](ComicElement& e) { e.frame = CanvasRect(0, 0, 10000, 10000); }), std::nullopt},
        {"element 0.5 wide", withElement([](ComicElement& e) { e.frame.size.width = 0.5; }), VError::invalidElementGeometry(1)},
        {"element 10000.5 high", withElement([](ComicElement& e) { e.frame.size.height = 10000.5; }), VError::invalidElementGeometry(1)},
        {"element x beyond bound", withElement([](ComicElement& e) { e.frame.origin.x = -100000.5; }), VError::invalidElementGeometry(1)},
        {"element y NaN", withElement([](ComicElement& e) { e.frame.origin.y = nan; }), VError::invalidElementGeometry(1)},
        {"opacity 5", withElement([](ComicElement& e) { e.opacity = 5; }), std::nullopt},
        {"opacity NaN", withElement([](ComicElement& e) { e.opacity = nan; }), VError::invalidElementGeometry(1)},
        {"rotation infinite", withElement([](ComicElement& e) { e.rotationDegrees = inf; }), VError::invalidElementGeometry(1)},
        {"stroke width NaN", withElement([](ComicElement& e) { e.strokeWidth = nan; }), VError::invalidElementGeometry(1)},
        {"corner radius -inf", withElement([](ComicElement& e) { e.cornerRadius = -inf; }), VError::invalidElementGeometry(1)},
        {"font size 4", withElement([](ComicElement& e) { e.fontSize = 4; }), std::nullopt},
        {"font size 512", withElement([](ComicElement& e) { e.fontSize = 512; }), std::nullopt},
        {"font size 3.9", withElement([](ComicElement& e) { e.fontSize = 3.9; }), VError::invalidElementGeometry(1)},
        {"font size 512.1", withElement([](ComicElement& e) { e.fontSize = 512.1; }), VError::invalidElementGeometry(1)},
        {"tail anchor 1.01", withElement([](ComicElement& e) { e.balloonTailAnchor = 1.01; }), VError::invalidElementGeometry(1)},
        {"tail length -0.01", withElement([](ComicElement& e) { e.balloonTailLength = -0.01; }), VError::invalidElementGeometry(1)},
        {"tail width 0.04 passes", withElement([](ComicElement& e) { e.balloonTailWidth = 0.04; }), std::nullopt},
        {"tail width 0.81", withElement([](ComicElement& e) { e.balloonTailWidth = 0.81; }), VError::invalidElementGeometry(1)},
        {"line spacing 121", withElement([](ComicElement& e) { e.letteringLineSpacing = 121; }), VError::invalidElementGeometry(1)},
        {"shear -0.8 passes", withElement([](ComicElement& e) { e.letteringShear = -0.8; }), std::nullopt},
        {"shear 0.81", withElement([](ComicElement& e) { e.letteringShear = 0.81; }), VError::invalidElementGeometry(1)},
        {"depth 48.5", withElement([](ComicElement& e) { e.letteringDepth = 48.5; }), VError::invalidElementGeometry(1)},
        {"image scale 0.09", withElement([](ComicElement& e) { e.imageScale = 0.09; }), VError::invalidElementGeometry(1)},
        {"image scale 16 passes", withElement([](ComicElement& e) { e.imageScale = 16; }), std::nullopt},
        {"offset x 4.1", withElement([](ComicElement& e) { e.imageOffsetX = 4.1; }), VError::invalidElementGeometry(1)},
        {"offset y -4.1", withElement([](ComicElement& e) { e.imageOffsetY = -4.1; }), VError::invalidElementGeometry(1)},
        {"filter intensity 1.1", withElement([](ComicElement& e) { e.imageFilterIntensity = 1.1; }), VError::invalidElementGeometry(1)},
        {"alpha tolerance 0.005", withElement([](ComicElement& e) { e.instantAlphaTolerance = 0.005; }), VError::invalidElementGeometry(1)},
        {"alpha tolerance 0.85 passes", withElement([](ComicElement& e) { e.instantAlphaTolerance = 0.85; }), std::nullopt},
        {"exposure 2.1", withElement([](ComicElement& e) { e.imageExposure = 2.1; }), VError::invalidElementGeometry(1)},
        {"contrast 0.49", withElement([](ComicElement& e) { e.imageContrast = 0.49; }), VError::invalidElementGeometry(1)},
        {"saturation 2.01", withElement([](ComicElement& e) { e.imageSaturation = 2.01; }), VError::invalidElementGeometry(1)},
        {"warmth -1.01", withElement([](ComicElement& e) { e.imageWarmth = -1.01; }), VError::invalidElementGeometry(1)},
        {"quarter turns 3 passes", withElement([](ComicElement& e) { e.imageRotationQuarterTurns = 3; }), std::nullopt},
        {"quarter turns 4", withElement([](ComicElement& e) { e.imageRotationQuarterTurns = 4; }), VError::invalidElementGeometry(1)},
        {"quarter turns -1", withElement([](ComicElement& e) { e.imageRotationQuarterTurns = -1; }), VError::invalidElementGeometry(1)},

        {"image of exactly 64 MiB", withElement([&](ComicElement& e) { e.imageData = limitImage; }), std::nullopt},
        {"image one byte over 64 MiB", withElement([](ComicElement& e) {
             // Built inside the lambda, so this second large buffer exists only while its row
             // runs.
             e.imageData = QByteArray(ComicProject::maximumEmbeddedImageBytes + 1, 'x');
         }), VError::imageTooLarge(1)},
        // Eight elements share one 64 MiB buffer: exactly 512 MiB in total.
        {"images totalling 512 MiB", [&](ComicProject& p) {
             for (int i = 0; i < 8; ++i) { ComicElement e = element(); e.imageData = limitImage; p.pages[0].elements.append(e); }
         }, std::nullopt},
        {"one byte over 512 MiB, on page 2", [&](ComicProject& p) {
             p.pages = {ComicPage::blank(1), ComicPage::blank(2)};
             // Brings page 1 to exactly 8 x 64 = 512 MiB. Bytes are counted once per element, even
             // though the elements share one buffer.
             for (int i = 0; i < 8; ++i) { ComicElement e = element(); e.imageData = limitImage; p.pages[0].elements.append(e); }
             // A single byte takes the running total past the limit on page 2. The zero-width
             // element after it would give invalidElementGeometry(2), so the expected error shows
             // that the total is checked at each element rather than after the page.
             ComicElement crossing = element();
             crossing.imageData = QByteArray(1, 'x');
             ComicElement laterBroken = element();
             laterBroken.frame.size.width = 0;
             p.pages[1].elements = {crossing, laterBroken};
         }, VError::projectImagesTooLarge()},
        {"storage path without bytes", withElement([](ComicElement& e) { e.imageStoragePath = QStringLiteral("Assets/a.image"); }), VError::missingImageAsset(1)},
        {"empty storage path without bytes", withElement([](ComicElement& e) { e.imageStoragePath = QString(); }), VError::missingImageAsset(1)},
        {"storage path with bytes", withElement([](ComicElement& e) {
             e.imageStoragePath = QStringLiteral("Assets/a.image");
             // These three bytes are no decodable image. Validation asks only whether bytes are
             // present for the path, not what they contain.
             e.imageData = QByteArray("png");
         }), std::nullopt},

        {"12 tails pass", withElement([](ComicElement& e) {
             // All twelve tails have a null id, so tail ids need be neither set nor unique. Twelve
             // is the highest accepted number.
             e.balloonTails = QList<ComicBalloonTail>(12, ComicBalloonTail{QUuid(), 0.5, 0.5, 0.5, false, 0});
         }, ComicElementKind::balloon), std::nullopt},
        {"13 tails", withElement([](ComicElement& e) {
             e.balloonTails = QList<ComicBalloonTail>(13, ComicBalloonTail{QUuid(), 0.5, 0.5, 0.5, false, 0});
         }, ComicElementKind::balloon), VError::invalidElementGeometry(1)},
        {"tail of length 0", withElement([](ComicElement& e) {
             // The third value is the tail's length. Zero is refused here, while 0.01 passes in
             // the next row.
             e.balloonTails = QList<ComicBalloonTail>{{QUuid(), 0.5, 0, 0.5, false, 0}};
         }, ComicElementKind::balloon), VError::invalidElementGeometry(1)},
        {"tail bend -1 and width 1 pass", withElement([](ComicElement& e) {
             // The fourth value is the width and the last one the bend, here at values that must
             // still be accepted.
             e.balloonTails = QList<ComicBalloonTail>{{QUuid(), 0, 0.01, 1, false, -1}};
         }, ComicElementKind::balloon), std::nullopt},
        {"tail bend NaN", withElement([](ComicElement& e) {
             e.balloonTails = QList<ComicBalloonTail>{{QUuid(), 0.5, 0.5, 0.5, false, nan}};
         }, ComicElementKind::balloon), VError::invalidElementGeometry(1)},
        {"bubble count 0", withElement([](ComicElement& e) { e.balloonBubbleCount = 0; }), VError::invalidElementGeometry(1)},
        {"bubble count 12", withElement([](ComicElement& e) { e.balloonBubbleCount = 12; }), std::nullopt},
        {"bubble count 13", withElement([](ComicElement& e) { e.balloonBubbleCount = 13; }), VError::invalidElementGeometry(1)},

        {"empty compound path list", withElement([](ComicElement& e) { e.compoundPaths = QList<QList<CanvasPoint>>(); }), VError::invalidElementGeometry(1)},
        {"compound point at the tolerance", withElement([](ComicElement& e) {
             // Path coordinates range from 0 to 1 with a tolerance of 0.001 on either side, so
             // 1.001 and -0.001 just pass and 1.0011 in the next row doesn't.
             e.compoundPaths = QList<QList<CanvasPoint>>{{{1.001, -0.001}, {0, 1}, {1, 1}}};
         }), std::nullopt},
        {"compound point beyond the tolerance", withElement([](ComicElement& e) {
             e.compoundPaths = QList<QList<CanvasPoint>>{{{1.0011, 0}, {0, 1}, {1, 1}}};
         }), VError::invalidElementGeometry(1)},
        {"compound sub-path of two points", withElement([](ComicElement& e) {
             // A sub-path needs at least three points, because two enclose no area.
             e.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 1}}};
         }), VError::invalidElementGeometry(1)},
        {"129 compound sub-paths", withElement([](ComicElement& e) {
             // One more than the 128 sub-paths allowed. The triangles themselves are valid, so
             // only their number can cause the error.
             e.compoundPaths = QList<QList<CanvasPoint>>(129, QList<CanvasPoint>{{0, 0}, {1, 0}, {1, 1}});
         }), VError::invalidElementGeometry(1)},
        {"compound sub-path of 4097 points", withElement([](ComicElement& e) {
             // One point over the limit of 4096 for a sub-path. A shape with both counts at their
             // maximum is accepted in the test of path points further down.
             e.compoundPaths = QList<QList<CanvasPoint>>{QList<CanvasPoint>(4097, CanvasPoint{0.5, 0.5})};
         }), VError::invalidElementGeometry(1)},

        {"fields outside the rules pass", withElement([](ComicElement& e) {
             // Documents what loading deliberately lets through: non-finite freeform points, warp
             // and tilt, and text of any tested length. Freeform points still count towards the
             // project's path point limit, by number and not by value.
             e.freeformPoints = QList<CanvasPoint>{{nan, inf}};
             e.letteringWarp = nan;
             e.glyphTiltDegrees = inf;
             e.text = QString(100000, QLatin1Char('x'));
         }), std::nullopt},
        {"master pages are not examined", [](ComicProject& p) {
             // On an ordinary page this element would fail twice, for its NaN width and its
             // missing image. On a master page neither is checked; only the size limits tested
             // further down apply.
             ComicElement bad = element();
             bad.frame.size.width = nan;
             bad.imageStoragePath = QStringLiteral("Assets/gone.image");
             p.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), QStringLiteral("M"), {bad}}};
         }, std::nullopt},
    };

    for (const Row& row : rows) {
        // Built anew for each row, so no edit carries over into the next one.
        ComicProject project = oneBlankPage();
        row.edit(project);
        // Copied after the edit, so that the second expectation proves validation leaves even a
        // faulty project unchanged instead of repairing it.
        const ComicProject before = project;
        EXPECT_EQ(validationFailure(project), row.expected) << row.name;
        EXPECT_EQ(project, before) << row.name;
    }
}

TEST(ComicProjectValidation, PanelAttachment)
{
    // Two pages with a panel each let the cases separate a panel on the same page from one that
    // exists elsewhere in the project.
    ComicProject project = oneBlankPage();
    project.pages.append(ComicPage::blank(2));
    const ComicElement panelOnOne = element(ComicElementKind::panel);
    const ComicElement panelOnTwo = element(ComicElementKind::panel);
    project.pages[0].elements = {panelOnOne};
    project.pages[1].elements = {panelOnTwo};

    // Attachment is valid only for a balloon that names a panel on its own page. A caption is
    // refused even with the right panel, and an unknown id is refused like one from page 2.
    struct Case { ComicElementKind kind; QUuid panel; bool valid; };
    for (const Case& c : {Case{ComicElementKind::balloon, panelOnOne.id, true},
                          Case{ComicElementKind::caption, panelOnOne.id, false},
                          Case{ComicElementKind::balloon, panelOnTwo.id, false},
                          Case{ComicElementKind::balloon, QUuid::createUuid(), false}}) {
        ComicProject p = project;
        ComicElement attached = element(c.kind);
        attached.attachedPanelID = c.panel;
        p.pages[0].elements.prepend(attached); // before the panel: panels are collected first
        EXPECT_EQ(validationFailure(p),
                  c.valid ? std::nullopt : std::optional(VError::invalidElementGeometry(1)));
        // The standalone check gets the ids of the page's panels from its caller. Given page 1's
        // single panel, it must reach the same verdict as full validation.
        EXPECT_EQ(ComicProjectValidation::isElementValid(attached, {panelOnOne.id}), c.valid);
    }
}

// Within one element the rules run in order: the image checks come before the later geometry rules.
TEST(ComicProjectValidation, FirstViolationWins)
{
    ComicProject project = oneBlankPage();
    ComicElement e = element();
    e.imageStoragePath = QStringLiteral("Assets/x.image");
    // This is refused as a geometry error when it stands alone, so getting the missing image
    // instead shows which rule runs first.
    e.balloonBubbleCount = 0;
    project.pages[0].elements = {e};
    EXPECT_EQ(validationFailure(project), VError::missingImageAsset(1));

    // A font size below the minimum of 4 is now a third violation. The result changes to a
    // geometry error, so the font size is checked before the image, and the bubble count after it.
    project.pages[0].elements.writable(0).fontSize = 1;
    EXPECT_EQ(validationFailure(project), VError::invalidElementGeometry(1));
}

TEST(ComicProjectValidationError, SentencesAndEquality)
{
    // The number given to each factory must appear in its sentence. The exact wording is fixed
    // here, so a change of text has to be made in both places.
    const std::pair<VError, const char*> sentences[] = {
        {VError::unsupportedFormat(3), "This document uses unsupported Ovlin format version 3."},
        {VError::pageCount(501), "This document contains an unsupported number of pages (501)."},
        {VError::invalidPageSize(3), "Page 3 has an invalid canvas size."},
        {VError::tooManyElements(21000), "This document contains too many elements (21000)."},
        {VError::invalidElementGeometry(2), "Page 2 contains an element with invalid geometry."},
        {VError::imageTooLarge(1), "Page 1 contains an embedded image larger than 64 MB."},
        {VError::missingImageAsset(4), "Page 4 refers to an image that is missing from the project package."},
        {VError::invalidGuide(7), "Page 7 contains an invalid ruler guide."},
        {VError::projectImagesTooLarge(), "The document contains more than 512 MB of embedded image data."},
        {VError::masterPagesTooLarge(), "The master pages of this document hold more than Ovlin supports."},
    };
    for (const auto& [error, sentence] : sentences)
        EXPECT_EQ(error.message(), QString::fromUtf8(sentence));

    // Equality covers both the kind of error and its number. The other tests depend on this:
    // without it, an error naming the wrong page would go unnoticed.
    EXPECT_EQ(VError::invalidGuide(2), VError::invalidGuide(2));
    EXPECT_FALSE(VError::invalidGuide(2) == VError::invalidGuide(3));
    EXPECT_FALSE(VError::invalidGuide(2) == VError::invalidPageSize(2));
}

TEST(ComicProjectValidation, ElementChecksForOutsideInput)
{
    ComicElement e = element();
    EXPECT_TRUE(ComicProjectValidation::hasValidGeometry(e));
    EXPECT_TRUE(ComicProjectValidation::isElementValid(e));

    // A path without bytes separates the two checks: hasValidGeometry ignores the missing image,
    // while isElementValid includes it.
    e.imageStoragePath = QStringLiteral("Assets/x.image");
    EXPECT_TRUE(ComicProjectValidation::hasValidGeometry(e));
    EXPECT_FALSE(ComicProjectValidation::isElementValid(e));

    // Cleared first, so that the empty compound path list is the only violation left and both
    // checks must refuse the element because of it.
    e.imageStoragePath.reset();
    e.compoundPaths = QList<QList<CanvasPoint>>();
    EXPECT_FALSE(ComicProjectValidation::hasValidGeometry(e));
    EXPECT_FALSE(ComicProjectValidation::isElementValid(e));
}

// Master pages count towards limits of their own, and path points towards one for the whole
// project; the editing checks refuse exactly what validation would.
TEST(ComicProjectValidation, MasterPagesAndPathPointsHaveLimits)
{
    // Puts the first element on master A and the rest on B, so a limit is exceeded only if the
    // validator adds up all master pages. An empty list gives two empty masters.
    const auto withMaster = [](ComicElementList masterElements) {
        ComicProject project = oneBlankPage();
        project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), "A", masterElements.mid(0, 1)},
                                                     {QUuid::createUuid(), "B", masterElements.mid(1)}};
        return project;
    };
    const qsizetype limit = ComicProject::maximumMasterPageElementCount;
    EXPECT_EQ(validationFailure(withMaster(elements(limit))), std::nullopt);
    EXPECT_EQ(validationFailure(withMaster(elements(limit + 1))), VError::masterPagesTooLarge());
    // Adding is judged by the resulting total: limit - 1 plus one element still fits, and limit
    // plus one doesn't.
    EXPECT_TRUE(withMaster(elements(limit - 1)).canAddMasterElements({element()}));
    EXPECT_FALSE(withMaster(elements(limit)).canAddMasterElements({element()}));

    // Images: 64 MiB each at most, 512 MiB on all master pages together.
    ComicElement image = element(ComicElementKind::image);
    image.imageData = QByteArray(ComicProject::maximumEmbeddedImageBytes, 'i'); // shared by the copies
    // 512 / 64 = 8 images fill the allowance, and the ninth brings the total to 576 MiB.
    const qsizetype imagesAtLimit = ComicProject::maximumMasterPageImageBytes / ComicProject::maximumEmbeddedImageBytes;
    EXPECT_EQ(validationFailure(withMaster(ComicElementList(imagesAtLimit, image))), std::nullopt);
    EXPECT_EQ(validationFailure(withMaster(ComicElementList(imagesAtLimit + 1, image))), VError::masterPagesTooLarge());
    EXPECT_FALSE(withMaster(ComicElementList(imagesAtLimit, image)).canAddMasterElements({image}));
    ComicElement oversized = image;
    // Appending detaches this copy from the shared buffer, so image itself stays at exactly 64
    // MiB. On a master page one oversized image gives masterPagesTooLarge, not the imageTooLarge
    // used for ordinary pages.
    oversized.imageData->append('x');
    EXPECT_EQ(validationFailure(withMaster({oversized})), VError::masterPagesTooLarge());
    EXPECT_FALSE(withMaster({}).canAddMasterElements({oversized}));

    // Path points: compound paths, freeform outlines and lettering paths, pages and masters.
    const QList<CanvasPoint> fullPath(4096, CanvasPoint{0.5, 0.5});
    ComicElement shape = element(ComicElementKind::panel);
    shape.compoundPaths = QList<QList<CanvasPoint>>(128, fullPath); // 524288 points
    // Fatal on failure, because everything below relies on this shape using up the point limit
    // exactly, so that a single further point exceeds it.
    ASSERT_EQ(ComicProject::pathPointCount(shape), ComicProject::maximumPathPointCount);
    ComicProject project = oneBlankPage();
    project.pages[0].elements = {shape};
    EXPECT_EQ(validationFailure(project), std::nullopt);
    ComicElement lettering = element(ComicElementKind::lettering);
    // One point makes 524289. Both canAdd functions must refuse it, since pages and master pages
    // draw on the same allowance.
    lettering.letteringPath = QList<CanvasPoint>{{0, 0}};
    EXPECT_FALSE(project.canAddElements({lettering}));
    EXPECT_FALSE(project.canAddMasterElements({lettering}));
    project.pages.append(ComicPage::blank(2));
    project.pages[1].elements = {lettering};
    // The error names the page on which the running count goes over the limit. Page 1 is exactly
    // full, so the single point on page 2 is the one reported.
    EXPECT_EQ(validationFailure(project), VError::invalidElementGeometry(2));
    // Takes the count back to the limit, so that the master page added next is what exceeds it.
    project.pages.removeLast();
    ComicElement freeform = element(ComicElementKind::panel);
    freeform.freeformPoints = QList<CanvasPoint>{{0, 0}};
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), "M", {freeform}}};
    // The same kind of excess is reported as masterPagesTooLarge when the extra point lies on a
    // master page, as that error needs no page number.
    EXPECT_EQ(validationFailure(project), VError::masterPagesTooLarge());
}

}
