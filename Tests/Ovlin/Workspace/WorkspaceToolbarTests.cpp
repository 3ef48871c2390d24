/*
 * Checks the toolbar in both directions: triggering its actions must change the workspace state or
 * the document, and changing those must show in the toolbar's titles, check marks and enabled
 * items. `makeToolbar` opens a project, builds the toolbar over its controller and enters the edit
 * mode; the tests then work through actions and menus without showing a window. Menus that are
 * filled when they open need `aboutToShow` emitted before their titles are read. Expected titles
 * are compared as the actions store them, so a literal "&" appears doubled.
 */
#include <QAction>
#include <QButtonGroup>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicVozadovadEngine.h"
#include "Design/SymbolIcon.h"
#include "Ovlin/Support/SymbolIcons.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/WorkspaceToolbar.h"

namespace {

using Item = WorkspaceToolbar::Item;

// A toolbar over a workspace as a window holds it, hosted by a plain widget.
class WorkspaceToolbarTest : public WorkspaceTest {
protected:
    WorkspaceToolbar& makeToolbar(const ComicProject& project)
    {
        open(project);
        // The toolbar goes before its host is replaced. The host is its parent widget and would
        // otherwise delete it while the pointer here still owns it.
        toolbar.reset();
        host = std::make_unique<QWidget>();
        toolbar = std::make_unique<WorkspaceToolbar>(*controller, host.get());
        // A hidden action reads as disabled: the menus of the edit mode are checked in that mode.
        controller->state().setWorkspaceMode(WorkspaceMode::edit);
        return *toolbar;
    }

    void TearDown() override
    {
        // The same order as above, and both before the base class, which destroys the controller
        // that the toolbar was built on.
        toolbar.reset();
        host.reset();
        WorkspaceTest::TearDown();
    }

    // The visible items' titles before the centre and after it.
    std::pair<QStringList, QStringList> visibleGroups() const
    {
        // The toolbar's actions come in display order, and the widget in the centre marks where
        // the first group ends. This works without showing the host, because an action's
        // visibility is its own property and not that of a widget on the screen.
        std::pair<QStringList, QStringList> groups;
        bool afterCentre = false;
        for (QAction* action : toolbar->actions()) {
            QWidget* widget = toolbar->widgetForAction(action);
            if (widget && widget->objectName() == QLatin1String("workspace-toolbar-centre")) {
                afterCentre = true;
                continue;
            }
            // Items of the other modes are hidden rather than removed, so they have to be skipped
            // here. Separators and plain widgets have no text.
            if (!action->isVisible() || action->text().isEmpty())
                continue;
            (afterCentre ? groups.second : groups.first).append(action->text());
        }
        return groups;
    }

    // Separators are left out but disabled items are kept, so a placeholder such as "No page
    // selected" is listed too.
    static QStringList titles(const QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        return texts;
    }

    // The page's id, with `elements` on it, as the only page of a project.
    static ComicProject projectWith(const ComicElementList& elements)
    {
        // The elements keep their ids, so a test can select them on the page through its own list.
        ComicProject project = makeProject(1);
        project.pages[0].elements = elements;
        return project;
    }

    static ComicElement element(ComicElementKind kind)
    {
        ComicElement made = ComicElement::make(kind, {200, 200});
        // Selections are sets of ids: two elements sharing one would count as a single selected
        // element.
        made.id = QUuid::createUuid();
        return made;
    }

    // Declared before the toolbar, so that it is destroyed after it.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<WorkspaceToolbar> toolbar;
};

}

TEST_F(WorkspaceToolbarTest, EachModeShowsItsOwnGroups)
{
    makeToolbar(makeProject(1));
    // Titles are in toolbar order, before and after the centre; the publish mode has nothing after
    // it. "100%" is the zoom item's own text and holds because no test step has changed the zoom.
    const struct {
        WorkspaceMode mode;
        QStringList leading;
        QStringList trailing;
    } cases[] = {
        {WorkspaceMode::compose, {"Start Story", "New Page", "Templates", "Create"}, {"Import", "Photos", "Script"}},
        {WorkspaceMode::edit, {"Layout", "Arrange", "Guides", "Pages"}, {"Find", "100%", "Elements", "Inspector"}},
        {WorkspaceMode::publish, {"Print", "Export"}, {}},
    };
    for (const auto& expected : cases) {
        // The toolbar is not told to refresh: it has to follow the state by itself.
        controller->state().setWorkspaceMode(expected.mode);
        const auto [leading, trailing] = visibleGroups();
        EXPECT_EQ(leading, expected.leading) << rawValue(expected.mode).toStdString();
        EXPECT_EQ(trailing, expected.trailing) << rawValue(expected.mode).toStdString();
        // The Arrange items and their keys leave with the menu.
        EXPECT_EQ(toolbar->groupAction()->isVisible(), expected.mode == WorkspaceMode::edit);
    }
}

