/*
 * Runs the inspector inside a real document window and checks the edits it makes by keyboard,
 * mouse and alert. SetUp writes a five-element page to a package, opens it and waits until the
 * window shows its inspector; the tests then select an element by its index in that page. A test
 * notes the undo stack's index, acts on a widget and counts the steps added since, so anything
 * done as preparation has to come before the index is noted. Several tests end by writing the
 * project to a second package and comparing what a new window reads from it.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Inspector/ArrangeSection.h"
#include "Inspector/BalloonTailSection.h"
#include "Inspector/CaptionStylingSection.h"
#include "Inspector/ContentSection.h"
#include "Inspector/DocumentPageInspectorView.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/ElementGeometryAppearanceView.h"
#include "Inspector/ImageEditingSection.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorTextEditor.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/InspectorView.h"
#include "Inspector/LetteringLayoutSection.h"
#include "Inspector/LocaleNumberField.h"
#include "Inspector/PanelSections.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Panels/FontLibraryView.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// File dialogs whose image chooser answers with the paths the test gives.
class ImageAnswers : public FakeFileDialogs {
public:
    QStringList imagesToAnswer(QWidget*, const QString&, int maxCount) override
    {
        // Keeps the limit of each request, so a test can check both how often the chooser was
        // opened and how many images it allowed.
        counts.append(maxCount);
        return images;
    }
    QStringList images;
    QList<int> counts;
};

// A document window in the edit mode on one page holding, back to front, a panel with a photo,
// a rounded panel, a balloon, a caption and a lettering element; its inspector is the trailing
// column.
class InspectorWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        OvlinAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        ComicProject project = mainWindow()->document()->project();
        ComicPage page = project.pages.first();
        page.elements.clear();
        ComicElement photo = ComicElement::make(ComicElementKind::panel, {150, 150});
        photo.frame = {40, 40, 220, 160};
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(60, 120, 200));
        photo.imageData = pngOf(picture);
        ComicElement rounded = ComicElement::make(ComicElementKind::panel, {420, 150});
        // A radius other than zero, so that turning the panel into a freeform shape has something
        // to clear and undo has something to restore.
        rounded.cornerRadius = 14;
        page.elements = {photo, rounded, ComicElement::make(ComicElementKind::balloon, {200, 420}),
                         ComicElement::make(ComicElementKind::caption, {200, 600}),
                         ComicElement::make(ComicElementKind::lettering, {420, 600})};
        project.pages = {page};
        const QString path = folder.filePath(u"Inspector.ovlin"_s);
        // The page goes through a package on disk, so the window starts with an opened document
        // and an empty history of its own, not with edits made by the set-up.
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        window = openDocument(path);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        // Widgets hold the keyboard focus only in an active window, and the typing tests set the
        // focus on their fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        workspace().state().setWorkspaceMode(WorkspaceMode::edit);
        auto* view = qobject_cast<WorkspaceView*>(window->content());
        ASSERT_NE(view, nullptr);
        // The inspector is fetched only after the content has appeared and its column is shown.
        ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasAppeared() && view->isInspectorShown(); }));
        inspector = qobject_cast<InspectorView*>(view->inspector());
        ASSERT_NE(inspector, nullptr);
    }

    void TearDown() override
    {
        OvlinAppTest::TearDown();
        // The edit mode is stored for the next window; later tests start from their own.
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    static QByteArray pngOf(const QImage& image)
    {
        // The buffer writes into `bytes` through the pointer and has to be open for writing before
        // the image is saved to it.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    // This and the two accessors below refer into the document's current project. Read them again
    // after an edit, and copy the project to compare with it later, as the tests do with `before`.
    const ComicProject& project() { return window->document()->project(); }
    const ComicPage& page() { return project().pages.first(); }
    const ComicElement& element(int index) { return page().elements[index]; }
    QUndoStack& stack() { return *window->undoStack(); }

    void select(int index)
    {
        workspace().state().setSelectedElementIDs({element(index).id});
        QApplication::processEvents();
    }
    // The cast is not checked at run time: the type given must be the one that the slot holds.
    template <typename Section>
    Section& section(InspectorSectionSlot slot)
    {
        return *static_cast<Section*>(inspector->section(slot));
    }
    static void click(QAbstractButton* button)
    {
        button->click();
        QApplication::processEvents();
    }

    // The steps done since the stack's index was `from` are all "Edit Page", `count` of them.
    void expectEditPageSteps(int from, int count)
    {
        // The index counts the steps that are done, so it falls on undo while the stack's count
        // does not. From index 3 with five steps it must be 8, and the texts at 3 to 7 are
        // compared. A failure here leaves only this helper, not the calling test.
        ASSERT_EQ(stack().index(), from + count);
        for (int i = from; i < stack().index(); ++i)
            EXPECT_EQ(stack().text(i), u"Edit Page"_s) << i;
    }

    // Drags the slider's handle to the right in `moves` steps of 10 pixels.
    static void dragHandle(DoubleSlider* slider, int moves)
    {
        // QSlider's own way to fill this option is protected, so the fields that place the handle
        // are set by hand.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_All;
        // The style knows where the handle is drawn. A press beside it would land on the groove
        // and would not start a drag.
        const QPoint handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        // Each move is an event of its own: 5 moves visit offsets 10, 20, 30, 40 and 50. The
        // release repeats the last offset and so adds no further value.
        for (int move = 1; move <= moves; ++move)
            QTest::mouseMove(slider, handle + QPoint(10 * move, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(10 * moves, 0));
        QApplication::processEvents();
    }

    // Saves the project and opens the saved copy in a new window; its first page's elements.
    ComicElementList reopenedElements(const QString& name)
    {
        const QString path = folder.filePath(name);
        ComicPackageDisk::write(ComicProjectPackage::encode(project()), path);
        OvlinMainWindow* reopened = openDocument(path);
        EXPECT_NE(reopened, nullptr);
        // A failed opening gives an empty list, so callers check the size before indexing or use
        // value(), which returns a default element.
        return reopened ? reopened->document()->project().pages.first().elements : ComicElementList();
    }

    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
    InspectorView* inspector = nullptr;
};

}

TEST_F(InspectorWindowTest, TypingANameIsAStepPerKeyAndCtrlZInTheFieldTakesOneBack)
{
    InspectorTextField* name = inspector->documentForm()->nameField();
    name->setFocus();
    name->selectAll();
    // Clearing the old name is an edit too; it is done before the index is noted so that only the
    // five letters are counted.
    QTest::keyClick(name, Qt::Key_Backspace);
    const int start = stack().index();
    QTest::keyClicks(name, u"Cover"_s);
    expectEditPageSteps(start, 5);
    // The shortcut in the field has to undo the document's last step, so the stored name and the
    // field's text must both lose one letter.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page().name, u"Cove"_s);
    EXPECT_EQ(name->text(), u"Cove"_s);

    LocaleNumberField* width = inspector->documentForm()->widthField();
    const int before = stack().index();
    width->lineEdit()->setFocus();
    width->lineEdit()->selectAll();
    QTest::keyClicks(width->lineEdit(), u"800"_s);
    // The number is stored when Return is pressed, not per digit: three digits and Return make one
    // step, where the name made one per key.
    QTest::keyClick(width->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page().width, 800);
    expectEditPageSteps(before, 1);
}

TEST_F(InspectorWindowTest, ADeletionThroughTheAlertUndoesWholeAndARemovedPhotoReopens)
{
    select(2);
    const ComicProject before = project();
    click(section<DeleteElementSection>(InspectorSectionSlot::deleteElement).deleteButton());
    QMessageBox* alert = inspector->openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    for (QAbstractButton* button : alert->buttons()) {
        if (button->text() == u"Delete Element"_s)
            click(button);
    }
    EXPECT_EQ(page().elements.size(), 4);
    EXPECT_EQ(workspace().state().selectedElementID(), std::nullopt);
    EXPECT_EQ(inspector->titleLabel()->text(), u"Document"_s);
    window->undoAction()->trigger();
    // The whole project is compared, so the element must return to its place with all its values.
    EXPECT_EQ(project(), before);

    select(0);
    // Calls the removal itself and so skips the question that the alert would ask.
    inspector->removeSelectedImage();
    EXPECT_EQ(element(0).imageData, std::nullopt);
    EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(element(0).id));
    const ComicElementList reopened = reopenedElements(u"Removed.ovlin"_s);
    ASSERT_EQ(reopened.size(), 5);
    // The missing photo has to survive saving: the element read back must equal the one without
    // image data.
    EXPECT_EQ(reopened[0], element(0));
}

TEST_F(InspectorWindowTest, AnOpacityDragIsAStepPerValueAndRecenterAndResetOneEach)
{
    select(0);
    auto& geometry = section<ElementGeometryAppearanceView>(InspectorSectionSlot::geometryAppearance);
    // From the middle of the range, so that the handle has room to move right.
    geometry.opacitySlider()->setValue(geometry.opacitySlider()->positionOf(0.5));
    const int start = stack().index();
    QList<double> passed;
    QObject::connect(geometry.opacitySlider(), &QSlider::valueChanged, geometry.opacitySlider(),
                     [&passed, &geometry](int position) { passed.append(geometry.opacitySlider()->valueAt(position)); });
    dragHandle(geometry.opacitySlider(), 5);
    ASSERT_EQ(passed.size(), 5);
    expectEditPageSteps(start, 5);
    window->undoAction()->trigger();
    // Undo takes back the fifth value, which leaves the fourth, at index 3 of the list.
    EXPECT_EQ(element(0).opacity, passed[3]);

    auto& editing = section<ImageEditingSection>(InspectorSectionSlot::imageEditing);
    // Zoom to its maximum, the horizontal position to its minimum and a quarter turn: this gives
    // both buttons below something to change, and they are required to be enabled.
    QTest::keyClick(editing.zoomSlider(), Qt::Key_End);
    QTest::keyClick(editing.horizontalSlider(), Qt::Key_Home);
    click(editing.rotateRightButton());
    for (QPushButton* button : {editing.recenterButton(), editing.resetButton()}) {
        const ComicProject before = project();
        ASSERT_TRUE(button->isEnabled());
        click(button);
        // Checks the name of the newest step. That the click made no more than this one shows when
        // a single undo brings back `before`.
        expectEditPageSteps(stack().index() - 1, 1);
        window->undoAction()->trigger();
        EXPECT_EQ(project(), before);
        // The change is put back, so the reset is tried on the recentered picture and the final
        // state is the one after both buttons.
        window->redoAction()->trigger();
    }
    EXPECT_EQ(element(0).imageRotationQuarterTurns, 0);
    EXPECT_EQ(reopenedElements(u"Edited.ovlin"_s).value(0), element(0));
}

TEST_F(InspectorWindowTest, ThePanelBalloonCaptionAndLetteringSectionsWriteTheirStepsAndReopen)
{
    ImageAnswers dialogs;
    QImage picture(300, 220, QImage::Format_RGB32);
    picture.fill(QColor(220, 160, 40));
    dialogs.images = {folder.filePath(u"photo.png"_s)};
    ASSERT_TRUE(picture.save(dialogs.images.first()));

    select(1);
    int start = stack().index();
    click(section<PanelImageSection>(InspectorSectionSlot::panelImage).chooseButton());
    // The photo is prepared after the click has returned, so the element can be checked only once
    // that work is over.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !inspector->isPreparingPanelPhoto(); }));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.counts, QList<int>{1});
    EXPECT_TRUE(element(1).imageData);
    expectEditPageSteps(start, 1);

    start = stack().index();
    click(section<PanelShapeSection>(InspectorSectionSlot::panelShape).freeformButton());
    EXPECT_EQ(element(1).cornerRadius, 0);
    // The shape's points and the corner radius are stored as two steps, in that order. One undo
    // therefore brings back the radius of 14 and keeps the points.
    expectEditPageSteps(start, 2);
    window->undoAction()->trigger();
    EXPECT_EQ(element(1).cornerRadius, 14);
    EXPECT_EQ(element(1).freeformPoints, PanelShapeSection::freeformPreset());
    window->redoAction()->trigger();

    select(2);
    auto& tail = section<BalloonTailSection>(InspectorSectionSlot::balloonTail);
    start = stack().index();
    dragHandle(tail.positionSlider(), 3);
    expectEditPageSteps(start, 3);
    start = stack().index();
    click(tail.plusButton());
    expectEditPageSteps(start, 1);

    select(3);
    start = stack().index();
    click(section<CaptionStylingSection>(InspectorSectionSlot::captionStyling).threadToggle());
    // The thread's id is stored first and its order second, so one undo leaves the id without an
    // order. The redo restores both for the comparison at the end.
    expectEditPageSteps(start, 2);
    window->undoAction()->trigger();
    EXPECT_TRUE(element(3).captionThreadID);
    EXPECT_EQ(element(3).captionThreadOrder, std::nullopt);
    window->redoAction()->trigger();

    select(4);
    auto& lettering = section<LetteringLayoutSection>(InspectorSectionSlot::letteringLayout);
    // Sends the signal that a choice of the third entry would send. The index is noted afterwards,
    // so only the button's own step is counted.
    lettering.modePicker()->activated(2);
    start = stack().index();
    click(lettering.curvedButton());
    expectEditPageSteps(start, 1);

    // Saving gives the new photo its place in the package; everything else reads back equal.
    ComicElementList reopened = reopenedElements(u"Sections.ovlin"_s);
    ASSERT_EQ(reopened.size(), 5);
    EXPECT_TRUE(reopened[1].imageStoragePath);
    // Only this photo was added in the session, so its path exists in the reopened copy but not in
    // the live element. Taking over the live value lets the whole elements be compared.
    reopened.writable(1).imageStoragePath = element(1).imageStoragePath;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reopened[i], element(i)) << i;
}

TEST_F(InspectorWindowTest, TypingIntoABalloonAndChoosingAnArtFontAreEditPageSteps)
{
    select(2);
    auto& content = section<ContentSection>(InspectorSectionSlot::content);
    InspectorTextEditor* editor = content.textEditor();
    editor->setFocus();
    editor->selectAll();
    // Removes the initial text before the index is noted, leaving one step for each of the five
    // letters typed next.
    QTest::keyClick(editor, Qt::Key_Backspace);
    int start = stack().index();
    QTest::keyClicks(editor, u"Hello"_s);
    expectEditPageSteps(start, 5);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(element(2).text, u"Hell"_s);
    EXPECT_EQ(editor->toPlainText(), u"Hell"_s);

    start = stack().index();
    click(content.artFontButton());
    FontLibraryView* sheet = inspector->fontLibrarySheet();
    ASSERT_NE(sheet, nullptr);
    FontLibraryRow* bangers = nullptr;
    for (FontLibraryRow* row : sheet->rows()) {
        if (row->face().postScriptName == u"Bangers-Regular"_s)
            bangers = row;
    }
    ASSERT_NE(bangers, nullptr);
    click(bangers);
    // The click on the row already stores the font; the Done button only closes the sheet.
    EXPECT_EQ(element(2).fontName, u"Bangers-Regular"_s);
    expectEditPageSteps(start, 1);
    click(sheet->doneButton());
    EXPECT_FALSE(inspector->isFontLibraryPresented());

    const ComicElementList reopened = reopenedElements(u"Content.ovlin"_s);
    ASSERT_EQ(reopened.size(), 5);
    EXPECT_EQ(reopened[2].text, u"Hell"_s);
    EXPECT_EQ(reopened[2].fontName, u"Bangers-Regular"_s);
}

TEST_F(InspectorWindowTest, TheWorkspacesArtFontsStoreTheCaptionsFontWithoutAStep)
{
    select(3);
    const int steps = stack().count();
    workspace().insertion().openArtFonts();
    QApplication::processEvents();
    FontLibraryView* sheet = nullptr;
    // Looked up again on each try, since the sheet may not exist yet on the first ones, and it
    // must also be visible.
    ASSERT_TRUE(QTest::qWaitFor([this, &sheet] {
        sheet = window->findChild<FontLibraryView*>();
        return sheet && sheet->isVisible();
    }));
    FontLibraryCard* pacifico = nullptr;
    for (FontLibraryCard* card : sheet->cards()) {
        if (card->face().postScriptName == u"Pacifico-Regular"_s)
            pacifico = card;
    }
    ASSERT_NE(pacifico, nullptr);
    click(pacifico);
    EXPECT_EQ(element(3).fontName, u"Pacifico-Regular"_s);
    // The inspector's own font sheet makes a step of the same choice; here the history stays as it
    // was. The document must still count as modified, since the undo stack gives no sign of the
    // change.
    EXPECT_EQ(stack().count(), steps);
    EXPECT_TRUE(window->document()->isModified());
    EXPECT_TRUE(pacifico->isMarked());
    click(sheet->doneButton());
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::fontLibrary));
    EXPECT_EQ(reopenedElements(u"ArtFonts.ovlin"_s).value(3).fontName, u"Pacifico-Regular"_s);
}
