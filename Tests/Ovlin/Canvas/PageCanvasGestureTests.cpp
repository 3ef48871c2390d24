#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

#include "Canvas/PageCanvasView.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

namespace {

using CanvasTestSupport::makeElement;

// The canvas in a window's content on a workspace, shown without the window, driven with the
// pointer in page points.
class PageCanvasGestureTest : public WorkspaceTest {
protected:
    void TearDown() override
    {
        area.reset();
        WorkspaceTest::TearDown();
    }

    // Opens one page holding `elements` (and `guides`), and shows its canvas.
    void show(const ComicElementList& elements, const QList<ComicGuide>& guides = {})
    {
        area.reset();
        ComicProject project = makeProject(2);
        project.pages[0].elements = elements;
        if (!guides.isEmpty())
            project.pages[0].guides = guides;
        open(project);
        area = std::make_unique<WorkspaceView>(*controller);
        area->resize(1400, 900);
        area->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return area->hasAppeared(); }));
        canvas = area->canvasArea()->currentPageView()->scaledCanvas();
    }

    QPoint at(CanvasPoint point) const
    {
        return QPoint(qRound(point.x * canvas->zoom()), qRound(point.y * canvas->zoom()));
    }
    void press(CanvasPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(canvas, Qt::LeftButton, modifiers, at(point));
    }
    // Moves in three steps, so that the drag has changes before its end.
    void moveTo(CanvasPoint from, CanvasPoint to)
    {
        for (const double t : {1.0 / 3, 2.0 / 3, 1.0})
            QTest::mouseMove(canvas, at({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    void release(CanvasPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, at(point));
    }
    void drag(CanvasPoint from, CanvasPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        moveTo(from, to);
        release(to, modifiers);
    }

    const ComicElement& element(int index) { return page(0).elements[index]; }
    QUuid id(int index) { return page(0).elements[index].id; }

    std::unique_ptr<WorkspaceView> area;
    PageCanvasView* canvas = nullptr;
};

}

TEST_F(PageCanvasGestureTest, SnapsWithinSixPointsWithALineAndNotAtSeven)
{
    // The moving element's left edge near the other's left edge (150); nothing else is near.
    for (const auto& [dx, x, lines] : {std::tuple{134.0, 150.0, QList<double>{150}}, {133.0, 143.0, QList<double>{}}}) {
        show({makeElement(ComicElementKind::caption, {10, 100, 30, 30}), makeElement(ComicElementKind::panel, {150, 400, 80, 80})});
        press({25, 115});
        moveTo({25, 115}, {25 + dx, 115});
        EXPECT_EQ(element(0).frame, CanvasRect(x, 100, 30, 30)) << dx;
        EXPECT_EQ(canvas->verticalSnapLines(), lines);
        EXPECT_TRUE(canvas->horizontalSnapLines().isEmpty());
        EXPECT_TRUE(controller->editPath().isContinuousEditOpen());
        release({25 + dx, 115});
        EXPECT_TRUE(canvas->verticalSnapLines().isEmpty());
        EXPECT_FALSE(controller->editPath().isContinuousEditOpen());
        ASSERT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->undoText(), QStringLiteral("Move Elements"));
        // The dragged element was selected at the first change.
        EXPECT_EQ(controller->state().selectedElementID(), std::optional<QUuid>(id(0)));
    }
}

TEST_F(PageCanvasGestureTest, TheClampHoldsAGroupBackAndHidesItsSnapLine)
{
    const QUuid group = QUuid::createUuid();
    ComicElement edge = makeElement(ComicElementKind::panel, {500, 100, 112, 50});
    ComicElement dragged = makeElement(ComicElementKind::panel, {400, 200, 50, 50});
    edge.groupID = group;
    dragged.groupID = group;
    // A guide 2 points right of the dragged element's right edge after a 20-point drag.
    show({edge, dragged}, {{QUuid::createUuid(), ComicGuideAxis::vertical, 472}});
    press({425, 225});
    moveTo({425, 225}, {445, 225});
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{500, 100}));
    EXPECT_EQ(element(1).frame.origin, (CanvasPoint{400, 200}));
    EXPECT_TRUE(canvas->verticalSnapLines().isEmpty());
    EXPECT_EQ(controller->state().selectedElementIDs(), (QSet<QUuid>{id(0), id(1)}));
    release({445, 225});
}

