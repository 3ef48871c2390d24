/*
 * Runs the selection commands of a live controller over a one-page document and checks what they
 * leave behind: the page's elements, the undo stack and the selection. A test opens a page with
 * named elements, selects some by name, calls a command through `selection()`, then reads the page
 * afresh. The undo text and count matter as much as the elements, since a command is expected to
 * record one step when it changes something and none when it does not. Several tests also pin
 * which elements are selected afterwards, because the next command acts on that selection.
 */
#include <QUndoStack>

#include "Editing/ComicArrangement.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "OvlinKit/TestSupport.h"

namespace {

// Elements are told apart by their text; the fixture page holds whatever a test gives it.
ComicElement named(ComicElementKind kind, const QString& name, CanvasRect frame = {100, 100, 120, 80})
{
    ComicElement element = OvlinTest::elementAt(kind, frame);
    element.text = name;
    return element;
}

class WorkspaceSelectionCommandsTest : public WorkspaceTest {
protected:
    // Opening builds a new document, undo stack and controller, so the undo count starts at zero
    // and the reference from an earlier call is dead.
    WorkspaceController& openWith(const ComicElementList& elements)
    {
        ComicProject project = makeProject(1);
        project.pages[0].elements = elements;
        return open(project);
    }

    // The pointer leads into the current page's list, so the tests call this again after each
    // command instead of keeping it. The first match wins, which is why names on a page have to
    // differ.
    const ComicElement* find(const QString& name) const
    {
        for (const ComicElement& element : page(0).elements) {
            if (element.text == name)
                return &element;
        }
        return nullptr;
    }

    // A name not on the page gives a null id, and `select` would put that id in the set without
    // failing.
    QUuid idOf(const QString& name) const { return find(name) ? find(name)->id : QUuid(); }

    void select(const QStringList& names)
    {
        // A set has no order, so where a command depends on order it can only come from the page.
        QSet<QUuid> ids;
        for (const QString& name : names)
            ids.insert(idOf(name));
        controller->state().setSelectedElementIDs(ids);
    }
};

}

// A is locked and B is not, so the first toggle has to lock both. Unlocking happens only once the
// whole selection is locked.
TEST_F(WorkspaceSelectionCommandsTest, LockLocksAMixedSelectionThenUnlocksIt)
{
    ComicElement locked = named(ComicElementKind::panel, "A");
    locked.isLocked = true;
    WorkspaceController& workspace = openWith({locked, named(ComicElementKind::balloon, "B")});
    select({"A", "B"});

    workspace.selection().toggleSelectionLock();
    EXPECT_TRUE(find("A")->isLocked && find("B")->isLocked);
    EXPECT_EQ(stack->undoText(), "Lock Elements");

    workspace.selection().toggleSelectionLock();
    EXPECT_FALSE(find("A")->isLocked || find("B")->isLocked);
    EXPECT_EQ(stack->undoText(), "Unlock Elements");
    EXPECT_EQ(stack->count(), 2);
    // The selection survives both toggles, which is what lets the second call act on the same two
    // elements.
    EXPECT_EQ(workspace.state().selectedElementIDs(), (QSet<QUuid>{idOf("A"), idOf("B")}));
}

