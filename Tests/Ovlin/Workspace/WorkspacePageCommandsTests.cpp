/*
 * Tests the page commands of the workspace controller: deleting, adding, duplicating and
 * reordering pages, choosing and saving templates, and making or unlinking master pages. A test
 * usually opens a small project, sets the selected page and elements, runs a command, and then
 * checks the project, the selection and the undo stack together. Commands that are refused or
 * change nothing must leave the stack empty, while a successful edit is one named step that undo
 * takes back whole. Saved templates live in a library outside the project, so saving or deleting
 * one records no step.
 */
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicDocumentSettings.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/MemoryCustomTemplateLibrary.h"
#include "Workspace/WorkspacePagesMenu.h"

namespace {

class WorkspacePageCommandsTest : public WorkspaceTest {
protected:
    // The controller gets a pointer to the fixture's own library, so a test can look into that
    // member directly after a command has saved or deleted a template.
    WorkspaceController& openWithLibrary(const ComicProject& project)
    {
        WorkspaceController& workspace = open(project);
        workspace.pages().setCustomTemplateLibrary(&library);
        return workspace;
    }

    // Reads the current project anew at each call, so the names are those after the latest command
    // or undo.
    QStringList pageNames() const
    {
        QStringList names;
        for (const ComicPage& page : project().pages)
            names.append(page.name);
        return names;
    }

    // Works on its own copy of the project, so the caller's stays as it was. There must be at
    // least as many pages as names, because the index isn't checked; pages beyond the list keep
    // their names.
    static ComicProject named(ComicProject project, const QStringList& names)
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            project.pages[i].name = names[i];
        return project;
    }

    // A saved template of a page with one caption.
    ComicCustomPageTemplate savedTemplate()
    {
        ComicPage page = ComicPage::blank(1);
        page.elements.append(ComicElement::make(ComicElementKind::caption, {300, 300}));
        return library.save(QStringLiteral("Cover"), page);
    }

    MemoryCustomTemplateLibrary library;
};

} // namespace

// Deleting the third of five pages moves the selection to the first page, not to a neighbour, and
// empties the element selection, which would otherwise name elements that are gone.
TEST_F(WorkspacePageCommandsTest, DeletingSelectsTheFirstPageAndClearsTheElements)
{
    WorkspaceController& workspace = open(makeProject(5, 1));
    const ComicProject original = project();
    workspace.state().setSelectedPage(page(2).id);
    workspace.state().setSelectedElementIDs({page(2).elements.first().id});

    workspace.pages().deleteSelectedPage();

    EXPECT_EQ(project().pages.size(), 4);
    // Automatic names follow the position: the former Page 4 and Page 5 are now Page 3 and Page 4.
    // The renaming belongs to the same step, so one undo restores names and page together.
    EXPECT_EQ(pageNames(), QStringList({"Page 1", "Page 2", "Page 3", "Page 4"}));
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(0).id));
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_EQ(workspace.state().selectedElementID(), std::nullopt);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Delete Page"));
    bridge->undo();
    EXPECT_EQ(project(), original);
}

TEST_F(WorkspacePageCommandsTest, TheOnlyPageStaysWithoutAStepButItsElementsAreDeselected)
{
    WorkspaceController& workspace = open(makeProject(1, 1));
    const ComicProject original = project();
    workspace.state().setSelectedElementIDs({page(0).elements.first().id});

    // A project keeps at least one page, so the command leaves the pages alone and records no
    // step, yet it still clears the element selection.
    workspace.pages().deleteSelectedPage();

    EXPECT_EQ(project(), original);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(0).id));
}

