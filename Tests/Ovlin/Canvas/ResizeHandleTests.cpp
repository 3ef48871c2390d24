/*
 * Checks the resize handles' names, places and edges, then drives an element view's move, resize
 * and rotation gestures by calling their methods directly, without mouse events. A gesture is a
 * run of changed calls followed by an ended call, and each translation is the total since the
 * gesture began, not a step from the last call. RecordedView logs what the view reports and hands
 * written elements back to it, so a test can check both the calls and the resulting element.
 */
#include <gtest/gtest.h>

#include "Canvas/CanvasElementView.h"
#include "Canvas/ResizeHandle.h"

namespace {

// Spans x from 10 to 110 and y from 10 to 90.
const CanvasRect startFrame{10, 10, 100, 80};
const CanvasSize letter{612, 792};

// A view of one element whose callbacks and writes are recorded; writes come back as its value,
// as the canvas would hand them back.
struct RecordedView {
    CanvasElementView view;
    // Selecting, beginning and ending go into one list so that their order can be compared; drags
    // are kept apart with their translation and ended flag.
    QList<QString> calls;
    QList<std::pair<QSizeF, bool>> drags;

    // The callbacks capture this, so the object has to stay where it was built; a copy's callbacks
    // would still write to the first one.
    explicit RecordedView(const ComicElement& element) : view(element)
    {
        CanvasElementView::Callbacks callbacks;
        callbacks.onSelect = [this] { calls.append(QStringLiteral("select")); };
        callbacks.onDrag = [this](QSizeF translation, bool ended) { drags.append({translation, ended}); };
        callbacks.onBeginEditing = [this](const QString& label) { calls.append(QStringLiteral("begin ") + label); };
        callbacks.onEndEditing = [this] { calls.append(QStringLiteral("end")); };
        view.setCallbacks(callbacks);
        view.setCanvasSize(letter);
        view.setElementWriter([this](const ComicElement& written) { view.setElement(written); });
    }
};

ComicElement panel(CanvasRect frame)
{
    // make() takes a centre, but the frame is then set outright, and the rotation too, so the
    // expected coordinates don't depend on the defaults for a panel.
    ComicElement made = ComicElement::make(ComicElementKind::panel, frame.center());
    made.id = QUuid::createUuid();
    made.frame = frame;
    made.rotationDegrees = 0;
    return made;
}

}

TEST(ResizeHandle, NamesAndPlaces)
{
    // The expected order runs clockwise from the top left corner.
    QStringList names;
    for (const ResizeHandle handle : ResizeHandles::all)
        names.append(ResizeHandles::accessibilityName(handle));
    EXPECT_EQ(names, QStringList({"top Left", "top", "top Right", "right", "bottom Right", "bottom", "bottom Left", "left"}));
    // The middle of the bottom edge of a 108 by 88 box: x = 108 / 2, y = 88.
    EXPECT_EQ(ResizeHandles::position(ResizeHandle::bottom, {108, 88}), QPointF(54, 88));
    // A corner moves two edges at once, a mid-edge handle one.
    EXPECT_EQ(ResizeHandles::edges(ResizeHandle::bottomLeft),
              (ComicResizeEdges{ComicResizeEdges::left, ComicResizeEdges::bottom}));
    EXPECT_EQ(ResizeHandles::edges(ResizeHandle::top), ComicResizeEdges::top);
}

TEST(CanvasElementGestures, AMoveDragSelectsOnceAndReportsEveryChange)
{
    RecordedView recorded(panel(startFrame));
    // The view is not selected yet, so this first change asks for selection; the later ones find
    // it selected and report the drag alone.
    recorded.view.moveDragChanged({1, 0});
    recorded.view.setSelected(true); // as the canvas would after onSelect
    recorded.view.moveDragChanged({5, 2});
    recorded.view.moveDragEnded({6, 2});
    EXPECT_EQ(recorded.calls, QList<QString>{"select"});
    const QList<std::pair<QSizeF, bool>> expected{{{1, 0}, false}, {{5, 2}, false}, {{6, 2}, true}};
    EXPECT_EQ(recorded.drags, expected);
    EXPECT_FALSE(recorded.view.gestures().isDraggingElement);

    // A release without a change reports nothing.
    recorded.view.moveDragEnded({0, 0});
    // The drag was already closed by the release above, so the count stays at three.
    EXPECT_EQ(recorded.drags.size(), 3);
}

