#include <gtest/gtest.h>

#include "Canvas/PageCanvasSelection.h"

namespace {

// The frame is assigned after the element is made, so the size that make() picks is irrelevant.
// Full opacity and no rotation mean that hits depend on the frame and stacking alone.
ComicElement selectableElement(ComicElementKind kind, CanvasRect frame)
{
    ComicElement made = ComicElement::make(kind, frame.center());
    made.id = QUuid::createUuid();
    made.frame = frame;
    made.opacity = 1;
    made.rotationDegrees = 0;
    return made;
}

// A page and a selection held in plain fields, with the canvas's rules over them.
struct Canvas {
    ComicPage page = ComicPage::blank(1);
    std::optional<QUuid> primary;
    QSet<QUuid> selected;

    // A new rules object is built for every call, so nothing carries over between taps except
    // these fields. The bindings capture this, so the Canvas has to stay in place while a rules
    // object uses it.
    PageCanvasSelection rules()
    {
        return PageCanvasSelection(
            Binding<ComicPage>([this] { return page; }, [this](const ComicPage& value) { page = value; }),
            Binding<std::optional<QUuid>>([this] { return primary; },
                                          [this](const std::optional<QUuid>& id) { primary = id; }),
            Binding<QSet<QUuid>>([this] { return selected; }, [this](const QSet<QUuid>& ids) { selected = ids; }));
    }

    QUuid add(ComicElementKind kind, CanvasRect frame)
    {
        // Appending puts the new element in front of the earlier ones.
        page.elements.append(selectableElement(kind, frame));
        return page.elements.last().id;
    }
};

const CanvasPoint centre{150, 150};

}

TEST(PageCanvasSelection, AGroupIsSelectedAndDeselectedWhole)
{
    Canvas canvas;
    const QUuid group = QUuid::createUuid();
    QList<QUuid> members;
    for (int i = 0; i < 3; ++i) {
        // The frames start at x = 100, 300 and 500 and are 100 wide, so taps at x = 150, 350 and
        // 550 hit members 0, 1 and 2.
        members.append(canvas.add(ComicElementKind::panel, {100.0 + 200 * i, 100, 100, 100}));
        canvas.page.elements.writable(canvas.page.elements.size() - 1).groupID = group;
    }
    const QUuid loose = canvas.add(ComicElementKind::caption, {100, 400, 100, 50});
    const QSet<QUuid> all(members.cbegin(), members.cend());

    canvas.rules().tap({350, 150}, false, false);
    EXPECT_EQ(canvas.selected, all);
    // The whole group is selected, but the primary is the member actually hit.
    EXPECT_EQ(canvas.primary, members[1]);

    // This hits member 0 while member 1 is primary: Shift on any selected member drops the whole
    // group, and with nothing left the primary becomes empty.
    canvas.rules().tap({150, 150}, true, false);
    EXPECT_TRUE(canvas.selected.isEmpty());
    EXPECT_EQ(canvas.primary, std::nullopt);

    // Shift adds an unselected element and its group, and makes it primary.
    canvas.rules().tap({150, 420}, false, false);
    canvas.rules().tap({550, 150}, true, false);
    EXPECT_EQ(canvas.selected, all + QSet<QUuid>{loose});
    EXPECT_EQ(canvas.primary, members[2]);
    // Removing the group leaves the other element primary.
    canvas.rules().tap({150, 150}, true, false);
    EXPECT_EQ(canvas.selected, QSet<QUuid>{loose});
    EXPECT_EQ(canvas.primary, loose);
}