TEST_F(WorkspaceToolbarTest, ThePickerOnlySetsTheModeAndFollowsIt)
{
    makeToolbar(makeProject(1));
    QWidget* picker = toolbar->modePicker();
    EXPECT_EQ(picker->objectName(), QStringLiteral("workspace-mode-picker"));
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Workspace mode"));
    EXPECT_EQ(picker->width(), WorkspaceToolbar::modePickerWidth);
    // Asserted first, since the group returns null for an id it does not know and the lines below
    // use the buttons directly. A button's id is the number of its mode.
    ASSERT_EQ(toolbar->modeButtons()->buttons().size(), 3);
    EXPECT_TRUE(toolbar->modeButtons()->button(int(WorkspaceMode::edit))->isChecked());

    toolbar->modeButtons()->button(int(WorkspaceMode::publish))->click();
    EXPECT_EQ(controller->state().workspaceMode(), WorkspaceMode::publish);
    // The mode belongs to the window's state and not to the project, so switching it must not mark
    // the document as changed.
    EXPECT_FALSE(document->isModified());
    // The other direction: the state is set and the buttons follow.
    controller->state().setWorkspaceMode(WorkspaceMode::compose);
    EXPECT_TRUE(toolbar->modeButtons()->button(int(WorkspaceMode::compose))->isChecked());
}

TEST_F(WorkspaceToolbarTest, PanelTogglesNeverShowScriptAndInspectorTogether)
{
    makeToolbar(makeProject(1));
    // The starting point the rest relies on: the inspector is open, so opening the script has
    // something to close.
    ASSERT_TRUE(controller->state().isInspectorVisible());
    toolbar->action(Item::script)->trigger();
    EXPECT_TRUE(controller->state().isScriptSidebarVisible());
    EXPECT_FALSE(controller->state().isInspectorVisible());
    // Closing the script does not bring the inspector back; both may be hidden, but not both
    // shown.
    toolbar->action(Item::script)->trigger();
    EXPECT_FALSE(controller->state().isScriptSidebarVisible());
    EXPECT_FALSE(controller->state().isInspectorVisible());

    // The script is opened again so that the inspector's toggle has a sidebar to push out.
    toolbar->action(Item::script)->trigger();
    toolbar->action(Item::inspector)->trigger();
    EXPECT_TRUE(controller->state().isInspectorVisible());
    EXPECT_FALSE(controller->state().isScriptSidebarVisible());

    // The shelf changes alone.
    toolbar->action(Item::elements)->trigger();
    // The shelf starts visible, so one trigger hides it, and the inspector stays as it was.
    EXPECT_FALSE(controller->state().isElementShelfVisible());
    EXPECT_TRUE(controller->state().isInspectorVisible());
}

TEST_F(WorkspaceToolbarTest, ZoomMenuOffersThePresetsAndItsLabelFollowsTheZoom)
{
    makeToolbar(makeProject(1));
    EXPECT_EQ(titles(toolbar->zoomMenu()), QStringList({"50%", "67%", "85%", "100%", "125%", "150%"}));
    // The presets are plain commands: the current zoom shows in the item's label, not as a check
    // mark in the menu.
    for (QAction* preset : toolbar->zoomPresetActions())
        EXPECT_FALSE(preset->isCheckable());

    controller->state().setZoom(0.67);
    EXPECT_EQ(toolbar->action(Item::zoom)->text(), QStringLiteral("67%"));
    // Index 4, counted from zero, is the fifth preset, 125%. The value 1.25 has an exact binary
    // form, so comparing for equality is sound.
    toolbar->zoomPresetActions()[4]->trigger();
    EXPECT_EQ(controller->state().zoom(), 1.25);
    EXPECT_EQ(toolbar->action(Item::zoom)->text(), QStringLiteral("125%"));
    // Between presets the fraction is dropped.
    EXPECT_EQ(WorkspaceState::zoomTitle(0.999), QStringLiteral("99%"));
}

