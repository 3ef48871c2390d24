/*
 * Starts the application's main window for each test and drives its toolbar as a user would, with
 * key presses and menu clicks, then checks the document, the undo stack and the menus. The fixture
 * finds the window and its toolbar once in SetUp, and the tests read everything else through those
 * two pointers. Modes are switched through the controller's state, because which actions react or
 * show depends on the current mode. Keys reach their actions only while the window is active, so
 * SetUp has to finish with no dialog over it.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Ovlin/Support/ToolbarMenus.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

namespace {

using Item = WorkspaceToolbar::Item;

// The launch's window, active, with its first-show steps run and the first-run template offer
// (a new document's) closed, so that keys reach the window.
class WorkspaceToolbarWindowTest : public OvlinAppTest {
protected:
    // The stored mode is removed before the base set-up runs, so that no mode kept from an earlier
    // test is there at launch. A failed ASSERT in here keeps the test body from running, so the
    // tests use both pointers without checking them again.
    void SetUp() override
    {
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
        OvlinAppTest::SetUp();
        window = mainWindow();
        WorkspaceView* view = bringToFront(window);
        ASSERT_NE(view, nullptr);
        // Closing the dialog does not by itself make the window active, and activation arrives
        // through the event loop. Without the wait the first key click could come too early for a
        // window shortcut.
        if (QDialog* offered = view->openSheetDialog()) {
            offered->reject();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        }
        toolbar = window->findChild<WorkspaceToolbar*>();
        ASSERT_NE(toolbar, nullptr);
    }

    // The key is removed after the base tear-down, so that a mode written while the window goes
    // away is cleared as well.
    void TearDown() override
    {
        OvlinAppTest::TearDown();
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    // Asked for anew at each use, so that a check after an edit or an undo sees the page as it is
    // then. The project must have at least one page, since first() does not allow an empty list.
    const ComicPage& firstPage() const { return window->document()->project().pages.first(); }

    // Opens a toolbar menu with a click on its button and clicks `item` in it, as a user does.
    void choose(Item menuItem, QAction* item)
    {
        chooseFromToolbarMenu(*toolbar, menuItem, item);
    }

    // Both are null until SetUp has run, and the fixture never deletes them.
    OvlinMainWindow* window = nullptr;
    WorkspaceToolbar* toolbar = nullptr;
};

// Gives the menu's top-level texts in order, without separators and mnemonic marks, so "&Copy"
// becomes "Copy". Entries inside a submenu are not listed.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        // text() returns a copy, so taking out the marks does not change the action.
        if (!action->isSeparator())
            texts.append(action->text().remove(u'&'));
    }
    return texts;
}

}

// Each shortcut belongs to its item and acts only in the item's mode.
TEST_F(WorkspaceToolbarWindowTest, ShortcutsActOnlyInTheirItemsMode)
{
    // Each row pairs an action with its key and the one mode in which the key may trigger it.
    // Print, for example, must fire once in publish and not at all in the other modes.
    const struct {
        QAction* action;
        QKeySequence keys;
        WorkspaceMode mode;
    } items[] = {
        {toolbar->action(Item::print), QKeySequence(Qt::CTRL | Qt::Key_P), WorkspaceMode::publish},
        {toolbar->action(Item::exportCenter), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), WorkspaceMode::publish},
        {toolbar->action(Item::script), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), WorkspaceMode::compose},
        {toolbar->action(Item::find), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), WorkspaceMode::edit},
        {toolbar->groupAction(), QKeySequence(Qt::CTRL | Qt::Key_G), WorkspaceMode::edit},
        {toolbar->copyAction(), QKeySequence(Qt::CTRL | Qt::Key_C), WorkspaceMode::edit},
    };
    // Only whether the key reaches the item counts here: the commands themselves stay out of it.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    // The order matters: this disconnect drops every receiver of the signal, so a spy made before
    // it would be cut off too and count nothing.
    for (const auto& item : items) {
        QObject::disconnect(item.action, &QAction::triggered, nullptr, nullptr);
        spies.push_back(std::make_unique<QSignalSpy>(item.action, &QAction::triggered));
    }
    // Copy is enabled by a selection.
    const ComicElement panel = ComicElement::make(ComicElementKind::panel, {300, 300});
    // The panel is made beforehand so that its id is known for the selection that follows.
    workspace().editPath().updateCurrentPage(QStringLiteral("Edit Page"), [&panel](ComicPage& page) { page.elements.append(panel); });
    workspace().state().setSelectedElementIDs({panel.id});

    for (const WorkspaceMode mode : allCases<WorkspaceMode>()) {
        workspace().state().setWorkspaceMode(mode);
        for (std::size_t i = 0; i < std::size(items); ++i) {
            // Each press is counted from zero, or a hit in an earlier mode would carry over into
            // this one.
            spies[i]->clear();
            // Each sequence in the table is a single chord, so its first combination is the whole
            // shortcut.
            const QKeyCombination key = items[i].keys[0];
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
            EXPECT_EQ(spies[i]->count(), items[i].mode == mode ? 1 : 0)
                << items[i].keys.toString().toStdString() << " in " << rawValue(mode).toStdString();
        }
    }
}

// Guides › Add Vertical Center Guide twice adds one guide, Clear Page Guides removes it in one
// step that undo takes back, the rulers switch off, and all of it is saved.
TEST_F(WorkspaceToolbarWindowTest, GuidesMenuAddsClearsAndSwitchesRulersOff)
{
    workspace().state().setWorkspaceMode(WorkspaceMode::edit);
    QUndoStack* undo = window->undoStack();
    // The counts checked below are absolute, so the test must begin with an empty stack and no
    // guides.
    ASSERT_EQ(undo->count(), 0);
    ASSERT_FALSE(firstPage().guides.has_value() && !firstPage().guides->isEmpty());

    choose(Item::guides, toolbar->addVerticalGuideAction());
    // The second click finds a guide already there: the list stays at one entry and the undo count
    // at 1, so a duplicate leaves no empty undo step.
    choose(Item::guides, toolbar->addVerticalGuideAction());
    ASSERT_TRUE(firstPage().guides.has_value());
    ASSERT_EQ(firstPage().guides->size(), 1);
    EXPECT_EQ(firstPage().guides->first().axis, ComicGuideAxis::vertical);
    EXPECT_EQ(firstPage().guides->first().position, 306);
    EXPECT_EQ(undo->count(), 1);
    // A copy, because the page's own list is emptied next and the undo checks need the earlier
    // content.
    const QList<ComicGuide> guides = *firstPage().guides;

    EXPECT_TRUE(toolbar->clearGuidesAction()->isEnabled());
    choose(Item::guides, toolbar->clearGuidesAction());
    // Cleared guides may be stored as an empty list or as no list; value_or accepts both.
    EXPECT_TRUE(firstPage().guides.value_or(QList<ComicGuide>()).isEmpty());
    EXPECT_EQ(undo->count(), 2);
    EXPECT_EQ(undo->undoText(), QStringLiteral("Clear Guides"));
    EXPECT_FALSE(toolbar->clearGuidesAction()->isEnabled());

    // Undo, redo and undo again. The last undo leaves the guide in place, so the saved file
    // further down has one to hold.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(firstPage().guides.value_or(QList<ComicGuide>()), guides);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(firstPage().guides.value_or(QList<ComicGuide>()).isEmpty());
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(firstPage().guides.value_or(QList<ComicGuide>()), guides);

    ASSERT_TRUE(toolbar->showRulersAction()->isChecked());
    choose(Item::guides, toolbar->showRulersAction());
    EXPECT_FALSE(workspace().showRulers());
    EXPECT_FALSE(toolbar->showRulersAction()->isChecked());
    EXPECT_EQ(undo->undoText(), QStringLiteral("Show Rulers & Guides"));

    // The folder is deleted when this object goes out of scope, so the file is read back within
    // the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Guides.ovlin"));
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    // The second window reads the file from disk, so the values checked below come from the saved
    // package and not from the first window's memory.
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    const ComicProject saved = reopened->document()->project();
    EXPECT_EQ(saved.pages.first().guides.value_or(QList<ComicGuide>()), guides);
    ASSERT_TRUE(saved.documentSettings.has_value());
    EXPECT_FALSE(saved.documentSettings->showRulers);
    // Switching the rulers off must leave snapping as it was.
    EXPECT_TRUE(saved.documentSettings->snapToGuides);
}

// The menu bar carries the same actions, and no two of the window's actions share a key: Qt
// silences both of an ambiguous pair.
TEST_F(WorkspaceToolbarWindowTest, MenuBarSharesTheToolbarActionsAndNoKeyIsTaken)
{
    // contains() compares pointers, so a separate action with the same text would fail here.
    EXPECT_TRUE(window->fileMenu()->actions().contains(toolbar->action(Item::importImages)));
    EXPECT_TRUE(window->fileMenu()->actions().contains(toolbar->action(Item::print)));
    EXPECT_TRUE(window->fileMenu()->actions().contains(toolbar->action(Item::exportCenter)));
    // The first two entries are skipped; separators are already gone from the list and do not
    // count.
    EXPECT_EQ(actionTexts(window->editMenu()).mid(2),
              QStringList({"Copy", "Paste", "Paste and Match Style", "Find"}));
    EXPECT_TRUE(window->editMenu()->actions().contains(toolbar->copyAction()));
    EXPECT_EQ(actionTexts(window->viewMenu()).mid(2), QStringList({"Script", "Inspector", "Elements", "Zoom"}));

    // A set, because an action can be both a child of the window and in its action list. Counted
    // twice, it would seem to share its key with itself.
    QSet<QAction*> actions;
    for (QAction* action : window->findChildren<QAction*>())
        actions.insert(action);
    for (QAction* action : window->actions())
        actions.insert(action);
    // Maps the text of each key to the actions that hold it, alternative shortcuts included. Two
    // holders of one key give a list of size 2, and the failure names both.
    QHash<QString, QStringList> owners;
    for (QAction* action : std::as_const(actions)) {
        for (const QKeySequence& keys : action->shortcuts())
            owners[keys.toString()].append(action->text());
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(", ").toStdString();

    // The View menu's zoom presets show with the toolbar's Zoom menu only.
    QAction* viewZoom = window->viewMenu()->actions().last();
    workspace().state().setWorkspaceMode(WorkspaceMode::compose);
    EXPECT_FALSE(viewZoom->isVisible());
    workspace().state().setWorkspaceMode(WorkspaceMode::edit);
    EXPECT_TRUE(viewZoom->isVisible());
}

TEST_F(WorkspaceToolbarWindowTest, ItemsCarryTheirIdentifiersAndWords)
{
    // Modes show different items, so the labels are checked in each of them, after the events left
    // by the switch have been handled.
    for (const WorkspaceMode mode : allCases<WorkspaceMode>()) {
        workspace().state().setWorkspaceMode(mode);
        QCoreApplication::processEvents();
        expectIconOnlyControlsLabelled(*window);
    }
    const struct {
        const char* identifier;
        Item item;
    } identified[] = {
        {"toolbar-vozadovad-button", Item::startStory}, {"toolbar-script-button", Item::script},
        {"adaptive-layout-menu", Item::layout},         {"guides-menu", Item::guides},
        {"toolbar-print-button", Item::print},          {"toolbar-export-button", Item::exportCenter},
    };
    // The identifier is the button's object name. The button found by it must be the same object
    // that the toolbar returns for the item.
    for (const auto& expected : identified) {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(expected.identifier));
        ASSERT_NE(button, nullptr) << expected.identifier;
        EXPECT_EQ(button, toolbar->button(expected.item));
        EXPECT_FALSE(button->toolTip().isEmpty());
        EXPECT_EQ(button->accessibleName(), toolbar->action(expected.item)->text());
    }
    EXPECT_EQ(toolbar->action(Item::print)->toolTip(), QStringLiteral("Print the comic with the print dialog"));
    EXPECT_EQ(toolbar->action(Item::photos)->toolTip(), QStringLiteral("Browse photos in your Pictures folder"));
    EXPECT_EQ(toolbar->iconSize().height(), WorkspaceToolbar::iconHeight);
    EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}