TEST_F(WorkspaceSelectionCommandsTest, CommandsThatChangeNothingRecordNothing)
{
    // Each case starts from a page with a group of two panels (A, B) and a lone panel C at x 0.
    struct Case {
        const char* name;
        QStringList selection;
        std::function<void(WorkspaceController&)> command;
    };
    // An id that belongs to no element: the selection is then not empty, yet there is nothing on
    // the page to lock.
    const QUuid elsewhere = QUuid::createUuid();
    const QList<Case> cases = {
        {"lock with nothing on the page", {}, [&](WorkspaceController& w) {
             w.state().setSelectedElementIDs({elsewhere});
             w.selection().toggleSelectionLock();
         }},
        {"nudge left at x 0", {"C"}, [](WorkspaceController& w) { w.selection().nudgeSelection(-1, 0); }},
        {"nudges and delete without a selection", {}, [](WorkspaceController& w) {
             // The first pair names its type and the braced ones after it follow. The four steps
             // cover each direction.
             for (const auto& [x, y] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                 w.selection().nudgeSelection(x, y);
             w.selection().deleteSelectedElements();
         }},
        {"group one element", {"C"}, [](WorkspaceController& w) { w.selection().groupSelection(); }},
        {"align one element", {"C"}, [](WorkspaceController& w) { w.selection().alignSelection(ComicAlignment::right); }},
        {"distribute two", {"A", "C"}, [](WorkspaceController& w) {
             // B shares A's group but must not count as a third element. Taken singly, C, A and B
             // start at x 0, 100 and 300, so spacing them evenly would move one and the comparison
             // below would fail.
             w.selection().distributeSelection(ComicDistributionAxis::horizontal);
         }},
        {"combine one panel", {"C"}, [](WorkspaceController& w) { w.selection().combineSelectedPanels(ComicShapeOperation::union_); }},
        {"connect without captions", {"A", "C"}, [](WorkspaceController& w) { w.selection().connectSelectedCaptions(); }},
        {"envelop without lettering", {"A"}, [](WorkspaceController& w) { w.selection().envelopSelectedLettering(); }},
    };
    // The page is opened anew for each case, so the expected undo count of 0 belongs to that case
    // alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComicElement a = named(ComicElementKind::panel, "A", {100, 100, 100, 100});
        ComicElement b = named(ComicElementKind::panel, "B", {300, 100, 100, 100});
        a.groupID = b.groupID = QUuid::createUuid();
        WorkspaceController& workspace = openWith({a, b, named(ComicElementKind::panel, "C", {0, 400, 100, 100})});
        // A copy, not a reference: a reference would change along with the document and compare
        // equal to itself.
        const ComicProject before = project();
        select(c.selection);
        c.command(workspace);
        EXPECT_EQ(project(), before);
        EXPECT_EQ(stack->count(), 0);
    }
}

TEST_F(WorkspaceSelectionCommandsTest, NudgesMoveOnePointEachAndDeleteRemovesTheSelection)
{
    WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "A", {50, 60, 100, 100}),
                                               named(ComicElementKind::panel, "B", {300, 300, 100, 100})});
    select({"A"});
    // Each entry pairs a step with the origin expected after it. The steps add up: from (50, 60)
    // right to (51, 60), down to (51, 61), left to (50, 61) and up to (50, 60) again.
    const QList<std::pair<CanvasPoint, CanvasPoint>> nudges = {
        {{1, 0}, {51, 60}}, {{0, 1}, {51, 61}}, {{-1, 0}, {50, 61}}, {{0, -1}, {50, 60}}};
    for (const auto& [step, origin] : nudges) {
        workspace.selection().nudgeSelection(step.x, step.y);
        EXPECT_EQ(find("A")->frame.origin, origin);
        EXPECT_EQ(stack->undoText(), "Nudge Elements");
    }
    // Four nudges in a row stay four undo steps, though they share one text and act on one
    // element.
    EXPECT_EQ(stack->count(), 4);

    workspace.selection().deleteSelectedElements();
    EXPECT_EQ(find("A"), nullptr);
    EXPECT_NE(find("B"), nullptr);
    EXPECT_EQ(stack->undoText(), "Delete Elements");
}

// The locked element stays on the page but still leaves the selection, so both the set and the
// primary selection end empty.
TEST_F(WorkspaceSelectionCommandsTest, DeleteKeepsLockedElementsAndEmptiesTheSelection)
{
    ComicElement locked = named(ComicElementKind::panel, "Locked");
    locked.isLocked = true;
    WorkspaceController& workspace = openWith({locked, named(ComicElementKind::caption, "Free")});
    select({"Locked", "Free"});

    workspace.selection().deleteSelectedElements();

    ASSERT_EQ(page(0).elements.size(), 1);
    EXPECT_EQ(page(0).elements[0].text, "Locked");
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().selectedElementID());
}