TEST_F(PageCanvasGestureTest, WithSnappingOffElementsOnlyStayOnThePage)
{
    show({makeElement(ComicElementKind::caption, {20, 100, 30, 30}), makeElement(ComicElementKind::panel, {150, 400, 80, 80})});
    controller->setSnapToGuides(false);
    // 128 would snap to the panel's left edge with snapping on; -40 would leave the page.
    drag({35, 115}, {163, 115});
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{148, 100}));
    drag({163, 115}, {-100, 115});
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{0, 100}));
    EXPECT_TRUE(canvas->verticalSnapLines().isEmpty());
}

TEST_F(PageCanvasGestureTest, ALockedMemberStaysAndTheOthersSnapToIt)
{
    ComicElement locked = makeElement(ComicElementKind::panel, {200, 300, 100, 100});
    locked.isLocked = true;
    show({makeElement(ComicElementKind::caption, {40, 100, 30, 30}), locked});
    controller->state().setSelectedElementIDs({id(0), id(1)});
    controller->state().setSelectedElementID(id(0));
    // 156 to the right puts the caption's left edge at 196: 4 from the locked panel's 200.
    drag({55, 115}, {211, 115});
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{200, 100}));
    EXPECT_EQ(element(1).frame, CanvasRect(200, 300, 100, 100));
    stack->undo();
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{40, 100}));
}

TEST_F(PageCanvasGestureTest, AnAttachedBalloonFollowsItsPanelAndIsReattachedOnRelease)
{
    ComicElement first = makeElement(ComicElementKind::panel, {50, 50, 200, 200});
    ComicElement second = makeElement(ComicElementKind::panel, {320, 50, 200, 200});
    ComicElement balloon = makeElement(ComicElementKind::balloon, {100, 100, 60, 40});
    balloon.attachedPanelID = first.id;
    show({first, second, balloon});

    // The panel drags its balloon along: both move by the same offset.
    drag({60, 230}, {70, 245});
    const CanvasPoint panelMoved = element(0).frame.origin;
    EXPECT_EQ(element(2).frame.origin.x - 100, panelMoved.x - 50);
    EXPECT_EQ(element(2).frame.origin.y - 100, panelMoved.y - 50);
    EXPECT_EQ(element(2).attachedPanelID, std::optional<QUuid>(id(0)));

    // Onto the second panel, then off every panel.
    const CanvasPoint balloonCentre = element(2).frame.center();
    drag(balloonCentre, {400, 150});
    EXPECT_EQ(element(2).attachedPanelID, std::optional<QUuid>(id(1)));
    drag({400, 150}, {400, 600});
    EXPECT_EQ(element(2).attachedPanelID, std::nullopt);
    EXPECT_EQ(stack->count(), 3);
}

