/*
 * Drives the story tools of a document window through clicks, keys and menu actions, then checks
 * the project, the undo stack and the workspace state. Each test begins with openWith, which saves
 * the given pages, opens them in a window and sets the two pointers that the other helpers read.
 * Sheets open and close through the event loop, so the tests wait for that before they touch a
 * sheet or judge its result. Photos are recognised by their encoded bytes, which makes the order
 * of the panels a plain list comparison. Saving is checked by writing the project to a second
 * package and reading it back in another window.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <tuple>
#include <gtest/gtest.h>

#include "Design/FileDialogs.h"
#include "Document/OvlinDocument.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Story/LayoutComparisonView.h"
#include "Story/QuickScriptElementRow.h"
#include "Story/QuickScriptRowList.h"
#include "Story/QuickScriptSidebarView.h"
#include "Story/VozadovadPhotoRow.h"
#include "Story/VozadovadView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// One flat colour at one size stands for one photo: different colours give different bytes, so a
// swapped or lost photo shows up when the bytes are compared.
QByteArray pictureBytes(const QColor& colour, int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return ImportPictures::encoded(image, "png");
}

// The order here is the order in which photos are expected, and the size of the list sets how many
// photos a test uses. The list is a function-local static, so the returned reference stays valid
// for the whole run.
const QList<QColor>& photoColours()
{
    static const QList<QColor> colours = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 70, 200)};
    return colours;
}

// A page of the three-panel template with a photo of its own colour in each panel.
ComicPage pageWithThreeColouredPhotos()
{
    ComicPage page = makePage(ComicPageTemplate::threePanelStory, 1, 612, 792);
    int next = 0;
    for (ComicElement& element : page.elements.forWriting()) {
        // Elements that are not panels are skipped without using up a colour. The bound on next
        // keeps the index inside the list: with a fourth panel, next would be 3 and that panel
        // would simply stay empty.
        if (element.kind == ComicElementKind::panel && next < photoColours().size())
            element.replaceImageData(pictureBytes(photoColours()[next++]), ComicImageContentMode::fill);
    }
    return page;
}

// Walks the pages and then the elements in their stored order. Panels without a picture are
// skipped, so a four-panel page holding three photos yields three entries: equality proves the
// order of the photos, not which panel each one sits in.
QList<QByteArray> photosInPanels(const ComicProject& project)
{
    QList<QByteArray> photos;
    for (const ComicPage& page : project.pages)
        for (const ComicElement& element : page.elements)
            if (element.kind == ComicElementKind::panel && element.imageData)
                photos.append(*element.imageData);
    return photos;
}

// Each page's elements as ids, kinds and frames: what a layout change changes.
QList<std::tuple<QUuid, ComicElementKind, double, double, double, double>> layoutOf(const ComicProject& project)
{
    // Tuples compare member by member and the doubles exactly, so a frame that came back from disk
    // slightly rounded would count as a changed layout.
    QList<std::tuple<QUuid, ComicElementKind, double, double, double, double>> layout;
    for (const ComicPage& page : project.pages)
        for (const ComicElement& e : page.elements)
            layout.append({e.id, e.kind, e.frame.origin.x, e.frame.origin.y, e.frame.size.width, e.frame.size.height});
    return layout;
}

// Image files as a file dialog hands them over.
class ImageFileDialogs : public FakeFileDialogs {
public:
    QStringList images;
    // The arguments are ignored. The list is read at the moment of the call, so a test has to fill
    // it before the click that asks for files.
    QStringList imagesToAnswer(QWidget*, const QString&, int) override { return images; }
};

// A saved project opened in its own window, shown, with the first-show steps run.
class StoryWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // The stored mode goes before the base set-up, so that a mode left by an earlier run
        // cannot influence what is built there. The script test asserts that its window starts in
        // compose mode and depends on this.
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
        OvlinAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        // A test may have installed a fake that lives on its own stack and is gone by now, so the
        // pointer is cleared before the base tear-down runs.
        FileDialogs::setInstance(nullptr);
        OvlinAppTest::TearDown();
        // Removed again after the base tear-down, so that a mode written during the test or while
        // closing does not reach the next one.
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    void openWith(const QList<ComicPage>& pages)
    {
        // Takes the project of the main window's document as a base and swaps in the pages alone;
        // the rest of the project stays as it was. The copy leaves that document untouched.
        ComicProject project = mainWindow()->document()->project();
        project.pages = pages;
        const QString path = folder.filePath(u"Story.ovlin"_s);
        window = openSavedProject(project, path);
        // ASSERT needs a function that returns void, as this one does; the helpers that return a
        // value use EXPECT instead and go on.
        ASSERT_NE(window, nullptr);
        view = qobject_cast<WorkspaceView*>(window->content());
    }

    // The project saved and opened again in a new window.
    const ComicProject& reopened()
    {
        // Encodes the project as it stands in memory, edits included, and uses another file name
        // than openWith, so the first window's package is not overwritten. The returned reference
        // belongs to the new window's document and is good only while that document lives.
        const QString path = folder.filePath(u"Reopened.ovlin"_s);
        ComicPackageDisk::write(ComicProjectPackage::encode(project()), path);
        OvlinMainWindow* other = openDocument(path);
        EXPECT_NE(other, nullptr);
        return other->document()->project();
    }

    template <typename Sheet>
    Sheet* openSheet(WorkspaceSheet sheet)
    {
        Sheet* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Assigned afresh on each poll, because the view may not have made the dialog yet. A
            // dialog of another type casts to null, so the wait runs out and fails instead of
            // handing back the wrong sheet.
            dialog = view->openSheet() == sheet ? qobject_cast<Sheet*>(view->openSheetDialog()) : nullptr;
            return dialog && dialog->isVisible();
        }));
        return dialog;
    }

    // With OVLIN_SCREENSHOT_DIR set, writes what `widget` shows there as NAME.png, for a person to
    // look at; the tests never compare pictures.
    static void snapshot(QWidget* widget, const QString& name)
    {
        const QString folderPath = qEnvironmentVariable("OVLIN_SCREENSHOT_DIR");
        // Returning here also spares ordinary runs the pause below, which gives the widget time to
        // lay out and paint before it is grabbed.
        if (folderPath.isEmpty() || !widget)
            return;
        QTest::qWait(300);
        widget->grab().save(QDir(folderPath).filePath(name + u".png"_s));
    }

    // The toolbar's Layout menu as it is built when it opens, and its item titled `text`.
    QAction* layoutMenuItem(const QString& text)
    {
        auto* menu = window->findChild<QMenu*>(u"layout-menu"_s);
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        // Sending the signal by hand runs whatever fills the menu without popping it up. The
        // actions have to be read after this line, since an earlier list may not match the current
        // page.
        emit menu->aboutToShow();
        // Titles are compared whole, so a caller must include the ellipsis character of an item
        // such as "Compare Layouts…".
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << "no Layout item " << text.toStdString();
        return nullptr;
    }

    // These three follow the window pointer on each call, so they may be used only after openWith
    // has succeeded.
    WorkspaceController& workspace() { return *window->workspaceController(); }
    const ComicProject& project() { return window->document()->project(); }
    QUndoStack& stack() { return *window->undoStack(); }

    // Deletes itself and its packages when the fixture is destroyed, which is after TearDown has
    // finished.
    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
};

}

// "Compare Layouts…" on a page of three photos: a four-panel layout applied from the sheet is one
// step that keeps the photos in order, undoes and survives saving.
TEST_F(StoryWindowTest, ALayoutAppliedFromTheComparisonSheetKeepsThePhotosInOrder)
{
    const ComicPage original = pageWithThreeColouredPhotos();
    openWith({original});
    workspace().state().setWorkspaceMode(WorkspaceMode::edit);
    // A copy, because project() returns a reference that would follow the coming changes and make
    // the later comparisons meaningless.
    const ComicProject before = project();
    snapshot(window, u"layout-before"_s);

    layoutMenuItem(u"Compare Layouts…"_s)->trigger();
    auto* sheet = openSheet<LayoutComparisonView>(WorkspaceSheet::layoutComparison);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->originalPage(), before.pages.first());
    EXPECT_EQ(sheet->templates(), ComicVozadovadEngine::compatibleTemplates(before.pages.first()));
    EXPECT_EQ(sheet->selectedTemplate(), sheet->templates().first());

    // The picker is driven by position in templates(). A layout that is not compatible with the
    // page would give -1, which the next assertion stops before it reaches the picker.
    const int fourPanels = int(sheet->templates().indexOf(ComicPageTemplate::fourPanelGrid));
    ASSERT_GE(fourPanels, 0);
    sheet->picker()->setCurrentIndex(fourPanels);
    // QComboBox sends activated for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to imitate one.
    emit sheet->picker()->activated(fourPanels);
    ASSERT_EQ(sheet->selectedTemplate(), ComicPageTemplate::fourPanelGrid);
    snapshot(sheet, u"layout-comparison-sheet"_s);
    QTest::mouseClick(sheet->applyButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheet(); }));

    // A count of one also shows that choosing a layout in the sheet added no step of its own
    // before Apply.
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), u"Change Page Layout"_s);
    EXPECT_EQ(project().pages.first().id, original.id);
    // Three photos now sit on a page of four panels. The panel without a picture is left out of
    // the list, so both sides have three entries.
    EXPECT_EQ(photosInPanels(project()), photosInPanels(before));
    EXPECT_TRUE(workspace().state().selectedElementIDs().isEmpty());
    snapshot(window, u"layout-after"_s);

    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, before.pages);
    // The Layout menu's template items make the same change without the sheet.
    layoutMenuItem(displayName(ComicPageTemplate::fourPanelGrid))->trigger();
    EXPECT_EQ(stack().undoText(), u"Change Page Layout"_s);
    EXPECT_EQ(photosInPanels(project()), photosInPanels(before));
    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, before.pages);
    // Redo puts the four-panel layout back, so the reopened project below is compared in its
    // changed state rather than its original one.
    window->redoAction()->trigger();
    EXPECT_EQ(photosInPanels(project()), photosInPanels(before));
    const ComicProject& again = reopened();
    EXPECT_EQ(layoutOf(again), layoutOf(project()));
    EXPECT_EQ(photosInPanels(again), photosInPanels(before));
}

// Without a current page the comparison sheet opens empty and Escape closes it.
TEST_F(StoryWindowTest, TheComparisonSheetIsEmptyWithoutAPage)
{
    openWith({pageWithThreeColouredPhotos()});
    workspace().state().setSelectedPage(std::nullopt);
    workspace().state().setPresented(WorkspaceSheet::layoutComparison, true);
    // The openSheet helper would not do here: it waits for a LayoutComparisonView, and without a
    // page the dialog is of another type, as the cast below confirms.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->openSheet() == WorkspaceSheet::layoutComparison; }));
    QDialog* sheet = view->openSheetDialog();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(qobject_cast<LayoutComparisonView*>(sheet), nullptr);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Waits on the state's flag rather than the dialog, which shows that closing with Escape is
    // written back to the state that asked for the sheet.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().state().isPresented(WorkspaceSheet::layoutComparison); }));
    EXPECT_EQ(stack().count(), 0);
}

// "Start Story" with three photos from the file dialog, the last moved up: the draft replaces the
// pages in one step that undo takes back, the window edits the first new page, and the photos are
// saved.
TEST_F(StoryWindowTest, ADraftFromThePhotoStorySheetReplacesThePagesInOneStep)
{
    // Two pages without photos: whatever pictures are found later must come from the draft.
    openWith({makePage(ComicPageTemplate::twoColumns, 1, 612, 792), makePage(ComicPageTemplate::blank, 2, 612, 792)});
    const ComicProject before = project();

    ImageFileDialogs dialogs;
    for (int index = 0; index < photoColours().size(); ++index) {
        const QString path = folder.filePath(u"photo-%1.png"_s.arg(index + 1));
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(photoColours()[index]);
        ASSERT_TRUE(image.save(path));
        dialogs.images.append(path);
    }
    // Has to be in place before the Add button is clicked, and the local object must outlive the
    // sheet's use of it.
    FileDialogs::setInstance(&dialogs);

    auto* startStory = window->findChild<QToolButton*>(u"toolbar-vozadovad-button"_s);
    ASSERT_NE(startStory, nullptr);
    ASSERT_TRUE(startStory->isVisible());
    QTest::mouseClick(startStory, Qt::LeftButton);
    auto* sheet = openSheet<VozadovadView>(WorkspaceSheet::vozadovad);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->findChild<QPushButton*>(u"vozadovad-add"_s), Qt::LeftButton);
    // Waits for the third photo and for the end of loading, for up to 20 seconds, since the list
    // could otherwise be read while work is still going on.
    ASSERT_TRUE(QTest::qWaitFor([sheet] { return sheet->model().photos().size() == 3 && !sheet->model().isLoading(); },
                                20000));
    // The expected order is built from the bytes the model holds, not from the files, so the test
    // does not depend on how loading encodes a picture. The copy keeps the order from before the
    // move.
    const QList<ComicVozadovadPhoto> loaded = sheet->model().photos();
    ASSERT_EQ(sheet->rows().size(), 3);
    QTest::mouseClick(sheet->rows().last()->findChild<QToolButton*>(u"photo-move-up"_s), Qt::LeftButton);
    // Moving the last row up swaps it with the one before: photos 1, 2, 3 become 1, 3, 2, hence
    // the indices 0, 2, 1.
    const QList<QByteArray> order = {loaded[0].data(), loaded[2].data(), loaded[1].data()};
    snapshot(sheet, u"photo-story-sheet"_s);

    QTest::mouseClick(sheet->findChild<QPushButton*>(u"vozadovad-create"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheet(); }));

    EXPECT_EQ(photosInPanels(project()), order);
    EXPECT_EQ(workspace().state().workspaceMode(), WorkspaceMode::edit);
    EXPECT_EQ(workspace().state().selectedPageID(), project().pages.first().id);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), u"Create Vozadovad Draft"_s);
    const ComicProject draft = project();
    snapshot(window, u"photo-story-pages"_s);

    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, before.pages);
    // Undo takes back the pages but not the switch of mode, which is no part of the step.
    EXPECT_EQ(workspace().state().workspaceMode(), WorkspaceMode::edit);
    window->redoAction()->trigger();
    EXPECT_EQ(photosInPanels(reopened()), order);
    EXPECT_EQ(project().pages, draft.pages);
}

// The script column in the compose mode: the sample comes without a step; typing a line and
// choosing a style before the pause are one "Edit Script" step that Undo in the editor takes back
// whole; a line inserted from its row is a styled balloon of its own step; both are saved.
TEST_F(StoryWindowTest, TheScriptPanelsTypingStylesAndInsertsAreUndoStepsOfTheWindow)
{
    openWith({makePage(ComicPageTemplate::blank, 1, 612, 792)});
    ComicProject withoutScript = project();
    ASSERT_FALSE(withoutScript.script);
    // Holds because SetUp removed the stored mode.
    ASSERT_EQ(workspace().state().workspaceMode(), WorkspaceMode::compose);

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    auto* panel = qobject_cast<QuickScriptSidebarView*>(view->scriptPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([panel] { return panel->isVisible(); }));
    ASSERT_TRUE(project().script);
    EXPECT_EQ(project().script->rawText, QuickScriptController::sampleScript());
    EXPECT_EQ(panel->controller().elements().size(), 6);
    ASSERT_FALSE(panel->rows().isEmpty());
    EXPECT_EQ(panel->rows().first()->element(), panel->controller().elements().first());
    // The sample is already in the project at this point, yet the stack is empty. Undo can
    // therefore go back to the sample but not to a project without a script.
    EXPECT_EQ(stack().count(), 0);
    const ComicScript sample = *project().script;

    const ComicElementStyle style = workspace().availableStyles().first();
    panel->editor()->setFocus();
    // Typing starts behind the last character, so Return and the text append exactly "\nBob: hi"
    // to the sample, as checked below.
    panel->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(panel->editor(), Qt::Key_Return);
    QTest::keyClicks(panel->editor(), u"Bob: hi"_s);
    QMenu* menu = panel->styleTile(ComicScriptElementKind::dialogue)->menu();
    ASSERT_NE(menu, nullptr);
    QAction* choice = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == style.name)
            choice = action;
    ASSERT_NE(choice, nullptr);
    // Triggered with no wait after the typing, so that it joins the edit that is still open. A
    // pause here could close that edit and leave two steps on the stack.
    choice->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().editPath().isContinuousEditOpen(); }));

    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), u"Edit Script"_s);
    EXPECT_EQ(project().script->rawText, QuickScriptController::sampleScript() + u"\nBob: hi"_s);
    EXPECT_EQ(project().script->styleID(ComicScriptElementKind::dialogue), style.id);
    const ComicScript typed = *project().script;

    // The key goes to the editor, but the whole step is undone: the text and the chosen style both
    // return to the sample, and the editor's text must agree with the project's.
    QTest::keyClick(panel->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(project().script, sample);
    EXPECT_EQ(panel->editor()->toPlainText(), sample.rawText);
    QTest::keyClick(panel->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(project().script, typed);
    EXPECT_EQ(panel->editor()->toPlainText(), typed.rawText);

    // The new line is the last: the list brings it into view.
    QuickScriptElementRow* bob = panel->rowList()->scrollToLine(panel->controller().elements().size() - 1);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->element().speaker, u"Bob"_s);
    // Copied before the click, so that the later check does not need the row to exist still.
    const QUuid lineID = bob->element().id;
    QTest::mouseClick(bob->findChild<QToolButton*>(QuickScriptElementRow::insertButtonName(bob->element())),
                      Qt::LeftButton);

    EXPECT_EQ(stack().count(), 2);
    EXPECT_EQ(stack().undoText(), u"Edit Page"_s);
    // The page was blank, and the new balloon is expected at the end of its elements.
    const ComicElement balloon = project().pages.first().elements.last();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    // The line "Bob: hi" is split into a speaker and a text, and the balloon carries the text
    // without the name.
    EXPECT_EQ(balloon.text, u"hi"_s);
    EXPECT_EQ(balloon.scriptElementID, lineID);
    EXPECT_EQ(balloon.styleID, style.id);
    // The balloon holds the style's fill as well as its id, so both are compared.
    EXPECT_EQ(balloon.fillHex, style.fillHex);
    EXPECT_EQ(workspace().state().selectedElementID(), balloon.id);
    snapshot(window, u"script-panel"_s);

    const ComicProject saved = project();
    const ComicProject& again = reopened();
    EXPECT_EQ(again.script, saved.script);
    EXPECT_EQ(again.pages.first().elements.last(), balloon);
}