TEST_F(WorkspacePageCommandsTest, AddingPlacesThePageAfterTheSelectedOneOrAtTheEnd)
{
    const ComicProject four = named(makeProject(4, 1), {"Page 1", "Page 2", "Cover", "Page 4"});
    // An empty selection stands for no selected page; the expected index is where the new page
    // must land and be selected.
    struct Case {
        std::optional<int> selected;
        int expectedIndex;
        QStringList names;
    };
    // With index 1 selected the new page goes to index 2 and is named Page 3. Cover moves to index
    // 3 but keeps its name, because only automatic names are renumbered, and the old Page 4 at
    // index 4 becomes Page 5.
    const QList<Case> cases = {
        {1, 2, {"Page 1", "Page 2", "Page 3", "Cover", "Page 5"}},
        // At the end nothing is renumbered: the new page is numbered one past the count.
        {std::nullopt, 4, {"Page 1", "Page 2", "Cover", "Page 4", "Page 5"}},
    };
    for (const Case& c : cases) {
        // Each case opens the four pages afresh, so the page added by one case isn't counted in
        // the next.
        WorkspaceController& workspace = open(four);
        if (c.selected) {
            workspace.state().setSelectedElementIDs({page(*c.selected).elements.first().id});
            workspace.state().setSelectedPageID(page(*c.selected).id);
        } else {
            workspace.state().setSelectedPage(std::nullopt);
        }

        workspace.pages().addPage(ComicPageTemplate::blank);

        ASSERT_EQ(project().pages.size(), 5);
        EXPECT_EQ(pageNames(), c.names);
        EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(c.expectedIndex).id));
        EXPECT_TRUE(page(c.expectedIndex).elements.isEmpty());
        EXPECT_EQ(page(c.expectedIndex).width, 612);
        EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
        EXPECT_EQ(stack->undoText(), QStringLiteral("Add Page"));
    }
}

// All three ways of making a page stop at the limit: from a built-in template, from a saved one
// and by duplicating.
TEST_F(WorkspacePageCommandsTest, AtThePageLimitNothingIsAddedAndTheSelectionStays)
{
    WorkspaceController& workspace = openWithLibrary(makeProject(ComicProject::maximumPageCount));
    // The fourth page is selected rather than the first, so a command that reset the selection to
    // the first page would be noticed.
    const QUuid selected = page(3).id;
    workspace.state().setSelectedPage(selected);

    workspace.pages().addPage(ComicPageTemplate::fourPanelGrid);
    workspace.pages().addPage(savedTemplate());
    workspace.pages().duplicateSelectedPage();

    EXPECT_EQ(project().pages.size(), ComicProject::maximumPageCount);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(selected));
}

// The copy lands right after its source and becomes the selected page, while the set of selected
// element ids is left exactly as it was.
TEST_F(WorkspacePageCommandsTest, DuplicatingSelectsTheCopyAndKeepsTheElementSelection)
{
    WorkspaceController& workspace = open(makeProject(2, 2));
    const QSet<QUuid> elements = {page(0).elements[1].id};
    workspace.state().setSelectedElementIDs(elements);

    workspace.pages().duplicateSelectedPage();

    // The old Page 2 now stands third and is renumbered Page 3. The copy's name isn't an automatic
    // one, so it keeps its suffix.
    EXPECT_EQ(pageNames(), QStringList({"Page 1", "Page 1 Copy", "Page 3"}));
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(1).id));
    EXPECT_EQ(workspace.state().selectedElementIDs(), elements);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Duplicate Page"));
}

TEST_F(WorkspacePageCommandsTest, ReorderingIsOneStepAndADropInPlaceRecordsNothing)
{
    WorkspaceController& workspace = open(named(makeProject(3), {"A", "B", "C"}));
    const QUuid selected = page(0).id;

    // The destination is a gap between pages, counted before the moved page is taken out. For the
    // page at index 1, gap 1 lies just before it and gap 2 just after it, so both calls leave the
    // order alone.
    workspace.pages().movePages({1}, 1);
    workspace.pages().movePages({1}, 2);
    EXPECT_EQ(stack->count(), 0);

    // Gap 3 lies behind the last of three pages, so A goes to the end.
    workspace.pages().movePages({0}, 3);
    EXPECT_EQ(pageNames(), QStringList({"B", "C", "A"}));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Reorder Pages"));
    // The selection is held by id, not by index, so it follows A to its new place.
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(selected));
}

TEST_F(WorkspacePageCommandsTest, AFirstRunChoiceReplacesThePagesInOneStepAndClosesTheChooser)
{
    ComicProject three = makeProject(3, 1);
    // The project gets a master page so the test can show that the choice replaces the pages but
    // keeps the masters.
    three.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), QStringLiteral("Master 1"), {}}};
    WorkspaceController& workspace = open(three);
    workspace.state().setSelectedElementIDs({page(0).elements.first().id});
    // This flag decides the chooser's role: while it is set, a choice replaces all pages instead
    // of adding one.
    workspace.state().setChoosingInitialTemplate(true);
    workspace.state().setPresented(WorkspaceSheet::templateChooser, true);

    workspace.pages().chooseTemplate(ComicPageTemplate::fourPanelGrid);

    ASSERT_EQ(project().pages.size(), 1);
    EXPECT_EQ(page(0).name, QStringLiteral("Page 1"));
    EXPECT_EQ(page(0).width, 612);
    EXPECT_EQ(page(0).height, 792);
    EXPECT_EQ(project().masterPages, three.masterPages);
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(0).id));
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().isChoosingInitialTemplate());
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Choose Template"));

    // The onboarding follows once the edit is done, not within it.
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::onboarding));
    // The sheet is presented from the event queue, so it shows only after events have been
    // processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::onboarding));

    bridge->undo();
    EXPECT_EQ(project(), three);
}

