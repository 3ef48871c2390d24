/*
 * Drives the inspector's content section through its widgets and checks what reaches the stored
 * element and the undo stack. A test builds an element, shows and selects it with showSelected(),
 * operates a field, button or editor, and then reads the result with stored(). The undo count
 * tells a real edit from one that changed nothing. The cases centre on absent values, which are
 * shown as defaults until the user commits something.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Document/ComicFontCatalog.h"
#include "Catalogs/FontRegistry.h"
#include "Inspector/ContentSection.h"
#include "Inspector/InspectorTextEditor.h"
#include "Inspector/LocaleNumberField.h"
#include "Inspector/InspectorTextField.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"
#include "Panels/FontLibraryView.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ComicElementKind;

class ContentSectionTest : public InspectorTest {
protected:
    // Shows a project that holds just this element and selects it. Tests take the returned section
    // anew after each call instead of keeping one from an earlier inspector.
    ContentSection& showSelected(const ComicElement& element)
    {
        InspectorView& view = showInspector(projectWith({element}));
        controller->state().setSelectedElementID(element.id);
        // Lets queued work from the selection run, so the section already shows the element when a
        // test reads it.
        QApplication::processEvents();
        // The cast is unchecked and relies on the content slot holding a ContentSection.
        return *static_cast<ContentSection*>(view.section(InspectorSectionSlot::content));
    }
    // Returns a copy, so a test has to call it again after each edit to see the new state.
    ComicElement stored() const { return page(0).elements[0]; }
    static void commit(LocaleNumberField* field, const QString& text)
    {
        field->lineEdit()->setText(text);
        // setText() clears the line edit's modified flag. Setting it by hand makes the Return that
        // follows look like the end of real typing.
        field->lineEdit()->setModified(true);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    }
    static ComicElement textElement(Kind kind, const QString& text)
    {
        ComicElement made = ComicElement::make(kind, {200, 200});
        made.text = text;
        // Size and runs are cleared so that tests start from absent values, whatever make() fills
        // in.
        made.fontSize.reset();
        made.textRuns.reset();
        return made;
    }
};

}

TEST_F(ContentSectionTest, FontSizesShowTheKindsDefaultAndStoreWhatIsCommitted)
{
    for (const auto& [kind, size] : {std::pair{Kind::lettering, u"48"_s}, std::pair{Kind::caption, u"17"_s},
                                     std::pair{Kind::balloon, u"16"_s}}) {
        ContentSection& section = showSelected(textElement(kind, u"Hi"_s));
        EXPECT_EQ(section.fontSizeField()->lineEdit()->text(), size);
        // Showing a default must not write it into the element.
        EXPECT_EQ(stack->count(), 0);
    }
    ContentSection& section = showSelected(textElement(Kind::caption, u"Hi"_s));
    // 17 is already on display as the default, but committing it still turns the absent size into
    // a stored one.
    commit(section.fontSizeField(), u"17"_s);
    EXPECT_EQ(stored().fontSize, 17);
    // Too small, too large and not a number: each is refused with a message and leaves the stored
    // 17 in place.
    for (const QString& refused : {u"3"_s, u"513"_s, u"nan"_s}) {
        commit(section.fontSizeField(), refused);
        EXPECT_EQ(stored().fontSize, 17) << refused.toStdString();
        EXPECT_FALSE(section.fontSizeField()->refusal().isEmpty());
    }
    // 14.25 lies exactly between two one-digit values and must be shown as 14.3, not 14.2. The
    // expected text is built with the default locale because the decimal separator depends on it.
    ComicElement precise = textElement(Kind::balloon, u"Hi"_s);
    precise.fontSize = 14.25;
    EXPECT_EQ(showSelected(precise).fontSizeField()->lineEdit()->text(), QLocale().toString(14.3, 'f', 1));
}

TEST_F(ContentSectionTest, TextStylesSetOneRunOverTheWholeText)
{
    struct Case {
        QString text;
        int length;
    };
    // An emoji outside the Basic Multilingual Plane counts two units.
    for (const Case& c : {Case{u"Pow 💥"_s, 6}, Case{QString(), 0}}) {
        // Lengths are counted in UTF-16 units: four for "Pow " and two for the emoji make 6. Empty
        // text still gets a run, of length 0, so the style is remembered.
        ContentSection& section = showSelected(textElement(Kind::balloon, c.text));
        EXPECT_FALSE(section.boldButton()->isChecked());
        section.boldButton()->click();
        ASSERT_TRUE(stored().textRuns);
        // Must stop the test on failure, because first() on an empty list is undefined.
        ASSERT_EQ(stored().textRuns->size(), 1);
        // Copied out, since stored() returns a temporary and a reference into it would dangle.
        const ComicTextRun run = stored().textRuns->first();
        EXPECT_EQ(run.rangeLocation, 0);
        EXPECT_EQ(run.rangeLength, c.length);
        EXPECT_TRUE(run.isBold);
        EXPECT_FALSE(run.isItalic || run.isStrikethrough);
        EXPECT_TRUE(section.boldButton()->isChecked());
    }

    ComicElement styled = textElement(Kind::caption, u"Two runs here"_s);
    const QUuid firstRun = QUuid::createUuid();
    // Two runs with a gap between them, of which only the first is bold. The bold button is still
    // expected to show as checked.
    styled.textRuns = QList<ComicTextRun>{{firstRun, 0, 3, true, false, false, u"#FF0000"_s, std::nullopt},
                                          {QUuid::createUuid(), 4, 4, false, false, true, std::nullopt, std::nullopt}};
    ContentSection& section = showSelected(styled);
    EXPECT_TRUE(section.boldButton()->isChecked());
    section.italicButton()->click();
    // Styling merges the runs into the first one, which keeps its id, bold and color and grows
    // from 3 to the full 13 units of the text.
    ASSERT_EQ(stored().textRuns->size(), 1);
    EXPECT_EQ(stored().textRuns->first().id, firstRun);
    EXPECT_EQ(stored().textRuns->first().rangeLength, 13);
    EXPECT_TRUE(stored().textRuns->first().isItalic);
    EXPECT_EQ(stored().textRuns->first().fillHex, u"#FF0000"_s);
    // Switching bold off keeps the run, which still carries italic and the color.
    section.boldButton()->click();
    ASSERT_TRUE(stored().textRuns);
    EXPECT_EQ(stored().textRuns->size(), 1);
    EXPECT_FALSE(stored().textRuns->first().isBold);
    for (QToolButton* button : {section.boldButton(), section.italicButton(), section.strikethroughButton()}) {
        EXPECT_EQ(button->toolTip(), button->accessibleName());
        EXPECT_FALSE(button->icon().isNull());
    }
}

TEST_F(ContentSectionTest, TheArtFontRowNamesTheFontAndOpensTheLibraryOnIt)
{
    // An installed face that does not ship with the application, when the machine has one.
    std::optional<FontRegistry::Face> installedFace;
    // Names are compared in lower case on both sides, so a difference in case does not make a
    // shipped face pass for an installed one.
    QStringList shipped;
    for (const ComicFontFace& face : ComicFontCatalog::bundledFaces())
        shipped.append(face.postScriptName.value_or(QString()).toLower());
    for (const FontRegistry::Face& face : FontRegistry::shared().faces()) {
        if (!shipped.contains(face.postScriptName.toLower())) {
            installedFace = face;
            break;
        }
    }
    struct Case {
        std::optional<QString> name;
        QString shown;
    };
    // No name shows the system font, a known face its readable name, and an unknown name is shown
    // as stored, so a missing font can still be identified.
    QList<Case> cases{{std::nullopt, u"System Font"_s},
                      {u"Bangers-Regular"_s, u"Bangers Regular"_s},
                      {u"No-Such-Font"_s, u"No-Such-Font"_s}};
    // This case depends on the machine and is left out where no such face is found.
    if (installedFace)
        cases.append({installedFace->postScriptName, installedFace->family});
    for (const Case& c : cases) {
        ComicElement lettering = textElement(Kind::lettering, u"Boom"_s);
        lettering.fontName = c.name;
        EXPECT_EQ(showSelected(lettering).artFontName()->text(), c.shown);
    }

    ContentSection& section = showSelected(textElement(Kind::balloon, u"Hi"_s));
    EXPECT_EQ(section.artFontButton()->toolTip(), u"Browse included and installed fonts"_s);
    // click() has to return with the sheet open, so the sheet is window modal without blocking the
    // caller.
    section.artFontButton()->click();
    QApplication::processEvents();
    FontLibraryView* sheet = inspector->fontLibrarySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    FontLibraryCard* bangers = nullptr;
    for (FontLibraryCard* card : sheet->cards()) {
        if (card->face().postScriptName == u"Bangers-Regular"_s)
            bangers = card;
    }
    // The card is dereferenced next, so the test cannot go on without it.
    ASSERT_NE(bangers, nullptr);
    bangers->click();
    QApplication::processEvents();
    EXPECT_EQ(stored().fontName, u"Bangers-Regular"_s);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(section.artFontName()->text(), u"Bangers Regular"_s);
    // The same choice again leaves the page equal and records nothing.
    bangers->click();
    EXPECT_EQ(stack->count(), 1);
    EXPECT_TRUE(bangers->isMarked());
    sheet->doneButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(inspector->isFontLibraryPresented());
}

TEST_F(ContentSectionTest, EveryKeystrokeIsAWriteAndAnEqualRefreshKeepsTheCursor)
{
    ContentSection& section = showSelected(textElement(Kind::balloon, QString()));
    InspectorTextEditor* editor = section.textEditor();
    // Measured while the text is empty, as the base for the height limits below.
    const int twoLines = editor->height();
    editor->setFocus();
    QTest::keyClicks(editor, u"Hello"_s);
    EXPECT_EQ(stored().text, u"Hello"_s);
    // Five letters make five undo steps; keystrokes are not merged.
    EXPECT_EQ(stack->count(), 5);
    QTextCursor cursor = editor->textCursor();
    // Position 2 is neither end of "Hello", so a refresh that set the text again and moved the
    // cursor would be noticed.
    cursor.setPosition(2);
    editor->setTextCursor(cursor);
    inspector->refresh();
    EXPECT_EQ(editor->textCursor().position(), 2);

    for (int line = 0; line < 8; ++line)
        QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_GT(editor->height(), twoLines);
    // The editor grows with its text up to two and a half times the empty height. Multiplying
    // first keeps the half, and the extra pixel allows for rounding: 35 gives 87 + 1.
    EXPECT_LE(editor->height(), twoLines * 5 / 2 + 1);
}
