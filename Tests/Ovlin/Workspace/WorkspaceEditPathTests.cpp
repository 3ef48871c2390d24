/*
 * Checks how edits reach an open comic project: whether one is stored, stamped with a new
 * modification date, recorded as an undo step, or dropped. A typical test opens a project from
 * makeProject, which also leaves page 0 selected, sends a change through editPath() or a
 * controller method, and then looks at project(), the undo stack and the document's modified flag.
 * updateCurrentPage and the current page binding work on the selected page, so a test that edits
 * another page through them sets the selection first. Copies taken before an edit serve as the
 * expected value after an undo or a refusal.
 */
#include <QSignalSpy>
#include <cmath>

#include "Editing/ComicArrangement.h"
#include "Model/ComicProjectValidation.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

namespace {

using WorkspaceEditPathTest = WorkspaceTest;

void renameFirstElement(ComicPage& page)
{
    page.elements.writable(0).text = QStringLiteral("Changed");
}

}

TEST_F(WorkspaceEditPathTest, WritesNothingWithoutASelectedPageThatExists)
{
    WorkspaceController& workspace = open(makeProject(2, 1));
    const ComicProject original = project();
    QSignalSpy changes(&workspace, &WorkspaceController::projectChanged);

    // Two ways to have no page: nothing selected, and an id that belongs to no page. Both must end
    // the same way, without even calling the mutation.
    for (const std::optional<QUuid>& selection : {std::optional<QUuid>(), std::optional(QUuid::createUuid())}) {
        workspace.state().setSelectedPageID(selection);
        bool ran = false;
        workspace.editPath().updateCurrentPage(QStringLiteral("Edit"), [&](ComicPage& page) {
            ran = true;
            renameFirstElement(page);
        });
        EXPECT_FALSE(ran);
        workspace.addCenterGuide(ComicGuideAxis::vertical);
    }
    EXPECT_EQ(project(), original);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(document->isModified());
}

TEST_F(WorkspaceEditPathTest, AnEditThatChangesNothingLeavesNoStepAndKeepsTheDate)
{
    WorkspaceController& workspace = open(makeProject(1, 1));
    const ComicProject original = project();
    const QUuid only = page(0).elements.first().id;

    // Aligning one element to the left has nothing to line it up with, so the page comes out equal
    // to what went in. The step and the stamp depend on that, not on whether a mutation ran.
    workspace.editPath().updateCurrentPage(QStringLiteral("Align Elements"), [&](ComicPage& page) {
        page.align({only}, ComicAlignment::left);
    });
    workspace.editPath().updateProject(QStringLiteral("Nothing"), [](ComicProject&) {});

    EXPECT_EQ(project(), original);
    EXPECT_EQ(project().modifiedAt, startOfTime());
    EXPECT_EQ(stack->count(), 0);
}

// One stored change gives one projectChanged signal and one step. Undoing it also returns the
// document to its unmodified state, so the flag is not simply set once and kept.
TEST_F(WorkspaceEditPathTest, AnEditIsStampedStoredOnceAndRecordedUnderItsLabel)
{
    WorkspaceController& workspace = open(makeProject(2, 1));
    const ComicProject original = project();
    QSignalSpy changes(&workspace, &WorkspaceController::projectChanged);

    workspace.editPath().updateCurrentPage(QStringLiteral("Lock Elements"),
                                           [](ComicPage& page) { page.elements.writable(0).isLocked = true; });

    EXPECT_TRUE(page(0).elements.first().isLocked);
    EXPECT_GT(project().modifiedAt, startOfTime());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(document->isModified());
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Lock Elements"));

    bridge->undo();
    EXPECT_EQ(project(), original);
    EXPECT_FALSE(document->isModified());
}