TEST_F(PageCanvasGestureTest, TheMarqueeSelectsWhatItTouchesAndNothingUnderFivePoints)
{
    ComicElement locked = makeElement(ComicElementKind::panel, {100, 100, 50, 50});
    locked.isLocked = true;
    ComicElement hidden = makeElement(ComicElementKind::caption, {200, 100, 50, 50});
    hidden.opacity = 0;
    ComicElement turned = makeElement(ComicElementKind::image, {300, 100, 50, 50});
    turned.rotationDegrees = 45;
    show({locked, hidden, turned});
    const ComicProject before = project();

    // Under five points: no band, and no click either.
    controller->state().setSelectedElementIDs({id(0)});
    drag({400, 400}, {403, 403});
    EXPECT_EQ(canvas->marqueeRect(), std::nullopt);
    EXPECT_EQ(controller->state().selectedElementIDs(), QSet<QUuid>{id(0)});

    // Touching the locked panel's bottom edge and the hidden caption: replaced even with Shift,
    // the frontmost primary.
    press({90, 300}, Qt::ShiftModifier);
    moveTo({90, 300}, {210, 150});
    EXPECT_EQ(canvas->marqueeRect(), std::optional<QRectF>(QRectF(90, 150, 120, 150)));
    release({210, 150}, Qt::ShiftModifier);
    EXPECT_EQ(canvas->marqueeRect(), std::nullopt);
    EXPECT_EQ(controller->state().selectedElementIDs(), (QSet<QUuid>{id(0), id(1)}));
    EXPECT_EQ(controller->state().selectedElementID(), std::optional<QUuid>(id(1)));

    // The turned image counts by its unturned frame: its corner above the frame is missed, and
    // a band from that corner starts on the element and is blocked.
    drag({280, 96}, {330, 50});
    EXPECT_TRUE(controller->state().selectedElementIDs().isEmpty());
    controller->state().setSelectedElementIDs({id(0)});
    press({325, 95});
    moveTo({325, 95}, {200, 200});
    EXPECT_EQ(canvas->marqueeRect(), std::nullopt);
    release({200, 200});
    EXPECT_EQ(controller->state().selectedElementIDs(), QSet<QUuid>{id(0)});

    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(PageCanvasGestureTest, AGestureCutOffStillEndsItsEditOnce)
{
    const auto cutOffs = std::vector<std::pair<const char*, std::function<void()>>>{
        {"hidden", [&] { area->hide(); }},
        {"page switched", [&] { controller->state().setSelectedPage(page(1).id); }},
        {"element removed", [&] {
             controller->state().setSelectedElementID(id(1));
             controller->deleteSelectedElement();
         }},
        {"release lost", [&] { QTest::mouseMove(canvas, at({10, 10})); }},
    };
    for (const auto& [name, cutOff] : cutOffs) {
        show({makeElement(ComicElementKind::panel, {100, 100, 100, 100}),
              makeElement(ComicElementKind::caption, {300, 100, 100, 60})});
        const bool removesElement = std::string(name) == "element removed";
        // Dragging the caption when it is removed, else the panel.
        const CanvasPoint from = removesElement ? CanvasPoint{350, 130} : CanvasPoint{150, 150};
        press(from);
        moveTo(from, {from.x + 30, from.y + 200});
        ASSERT_TRUE(controller->editPath().isContinuousEditOpen()) << name;
        if (std::string(name) == "release lost")
            QTest::mouseRelease(area.get(), Qt::LeftButton, {}, QPoint(-50, -50)); // reaches another widget
        cutOff();
        EXPECT_FALSE(controller->editPath().isContinuousEditOpen()) << name;
        EXPECT_TRUE(canvas->dragOrigins().isEmpty()) << name;
        const int steps = stack->count();
        if (!area->isVisible())
            area->show();
        controller->state().setSelectedPage(page(0).id);
        // The next edit is a step of its own.
        const CanvasPoint panel = element(0).frame.center();
        drag(panel, {panel.x, panel.y + 30});
        EXPECT_EQ(stack->count(), steps + 1) << name;
        EXPECT_EQ(stack->undoText(), QStringLiteral("Move Elements")) << name;
    }
}

TEST_F(PageCanvasGestureTest, AfterAnUndoInterruptsADragNothingIsWrittenUntilTheNextPress)
{
    show({makeElement(ComicElementKind::panel, {100, 100, 100, 100})});
    drag({150, 150}, {150, 200});
    const ComicProject afterFirst = project();
    press({150, 200});
    moveTo({150, 200}, {250, 200});
    ASSERT_TRUE(controller->editPath().isContinuousEditOpen());
    bridge->undo(); // ends the open drag's edit and then undoes it
    const ComicProject undone = project();
    EXPECT_EQ(undone.pages[0].elements[0].frame, afterFirst.pages[0].elements[0].frame);
    moveTo({250, 200}, {300, 300});
    release({300, 300});
    EXPECT_EQ(project(), undone);
    EXPECT_FALSE(controller->editPath().isContinuousEditOpen());
    drag({150, 200}, {150, 250});
    EXPECT_EQ(element(0).frame.origin, (CanvasPoint{100, 200}));
}

TEST_F(PageCanvasGestureTest, GuideReportsMoveAndRemoveInOneEdit)
{
    const ComicGuide guide{QUuid::createUuid(), ComicGuideAxis::vertical, 450};
    show({}, {guide});
    drag({450, 700}, {470, 700});
    EXPECT_EQ(page(0).guides->first().position, 470);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Move Guide"));
    // Released off the page: removed within its move.
    drag({470, 700}, {700, 700});
    EXPECT_TRUE(page(0).guides->isEmpty());
    EXPECT_EQ(stack->undoText(), QStringLiteral("Move Guide"));
    EXPECT_EQ(stack->count(), 2);
    stack->undo();
    ASSERT_EQ(page(0).guides->size(), 1);
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at({470, 300}));
    EXPECT_TRUE(page(0).guides->isEmpty());
    EXPECT_EQ(stack->undoText(), QStringLiteral("Delete Guide"));
    EXPECT_FALSE(controller->editPath().isContinuousEditOpen());
}
