/*
 * Tests the form that edits the page and the project title, typing into its fields as a user
 * would. showForm() opens a page with absent values under a fixed locale; each test then commits
 * input and compares the stored page or project, the text on display and the undo stack. Page
 * edits are expected to add one undo step each and equal values none, while the title is stored
 * outside the undo stack.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "Inspector/DocumentPageInspectorView.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/LocaleNumberField.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

namespace {

class DocumentPageInspectorViewTest : public InspectorTest {
protected:
    // A page of two panels whose bleed, safe area and texture are absent.
    DocumentPageInspectorView& showForm()
    {
        // makeProject() may fill these values in, so they are cleared before the inspector is
        // shown.
        ComicProject project = makeProject(1, 2);
        project.pages[0].bleed.reset();
        project.pages[0].safeAreaInset.reset();
        project.pages[0].texture.reset();
        showInspector(project);
        DocumentPageInspectorView& form = *inspector->documentForm();
        // The C locale makes number texts the same on each machine, so the tests can compare plain
        // strings.
        for (LocaleNumberField* field : {form.widthField(), form.heightField(), form.bleedField(),
                                         form.safeAreaField()})
            field->setLocale(QLocale::c());
        // Shows the values again, now formatted with the new locale.
        inspector->refresh();
        return form;
    }

    static void commit(LocaleNumberField* field, const QString& text)
    {
        // Selecting first makes the typed text replace the old number. Real key events also mark
        // the field as edited, which setText() would not.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
};

}

TEST_F(DocumentPageInspectorViewTest, AbsentFieldsShowTheirDefaultsAndTheFirstCommitStoresThem)
{
    DocumentPageInspectorView& form = showForm();
    // These are defaults on display only; the page itself still has no bleed, safe area or
    // texture.
    EXPECT_EQ(form.bleedField()->lineEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(form.safeAreaField()->lineEdit()->text(), QStringLiteral("18"));
    EXPECT_EQ(form.texturePicker()->currentText(), QStringLiteral("None"));
    EXPECT_EQ(form.elementCount()->text(), QStringLiteral("2"));
    EXPECT_EQ(form.widthField()->lineEdit()->accessibleName(), QStringLiteral("Page width"));

    // Passing through a field without typing stores nothing; leaving it after typing commits.
    QApplication::setActiveWindow(inspector.get());
    // Focus changes reach the fields only while their window is active, which is why it was
    // activated first.
    QLineEdit* bleed = form.bleedField()->lineEdit();
    bleed->setFocus();
    form.safeAreaField()->lineEdit()->setFocus();
    EXPECT_FALSE(page(0).bleed);
    bleed->setFocus();
    bleed->selectAll();
    // The typed 0 equals the default on display, yet it is stored, because the user typed it and
    // the page had no value.
    QTest::keyClicks(bleed, QStringLiteral("0"));
    form.safeAreaField()->lineEdit()->setFocus();
    EXPECT_EQ(page(0).bleed, 0.0);

    commit(form.safeAreaField(), QStringLiteral("18"));
    EXPECT_EQ(page(0).safeAreaInset, 18.0);
    // activated is the signal for a choice by the user. "None" is already current, so no index
    // change would be reported and only this signal can store it.
    emit form.texturePicker()->activated(0);
    EXPECT_EQ(page(0).texture, ComicPageTexture::none);
    // One step each for bleed, safe area and texture.
    EXPECT_EQ(stack->count(), 3);
    // Choosing the stored value again leaves the page equal: no step.
    emit form.texturePicker()->activated(0);
    commit(form.safeAreaField(), QStringLiteral("18"));
    EXPECT_EQ(stack->count(), 3);

    QStringList textures;
    for (int i = 0; i < form.texturePicker()->count(); ++i)
        textures.append(form.texturePicker()->itemText(i));
    // The order matters as well as the names, because the choice is made by index: the last of the
    // 16 entries has index 15 and stores mangaTone.
    EXPECT_EQ(textures, (QStringList{"None", "Cleanpaper", "Recycledpaper", "Newsprint", "Watercolor",
                                     "Canvas", "Linen", "Parchment", "Concrete", "Wood", "Metal",
                                     "Cosmic", "Grunge", "Vintage", "Photocopy", "Mangatone"}));
    emit form.texturePicker()->activated(15);
    EXPECT_EQ(page(0).texture, ComicPageTexture::mangaTone);
}

TEST_F(DocumentPageInspectorViewTest, AWiderPageMovesNoElement)
{
    DocumentPageInspectorView& form = showForm();
    // A full copy taken before the edit, so that the comparison covers the elements and each other
    // field of the page.
    const ComicPage before = page(0);

    commit(form.widthField(), QStringLiteral("1224"));

    ComicPage expected = before;
    // Only the width may differ. It doubles from 612 to 1224, so elements scaled along with the
    // page would stand out.
    expected.width = 1224;
    EXPECT_EQ(page(0), expected);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Page"));
    EXPECT_EQ(form.widthField()->lineEdit()->text(), QStringLiteral("1224"));
}

TEST_F(DocumentPageInspectorViewTest, RefusedWidthsWriteNothingAndSayWhy)
{
    struct Case {
        const char* text;
        QString refusal;
    };
    const QString range = QStringLiteral("Enter a number from 72 to 10000.");
    const QString finite = QStringLiteral("Enter a finite number.");
    // 71 and 10001 lie one outside the range. 1e400 is too large for a double and is therefore
    // refused as not finite, not as out of range. Letters bring no message; that case runs first,
    // before any refusal has been shown.
    const QList<Case> cases = {
        {"abc", {}}, {"71", range}, {"10001", range}, {"inf", finite}, {"1e400", finite}, {"nan", finite},
    };
    DocumentPageInspectorView& form = showForm();
    const ComicProject original = project();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        commit(form.widthField(), QString::fromLatin1(c.text));
        // Comparing the whole project shows that a refused value touches nothing else either.
        EXPECT_EQ(project(), original);
        EXPECT_EQ(form.widthField()->refusal(), c.refusal);
        // The field goes back to the stored width instead of keeping the refused text.
        EXPECT_EQ(form.widthField()->lineEdit()->text(), QStringLiteral("612"));
    }
    // 72 and 10000 are the ends of the range, and both are accepted.
    commit(form.heightField(), QStringLiteral("72"));
    EXPECT_EQ(page(0).height, 72.0);
    commit(form.widthField(), QStringLiteral("10000"));
    EXPECT_EQ(page(0).width, 10000.0);
    // A good commit also clears the message left by the last refusal.
    EXPECT_TRUE(form.widthField()->refusal().isEmpty());
}

TEST_F(DocumentPageInspectorViewTest, TheTitleIsStoredWithoutAStepOrAStamp)
{
    DocumentPageInspectorView& form = showForm();
    form.titleField()->selectAll();
    // An empty title is allowed and stored as it is.
    QTest::keyClick(form.titleField(), Qt::Key_Backspace);
    EXPECT_EQ(project().title, QString());
    QTest::keyClicks(form.titleField(), QStringLiteral("Night "));

    // The trailing space survives, because trimming on each keystroke would make it impossible to
    // type a second word.
    EXPECT_EQ(project().title, QStringLiteral("Night "));
    EXPECT_EQ(project().modifiedAt, startOfTime());
    EXPECT_EQ(stack->count(), 0);
    // The stack is empty, so the modified state has to be set apart from it; otherwise a changed
    // title could be lost on closing.
    EXPECT_TRUE(document->isModified());
}

// Each keystroke is its own step, and Undo in the field is the window's.
TEST_F(DocumentPageInspectorViewTest, EveryKeystrokeOfTheNameIsOneStepThatUndoTakesBack)
{
    DocumentPageInspectorView& form = showForm();
    // Stands in for the window's Undo command, which acts on the project through the bridge.
    QAction undo(inspector.get());
    undo.setShortcut(QKeySequence::Undo);
    undo.setShortcutContext(Qt::WindowShortcut);
    QObject::connect(&undo, &QAction::triggered, bridge.get(), &ProjectUndoBridge::undo);
    inspector->addAction(&undo);
    // A window shortcut fires only in the active window.
    QApplication::setActiveWindow(inspector.get());
    form.nameField()->setFocus();
    form.nameField()->selectAll();
    QTest::keyClick(form.nameField(), Qt::Key_Backspace);
    // Drops the step made by clearing the name, so the count below covers just the typed letters.
    stack->clear();

    QTest::keyClicks(form.nameField(), QStringLiteral("Cover"));
    EXPECT_EQ(page(0).name, QStringLiteral("Cover"));
    ASSERT_EQ(stack->count(), 5);
    for (int i = 0; i < stack->count(); ++i)
        EXPECT_EQ(stack->text(i), QStringLiteral("Edit Page"));
    // A refresh that shows the text already there keeps the cursor where the user left it.
    form.nameField()->setCursorPosition(2);
    inspector->refresh();
    EXPECT_EQ(form.nameField()->cursorPosition(), 2);

    // A line edit normally handles Ctrl+Z with its own text history. Here the key has to reach the
    // window's action, which takes back one letter.
    QTest::keyClick(form.nameField(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page(0).name, QStringLiteral("Cove"));
    EXPECT_EQ(form.nameField()->text(), QStringLiteral("Cove"));
    // The index falls from 5 to 4, so the step was undone and not covered by a new edit.
    EXPECT_EQ(stack->index(), 4);
}

TEST_F(DocumentPageInspectorViewTest, TheElementCountFollowsThePage)
{
    DocumentPageInspectorView& form = showForm();
    // The edit goes past the form, which has to follow it without an explicit refresh() from the
    // test.
    controller->editPath().updateCurrentPage(QStringLiteral("Delete Elements"),
                                             [](ComicPage& page) { page.elements.clear(); });
    EXPECT_EQ(form.elementCount()->text(), QStringLiteral("0"));
    // Adding after clearing checks that the count also rises, and from an empty page.
    controller->editPath().updateCurrentPage(QStringLiteral("Edit Page"), [](ComicPage& page) {
        page.elements.append(ComicElement::make(ComicElementKind::caption, {10, 10}));
    });
    EXPECT_EQ(form.elementCount()->text(), QStringLiteral("1"));
}
