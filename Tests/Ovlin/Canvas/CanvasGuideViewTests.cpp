/*
 * Drives a page guide's view with drags, keys, double-clicks and menu triggers and compares what
 * its callback reports, in order. A small wrapper owns the view together with the list that the
 * callback fills. A report pairs a position, or nothing for a removal, with a flag that tells a
 * drag under way from a completed change. The tests don't feed reports back, so a later step still
 * starts from the position the guide was given.
 */
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

#include "Canvas/CanvasGuideView.h"
#include "Design/OVColors.h"

using namespace Qt::StringLiterals;

namespace {

// The defaulted equality lets whole lists be compared at once, so a missing, extra or reordered
// report fails as well.
struct Report {
    std::optional<double> position;
    bool finished;
    bool operator==(const Report&) const = default;
};

// A guide on a 612 x 792 page that records what it reports.
struct Guide {
    explicit Guide(ComicGuideAxis axis, double position, bool interactive = true)
        : view(ComicGuide{QUuid::createUuid(), axis, position}, CanvasSize{612, 792}, interactive,
               [this](std::optional<double> p, bool finished) { reports.append({p, finished}); })
    {
    }
    // Declared before the view so that the list exists before the callback can run and outlives
    // the view. The callback holds this wrapper's address, so a Guide must stay where it was
    // built.
    QList<Report> reports;
    CanvasGuideView view;
};

}

TEST(CanvasGuideView, DragsReportClampedPositionsAndRemoveOffThePage)
{
    Guide vertical(ComicGuideAxis::vertical, 100);
    vertical.view.dragChanged({-30, 400});
    EXPECT_TRUE(vertical.view.isDragging());
    vertical.view.dragEnded({-30, 400});
    // During the drag -30 is held to 0. On release the unclamped point decides, and since it is
    // off the page the guide is removed.
    EXPECT_EQ(vertical.reports, (QList<Report>{{0.0, false}, {std::nullopt, true}}));
    EXPECT_FALSE(vertical.view.isDragging());

    Guide horizontal(ComicGuideAxis::horizontal, 100);
    horizontal.view.dragChanged({300, 900});
    horizontal.view.dragEnded({300, 900});
    EXPECT_EQ(horizontal.reports, (QList<Report>{{792.0, false}, {std::nullopt, true}}));

    // 792 is the page height itself: a release exactly on the edge keeps the guide, where 900
    // removed it.
    Guide edge(ComicGuideAxis::horizontal, 100);
    edge.view.dragChanged({300, 792});
    edge.view.dragEnded({300, 792});
    EXPECT_EQ(edge.reports, (QList<Report>{{792.0, false}, {792.0, true}}));

    // A release without a drag reports nothing.
    Guide still(ComicGuideAxis::horizontal, 100);
    still.view.dragEnded({300, 50});
    EXPECT_TRUE(still.reports.isEmpty());
}

TEST(CanvasGuideView, KeysMoveAlongTheGuidesAxisOnlyAndRemove)
{
    Guide top(ComicGuideAxis::horizontal, 0);
    EXPECT_TRUE(top.view.handlesKey(Qt::Key_Up));
    EXPECT_TRUE(top.view.keyPressed(Qt::Key_Up));
    EXPECT_FALSE(top.view.handlesKey(Qt::Key_Left));
    EXPECT_FALSE(top.view.keyPressed(Qt::Key_Left));
    EXPECT_FALSE(top.view.keyPressed(Qt::Key_A));
    EXPECT_EQ(top.reports, (QList<Report>{{0.0, true}}));

    Guide right(ComicGuideAxis::vertical, 611.6);
    EXPECT_TRUE(right.view.keyPressed(Qt::Key_Right));
    EXPECT_TRUE(right.view.keyPressed(Qt::Key_Left));
    EXPECT_TRUE(right.view.keyPressed(Qt::Key_Backspace));
    EXPECT_TRUE(right.view.keyPressed(Qt::Key_Delete));
    // Right gives 611.6 + 1 = 612.6, held to 612. Left then gives 610.6 and not 611, because it
    // counts from the guide's own position and not from the last report.
    EXPECT_EQ(right.reports, (QList<Report>{{612.0, true}, {610.6, true}, {std::nullopt, true}, {std::nullopt, true}}));
}