TEST_F(WorkspaceEditPathTest, TheCurrentPageBindingRecordsEditPageAndUpdatesTheScript)
{
    ComicProject linked = makeProject(1);
    ComicScriptElement line{QUuid::createUuid(), ComicScriptElementKind::dialogue,
                            QStringLiteral("ANNA"), QStringLiteral("Hello.")};
    linked.script = ComicScript{QStringLiteral("ANNA: Hello."), {line}, std::nullopt};
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {200, 200});
    balloon.text = line.text;
    balloon.scriptElementID = line.id;
    linked.pages[0].elements.append(balloon);
    WorkspaceController& workspace = open(linked);

    const Binding<ComicPage> current = workspace.editPath().currentPage();
    ASSERT_TRUE(current);
    current.set(current.get());
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(project(), linked);

    ComicPage changed = current.get();
    // Changing the balloon must carry over to the script line it is linked to through
    // scriptElementID, and the raw text must be formatted anew from the elements. Otherwise the
    // script would still say Hello. while the balloon says Goodbye.
    changed.elements.writable(0).text = QStringLiteral("Goodbye.");
    current.set(changed);

    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Page"));
    EXPECT_EQ(project().script->elements.first().text, QStringLiteral("Goodbye."));
    EXPECT_EQ(project().script->rawText, project().script->formattedText());
    EXPECT_EQ(current.get(), page(0));
}

TEST_F(WorkspaceEditPathTest, APageBindingFindsItsPageByIdAndIgnoresWritesAfterItHasGone)
{
    WorkspaceController& workspace = open(makeProject(3, 1));
    const QUuid second = page(1).id;
    workspace.state().setSelectedPage(second);
    const Binding<ComicPage> current = workspace.editPath().currentPage();
    ComicPage edited = current.get();
    renameFirstElement(edited);

    // The pages before it move: the binding still writes its own page.
    workspace.editPath().updateProject(QStringLiteral("Reorder Pages"),
                                       [](ComicProject& p) { p.movePages({0}, 3); });
    // The move took the page at index 0 to the end, turning pages 1, 2, 3 into 2, 3, 1. The copy
    // in edited was taken before that, yet it must land on the page with its id, now at index 0.
    current.set(edited);
    EXPECT_EQ(page(0).id, second);
    EXPECT_EQ(page(0).elements.first().text, QStringLiteral("Changed"));

    workspace.editPath().updateProject(QStringLiteral("Delete Page"),
                                       [second](ComicProject& p) { p.removePage(second); });
    const ComicProject afterDelete = project();
    const qsizetype steps = stack->count();
    ComicPage late = edited;
    // The new name makes the late value differ from what was written before, so the write is
    // dropped because its page is gone and not because nothing changed.
    late.name = QStringLiteral("Late");
    current.set(late);
    EXPECT_TRUE(workspace.editPath().companionPage(page(0).id));
    EXPECT_FALSE(workspace.editPath().companionPage(second));
    EXPECT_EQ(project(), afterDelete);
    EXPECT_EQ(stack->count(), steps);
}

TEST_F(WorkspaceEditPathTest, TheCompanionPageIsStampedWithoutAStep)
{
    WorkspaceController& workspace = open(makeProject(2, 1));
    const Binding<ComicPage> companion = workspace.editPath().companionPage(page(1).id);
    ASSERT_TRUE(companion);

    // Unlike the current page's binding, this one stamps the project even when the value is the
    // one it already holds. Code that sets it without a change still moves the modification date.
    companion.set(companion.get());
    EXPECT_GT(project().modifiedAt, startOfTime());
    ComicPage changed = companion.get();
    renameFirstElement(changed);
    companion.set(changed);

    EXPECT_EQ(page(1), changed);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_TRUE(document->isModified());
}