TEST_F(WorkspacePageCommandsTest, AfterACompletedOnboardingAFirstRunChoiceOpensNothingFurther)
{
    WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
    WorkspaceController& workspace = open(makeProject(1));
    workspace.state().setChoosingInitialTemplate(true);

    workspace.pages().replaceCurrentPage(ComicPageTemplate::blank);
    // Without this the check below would prove nothing, since a queued onboarding sheet wouldn't
    // have had its chance to appear.
    QCoreApplication::processEvents();

    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::onboarding));
}

// In the first-run role the template replaces both pages, leaving one named Page 1. Otherwise it
// is added after the selected first page, so the count goes from 2 to 3 and the new page sits at
// index 1 as Page 2.
TEST_F(WorkspacePageCommandsTest, ASavedTemplateIsChosenOrAddedByTheChoosersRole)
{
    for (const bool initial : {true, false}) {
        // With the onboarding marked as completed, the first-run round opens no further sheet.
        WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
        WorkspaceController& workspace = openWithLibrary(makeProject(2));
        const ComicCustomPageTemplate saved = savedTemplate();
        workspace.state().setChoosingInitialTemplate(initial);
        workspace.state().setPresented(WorkspaceSheet::templateChooser, true);

        workspace.pages().chooseCustomTemplate(saved);

        EXPECT_EQ(stack->undoText(), initial ? QStringLiteral("Choose Saved Template")
                                             : QStringLiteral("Add Saved Template Page"));
        EXPECT_EQ(project().pages.size(), initial ? 1 : 3);
        const int made = initial ? 0 : 1;
        EXPECT_EQ(workspace.state().selectedPageID(), std::optional(page(made).id));
        EXPECT_EQ(page(made).name, initial ? QStringLiteral("Page 1") : QStringLiteral("Page 2"));
        ASSERT_EQ(page(made).elements.size(), 1);
        // The page gets fresh element ids, so it doesn't share them with the template it was made
        // from.
        EXPECT_NE(page(made).elements.first().id, saved.page.elements.first().id);
        EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    }
}

// A saved template read from the user defaults may repeat an element id: the page made of it
// tells its elements apart, and an attachment follows the first holder of the id.
TEST_F(WorkspacePageCommandsTest, ASavedTemplateThatRepeatsAnIdMakesAPageOfDistinctIds)
{
    for (const bool initial : {true, false}) {
        WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
        WorkspaceController& workspace = openWithLibrary(makeProject(2));
        ComicCustomPageTemplate repeating = savedTemplate();
        const ComicElement panel = ComicElement::make(ComicElementKind::panel, {200, 200});
        ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {200, 200});
        balloon.attachedPanelID = panel.id;
        // Both panels carry the same id, and the balloon is attached to that id, so its target is
        // ambiguous until the page is made.
        repeating.page.elements = {panel, panel, balloon};
        workspace.state().setChoosingInitialTemplate(initial);
        workspace.state().setPresented(WorkspaceSheet::templateChooser, true);

        workspace.pages().chooseCustomTemplate(repeating);

        const ComicElementList& made = page(initial ? 0 : 1).elements;
        // The repeated panel is kept under a new id, not dropped: three elements go in and three
        // come out. The balloon's attachment is rewritten to the new id of the panel at index 0.
        ASSERT_EQ(made.size(), 3);
        EXPECT_NE(made[0].id, made[1].id);
        EXPECT_EQ(made[2].attachedPanelID, std::optional(made[0].id));
    }
}