TEST_F(WorkspaceSelectionCommandsTest, GroupAndUngroupActOnWholeGroups)
{
    ComicElement a = named(ComicElementKind::panel, "A");
    ComicElement b = named(ComicElementKind::panel, "B");
    ComicElement c = named(ComicElementKind::balloon, "C");
    a.groupID = b.groupID = c.groupID = QUuid::createUuid();
    WorkspaceController& workspace = openWith({a, b, c, named(ComicElementKind::caption, "D")});

    // One member stands for its group: ungrouping with A selected also frees B and C, which are
    // not selected.
    select({"A"});
    workspace.selection().ungroupSelection();
    EXPECT_FALSE(find("A")->groupID || find("B")->groupID || find("C")->groupID);
    EXPECT_EQ(stack->undoText(), "Ungroup Elements");

    select({"B", "D"});
    workspace.selection().groupSelection();
    // Asserted before the comparison, because two elements without a group would compare equal as
    // well.
    ASSERT_TRUE(find("B")->groupID);
    EXPECT_EQ(find("B")->groupID, find("D")->groupID);
    // A shared a group with B earlier. It stays out now because that group was dissolved and A was
    // not selected.
    EXPECT_FALSE(find("A")->groupID);
    EXPECT_EQ(stack->undoText(), "Group Elements");
    EXPECT_EQ(workspace.state().selectedElementIDs(), (QSet<QUuid>{idOf("B"), idOf("D")}));
}

TEST_F(WorkspaceSelectionCommandsTest, DuplicateSelectsTheCopiesAndSelectsNothingWhenNothingWasCopied)
{
    ComicElement locked = named(ComicElementKind::panel, "A", {10, 20, 100, 100});
    locked.isLocked = true;
    WorkspaceController& workspace = openWith({locked, named(ComicElementKind::balloon, "B")});
    select({"A"});

    workspace.selection().duplicateSelectedElements();
    ASSERT_EQ(page(0).elements.size(), 3);
    // Copies go to the end of the list. The reference is read only before the next duplicate,
    // which could move the list's storage.
    const ComicElement& copy = page(0).elements.last();
    // The copy is shifted by 12 on both axes: (10, 20) becomes (22, 32).
    EXPECT_EQ(copy.frame.origin, CanvasPoint(22, 32));
    EXPECT_TRUE(copy.isLocked);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{copy.id});
    EXPECT_EQ(workspace.state().selectedElementID(), copy.id);
    EXPECT_EQ(stack->undoText(), "Duplicate Elements");

    // The selected id is on no page, so nothing is copied: the count stays at the one step from
    // before, but the stale selection is emptied.
    workspace.state().setSelectedElementIDs({QUuid::createUuid()});
    workspace.selection().duplicateSelectedElements();
    EXPECT_EQ(page(0).elements.size(), 3);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().selectedElementID());
}

// The balloon is selected along with the panels and lies between them in the list. It takes no
// part: two panels become one, so three elements become two.
TEST_F(WorkspaceSelectionCommandsTest, CombinedPanelsBecomeTheSelectionAndOtherKindsStay)
{
    WorkspaceController& workspace = openWith({named(ComicElementKind::panel, "A", {100, 100, 200, 100}),
                                               named(ComicElementKind::balloon, "Talk"),
                                               named(ComicElementKind::panel, "B", {100, 100, 100, 300})});
    select({"A", "Talk", "B"});

    workspace.selection().combineSelectedPanels(ComicShapeOperation::union_);

    ASSERT_EQ(page(0).elements.size(), 2);
    EXPECT_NE(find("Talk"), nullptr);
    const ComicElement& combined = page(0).elements.last();
    EXPECT_EQ(combined.kind, ComicElementKind::panel);
    EXPECT_EQ(combined.shapeOperation, ComicShapeOperation::union_);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{combined.id});
    EXPECT_EQ(workspace.state().selectedElementID(), combined.id);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), "Combine Panels");
}

TEST_F(WorkspaceSelectionCommandsTest, ARefusedCombineKeepsTheGroupingAsOneStep)
{
    ComicElement rotated = named(ComicElementKind::panel, "A", {100, 100, 200, 100});
    // The test above combines panels with these same two frames. The rotation is what gets the
    // combine refused here.
    rotated.rotationDegrees = 10;
    WorkspaceController& workspace = openWith({rotated, named(ComicElementKind::panel, "B", {100, 100, 100, 300})});
    const ComicProject before = project();
    select({"A", "B"});

    workspace.selection().combineSelectedPanels(ComicShapeOperation::union_);

    ASSERT_EQ(page(0).elements.size(), 2);
    // The panels remain two but share a new group, and the selection is emptied instead of moving
    // to them.
    ASSERT_TRUE(find("A")->groupID);
    EXPECT_EQ(find("A")->groupID, find("B")->groupID);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().selectedElementID());
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), "Combine Panels");
    stack->undo();
    // One undo takes the grouping back, so no trace of the refused combine stays on the pages.
    EXPECT_EQ(project().pages, before.pages);
}