TEST_F(WorkspaceToolbarTest, TemplatesOpensTheChooserToAddAPage)
{
    makeToolbar(makeProject(1));
    // The flag starts out true so that the test can see it cleared. Left set, it would present the
    // chooser as picking a first template instead of adding a page.
    controller->state().setChoosingInitialTemplate(true);
    toolbar->action(Item::templates)->trigger();
    EXPECT_FALSE(controller->state().isChoosingInitialTemplate());
    EXPECT_TRUE(controller->state().isPresented(WorkspaceSheet::templateChooser));
}

TEST_F(WorkspaceToolbarTest, ArrangeItemsAreEnabledByTheSelection)
{
    // Carries a thread id without being a caption, which separates the two counts: it makes the
    // selection threaded but adds nothing to the captions.
    ComicElement threadedBalloon = element(ComicElementKind::balloon);
    threadedBalloon.captionThreadID = QUuid::createUuid();
    // The cases refer to these by index: 0 and 1 are panels, 2 a balloon, 3 the threaded balloon,
    // 4 and 5 letterings and 6 a caption.
    const ComicElementList elements{element(ComicElementKind::panel), element(ComicElementKind::panel),
                                       element(ComicElementKind::balloon), threadedBalloon,
                                       element(ComicElementKind::lettering), element(ComicElementKind::lettering),
                                       element(ComicElementKind::caption)};
    makeToolbar(projectWith(elements));
    const auto ids = [&elements](std::initializer_list<int> indexes) {
        QSet<QUuid> set;
        for (int index : indexes)
            set.insert(elements[index].id);
        return set;
    };
    // Each row gives a selection and the summary expected for it; which items are enabled is then
    // derived from that summary. Ids on no page must add nothing to the counts.
    const struct {
        const char* name;
        QSet<QUuid> selection;
        int panels;
        int captions;
        bool threaded;
        std::optional<QUuid> lettering;
    } cases[] = {
        {"empty", {}, 0, 0, false, std::nullopt},
        {"two panels and a balloon", ids({0, 1, 2}), 2, 0, false, std::nullopt},
        {"a non-caption with a thread id", ids({3}), 0, 0, true, std::nullopt},
        // The first lettering in drawing order is the one further back.
        {"two letterings", ids({5, 4}), 0, 0, false, elements[4].id},
        {"one caption and an id on no page", ids({6}) + QSet<QUuid>{QUuid::createUuid()}, 0, 1, false, std::nullopt},
        // More than a few selected ids are looked up the other way round.
        {"everything and two ids on no page",
         ids({0, 1, 2, 3, 4, 5, 6}) + QSet<QUuid>{QUuid::createUuid(), QUuid::createUuid()}, 2, 1, true, elements[4].id},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        controller->state().setSelectedElementIDs(expected.selection);
        const WorkspaceController::SelectionSummary summary = controller->selectionSummary();
        EXPECT_EQ(summary.panels, expected.panels);
        EXPECT_EQ(summary.captions, expected.captions);
        EXPECT_EQ(summary.threaded, expected.threaded);
        EXPECT_EQ(summary.lettering, expected.lettering);
        // Copying needs a selection that is not empty, whatever its kinds; the items below depend
        // on the summary.
        EXPECT_EQ(toolbar->copyAction()->isEnabled(), !expected.selection.isEmpty());
        // One panel has nothing to combine with, so two are the least. The same holds for
        // connecting captions.
        EXPECT_EQ(toolbar->combinePanelsMenu()->menuAction()->isEnabled(), expected.panels >= 2);
        EXPECT_EQ(toolbar->connectThreadAction()->isEnabled(), expected.captions >= 2);
        EXPECT_EQ(toolbar->disconnectThreadAction()->isEnabled(), expected.threaded);
        EXPECT_EQ(toolbar->envelopLetteringAction()->isEnabled(), expected.lettering.has_value());
        // These act on whatever is selected, and do nothing with nothing.
        for (QAction* always : {toolbar->pasteAction(), toolbar->duplicateAction(), toolbar->groupAction(),
                                toolbar->ungroupAction(), toolbar->lockAction(),
                                toolbar->alignMenu()->menuAction(), toolbar->applyStyleMenu()->menuAction()})
            EXPECT_TRUE(always->isEnabled()) << always->text().toStdString();
    }
    // Writes under a selection that stays: a move of a selected panel keeps the answer, a
    // selected panel turned into a caption and a thread given to the other change it.
    controller->state().setSelectedElementIDs(ids({0, 1}));
    // Edits the page through the controller's edit path, so the toolbar hears of the change as it
    // would of a user's edit. The writes build on each other.
    const auto write = [this](int index, const std::function<void(ComicElement&)>& change) {
        controller->editPath().updateCurrentPage(QStringLiteral("Edit"), [&](ComicPage& page) { change(page.elements.writable(index)); });
    };
    write(0, [](ComicElement& element) { element.frame.origin.x += 20; });
    EXPECT_TRUE(toolbar->combinePanelsMenu()->menuAction()->isEnabled());
    // Of the two selected panels one is left, which is below the two that combining needs,
    // although the set of selected ids has not changed.
    write(0, [](ComicElement& element) { element.kind = ComicElementKind::caption; });
    EXPECT_EQ(controller->selectionSummary().panels, 1);
    EXPECT_EQ(controller->selectionSummary().captions, 1);
    EXPECT_FALSE(toolbar->combinePanelsMenu()->menuAction()->isEnabled());
    write(1, [](ComicElement& element) { element.captionThreadID = QUuid::createUuid(); });
    EXPECT_TRUE(toolbar->disconnectThreadAction()->isEnabled());

    // Without a current page every value is empty, whatever the selection holds.
    controller->state().setSelectedElementIDs(ids({0, 1, 4}));
    // `setSelectedPage` would empty the element selection as well and leave nothing to test; here
    // the two panels and the lettering are still meant to be selected.
    controller->state().setSelectedPageID(std::nullopt);
    EXPECT_EQ(controller->selectionSummary().panels, 0);
    EXPECT_EQ(controller->selectionSummary().lettering, std::nullopt);
    EXPECT_FALSE(toolbar->combinePanelsMenu()->menuAction()->isEnabled());
}