// A template is checked before anything is replaced or added, so in both roles a refusal leaves
// pages, stack and selection untouched and reports itself only through the error message.
TEST_F(WorkspacePageCommandsTest, ADamagedSavedTemplateIsRefusedWithItsSentence)
{
    WorkspaceController& workspace = openWithLibrary(makeProject(2));
    ComicCustomPageTemplate damaged = savedTemplate();
    damaged.page.width = 10; // smaller than any page opens
    const ComicProject original = project();
    const std::optional<QUuid> selected = workspace.state().selectedPageID();

    for (const bool initial : {false, true}) {
        workspace.state().setChoosingInitialTemplate(initial);
        workspace.state().setPresented(WorkspaceSheet::templateChooser, true);
        // Cleared in each round, so the message found below comes from this refusal and not from
        // the one before.
        workspace.state().setErrorMessage(std::nullopt);

        workspace.pages().chooseCustomTemplate(damaged);

        EXPECT_EQ(project(), original);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(workspace.state().selectedPageID(), selected);
        ASSERT_TRUE(workspace.state().errorMessage());
        EXPECT_FALSE(workspace.state().errorMessage()->isEmpty());
    }
}

TEST_F(WorkspacePageCommandsTest, SuggestedNamesSkipAutomaticPageNames)
{
    // A name counts as automatic when it is just the word Page and a number, and then the general
    // suggestion is used. The last case has an Arabic-Indic digit three, so digits other than 0 to
    // 9 count too. Page 3 Copy has more than the number and is treated as a chosen name, and an
    // empty name isn't automatic either, which leaves a leading space.
    const QList<std::pair<QString, QString>> cases = {
        {"Page 7", "My Page Template"},
        {"Splash", "Splash Template"},
        {"", " Template"},
        {"Page 3 Copy", "Page 3 Copy Template"},
        {QStringLiteral("Page \u0663"), "My Page Template"},
    };
    for (const auto& [name, suggested] : cases) {
        WorkspaceController& workspace = open(named(makeProject(1), {name}));
        EXPECT_EQ(workspace.pages().suggestedTemplateName(), suggested) << qPrintable(name);
    }
    WorkspaceController& workspace = open(makeProject(1));
    // With no page selected the suggestion falls back to the general name, and there is nothing to
    // take a snapshot of or to save.
    workspace.state().setSelectedPage(std::nullopt);
    EXPECT_EQ(workspace.pages().suggestedTemplateName(), QStringLiteral("My Page Template"));
    EXPECT_EQ(workspace.pages().pageSnapshotForTemplate(), std::nullopt);
    EXPECT_FALSE(workspace.pages().canSavePageAsTemplate());
}

TEST_F(WorkspacePageCommandsTest, ASnapshotShowsTheMasterBeneathThePageAndNoLink)
{
    ComicProject project = makeProject(1, 1);
    ComicMasterPage master{QUuid::createUuid(), QStringLiteral("Master 1"),
                           {ComicElement::make(ComicElementKind::caption, {50, 50})}};
    project.masterPages = QList<ComicMasterPage>{master};
    project.pages[0].masterPageID = master.id;
    WorkspaceController& workspace = openWithLibrary(project);

    // The snapshot merges the master into the page: the master's one element comes first, and so
    // lies beneath, followed by the page's own, which makes two. As the master's content is now
    // part of the page, the link is dropped.
    const std::optional<ComicPage> snapshot = workspace.pages().pageSnapshotForTemplate();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->masterPageID, std::nullopt);
    ASSERT_EQ(snapshot->elements.size(), 2);
    EXPECT_EQ(snapshot->elements[0], master.elements[0]);
    EXPECT_EQ(snapshot->elements[1], page(0).elements[0]);

    // Saving touches only the library; so does deleting a saved template.
    workspace.pages().saveCustomTemplate(QStringLiteral(" Cover "));
    ASSERT_EQ(library.templates().size(), 1);
    // The spaces around the given name are trimmed before it is stored.
    EXPECT_EQ(library.templates().first().name, QStringLiteral("Cover"));
    EXPECT_EQ(library.templates().first().page.elements.size(), 2);
    workspace.pages().deleteCustomTemplate(library.templates().first().id);
    EXPECT_TRUE(library.templates().isEmpty());
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    EXPECT_EQ(this->project(), project);
    EXPECT_EQ(stack->count(), 0);

    // A link that names no master page stays, and so do the page's elements.
    ComicProject dangling = project;
    dangling.masterPages = QList<ComicMasterPage>();
    open(dangling);
    // Uses the fixture's controller, because the local reference was bound by the first open and
    // not by the one for this project.
    EXPECT_EQ(controller->pages().pageSnapshotForTemplate(), std::optional(dangling.pages[0]));
}