TEST(CanvasGuideView, ANonInteractiveGuideIsOnlyDrawn)
{
    Guide guide(ComicGuideAxis::vertical, 200, false);
    guide.view.dragChanged({300, 10});
    guide.view.dragEnded({300, 10});
    guide.view.doubleClicked();
    guide.view.deleteGuide();
    guide.view.increment();
    EXPECT_FALSE(guide.view.keyPressed(Qt::Key_Delete));
    EXPECT_FALSE(guide.view.handlesKey(Qt::Key_Delete));
    EXPECT_TRUE(guide.reports.isEmpty());
    EXPECT_EQ(guide.view.lineWidth(), 1);
    EXPECT_NEAR(guide.view.lineColor().alphaF(), 0.76, 0.002);
    EXPECT_EQ(guide.view.lineRect(), QRectF(199.5, 0, 1, 792));
}

TEST(CanvasGuideView, HoverAndDragThickenTheLine)
{
    Guide guide(ComicGuideAxis::horizontal, 300);
    EXPECT_EQ(guide.view.strip(), QRectF(0, 294, 612, 12));
    guide.view.setHovered(true);
    EXPECT_EQ(guide.view.lineWidth(), 2);
    EXPECT_EQ(guide.view.lineColor(), OVColors::accent());
    guide.view.setHovered(false);
    guide.view.dragChanged({10, 310});
    // The two points lie around 300, from 299 to 301: the drag to 310 thickens the line but does
    // not itself move it.
    EXPECT_EQ(guide.view.lineRect(), QRectF(0, 299, 612, 2));
    EXPECT_EQ(guide.view.cursorShape(), Qt::SplitVCursor);
}

TEST(CanvasGuideView, DoubleClickMenuAndAdjustmentsReport)
{
    Guide guide(ComicGuideAxis::vertical, 611.5);
    guide.view.doubleClicked();
    const std::unique_ptr<QMenu> menu(guide.view.makeContextMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* remove = menu->actions().first();
    EXPECT_EQ(remove->text(), u"Delete Guide"_s);
    remove->trigger();
    guide.view.increment();
    guide.view.decrement();
    EXPECT_EQ(guide.reports, (QList<Report>{{std::nullopt, true}, {std::nullopt, true}, {612.0, true}, {610.5, true}}));
}

TEST(CanvasGuideView, AccessibilityNamesTheAxisAndTheRoundedPosition)
{
    const struct {
        ComicGuideAxis axis;
        double position;
        QString label;
    } rows[] = {
        {ComicGuideAxis::vertical, 100.5, u"Vertical guide at 101 points"_s},
        {ComicGuideAxis::horizontal, 99.4, u"Horizontal guide at 99 points"_s},
        {ComicGuideAxis::horizontal, 0, u"Horizontal guide at 0 points"_s},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Guide(row.axis, row.position).view.accessibilityLabel(), row.label);
    Guide guide(ComicGuideAxis::horizontal, 10);
    // A fixed id replaces the random one so that the identifier can be spelled out, in upper case
    // and without braces.
    guide.view.setGuide({QUuid(u"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"_s), ComicGuideAxis::horizontal, 10});
    EXPECT_EQ(guide.view.accessibilityIdentifier(), u"canvas-guide-horizontal-0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"_s);
    EXPECT_EQ(guide.view.objectName(), guide.view.accessibilityIdentifier());
    EXPECT_EQ(guide.view.accessibilityHint(), u"Drag to move. Double-click or press Delete to remove."_s);
}
