/*
 * Moves elements about a small fixed page and checks what a drag takes along, where it lands and
 * what it reports. A session is built from the page, the current selection and the dragged
 * element, and records the starting frames of the moving set. step() then takes a page and the
 * whole translation so far, with one flag for snapping and one for release, and returns a new page
 * with its snap lines, or nothing when the drag cannot go on. The tests share a fixture page whose
 * elements the expectations refer to by id.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Editing/ComicMoveGestureSession.h"
#include "Model/ComicPage.h"

namespace {

// Overwrites the frame, rotation, opacity and attachment that make() chose, so the numbers in the
// tests depend on nothing but the frame given here.
ComicElement made(ComicElementKind kind, CanvasRect frame)
{
    ComicElement element = ComicElement::make(kind, frame.center());
    element.frame = frame;
    element.rotationDegrees = 0;
    element.opacity = 1;
    element.attachedPanelID.reset();
    return element;
}

// A 612 x 792 page: a panel with a balloon attached, a second panel, a group of a caption and a
// locked image, and a loose sticker.
class ComicMoveGestureSessionTest : public ::testing::Test {
protected:
    // The page holds copies, so group, lock and attachment must be set before the elements are put
    // into it. The local balloon is needed because the member cannot take the panel's id in its
    // own initialiser, being declared without one.
    void SetUp() override
    {
        page = ComicPage::blank(1);
        // With the guides gone, the one line the snapping test expects is the locked image's left
        // edge at 200.
        page.guides.reset();
        ComicElement balloon = made(ComicElementKind::balloon, { 60, 60, 60, 40 });
        balloon.attachedPanelID = panel.id;
        this->balloon = balloon;
        const QUuid group = QUuid::createUuid();
        caption.groupID = group;
        locked.groupID = group;
        locked.isLocked = true;
        page.elements = { panel, secondPanel, this->balloon, caption, locked, sticker };
    }

    // Looks an element up by id, since the fixture's own copies keep their starting state. The
    // result refers into the shown page, so that page must outlive it. A missing element throws
    // and fails the test instead of returning something arbitrary.
    const ComicElement& on(const ComicPage& shown, const ComicElement& element) const
    {
        for (const ComicElement& candidate : shown.elements)
            if (candidate.id == element.id)
                return candidate;
        throw std::logic_error("not on the page");
    }

    ComicPage page;
    ComicElement panel = made(ComicElementKind::panel, { 40, 40, 200, 200 });
    ComicElement secondPanel = made(ComicElementKind::panel, { 320, 40, 200, 200 });
    ComicElement balloon;
    ComicElement caption = made(ComicElementKind::caption, { 40, 400, 30, 30 });
    ComicElement locked = made(ComicElementKind::image, { 200, 500, 100, 100 });
    ComicElement sticker = made(ComicElementKind::sticker, { 400, 600, 50, 50 });
};

}

TEST_F(ComicMoveGestureSessionTest, TheMovingSetIsTheSelectionOrTheGroupWithAttachedBalloonsButNoLockedMember)
{
    const struct {
        const char* name;
        QSet<QUuid> selected;
        QUuid dragged;
        QSet<QUuid> selection;
        bool replaces;
        QSet<QUuid> moving;
    } cases[] = {
        { "an unselected panel brings its balloon", {}, panel.id, { panel.id }, true,
            { panel.id, balloon.id } },
        { "an unselected group member selects the group; the locked one stays", { sticker.id }, caption.id,
            { caption.id, locked.id }, true, { caption.id } },
        { "a selected element moves the whole selection", { sticker.id, panel.id }, sticker.id,
            { sticker.id, panel.id }, false, { sticker.id, panel.id, balloon.id } },
        { "a locked element alone moves nothing", {}, locked.id, { caption.id, locked.id }, true,
            { caption.id } },
    };
    for (const auto& c : cases) {
        // In the third case the balloon moves although it is not selected: it follows its panel.
        // In the last, dragging the locked image still selects its group, so the caption has an
        // origin even though the step is refused.
        const ComicMoveGestureSession session(page, c.selected, c.dragged);
        EXPECT_EQ(session.selection(), c.selection) << c.name;
        EXPECT_EQ(session.replacesSelection(), c.replaces) << c.name;
        // The keys are compared as a set because their order does not matter.
        const QList<QUuid> keys = session.origins().keys();
        EXPECT_EQ(QSet<QUuid>(keys.cbegin(), keys.cend()), c.moving) << c.name;
    }
    // The locked element itself reports no step: it does not move.
    EXPECT_FALSE(
        ComicMoveGestureSession(page, {}, locked.id).step(page, { 10, 10 }, true, false).has_value());
}

TEST_F(ComicMoveGestureSessionTest, StepsMoveEveryMovingElementFromItsOriginByOneOffset)
{
    const ComicMoveGestureSession session(page, {}, panel.id);
    // Steps are taken from the origins, not from the page they are given.
    const ComicPage first = session.step(page, { 20, 300 }, false, false)->page;
    // The panel goes from 40 to 40 + 30 = 70. Had the second step added to the first, it would
    // stand at 90.
    const ComicPage second = session.step(first, { 30, 310 }, false, false)->page;
    EXPECT_EQ(on(second, panel).frame, CanvasRect(70, 350, 200, 200));
    EXPECT_EQ(on(second, balloon).frame, CanvasRect(90, 370, 60, 40));
    EXPECT_EQ(on(second, secondPanel), secondPanel);
    EXPECT_EQ(on(second, locked), locked);

    // An element gone from the page ends the steps.
    ComicPage without = page;
    // The first element is the dragged panel itself.
    without.elements.removeFirst();
    EXPECT_FALSE(session.step(without, { 10, 10 }, true, false).has_value());
}

TEST_F(ComicMoveGestureSessionTest, TheDraggedFrameSnapsToElementsThatStayWithinSixPoints)
{
    // The caption's left edge starts at 40; the locked member stays behind with its left edge at 200.
    const struct {
        const char* name;
        double dx;
        bool snaps;
        double x;
        QList<double> lines;
    } cases[] = {
        { "4 points off: snapped, with its line", 156, true, 200, { 200 } },
        { "6 points off: snapped", 154, true, 200, { 200 } },
        { "7 points off: left alone", 153, true, 193, {} },
        { "snapping off", 156, false, 196, {} },
    };
    // The caption is dragged, so its left edge at 40 + 156 = 196 is 4 points from 200 and jumps
    // there. At 154 it is exactly 6 away and still jumps; at 153 it is 7 away and stays at 193.
    const ComicMoveGestureSession session(page, {}, caption.id);
    for (const auto& c : cases) {
        const std::optional<ComicMoveStep> step = session.step(page, { c.dx, 37 }, c.snaps, false);
        ASSERT_TRUE(step) << c.name;
        EXPECT_EQ(on(step->page, caption).frame.origin.x, c.x) << c.name;
        EXPECT_EQ(step->verticalSnapLines, c.lines) << c.name;
        EXPECT_EQ(on(step->page, locked), locked) << c.name;
    }
}

TEST_F(ComicMoveGestureSessionTest, TheMovingSetStaysOnThePageAndHidesTheSnapLineTheEdgeHoldsBack)
{
    // The sticker with the second panel: their box ends 92 points before the right edge.
    const ComicMoveGestureSession session(page, { sticker.id, secondPanel.id }, sticker.id);
    // The box spans x 320 to 520 and y 40 to 650, so it can go 92 right and 40 up. Both elements
    // get that same cut offset, which keeps their distance. At the full 80 up, the sticker's
    // centre would be at 545, 5 points from the locked image's centre at 550.
    const std::optional<ComicMoveStep> step = session.step(page, { 150, -80 }, true, false);
    ASSERT_TRUE(step);
    EXPECT_EQ(on(step->page, secondPanel).frame.origin, (CanvasPoint { 412, 0 }));
    EXPECT_EQ(on(step->page, sticker).frame.origin, (CanvasPoint { 492, 560 }));
    EXPECT_TRUE(step->verticalSnapLines.isEmpty());
    EXPECT_TRUE(step->horizontalSnapLines.isEmpty());
}

TEST_F(ComicMoveGestureSessionTest, OnReleaseMovedBalloonsBelongToThePanelUnderTheirCentre)
{
    const struct {
        const char* name;
        CanvasPoint translation;
        std::optional<QUuid> attached;
    } cases[] = {
        { "still over its panel", { 10, 10 }, panel.id },
        { "onto the second panel", { 300, 0 }, secondPanel.id },
        { "off every panel", { 0, 400 }, std::nullopt },
    };
    // The balloon's centre starts at (90, 80). The cases bring it to about (100, 90), (390, 80)
    // and (90, 480), far enough from the panel edges that a snap of up to 6 points cannot change
    // the answer.
    const ComicMoveGestureSession session(page, {}, balloon.id);
    for (const auto& c : cases) {
        // While moving the attachment stays; the release decides.
        EXPECT_EQ(on(session.step(page, c.translation, true, false)->page, balloon).attachedPanelID,
            std::optional<QUuid>(panel.id))
            << c.name;
        // The last flag marks the release, after which no snap lines are reported even if the
        // frame was snapped.
        const std::optional<ComicMoveStep> released = session.step(page, c.translation, true, true);
        ASSERT_TRUE(released) << c.name;
        EXPECT_EQ(on(released->page, balloon).attachedPanelID, c.attached) << c.name;
        EXPECT_TRUE(released->verticalSnapLines.isEmpty() && released->horizontalSnapLines.isEmpty())
            << c.name;
    }
}