TEST_F(WorkspacePageCommandsTest, AMasterTakesTheSelectedElementsInPageOrder)
{
    WorkspaceController& workspace = open(makeProject(2, 3));
    const ComicProject original = project();
    // A copy, because the command takes elements out of the page and the checks below still need
    // all three.
    const ComicElementList elements = page(0).elements;
    // The ids go into an unordered set, so the order given here can't matter. The master lists the
    // elements as the page did, index 0 before index 2, and only the one at index 1 stays on the
    // page.
    workspace.state().setSelectedElementIDs({elements[2].id, elements[0].id});

    workspace.pages().createMasterFromSelection();

    ASSERT_TRUE(project().masterPages);
    ASSERT_EQ(project().masterPages->size(), 1);
    const ComicMasterPage first = project().masterPages->first();
    EXPECT_EQ(first.name, QStringLiteral("Master 1"));
    EXPECT_EQ(first.elements, ComicElementList({elements[0], elements[2]}));
    EXPECT_EQ(page(0).masterPageID, std::optional(first.id));
    EXPECT_EQ(page(0).elements, ComicElementList({elements[1]}));
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_EQ(workspace.state().selectedElementID(), std::nullopt);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Create Master Page"));

    // A second master replaces the link; the first stays in the project.
    workspace.state().setSelectedElementIDs({elements[1].id});
    workspace.pages().createMasterFromSelection();
    ASSERT_EQ(project().masterPages->size(), 2);
    EXPECT_EQ(project().masterPages->at(0), first);
    EXPECT_EQ(project().masterPages->at(1).name, QStringLiteral("Master 2"));
    EXPECT_EQ(page(0).masterPageID, std::optional(project().masterPages->at(1).id));

    // Each master was one step, so two undos lead back to the start.
    bridge->undo();
    bridge->undo();
    EXPECT_EQ(project(), original);
    // The list is absent again, not merely empty; an optional holding an empty list would compare
    // unequal to the original.
    EXPECT_EQ(project().masterPages, std::nullopt);
}

// The first page is the selected one after opening, while the selected element belongs to the
// second. None of the selected ids is on the page the command works on, so it records no step and
// leaves the selection alone.
TEST_F(WorkspacePageCommandsTest, ASelectionOfAnotherPageMakesNoMaster)
{
    WorkspaceController& workspace = open(makeProject(2, 1));
    workspace.state().setSelectedElementIDs({page(1).elements.first().id});
    const QSet<QUuid> selection = workspace.state().selectedElementIDs();

    workspace.pages().createMasterFromSelection();

    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(workspace.state().selectedElementIDs(), selection);
}

// The panel moves into the master, so the balloon's attachment would name an element its page no
// longer has. The command clears the attachment as part of the same edit, and the missing error
// message shows that the edit went through.
TEST_F(WorkspacePageCommandsTest, ABalloonLeftOnThePageLetsGoOfAPanelMovedIntoTheMaster)
{
    ComicProject attached = makeProject(1, 1);
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {300, 300});
    balloon.attachedPanelID = attached.pages[0].elements[0].id;
    attached.pages[0].elements.append(balloon);
    WorkspaceController& workspace = open(attached);
    workspace.state().setSelectedElementIDs({attached.pages[0].elements[0].id});

    workspace.pages().createMasterFromSelection();

    EXPECT_EQ(workspace.state().errorMessage(), std::nullopt);
    ASSERT_EQ(page(0).elements.size(), 1);
    EXPECT_EQ(page(0).elements[0].attachedPanelID, std::nullopt);
    ASSERT_TRUE(project().masterPages);
    EXPECT_EQ(project().masterPages->first().elements.size(), 1);
}

// Unlinking clears only the page's reference; the master and its elements stay in the project. The
// command is offered just while the page has a link, so it is refused before the master is made
// and again after the removal.
TEST_F(WorkspacePageCommandsTest, RemovingTheMasterLinkKeepsTheMasterPage)
{
    WorkspaceController& workspace = open(makeProject(1, 2));
    EXPECT_FALSE(workspace.pages().canRemoveMasterFromPage());
    workspace.state().setSelectedElementIDs({page(0).elements[0].id});
    workspace.pages().createMasterFromSelection();
    const ComicProject linked = project();
    ASSERT_TRUE(workspace.pages().canRemoveMasterFromPage());

    workspace.pages().removeMasterFromPage();

    EXPECT_EQ(page(0).masterPageID, std::nullopt);
    EXPECT_EQ(project().masterPages, linked.masterPages);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Remove Master Page"));
    EXPECT_FALSE(workspace.pages().canRemoveMasterFromPage());
    bridge->undo();
    EXPECT_EQ(project(), linked);
}