TEST_F(WorkspaceToolbarTest, ArrangeMenuListsItsItemsAndTheWindowStyles)
{
    ComicProject project = makeProject(1);
    ComicElementStyle own = ComicElementStyle::builtInStyles().first();
    // A new id makes this the project's own style and not the built-in it was copied from. The
    // name holds an "&" to test how menu texts are escaped.
    own.id = QUuid::createUuid();
    own.name = QStringLiteral("Ink & Wash");
    project.styles = QList<ComicElementStyle>{own};
    makeToolbar(project);

    EXPECT_EQ(titles(toolbar->arrangeMenu()),
              QStringList({"Copy", "Paste", "Paste and Match Style", "Duplicate", "Group", "Ungroup",
                           "Lock / Unlock", "Align", "Distribute", "Apply Style", "Combine Panels",
                           "Connect Caption Thread", "Disconnect Caption Thread", "Envelop Lettering",
                           "Show Layers…"}));
    EXPECT_EQ(titles(toolbar->alignMenu()),
              QStringList({"Left", "Horizontalcenter", "Right", "Top", "Verticalcenter", "Bottom"}));
    EXPECT_EQ(titles(toolbar->distributeMenu()), QStringList({"Horizontally", "Vertically"}));
    // Compared as key sequences, not as text, and the action's title is printed on failure to tell
    // which shortcut differs.
    const struct {
        QAction* action;
        QKeySequence keys;
    } shortcuts[] = {
        {toolbar->copyAction(), QKeySequence(QStringLiteral("Ctrl+C"))},
        {toolbar->pasteAction(), QKeySequence(QStringLiteral("Ctrl+V"))},
        {toolbar->pasteAndMatchStyleAction(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+V"))},
        {toolbar->duplicateAction(), QKeySequence(QStringLiteral("Ctrl+D"))},
        {toolbar->groupAction(), QKeySequence(QStringLiteral("Ctrl+G"))},
        {toolbar->ungroupAction(), QKeySequence(QStringLiteral("Ctrl+Shift+G"))},
        {toolbar->lockAction(), QKeySequence(QStringLiteral("Ctrl+L"))},
    };
    for (const auto& expected : shortcuts)
        EXPECT_EQ(expected.action->shortcut(), expected.keys) << expected.action->text().toStdString();

    // Built when it opens: the project's styles first, then the built-ins it does not name.
    emit toolbar->applyStyleMenu()->aboutToShow();
    // The expected list comes from the controller, so the order of styles is decided there and the
    // menu only has to match it. A single "&" would be taken as a mnemonic marker, hence the
    // doubling.
    QStringList expectedStyles;
    for (const ComicElementStyle& style : controller->availableStyles())
        expectedStyles.append(QString(style.name).replace(u'&', QStringLiteral("&&")));
    EXPECT_EQ(titles(toolbar->applyStyleMenu()), expectedStyles);
    // Checked against a literal too: this pins the project's style to the first place and the
    // escaping to a known result, independently of the loop above.
    EXPECT_EQ(titles(toolbar->applyStyleMenu()).first(), QStringLiteral("Ink && Wash"));
}

TEST_F(WorkspaceToolbarTest, LayoutMenuOffersOnlyTemplatesWithRoomForThePagePhotos)
{
    ComicElementList panels;
    for (int i = 0; i < 5; ++i) {
        ComicElement panel = element(ComicElementKind::panel);
        // A panel counts as holding a photo once it has image data, so five panels count here.
        panel.imageData = QByteArray("photo");
        panels.append(panel);
    }
    panels.append(element(ComicElementKind::panel)); // an empty panel does not count
    makeToolbar(projectWith(panels));
    emit toolbar->layoutMenu()->aboutToShow();

    const QStringList offered = titles(toolbar->layoutMenu());
    // Asserted because `first` on an empty list is undefined.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), QStringLiteral("Compare Layouts…"));
    QStringList expected{QStringLiteral("Compare Layouts…")};
    // Templates keep the order of the enumeration. One with exactly five panels still has room for
    // the five photos; one with four would leave a photo without a place and is left out.
    for (const ComicPageTemplate layout : allCases<ComicPageTemplate>()) {
        // An action's text doubles "&" so that it shows as itself, not as a mnemonic.
        if (panelCount(layout) >= 5)
            expected.append(QString(displayName(layout)).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
    EXPECT_EQ(offered, expected);
    // Makes sure the filter really dropped something; if each template had five panels, the
    // comparison above would prove nothing. The 1 stands for the "Compare Layouts…" item.
    EXPECT_LT(offered.size(), allCases<ComicPageTemplate>().size() + 1);

    // A page without photos is offered every template.
    makeToolbar(makeProject(1));
    emit toolbar->layoutMenu()->aboutToShow();
    EXPECT_EQ(titles(toolbar->layoutMenu()).size(), allCases<ComicPageTemplate>().size() + 1);
    EXPECT_TRUE(titles(toolbar->layoutMenu()).contains(QStringLiteral("Before && After")));
}

TEST_F(WorkspaceToolbarTest, WithoutACurrentPageLayoutAndClearGuidesAreDisabled)
{
    ComicProject project = makeProject(1);
    // The page needs a guide, or the item for clearing guides would have nothing to act on from
    // the start.
    project.pages[0].addGuide(ComicGuideAxis::vertical, 100);
    makeToolbar(project);
    EXPECT_TRUE(toolbar->action(Item::layout)->isEnabled());
    EXPECT_TRUE(toolbar->clearGuidesAction()->isEnabled());

    controller->state().setSelectedPage(std::nullopt);
    EXPECT_FALSE(toolbar->action(Item::layout)->isEnabled());
    EXPECT_FALSE(toolbar->clearGuidesAction()->isEnabled());
    emit toolbar->layoutMenu()->aboutToShow();
    // The menu still opens without a page: the templates give way to one disabled line that says
    // why.
    EXPECT_EQ(titles(toolbar->layoutMenu()), QStringList({"Compare Layouts…", "No page selected"}));
    EXPECT_FALSE(toolbar->layoutMenu()->actions().last()->isEnabled());
    // The add items stay enabled and do nothing.
    toolbar->addVerticalGuideAction()->trigger();
    // No undo step means that the trigger wrote nothing to the document.
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(WorkspaceToolbarTest, GuideTogglesFollowTheSettingsAndWriteThem)
{
    makeToolbar(makeProject(1));
    // The project has no settings yet, so these check marks show the defaults, both on.
    EXPECT_TRUE(toolbar->showRulersAction()->isChecked());
    EXPECT_TRUE(toolbar->snapToGuidesAction()->isChecked());

    toolbar->snapToGuidesAction()->trigger();
    // The first toggle creates the settings, and the assert guards the reads below. Only the
    // toggled value differs from the defaults: rulers stay on.
    ASSERT_TRUE(project().documentSettings.has_value());
    EXPECT_FALSE(project().documentSettings->snapToGuides);
    EXPECT_TRUE(project().documentSettings->showRulers);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Snap to Guides"));

    // Undo puts the check mark back with the setting.
    stack->undo();
    EXPECT_TRUE(toolbar->snapToGuidesAction()->isChecked());
}

TEST_F(WorkspaceToolbarTest, PagesSymbolFollowsTheDisplayMode)
{
    makeToolbar(makeProject(2));
    QAction* pages = toolbar->action(Item::pages);
    // The single-page display is the starting mode. Facing and two-up share one symbol, so the
    // switch between them leaves it unchanged, and going back to single restores the first.
    EXPECT_EQ(WorkspaceToolbar::symbolOf(pages), QStringLiteral("rectangle.portrait"));
    controller->setDisplayMode(ComicPageDisplayMode::facing);
    EXPECT_EQ(WorkspaceToolbar::symbolOf(pages), QStringLiteral("book.pages"));
    controller->setDisplayMode(ComicPageDisplayMode::twoUp);
    EXPECT_EQ(WorkspaceToolbar::symbolOf(pages), QStringLiteral("book.pages"));
    controller->setDisplayMode(ComicPageDisplayMode::single);
    EXPECT_EQ(WorkspaceToolbar::symbolOf(pages), QStringLiteral("rectangle.portrait"));
}

TEST_F(WorkspaceToolbarTest, TheTitleFollowsTheProject)
{
    makeToolbar(makeProject(1));
    EXPECT_EQ(toolbar->titleLabel()->text(), QStringLiteral("Test"));
    // The rename goes through the edit path and the label is not touched directly, so the new text
    // shows that the toolbar listens to the project.
    controller->editPath().updateProject(QStringLiteral("Rename"), [](ComicProject& edited) { edited.title = QStringLiteral("Night Shift"); });
    EXPECT_EQ(toolbar->titleLabel()->text(), QStringLiteral("Night Shift"));
}

// Every symbol the toolbar and its menus draw is in the icon table and installed.
TEST_F(WorkspaceToolbarTest, EverySymbolHasAnIcon)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    makeToolbar(makeProject(1));
    // Gathers the toolbar's own actions and then those in its menus, which need not be its
    // children. An action may turn up twice, which does no harm to the check.
    QList<QAction*> actions = toolbar->findChildren<QAction*>();
    for (QMenu* menu : toolbar->findChildren<QMenu*>())
        actions += menu->actions();
    // Added by hand, since the Pages item shows this symbol only while two pages are displayed,
    // and the fresh toolbar displays one.
    QStringList symbols{QStringLiteral("book.pages")};
    for (QAction* action : actions)
        symbols.append(WorkspaceToolbar::symbolOf(action));
    // The mode symbols are taken from the modes themselves, as the picker is made of buttons and
    // not of actions.
    for (const WorkspaceMode mode : allCases<WorkspaceMode>())
        symbols.append(symbolName(mode));
    // Actions without a symbol yield an empty string, which names no icon and would fail the check
    // for a file.
    symbols.removeAll(QString());
    // Guards against an empty pass: with no symbols collected, the loop below would succeed
    // without checking anything.
    EXPECT_GT(symbols.size(), 30);
    for (const QString& symbol : symbols)
        EXPECT_TRUE(QFileInfo::exists(SymbolIcon::filePath(symbol))) << symbol.toStdString();
}
