/*
 * Drives the template sheets in a real main window and checks the document, the undo stack and the
 * stored library afterwards. A test takes a window from openSaved or from the fixture, waits for
 * its sheet, clicks in it and waits for it to close before reading the project. Saved templates
 * live in the application's settings, outside any document, so they are cleared before and after
 * each test. Several tests finish by writing the project as a package and reading it back, to show
 * that the change survives saving.
 */
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Story/SavePageTemplateView.h"
#include "Story/SettingsCustomTemplateLibrary.h"
#include "Story/TemplateCard.h"
#include "Story/TemplateCardGrid.h"
#include "Story/TemplateChooserView.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The template sheets on the real window: the application's library over the test's settings,
// emptied before each test, and the onboarding counted as done so that a first-run choice opens
// nothing further.
class TemplateSheetsWindowTest : public OvlinAppTest {
protected:
    // The settings are put in order before the base set-up, so whatever that starts already finds
    // an empty library and a finished onboarding.
    void SetUp() override
    {
        QSettings().remove(SettingsCustomTemplateLibrary::storageKey);
        WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
        OvlinAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // The keys go last, so anything the base still writes while shutting down is removed as well.
    void TearDown() override
    {
        OvlinAppTest::TearDown();
        QSettings().remove(SettingsCustomTemplateLibrary::storageKey);
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
    }

    // Saves the project as a package and opens it in a window of its own.
    OvlinMainWindow* openSaved(const ComicProject& project, const QString& name = QStringLiteral("Comic.ovlin"))
    {
        // The name is the file's name in the test's folder, so a second project in the same test
        // needs another one or it overwrites the first.
        const QString path = folder.filePath(name);
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        OvlinMainWindow* window = openDocument(path);
        // GoogleTest's ASSERT macros only work in functions returning void, so this one records
        // the failure and returns null. Callers assert on the window themselves.
        EXPECT_NE(window, nullptr);
        if (window) {
            // Sheets are looked up through the workspace view, so the window is handed out only
            // once that view has appeared.
            EXPECT_TRUE(QTest::qWaitFor([window] { return viewOf(window)->hasAppeared(); }));
        }
        return window;
    }

    static WorkspaceView* viewOf(OvlinMainWindow* window) { return qobject_cast<WorkspaceView*>(window->content()); }

    // Polls until the open sheet is of the wanted type and visible. The cast gives null for a
    // different sheet, so the wait goes on until the right one shows. After a timeout the last
    // result is returned, which may be null, so callers assert on it.
    template <typename Sheet>
    static Sheet* waitForSheet(OvlinMainWindow* window)
    {
        Sheet* sheet = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            sheet = qobject_cast<Sheet*>(viewOf(window)->openSheetDialog());
            return sheet && sheet->isVisible();
        }));
        return sheet;
    }

    // Closing may finish after the click that asked for it, so this polls until no sheet is open
    // and returns false on a timeout.
    static bool waitUntilClosed(OvlinMainWindow* window)
    {
        return QTest::qWaitFor([window] { return !viewOf(window)->openSheetDialog(); });
    }

    // The chooser's first card, made as it came into view.
    static TemplateCardBase* firstCard(TemplateChooserView* chooser)
    {
        // Only cards that have been made are in this list, whereas entryCount() covers the entries
        // without a card too. The list can therefore be empty.
        const QList<TemplateCardBase*> cards = chooser->grid()->cards();
        return cards.isEmpty() ? nullptr : cards.first();
    }

    // The document's current state goes to a path of its own and is decoded from disk again, so
    // the result holds only what the package format keeps. The window goes on with its own
    // document.
    static ComicProject reopened(OvlinMainWindow* window, const QString& path)
    {
        ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
        return ComicProjectPackage::decode(ComicPackageDisk::read(path));
    }

    // Two pages make the place of an insertion visible: after the selected first page the new one
    // has index 1, while at the end it would have index 2.
    static ComicProject twoPages()
    {
        ComicProject project = OvlinDocument::newDocumentProject();
        project.title = QStringLiteral("Templates");
        project.appendPage();
        return project;
    }

    // A fresh fixture is made for each test, so the folder and the packages in it last for one
    // test only.
    QTemporaryDir folder;
};