TEST_F(WorkspacePageCommandsTest, ThePagesMenuFollowsTheSelectionAndThePageView)
{
    WorkspaceController& workspace = open(makeProject(1, 2));
    QMenu menu;
    // As the toolbar shows it: emptied and filled again at each showing.
    const auto item = [&menu, &workspace](const char* name) {
        // The actions come as a separate list, so taking entries out of the menu doesn't disturb
        // the loop. Deleting them keeps the search below from finding an old entry, and it also
        // means that an action returned by this lambda is valid only until the next call.
        for (QAction* old : menu.actions()) {
            menu.removeAction(old);
            delete old;
        }
        populatePagesMenu(menu, workspace);
        // Searches everything the menu owns, at any depth; the loop after it also covers submenus
        // that belong to another object. The result is null when no entry has the name.
        QAction* found = menu.findChild<QAction*>(QString::fromLatin1(name));
        for (QAction* entry : menu.actions()) {
            if (!found && entry->menu())
                found = entry->menu()->findChild<QAction*>(QString::fromLatin1(name));
        }
        return found;
    };
    ASSERT_NE(item("pages-menu-single-page"), nullptr);
    // A project without document settings counts as being in the single-page view. Creating a
    // master needs selected elements and removing one needs a link, so both are disabled here,
    // while saving a template needs only the selected page.
    EXPECT_TRUE(item("pages-menu-single-page")->isChecked());
    EXPECT_FALSE(item("pages-menu-create-master")->isEnabled());
    EXPECT_FALSE(item("pages-menu-remove-master")->isEnabled());
    EXPECT_TRUE(item("pages-menu-save-template")->isEnabled());
    EXPECT_TRUE(item("pages-menu-browse-templates")->isEnabled());

    // Without settings, choosing a view creates them under one step; the same view again adds none.
    item("pages-menu-two-up")->trigger();
    ASSERT_TRUE(project().documentSettings);
    EXPECT_EQ(project().documentSettings->displayMode, ComicPageDisplayMode::twoUp);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Change Page View"));
    EXPECT_TRUE(item("pages-menu-two-up")->isChecked());
    item("pages-menu-two-up")->trigger();
    EXPECT_EQ(stack->count(), 1);

    workspace.state().setSelectedElementIDs({page(0).elements[0].id});
    EXPECT_TRUE(item("pages-menu-create-master")->isEnabled());
    item("pages-menu-create-master")->trigger();
    ASSERT_TRUE(project().masterPages);
    EXPECT_TRUE(item("pages-menu-remove-master")->isEnabled());
    item("pages-menu-remove-master")->trigger();
    EXPECT_EQ(page(0).masterPageID, std::nullopt);

    item("pages-menu-save-template")->trigger();
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::savingCustomTemplate));
    // Set beforehand to show that browsing from the menu clears it, so a template chosen there is
    // added as a page instead of replacing the whole project.
    workspace.state().setChoosingInitialTemplate(true);
    item("pages-menu-browse-templates")->trigger();
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_FALSE(workspace.state().isChoosingInitialTemplate());

    workspace.state().setSelectedPage(std::nullopt);
    EXPECT_FALSE(item("pages-menu-save-template")->isEnabled());
    EXPECT_FALSE(item("pages-menu-remove-master")->isEnabled());
}

TEST_F(WorkspacePageCommandsTest, AWindowWithoutALibraryKeepsItsOwn)
{
    WorkspaceController& workspace = open(makeProject(1));
    // No library was handed over here, so the controller saves into one of its own and the
    // fixture's library plays no part.
    workspace.pages().saveCustomTemplate(QStringLiteral("Mine"));
    ASSERT_EQ(workspace.pages().customTemplateLibrary().templates().size(), 1);
    EXPECT_EQ(workspace.pages().customTemplateLibrary().templates().first().name, QStringLiteral("Mine"));
}