TEST(PageCanvasSelection, CtrlClicksStepBackThroughTheStackAndWrap)
{
    Canvas canvas;
    const QUuid back = canvas.add(ComicElementKind::panel, {100, 100, 100, 100});
    const QUuid middle = canvas.add(ComicElementKind::image, {120, 120, 100, 100});
    const QUuid front = canvas.add(ComicElementKind::caption, {110, 110, 100, 100});
    // The first tap finds nothing selected and takes the front element. Each later one goes one
    // further back from the primary, and the fourth wraps from the back to the front.
    for (const QUuid& expected : {front, middle, back, front}) {
        canvas.rules().tap(centre, false, true);
        EXPECT_EQ(canvas.primary, expected);
        EXPECT_EQ(canvas.selected, QSet<QUuid>{expected});
    }
    // Ctrl+Shift adds the next one further back.
    canvas.rules().tap(centre, true, true);
    // The loop ended with the front element as primary, so the next one back is the middle.
    EXPECT_EQ(canvas.selected, (QSet<QUuid>{front, middle}));
    EXPECT_EQ(canvas.primary, middle);
}

TEST(PageCanvasSelection, HiddenElementsAreClickedThroughAndEmptySpaceClearsUnlessShifted)
{
    Canvas canvas;
    const QUuid panel = canvas.add(ComicElementKind::panel, {100, 100, 100, 100});
    canvas.add(ComicElementKind::balloon, {100, 100, 100, 100});
    // The balloon covers the panel exactly and would take the tap if visible. An opacity of 0.001
    // already counts as hidden, although it is not zero.
    canvas.page.elements.writable(canvas.page.elements.size() - 1).opacity = 0.001;

    canvas.rules().tap(centre, false, false);
    EXPECT_EQ(canvas.primary, panel);

    canvas.rules().tap({400, 400}, true, false);
    EXPECT_EQ(canvas.selected, QSet<QUuid>{panel});
    EXPECT_EQ(canvas.primary, panel);

    canvas.rules().tap({400, 400}, false, false);
    EXPECT_TRUE(canvas.selected.isEmpty());
    EXPECT_EQ(canvas.primary, std::nullopt);
}

TEST(PageCanvasSelection, OnlyBalloonsAskingForItAreClippedToAPanel)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement back = selectableElement(ComicElementKind::panel, {0, 0, 300, 300});
    ComicElement front = selectableElement(ComicElementKind::panel, {100, 100, 100, 100});
    ComicElement other = selectableElement(ComicElementKind::panel, {400, 400, 100, 100});
    // List order is stacking order, so where back and front overlap, front wins.
    page.elements = {back, front, other};

    ComicElement balloon = selectableElement(ComicElementKind::balloon, {150, 150, 100, 100}); // centre (200, 200)
    EXPECT_EQ(PageCanvasSelection::clipPanelFrame(balloon, page), std::nullopt);
    balloon.clipsToPanel = true;
    // The centre on the front panel's right edge counts as inside it.
    EXPECT_EQ(PageCanvasSelection::clipPanelFrame(balloon, page), front.frame);
    // A panel attached by id wins over position: the balloon's centre (200, 200) lies outside this
    // panel, which starts at 400.
    balloon.attachedPanelID = other.id;
    EXPECT_EQ(PageCanvasSelection::clipPanelFrame(balloon, page), other.frame);
    // A deleted attached panel: the frontmost panel holding the centre.
    balloon.attachedPanelID = QUuid::createUuid();
    EXPECT_EQ(PageCanvasSelection::clipPanelFrame(balloon, page), front.frame);
    // The centre is now (605, 605), which no panel holds, and the attached id still matches none,
    // so there is no clip.
    balloon.frame = {600, 600, 10, 10};
    EXPECT_EQ(PageCanvasSelection::clipPanelFrame(balloon, page), std::nullopt);

    // The centre (160, 160) lies in two panels and the attached panel exists, so only the kind can
    // rule out the clip.
    for (const ComicElementKind kind : {ComicElementKind::caption, ComicElementKind::image}) {
        ComicElement clipped = selectableElement(kind, {150, 150, 20, 20});
        clipped.clipsToPanel = true;
        clipped.attachedPanelID = back.id;
        EXPECT_EQ(PageCanvasSelection::clipPanelFrame(clipped, page), std::nullopt) << rawValue(kind).toStdString();
    }
}