// The edit path over a document, an undo bridge and a window state alone, as the script panel
// uses it: its stamped writes make no step of their own, and bracketed as one continuous edit
// they make one.
TEST_F(WorkspaceEditPathTest, StandsAloneAndBracketsStampedWritesIntoOneStep)
{
    const ComicProject original = makeProject(2, 1);
    // The parts go into the fixture's own members so that page() and project() work without a
    // controller. The bridge gets its project binding and its stack before the first edit.
    document = std::make_unique<OvlinDocument>(original);
    stack = std::make_unique<QUndoStack>();
    bridge = std::make_unique<ProjectUndoBridge>();
    bridge->setProjectBinding(document->projectBinding());
    bridge->setUndoManager(stack.get());
    WorkspaceState state;
    WorkspaceEditPath editPath(*document, *bridge, state);
    QSignalSpy changes(&editPath, &WorkspaceEditPath::projectChanged);

    // The page edit follows the state's selection, read at the time of the edit.
    state.setSelectedPageID(original.pages[1].id);
    editPath.updateCurrentPage(QStringLiteral("Lock Elements"),
                               [](ComicPage& page) { page.elements.writable(0).isLocked = true; });
    EXPECT_FALSE(page(0).elements.first().isLocked);
    EXPECT_TRUE(page(1).elements.first().isLocked);
    ASSERT_EQ(stack->count(), 1);

    const auto writeScript = [&](const QString& text) {
        return editPath.writeStamped(
            [&](ComicProject& edited) { edited.script = ComicScript{text, {}, {}}; });
    };
    const QDateTime lockedAt = project().modifiedAt;
    const EditResult stamped = writeScript(QStringLiteral("A"));
    EXPECT_TRUE(stamped.written());
    EXPECT_TRUE(stamped.change.script);
    EXPECT_GT(project().modifiedAt, lockedAt);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(changes.count(), 2);

    // The script already reads A here. Undoing the bracketed edit must come back to this state,
    // not to AB between its two writes. The lock is step one and the bracket step two; the write
    // of A lies between them without a step.
    const ComicProject beforeTyping = project();
    editPath.beginContinuousEdit(QStringLiteral("Edit Script"));
    writeScript(QStringLiteral("AB"));
    writeScript(QStringLiteral("ABC"));
    editPath.endContinuousEdit();
    EXPECT_EQ(project().script->rawText, QStringLiteral("ABC"));
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Script"));
    bridge->undo();
    EXPECT_EQ(project(), beforeTyping);
}

// Page 0 is already the current page after open, so the element selection must go even when the
// page does not change. Both the set and the single id are cleared, as they are separate values in
// the state.
TEST_F(WorkspaceEditPathTest, SelectingAPageClearsTheElementSelection)
{
    WorkspaceController& workspace = open(makeProject(2, 2));
    const QUuid first = page(0).elements[0].id;
    workspace.state().setSelectedElementIDs({first, page(0).elements[1].id});
    workspace.state().setSelectedElementID(first);

    workspace.state().setSelectedPage(page(0).id);
    EXPECT_EQ(workspace.state().selectedPageID(), page(0).id);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().selectedElementID());
}

// The settings are optional in the project, and while they are absent the getters answer with the
// defaults.
TEST_F(WorkspaceEditPathTest, DocumentSettingsAreCreatedWithTheDefaultsOnTheirFirstChange)
{
    WorkspaceController& workspace = open(makeProject(1));
    ASSERT_FALSE(project().documentSettings);
    EXPECT_EQ(workspace.displayMode(), ComicPageDisplayMode::single);
    EXPECT_TRUE(workspace.showRulers());
    EXPECT_TRUE(workspace.snapToGuides());

    // The value equals the default, yet absent settings become present ones, which is a change and
    // gives a step. The same call again finds nothing to change, so the count stays at 1.
    workspace.setDisplayMode(ComicPageDisplayMode::single);
    ASSERT_TRUE(project().documentSettings);
    EXPECT_EQ(*project().documentSettings, ComicDocumentSettings());
    EXPECT_EQ(stack->undoText(), QStringLiteral("Change Page View"));
    workspace.setDisplayMode(ComicPageDisplayMode::single);
    EXPECT_EQ(stack->count(), 1);

    // The undo takes the settings away again, so setShowRulers is now the first change and has to
    // create them: its own value is false and the rest keep their defaults.
    bridge->undo();
    workspace.setShowRulers(false);
    ASSERT_TRUE(project().documentSettings);
    EXPECT_FALSE(project().documentSettings->showRulers);
    EXPECT_TRUE(project().documentSettings->snapToGuides);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Show Rulers & Guides"));

    workspace.setSnapToGuides(false);
    EXPECT_FALSE(workspace.snapToGuides());
    EXPECT_EQ(stack->undoText(), QStringLiteral("Snap to Guides"));
}

