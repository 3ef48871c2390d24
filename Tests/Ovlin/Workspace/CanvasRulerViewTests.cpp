/*
 * Checks the canvas rulers at two levels. The tick tests call static functions of CanvasRulerView
 * and compare positions, lengths and labels, so they need no window. The drag tests show a whole
 * WorkspaceView on a made project, send mouse events straight to a ruler widget, and read the
 * outcome from the page view's pending guide, the project's guides and the undo stack. Tick and
 * guide positions are in page points while drags are in the ruler's widget coordinates, so the two
 * differ by the zoom.
 */
#include <QMouseEvent>
#include <QTest>

#include "Canvas/PageCanvasView.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/CanvasRulerView.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

namespace {

// Lengths are compared exactly, which suits whole values such as 10, 7 and 4. Positions are
// rounded to thousandths so that a computed 99.9999999 still equals the 100 of an expected list.
QList<double> positionsWithLength(const QList<CanvasRulerTick>& ticks, double length)
{
    QList<double> positions;
    for (const CanvasRulerTick& tick : ticks) {
        if (tick.length == length)
            positions.append(std::round(tick.position * 1000) / 1000);
    }
    return positions;
}

// Ticks without a label are passed over, so the result shows the order of the numbers but not
// which ticks carry them.
QStringList labels(const QList<CanvasRulerTick>& ticks)
{
    QStringList numbers;
    for (const CanvasRulerTick& tick : ticks) {
        if (tick.label)
            numbers.append(*tick.label);
    }
    return numbers;
}

// Both ends are included: steps(50, 550, 100) gives 50, 150 and so on up to 550. The values come
// from repeated addition, so a fractional step could drift past `to` and lose the last one.
QList<double> steps(double from, double to, double step)
{
    QList<double> values;
    for (double v = from; v <= to; v += step)
        values.append(v);
    return values;
}

// A drag as the pointer makes it: press on the ruler, a move past the 1-point threshold, a
// move to `to` and the release there, all in the ruler's own coordinates (the pointer grab sends
// moves outside the ruler to it too).
void drag(QWidget* ruler, QPointF from, QPointF to)
{
    // sendEvent returns only after the ruler has handled the event, so the event can live on the
    // stack and the result can be checked at once. `buttons` is the state after the event, hence
    // none at the release.
    const auto send = [ruler](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ruler->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(ruler, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPointF(2, 2), Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

}

TEST(CanvasRulerViewTicks, ALetterPageAtFullSizeIsNumberedEveryHundredPoints)
{
    // The arguments are the page's length, the zoom and the length at which the ruler is drawn; a
    // full ruler's drawn length is the page length times the zoom.
    const QList<CanvasRulerTick> top = CanvasRulerView::ticks(612, 1, 612);
    const QList<CanvasRulerTick> left = CanvasRulerView::ticks(792, 1, 792);
    EXPECT_EQ(labels(top), (QStringList{"0", "100", "200", "300", "400", "500", "600"}));
    EXPECT_EQ(labels(left), (QStringList{"0", "100", "200", "300", "400", "500", "600", "700"}));
    EXPECT_EQ(positionsWithLength(top, 10), steps(0, 600, 100));
    EXPECT_EQ(positionsWithLength(top, 7), steps(50, 550, 100));
    EXPECT_EQ(top.size(), 62); // every 10 points from 0 to 610
    EXPECT_NEAR(top.last().position, 610, 0.001);
    EXPECT_EQ(top.last().length, 4);
    EXPECT_NEAR(left.last().position, 790, 0.001);
    // A ruler drawn shorter than the page stops where it ends.
    EXPECT_NEAR(CanvasRulerView::ticks(612, 1, 300).last().position, 300, 0.001);
}

TEST(CanvasRulerViewTicks, TheMajorStepKeepsNumbersAtLeastFiftySixPointsApart)
{
    // Each step times its zoom has to reach 56. At 125% a step of 50 gives 62.5, but at 100% it
    // would give only 50, so 100 is expected there; at 50% even 100 falls short, hence 200.
    const QList<std::pair<double, double>> presets = {{0.5, 200}, {0.67, 100}, {0.85, 100},
                                                      {1.0, 100}, {1.25, 50},  {1.5, 50},
                                                      {0.1, 1000}, {4, 25}};
    for (const auto& [zoom, major] : presets)
        EXPECT_EQ(CanvasRulerView::resolvedMajorStep(zoom), major) << zoom;
    // At 125% the ticks follow the step: 10 points at every 50, 7 at every 25, 4 at every 5.
    const QList<CanvasRulerTick> ticks = CanvasRulerView::ticks(100, 1.25, 125);
    EXPECT_EQ(positionsWithLength(ticks, 10), (QList<double>{0, 50, 100}));
    EXPECT_EQ(positionsWithLength(ticks, 7), (QList<double>{25, 75}));
    // One tick at every 5 points from 0 to 100, both ends included: 100 / 5 + 1 = 21.
    EXPECT_EQ(ticks.size(), 21);
}

namespace {

// A shown workspace view on one 612 x 792 page with rulers on (the default without settings).
class RulerDragTest : public WorkspaceTest {
protected:
    // The view works on the controller that the base fixture opened, so it has to go before the
    // base tears down; left to the member's destructor it would go afterwards.
    void TearDown() override
    {
        view.reset();
        WorkspaceTest::TearDown();
    }

    // The zoom is set before the view is built, so the view comes up at that zoom. Waiting for
    // hasAppeared() lets the first-show steps finish before a test sends events to the rulers.
    void show(const ComicProject& project, double zoom)
    {
        WorkspaceController& workspace = open(project);
        workspace.state().setZoom(zoom);
        view = std::make_unique<WorkspaceView>(workspace);
        view->resize(1400, 1000);
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasAppeared(); }));
    }

    // Usable only after show(), since `view` is null until then.
    RulerPageCanvasView* pageView() const { return view->canvasArea()->currentPageView(); }
    // A page without a guide list counts as one with no guides.
    QList<ComicGuide> guides() const { return page(0).guides.value_or(QList<ComicGuide>()); }

    std::unique_ptr<WorkspaceView> view;
};

}