class FirstTemplateOfferTest : public TemplateSheetsWindowTest {
protected:
    // Switches on the offer made with a new document, so the chooser opens without a call to
    // browseTemplates().
    bool offersInitialTemplate() const override { return true; }
};

} // namespace

TEST_F(TemplateSheetsWindowTest, TheChooserAddsAPageFromABuiltInOrASavedCardAndCloses)
{
    OvlinMainWindow* window = openSaved(twoPages());
    ASSERT_NE(window, nullptr);
    WorkspaceController& workspace = *window->workspaceController();
    const QUuid first = window->document()->project().pages.first().id;
    // The selection decides where a new page goes, so it is pinned down before anything is added.
    ASSERT_EQ(workspace.state().selectedPageID(), std::optional(first));

    workspace.browseTemplates();
    TemplateChooserView* chooser = waitForSheet<TemplateChooserView>(window);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->grid()->entryCount(), 65);
    EXPECT_EQ(chooser->navigationTitle(), QStringLiteral("65 Original Templates"));
    TemplateCardBase* blank = firstCard(chooser);
    ASSERT_NE(blank, nullptr);
    // With no saved templates the blank page leads the list.
    EXPECT_EQ(blank->objectName(), QStringLiteral("template-blank"));
    QTest::mouseClick(blank, Qt::LeftButton);

    ASSERT_TRUE(waitUntilClosed(window));
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    const ComicProject added = window->document()->project();
    ASSERT_EQ(added.pages.size(), 3);
    EXPECT_EQ(added.pages[0].id, first);
    // The new page follows the selected one, at index 1, and becomes the selection itself.
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(added.pages[1].id));
    EXPECT_EQ(window->undoStack()->count(), 1);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Add Page"));

    // A saved template's card comes first, and adds its page under its own label.
    ComicPage cover = ComicPage::blank(1);
    cover.elements.append(ComicElement::make(ComicElementKind::caption, {306, 100}));
    // The template is saved while no chooser is open; the next one must pick it up from the
    // library.
    const ComicCustomPageTemplate saved = workspace.pages().customTemplateLibrary().save(QStringLiteral("Cover"), cover);
    workspace.browseTemplates();
    chooser = waitForSheet<TemplateChooserView>(window);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->navigationTitle(), QStringLiteral("65 Original + 1 Saved"));
    TemplateCardBase* savedCard = firstCard(chooser);
    ASSERT_NE(savedCard, nullptr);
    // The card's name ends in the template's identifier in upper case without braces, which ties
    // the card to this very template.
    EXPECT_EQ(savedCard->objectName(),
              QStringLiteral("custom-template-") + saved.id.toString(QUuid::WithoutBraces).toUpper());
    QTest::mouseClick(savedCard, Qt::LeftButton);

    ASSERT_TRUE(waitUntilClosed(window));
    const ComicProject withSaved = window->document()->project();
    ASSERT_EQ(withSaved.pages.size(), 4);
    // Page 1 was selected after the first addition, so this one lands at index 2. Its single
    // element is the caption put on the cover above.
    EXPECT_EQ(withSaved.pages[2].elements.size(), 1);
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(withSaved.pages[2].id));
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Add Saved Template Page"));

    // Whole projects are compared, so any part of the added pages lost in saving would show here.
    EXPECT_EQ(reopened(window, folder.filePath(QStringLiteral("Added.ovlin"))), withSaved);
}