// A default page measures 612 by 792. The vertical guide stands at 612 / 2 = 306 and the
// horizontal one at 792 / 2 = 396, in the order in which they were added.
TEST_F(WorkspaceEditPathTest, CentreGuidesGoThroughTheMiddleOfThePage)
{
    WorkspaceController& workspace = open(makeProject(1));
    workspace.addCenterGuide(ComicGuideAxis::vertical);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Add Vertical Guide"));
    workspace.addCenterGuide(ComicGuideAxis::horizontal);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Add Horizontal Guide"));

    ASSERT_EQ(page(0).guides->size(), 2);
    EXPECT_EQ(page(0).guides->at(0).position, 306);
    EXPECT_EQ(page(0).guides->at(1).position, 396);
}

TEST_F(WorkspaceEditPathTest, AContinuousEditBecomesOneStepThatUndoesAndRedoes)
{
    WorkspaceController& workspace = open(makeProject(1, 1));
    const ComicProject original = project();
    QSignalSpy ended(&workspace, &WorkspaceController::continuousEditEnded);

    workspace.editPath().beginContinuousEdit(QStringLiteral("Move Elements"));
    // A second begin while one is open neither nests nor renames it: the label stays Move
    // Elements, and the single end below closes it.
    workspace.editPath().beginContinuousEdit(QStringLiteral("Resize Element"));
    EXPECT_TRUE(workspace.editPath().isContinuousEditOpen());
    for (int step = 1; step <= 50; ++step) {
        // Each round starts from the page as last stored, so the moves add up: 50 rounds of 2 give
        // the 100 checked below.
        const Binding<ComicPage> current = workspace.editPath().currentPage();
        ComicPage moved = current.get();
        moved.elements.writable(0).frame.origin.x += 2;
        current.set(moved);
    }
    workspace.editPath().endContinuousEdit();
    const ComicProject dragged = project();

    EXPECT_FALSE(workspace.editPath().isContinuousEditOpen());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(page(0).elements.first().frame.origin.x,
              original.pages[0].elements.first().frame.origin.x + 100);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Move Elements"));
    bridge->undo();
    EXPECT_EQ(project(), original);
    EXPECT_EQ(stack->redoText(), QStringLiteral("Move Elements"));
    bridge->redo();
    EXPECT_EQ(project(), dragged);
}

TEST_F(WorkspaceEditPathTest, UndoDuringAContinuousEditEndsItFirst)
{
    WorkspaceController& workspace = open(makeProject(1, 1));
    QSignalSpy interrupted(&workspace, &WorkspaceController::continuousEditInterrupted);
    QSignalSpy aboutTo(&workspace, &WorkspaceController::aboutToUndoRedo);

    workspace.editPath().beginContinuousEdit(QStringLiteral("Move Elements"));
    // The edit is made inside the bracket, so its own label is not used. The undo first closes the
    // bracket, which records the step as Move Elements, and then takes that step back. This is why
    // the redo text carries that name and not Nudge Elements.
    workspace.editPath().updateCurrentPage(QStringLiteral("Nudge Elements"), [](ComicPage& page) {
        page.elements.writable(0).frame.origin.y += 1;
    });
    bridge->undo();

    EXPECT_EQ(aboutTo.count(), 1);
    EXPECT_EQ(interrupted.count(), 1);
    EXPECT_FALSE(workspace.editPath().isContinuousEditOpen());
    EXPECT_EQ(stack->redoText(), QStringLiteral("Move Elements"));
}

TEST_F(WorkspaceEditPathTest, TheTitleIsStoredWithoutAStampOrAStep)
{
    WorkspaceController& workspace = open(makeProject(1));
    // The title is an exception among these writes: the document counts as modified, but the date
    // stays at startOfTime() and there is nothing to undo.
    workspace.editPath().setProjectTitle(QStringLiteral("Night Shift"));

    EXPECT_EQ(project().title, QStringLiteral("Night Shift"));
    EXPECT_EQ(project().modifiedAt, startOfTime());
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(stack->count(), 0);
}