// Releases along the top ruler at 125%: only past the strip and within the page's width, both
// ends included, add a guide, at the pointer's x over the zoom.
TEST_F(RulerDragTest, TheTopRulerAddsAVerticalGuideWhereTheDragEnds)
{
    struct Case {
        QPointF release;
        std::optional<double> guide;
    };
    // At 125% the expected guide is x / 1.25: 250 gives 200 and 765 gives exactly 612, while 766
    // gives 612.8, which is past the page. The y only has to leave the 24-point strip, so 5000 is
    // accepted although the zoomed page ends at 990.
    const QList<Case> cases = {
        {{250, 30}, 200},
        {{250, 10}, std::nullopt},       // still on the ruler strip
        {{765, 300}, 612},               // exactly at the page's end
        {{766, 300}, std::nullopt},      // beyond it
        {{-1, 300}, std::nullopt},
        {{100, 5000}, 80},               // far below the page
    };
    // Each case shows a new project, which is why one guide and one undo entry are expected every
    // time rather than a growing count.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.release.x() << ", " << c.release.y());
        show(makeProject(1), 1.25);
        drag(pageView()->horizontalRuler(), {50, 12}, c.release);
        // The preview has to be gone after the release whether or not a guide was added.
        EXPECT_FALSE(pageView()->pendingGuide());
        if (!c.guide) {
            EXPECT_TRUE(guides().isEmpty());
            EXPECT_EQ(stack->count(), 0);
            continue;
        }
        ASSERT_EQ(guides().size(), 1);
        EXPECT_EQ(guides().first().axis, ComicGuideAxis::vertical);
        EXPECT_DOUBLE_EQ(guides().first().position, *c.guide);
        ASSERT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->undoText(), QStringLiteral("Add Vertical Guide"));
    }
}

TEST_F(RulerDragTest, TheLeftRulerKeepsTheExactPositionAndAGuideTooCloseIsRefused)
{
    // At 100% the release's y is the guide position itself, so 100.4 has to arrive without being
    // rounded to a whole point.
    show(makeProject(1), 1);
    drag(pageView()->verticalRuler(), {12, 50}, {60, 100.4});
    ASSERT_EQ(guides().size(), 1);
    EXPECT_EQ(guides().first().axis, ComicGuideAxis::horizontal);
    EXPECT_DOUBLE_EQ(guides().first().position, 100.4);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Add Horizontal Guide"));

    // Taken after the first guide was added, so the comparison shows that the second drag, only
    // 0.3 points away, changes nothing and leaves no undo entry.
    const ComicProject before = project();
    drag(pageView()->verticalRuler(), {12, 50}, {60, 100.7});
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 1);
}