TEST_F(WorkspaceSelectionCommandsTest, ApplyStyleStripsALibraryBalloonsPictureAndStylesLockedElements)
{
    ComicElement library = named(ComicElementKind::balloon, "Library");
    // The three picture fields are all set, so that one left behind by the command would show.
    library.imageData = QByteArray("<svg/>");
    library.assetIdentifier = QStringLiteral("balloons/modern-01.svg");
    library.imageStoragePath = QStringLiteral("Assets/library.image");
    ComicElement panel = named(ComicElementKind::panel, "Panel");
    panel.imageData = QByteArray("photo");
    panel.isLocked = true;
    WorkspaceController& workspace = openWith({library, panel});
    const ComicElementStyle style = ComicElementStyle::builtInStyles().first();
    select({"Library", "Panel"});

    workspace.selection().applyStyle(style);

    EXPECT_FALSE(find("Library")->imageData || find("Library")->assetIdentifier
                 || find("Library")->imageStoragePath);
    EXPECT_EQ(find("Library")->styleID, style.id);
    // The style's values are written onto the element, not just its id.
    EXPECT_EQ(find("Library")->fillHex, style.fillHex);
    // Only balloons lose their picture; locked elements are styled too.
    EXPECT_EQ(find("Panel")->imageData, QByteArray("photo"));
    EXPECT_EQ(find("Panel")->styleID, style.id);
    EXPECT_EQ(stack->undoText(), "Apply Style");
}

TEST_F(WorkspaceSelectionCommandsTest, EnvelopTakesTheBackmostLetteringAndSelectsItWithItsBalloon)
{
    // List order is drawing order from back to front, so "Back" comes first.
    WorkspaceController& workspace = openWith({named(ComicElementKind::lettering, "Back", {100, 100, 200, 80}),
                                               named(ComicElementKind::lettering, "Front", {100, 400, 200, 80})});
    select({"Front", "Back"});

    workspace.selection().envelopSelectedLettering();

    ASSERT_EQ(page(0).elements.size(), 3);
    const ComicElement& balloon = page(0).elements[0];
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    // The balloon reaches 18 beyond the lettering on each side: 100 - 18 = 82, 200 + 36 = 236 and
    // 80 + 36 = 116. It sits at index 0, behind the text it surrounds.
    EXPECT_EQ(balloon.frame, CanvasRect(82, 82, 236, 116));
    EXPECT_EQ(workspace.state().selectedElementIDs(), (QSet<QUuid>{balloon.id, idOf("Back")}));
    // The lettering, not the new balloon, is the primary selection.
    EXPECT_EQ(workspace.state().selectedElementID(), idOf("Back"));
    EXPECT_EQ(stack->undoText(), "Envelop Lettering");
}

TEST_F(WorkspaceSelectionCommandsTest, ConnectFlowsTheThreadAndDisconnectDissolvesIt)
{
    ComicElement first = named(ComicElementKind::caption, "One two three", {50, 50, 200, 60});
    ComicElement second = named(ComicElementKind::caption, "four", {50, 300, 200, 60});
    WorkspaceController& workspace = openWith({first, second});
    select({"One two three", "four"});

    workspace.selection().connectSelectedCaptions();
    // Elements are reached by index from here on, so the checks do not depend on the captions
    // keeping their texts. The assert rules out two unset thread ids comparing equal.
    ASSERT_TRUE(page(0).elements[0].captionThreadID);
    EXPECT_EQ(page(0).elements[0].captionThreadID, page(0).elements[1].captionThreadID);
    EXPECT_EQ(stack->undoText(), "Connect Caption Thread");

    // Selecting the second caption alone is enough: the thread is dissolved for both.
    workspace.state().setSelectedElementIDs({page(0).elements[1].id});
    workspace.selection().disconnectSelectedCaptions();
    EXPECT_FALSE(page(0).elements[0].captionThreadID || page(0).elements[1].captionThreadID);
    EXPECT_EQ(stack->undoText(), "Disconnect Caption Thread");
}