// Edits whose result loading would refuse are dropped with loading's own sentence.
TEST_F(WorkspaceEditPathTest, AnEditThatWouldNotOpenAgainIsDroppedWithItsReason)
{
    // The start project must itself be valid, so that the refusal comes from the mutation. The
    // mutation is applied to the last page of start.
    struct Case {
        const char* name;
        ComicProject start;
        WorkspaceEditPath::PageMutation mutation;
        QString sentence;
    };
    const auto addPanel = [](ComicPage& page) {
        page.elements.append(ComicElement::make(ComicElementKind::panel, {50, 50}));
    };
    const auto addGuide = [](ComicPage& page) {
        page.guides->append(ComicGuide{QUuid::createUuid(), ComicGuideAxis::vertical, 5});
    };
    ComicProject fullGuides = makeProject(1);
    // 256 guides at positions 1 to 256, well inside the page width of 612, are still accepted. The
    // extra one at position 5 would be valid by itself, so its refusal comes from the count.
    for (int i = 0; i < 256; ++i)
        fullGuides.pages[0].guides->append(ComicGuide{QUuid::createUuid(), ComicGuideAxis::vertical, 1.0 + i});
    ComicProject secondPage = makeProject(2, 1);

    // The sentences count pages from 1, so edits on the second page name Page 2. For the first
    // case, 20000 elements plus one panel give the 20001 in the sentence.
    const QList<Case> cases = {
        {"the 20,001st element", makeProject(1, 20000), addPanel,
         QStringLiteral("This document contains too many elements (20001).")},
        {"a 257th guide", fullGuides, addGuide,
         QStringLiteral("Page 1 contains an invalid ruler guide.")},
        {"a NaN frame", secondPage,
         [](ComicPage& page) { page.elements.writable(0).frame.size.width = std::nan(""); },
         QStringLiteral("Page 2 contains an element with invalid geometry.")},
        {"an attachment to no panel", secondPage,
         [](ComicPage& page) {
             ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {50, 50});
             balloon.attachedPanelID = QUuid::createUuid();
             page.elements.append(balloon);
         },
         QStringLiteral("Page 2 contains an element with invalid geometry.")},
        {"a storage path without bytes", secondPage,
         [](ComicPage& page) { page.elements.writable(0).imageStoragePath = QStringLiteral("Assets/x.image"); },
         QStringLiteral("Page 2 refers to an image that is missing from the project package.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceController& workspace = open(c.start);
        workspace.state().setSelectedPage(c.start.pages.last().id);
        const ComicProject original = project();

        workspace.editPath().updateCurrentPage(QStringLiteral("Edit"), c.mutation);

        EXPECT_EQ(project(), original);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(workspace.state().errorMessage(), c.sentence);
    }
}

TEST_F(WorkspaceEditPathTest, TheImageByteLimitCountsEveryPage)
{
    // Eight photos of the largest size, sharing one buffer, reach the project's limit exactly.
    const QByteArray photo(ComicProject::maximumEmbeddedImageBytes, 'x');
    ComicProject heavy = makeProject(9, 1);
    // Eight times the largest photo makes 512 MB, so one photo is 64 MB. The ninth page stays
    // without an image, and a single byte pasted there is enough to pass the limit.
    for (int p = 0; p < 8; ++p)
        heavy.pages[p].elements.writable(0).imageData = photo;
    WorkspaceController& workspace = open(heavy);
    workspace.state().setSelectedPage(heavy.pages[8].id);

    workspace.editPath().updateCurrentPage(QStringLiteral("Paste"), [](ComicPage& page) {
        page.elements.writable(0).imageData = QByteArray(1, 'y');
    });
    EXPECT_EQ(workspace.state().errorMessage(),
              QStringLiteral("The document contains more than 512 MB of embedded image data."));

    // Cleared so that the check at the end cannot see the message of the refused paste.
    workspace.state().setErrorMessage(std::nullopt);
    workspace.editPath().updateProject(QStringLiteral("Delete Page"),
                                       [&](ComicProject& p) { p.removePage(heavy.pages[0].id); });
    // With the first page and its 64 MB gone, the same paste fits. The selection holds an id, so
    // the deletion does not shift it. The two steps are the deletion and this paste; the refused
    // one left none.
    workspace.editPath().updateCurrentPage(QStringLiteral("Paste"), [](ComicPage& page) {
        page.elements.writable(0).imageData = QByteArray(1, 'y');
    });
    EXPECT_FALSE(workspace.state().errorMessage());
    EXPECT_EQ(stack->count(), 2);
}