TEST_F(TemplateSheetsWindowTest, DeletingASavedTemplateInTheChooserLeavesTheProjectAlone)
{
    OvlinMainWindow* window = openSaved(twoPages());
    ASSERT_NE(window, nullptr);
    WorkspaceController& workspace = *window->workspaceController();
    const ComicCustomPageTemplate saved =
        workspace.pages().customTemplateLibrary().save(QStringLiteral("Cover"), ComicPage::blank(1));
    // Taken after the template was saved, so the later comparison covers the deletion alone.
    const ComicProject before = window->document()->project();

    workspace.browseTemplates();
    TemplateChooserView* chooser = waitForSheet<TemplateChooserView>(window);
    ASSERT_NE(chooser, nullptr);
    chooser->setCategoryID(QStringLiteral("mine"));
    EXPECT_FALSE(chooser->showsEmptyState());
    // The request only brings up a confirmation; the template goes once its button is pressed. The
    // call returns with the box still open, which lets the test press the button.
    chooser->requestDeletion(saved);
    ASSERT_NE(chooser->deleteConfirmation(), nullptr);
    QAbstractButton* deleteButton = nullptr;
    // The button is found by its exact label, so a changed text leaves the pointer null and the
    // assertion below stops the test before the click.
    for (QAbstractButton* button : chooser->deleteConfirmation()->buttons()) {
        if (button->text() == QStringLiteral("Delete Template"))
            deleteButton = button;
    }
    ASSERT_NE(deleteButton, nullptr);
    deleteButton->click();

    // The chooser stays open and follows the library's shorter list.
    EXPECT_TRUE(chooser->isVisible());
    // The only saved template is gone, so the category that was filled a moment ago is now empty.
    EXPECT_TRUE(chooser->showsEmptyState());
    EXPECT_TRUE(workspace.pages().customTemplateLibrary().templates().isEmpty());
    EXPECT_EQ(window->document()->project(), before);
    EXPECT_EQ(window->undoStack()->count(), 0);
    // Deleting did not close the sheet, so it has to be dismissed here.
    chooser->cancelButton()->click();
    EXPECT_TRUE(waitUntilClosed(window));
}

TEST_F(TemplateSheetsWindowTest, SavePageAsTemplateStoresTheCleanedPageWithoutAnUndoStep)
{
    ComicProject project = twoPages();
    // A blank page takes the place of the first one, so the panel added below is its only element
    // and the count after reopening is 1.
    project.pages[0] = ComicPage::blank(1);
    project.pages[0].name = QStringLiteral("Cover");
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {306, 300});
    // A real picture, encoded in memory, gives the package something to store and the template
    // something to drop.
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    // QImage::save opens the buffer for writing itself and fills png through it.
    QBuffer buffer(&png);
    photo.save(&buffer, "PNG");
    panel.replaceImageData(png, ComicImageContentMode::fill);
    project.pages[0].elements.append(panel);
    OvlinMainWindow* window = openSaved(project);
    ASSERT_NE(window, nullptr);
    // The reopened panel carries the storage path its picture was read from.
    ASSERT_TRUE(window->document()->project().pages[0].elements.last().imageStoragePath);
    WorkspaceController& workspace = *window->workspaceController();
    const ComicProject before = window->document()->project();

    workspace.pages().presentSaveCustomTemplate();
    SavePageTemplateView* sheet = waitForSheet<SavePageTemplateView>(window);
    ASSERT_NE(sheet, nullptr);
    // The suggested name is the page's own name followed by "Template".
    EXPECT_EQ(sheet->name(), QStringLiteral("Cover Template"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntilClosed(window));
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::savingCustomTemplate));

    // The page keeps its picture and path: the cleaning applies to the template's copy only.
    EXPECT_EQ(window->document()->project(), before);
    EXPECT_EQ(window->undoStack()->count(), 0);
    QSettings settings;
    // A second library over fresh settings reads what was stored, so the check does not lean on
    // the list held by the window's own library.
    SettingsCustomTemplateLibrary later(settings);
    ASSERT_EQ(later.templates().size(), 1);
    const ComicCustomPageTemplate saved = later.templates().first();
    EXPECT_EQ(saved.name, QStringLiteral("Cover Template"));

    // A page made from it reopens without a picture or the path of one.
    workspace.pages().addPage(saved);
    const ComicProject read = reopened(window, folder.filePath(QStringLiteral("Reopened.ovlin")));
    // The first page is still selected, so the page made from the template sits at index 1.
    const ComicPage& made = read.pages[1];
    ASSERT_EQ(made.elements.size(), 1);
    EXPECT_EQ(made.elements.first().imageStoragePath, std::nullopt);
    EXPECT_EQ(made.elements.first().imageData, std::nullopt);
}