TEST(CanvasElementGestures, ALockedElementIgnoresMoveAndResize)
{
    ComicElement locked = panel(startFrame);
    locked.isLocked = true;
    RecordedView recorded(locked);
    // Primary selection is what brings up the handles of an unlocked element, so the missing
    // control below is due to the lock and not to a missing selection.
    recorded.view.setPrimarySelection(true);
    recorded.view.moveDragChanged({10, 10});
    recorded.view.moveDragEnded({10, 10});
    recorded.view.resizeChanged(ResizeHandle::right, {10, 0});
    EXPECT_TRUE(recorded.calls.isEmpty());
    EXPECT_TRUE(recorded.drags.isEmpty());
    EXPECT_EQ(recorded.view.element().frame, startFrame);
    // No handles are shown, so none can be grabbed.
    EXPECT_EQ(recorded.view.transformControlAt({110, 90}), std::nullopt);
}

TEST(CanvasElementGestures, ResizeStartsFromTheOriginAndOpensOneEdit)
{
    RecordedView recorded(panel(startFrame));
    recorded.view.setSelected(true);
    recorded.view.resizeChanged(ResizeHandle::bottomRight, {10, 10});
    // Measured from the start frame, the width is 100 - 90 = 10, raised to the minimum of 40, and
    // the height is back at 80. Adding to the previous change instead would leave the height at
    // 90.
    recorded.view.resizeChanged(ResizeHandle::bottomRight, {-90, 0});
    EXPECT_EQ(recorded.view.element().frame, CanvasRect(10, 10, 40, 80));
    recorded.view.resizeEnded();
    // Two changes share one begin, so the whole drag makes a single edit.
    EXPECT_EQ(recorded.calls, (QList<QString>{"begin Resize Element", "end"}));
    EXPECT_FALSE(recorded.view.gestures().resize.has_value());

    // A release always closes, even without a change.
    recorded.view.resizeEnded();
    EXPECT_EQ(recorded.calls.last(), QStringLiteral("end"));
}

TEST(CanvasElementGestures, TheKnobTurnsOneDegreeAPointWithoutWrapping)
{
    // The result is the starting 10 degrees plus the whole horizontal distance: 90 gives 100,
    // though a change of 45 came first. 400 gives 410 and not 50, and -30 gives -20 and not 340.
    // The vertical 7 has no effect.
    for (const auto& [dx, degrees] : {std::pair{90.0, 100.0}, {400.0, 410.0}, {-30.0, -20.0}}) {
        ComicElement turned = panel(startFrame);
        turned.rotationDegrees = 10;
        RecordedView recorded(turned);
        recorded.view.rotationChanged({dx / 2, 7});
        recorded.view.rotationChanged({dx, 7});
        recorded.view.rotationEnded();
        EXPECT_EQ(recorded.view.element().rotationDegrees, degrees) << dx;
        EXPECT_EQ(recorded.calls, (QList<QString>{"begin Rotate Element", "end"}));
    }
}

TEST(CanvasElementGestures, HandlesStayAxisAlignedAndTheKnobSitsAboveTheTop)
{
    ComicElement turned = panel({100, 100, 200, 100});
    turned.rotationDegrees = 30;
    CanvasElementView view(turned);
    view.setPrimarySelection(true);
    using Kind = TransformControl::Kind;
    // Box (96, 96, 208, 108): corners and mid-edges of the unturned frame.
    EXPECT_EQ(view.transformControlAt({96, 96}), (TransformControl{Kind::resize, ResizeHandle::topLeft}));
    // The box's right edge is at 96 + 208 = 304 and its middle height at 96 + 54 = 150.
    EXPECT_EQ(view.transformControlAt({304, 150}), (TransformControl{Kind::resize, ResizeHandle::right}));
    EXPECT_EQ(view.transformControlAt({200, 204}), (TransformControl{Kind::resize, ResizeHandle::bottom}));
    // The knob's stack is centred 21 points above the frame's top: its circle at y = 88.5, lying
    // over the top handle's upper edge, its bar from y = 63.5 to 79.5.
    EXPECT_EQ(view.transformControlAt({200, 88.5}), (TransformControl{Kind::rotation, ResizeHandle::topLeft}));
    // Where the circle and the top handle overlap, the knob wins; at y = 99, below the circle, the
    // handle is reached again.
    EXPECT_EQ(view.transformControlAt({200, 93}), (TransformControl{Kind::rotation, ResizeHandle::topLeft}));
    EXPECT_EQ(view.transformControlAt({200, 70}), (TransformControl{Kind::rotation, ResizeHandle::topLeft}));
    EXPECT_EQ(view.transformControlAt({200, 99}), (TransformControl{Kind::resize, ResizeHandle::top}));
    // The inside of the frame belongs to no control, which leaves it free for moving the element.
    EXPECT_EQ(view.transformControlAt({200, 150}), std::nullopt);
    // The same corner that was a handle above yields nothing once the primary selection is gone.
    view.setPrimarySelection(false);
    EXPECT_EQ(view.transformControlAt({96, 96}), std::nullopt);
}