// The preview follows the pointer as a 1-point line across the zoomed page, and goes when the
// pointer returns to the strip.
TEST_F(RulerDragTest, ThePreviewLineFollowsTheDrag)
{
    // The events are sent one by one here because drag() runs through to the release, and the
    // preview has to be read between the moves.
    show(makeProject(1), 1.25);
    QWidget* ruler = pageView()->horizontalRuler();
    const auto send = [ruler](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, ruler->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(ruler, &event);
    };
    send(QEvent::MouseButtonPress, {100, 12}, Qt::LeftButton);
    send(QEvent::MouseMove, {100.5, 12}, Qt::LeftButton); // under a point: no drag yet
    EXPECT_FALSE(pageView()->pendingGuide());
    send(QEvent::MouseMove, {250, 40}, Qt::LeftButton);
    ASSERT_TRUE(pageView()->pendingGuide());
    EXPECT_EQ(*pageView()->pendingGuide(), (PendingCanvasGuide{ComicGuideAxis::vertical, 200}));
    // The line is in the page view's coordinates: the 24-point strip comes before the ruler's x of
    // 250 and above the page, and the height is the zoomed page's 990.
    EXPECT_EQ(pageView()->pendingGuideLine(), QRectF(24 + 250, 24, 1, 792 * 1.25));
    // A y of 20 is back inside the 24-point strip, so the release that follows adds no guide.
    send(QEvent::MouseMove, {250, 20}, Qt::LeftButton);
    EXPECT_FALSE(pageView()->pendingGuide());
    send(QEvent::MouseButtonRelease, {250, 20}, Qt::NoButton);
    EXPECT_TRUE(guides().isEmpty());
}

TEST_F(RulerDragTest, TheCompanionsRulersAreDrawnButIgnoreDrags)
{
    ComicProject project = makeProject(2);
    ComicDocumentSettings settings;
    settings.displayMode = ComicPageDisplayMode::twoUp;
    project.documentSettings = settings;
    show(project, 1);
    // The local `project` hides the fixture's method of that name, hence `this->`. The copy is
    // taken after showing, so only the drag can account for a difference.
    const ComicProject before = this->project();
    RulerPageCanvasView* companion = view->canvasArea()->companionPageView();
    ASSERT_TRUE(companion->isVisible());
    EXPECT_TRUE(companion->horizontalRuler()->isVisible());
    // On the current page this drag would add a guide at 200, as it ends past the strip and within
    // the width.
    drag(companion->horizontalRuler(), {50, 12}, {200, 100});
    EXPECT_FALSE(companion->pendingGuide());
    EXPECT_EQ(this->project(), before);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(RulerDragTest, WithoutRulersThereIsOnlyThePage)
{
    show(makeProject(1), 1);
    EXPECT_EQ(pageView()->size(), QSize(612 + 24, 792 + 24));
    EXPECT_EQ(pageView()->scaledCanvas()->pos(), QPoint(24, 24));
    EXPECT_EQ(pageView()->horizontalRuler()->accessibleName(), QStringLiteral("Horizontal ruler"));
    EXPECT_EQ(pageView()->verticalRuler()->objectName(), QStringLiteral("canvas-ruler-vertical"));

    // The checks follow without a wait, so the page view has to apply the change during this call.
    // The canvas moves to the origin and the strip's 24 points leave the size.
    controller->setShowRulers(false);
    EXPECT_FALSE(pageView()->horizontalRuler()->isVisible());
    EXPECT_FALSE(pageView()->verticalRuler()->isVisible());
    EXPECT_FALSE(pageView()->rulerCorner()->isVisible());
    EXPECT_EQ(pageView()->size(), QSize(612, 792));
    EXPECT_EQ(pageView()->scaledCanvas()->pos(), QPoint(0, 0));
    // Turning the rulers off hides the guides on the canvas as well.
    EXPECT_FALSE(pageView()->scaledCanvas()->inputs().showsGuides);
}