TEST_F(FirstTemplateOfferTest, ANewDocumentsOfferReplacesTheSamplePageInOneStep)
{
    // This window comes from the fixture rather than from a saved file, since the offer belongs to
    // a new document.
    OvlinMainWindow* window = mainWindow();
    WorkspaceController& workspace = *window->workspaceController();
    // Kept from before the choice, so that undo can be checked against the exact sample pages.
    const ComicProject sample = window->document()->project();
    TemplateChooserView* chooser = waitForSheet<TemplateChooserView>(window);
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(workspace.state().isChoosingInitialTemplate());
    TemplateCardBase* blank = firstCard(chooser);
    ASSERT_NE(blank, nullptr);
    QTest::mouseClick(blank, Qt::LeftButton);

    ASSERT_TRUE(waitUntilClosed(window));
    EXPECT_FALSE(workspace.state().isChoosingInitialTemplate());
    const ComicProject chosen = window->document()->project();
    ASSERT_EQ(chosen.pages.size(), 1);
    // The count stays at 1 but the identifier changes: the page was replaced, not emptied.
    EXPECT_NE(chosen.pages.first().id, sample.pages.first().id);
    EXPECT_TRUE(chosen.pages.first().elements.isEmpty());
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Choose Template"));
    EXPECT_EQ(reopened(window, folder.filePath(QStringLiteral("Chosen.ovlin"))).pages, chosen.pages);

    window->undoAction()->trigger();
    // One undo brings back the sample page with its old identifier, and the selection must follow
    // it, as the chosen page no longer exists.
    EXPECT_EQ(window->document()->project().pages, sample.pages);
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional(sample.pages.first().id));
}

TEST_F(TemplateSheetsWindowTest, NewPageAndThePagesMenuWorkFromTheToolbar)
{
    OvlinMainWindow* window = openSaved(twoPages());
    ASSERT_NE(window, nullptr);
    WorkspaceController& workspace = *window->workspaceController();
    auto* toolbar = window->findChild<WorkspaceToolbar*>();
    ASSERT_NE(toolbar, nullptr);

    workspace.state().setWorkspaceMode(WorkspaceMode::compose);
    // The action adds its page at once, without a sheet to wait for.
    toolbar->action(WorkspaceToolbar::Item::newPage)->trigger();
    ASSERT_EQ(window->document()->project().pages.size(), 3);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Add Page"));

    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    // The master page steps below work on the first page, so it is selected explicitly after the
    // addition.
    workspace.state().setSelectedPage(window->document()->project().pages.first().id);
    // Finds an entry by object name at the top level first, then inside submenus, and gives null
    // when there is none.
    const auto item = [toolbar](const char* name) {
        QMenu* menu = toolbar->pagesMenu();
        // Sent by hand so that whatever updates the menu before it opens runs without a popup on
        // screen.
        emit menu->aboutToShow();
        for (QAction* entry : menu->actions()) {
            if (entry->objectName() == QLatin1String(name))
                return entry;
            if (entry->menu()) {
                if (QAction* found = entry->menu()->findChild<QAction*>(QString::fromLatin1(name)))
                    return found;
            }
        }
        // The cast gives this return the same type as the others, which a lambda without a
        // declared return type requires.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(item("pages-menu-two-up"), nullptr);
    // The entry is looked up anew instead of kept, because each lookup announces the menu again
    // and may renew its entries.
    item("pages-menu-two-up")->trigger();
    EXPECT_EQ(workspace.displayMode(), ComicPageDisplayMode::twoUp);
    EXPECT_EQ(WorkspaceToolbar::symbolOf(toolbar->action(WorkspaceToolbar::Item::pages)), QStringLiteral("book.pages"));

    const ComicPage first = window->document()->project().pages.first();
    // Both elements are read by index on the next line, so the sample page must have at least two.
    ASSERT_GE(first.elements.size(), 2);
    workspace.state().setSelectedElementIDs({first.elements[0].id, first.elements[1].id});
    item("pages-menu-create-master")->trigger();
    ASSERT_TRUE(window->document()->project().masterPages);
    // The new master is the last in the list and holds just the two selected elements.
    EXPECT_EQ(window->document()->project().masterPages->last().elements.size(), 2);
    item("pages-menu-remove-master")->trigger();
    // Removing acts on the page's link to its master, and it is an undo step of its own.
    EXPECT_EQ(window->document()->project().pages.first().masterPageID, std::nullopt);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Remove Master Page"));

    window->undoAction()->trigger();
    // Undo must restore the link and redo clear it again, so the project saved below is the one
    // after the redo.
    EXPECT_TRUE(window->document()->project().pages.first().masterPageID);
    window->redoAction()->trigger();
    const ComicProject edited = window->document()->project();
    EXPECT_EQ(edited.pages.first().masterPageID, std::nullopt);
    EXPECT_EQ(reopened(window, folder.filePath(QStringLiteral("Pages.ovlin"))), edited);
}
