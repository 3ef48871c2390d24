/*
 * Tests the script panel with key presses, clicks and wheel turns, and the rows that show single
 * lines. Most panel tests build a ShownPanel, which puts the panel into its own window and logs
 * its callbacks; one connects it to an undo bridge and stack instead, to follow a group from
 * typing to undo. Text goes from the editor to the controller, which reports it and recognises its
 * lines, and these appear as rows. Two tests use 3,000 and 20,000 lines to check that only the
 * lines in view get a row.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "Document/ProjectUndoBridge.h"
#include "Catalogs/ComicScriptDragPayload.h"
#include "Design/LineLimitedLabel.h"
#include "Ovlin/Story/QuickScriptFakes.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Ovlin/Support/SymbolIcons.h"
#include "Story/QuickScriptElementRow.h"
#include "Story/QuickScriptRowList.h"
#include "Story/QuickScriptSidebarView.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using Kind = ComicScriptElementKind;

// Given to the panel as the pause that ends a group. Tests wait twice this, 300 ms, to see that no
// further end arrives.
constexpr std::chrono::milliseconds interval = 150ms;

// The id is new in each call, so a test has to keep the returned style to refer to it later.
ComicElementStyle styleNamed(const QString& name)
{
    ComicElementStyle made;
    made.id = QUuid::createUuid();
    made.name = name;
    return made;
}

// A stored script whose lines are those the text parses to.
ComicScript parsedScript(const QString& text)
{
    // The parser gets a log of its own, so the calls it makes do not show up in the log a test
    // compares.
    QuickScriptCallLog unused;
    // A stored text is not parsed until it is edited, so the parser starts on a different text and
    // the wanted one is then set as an edit.
    QuickScriptController parser(ComicScript{QStringLiteral("-"), {}, std::nullopt}, {}, unused.callbacks());
    parser.setRawText(text);
    // Lines of a long text are recognised in the background. Finishing the edit brings them in
    // before they are read below, which the 20,000-line test depends on.
    parser.finishPendingEdit();
    return ComicScript{text, parser.elements(), std::nullopt};
}

// Types `keys` as key presses, a line feed as Return.
void typeInto(QWidget* widget, const QString& keys)
{
    // Splitting gives one piece more than there are line feeds, and Return is pressed between
    // pieces. "\nBob: hi" becomes an empty piece and "Bob: hi", so Return comes first and the text
    // after it.
    const QStringList lines = keys.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            QTest::keyClick(widget, Qt::Key_Return);
        QTest::keyClicks(widget, lines[index]);
    }
}

// The panel in a window of its own, as the workspace shows it beside the canvas.
struct ShownPanel {
    ShownPanel(std::optional<ComicScript> script, QList<ComicElementStyle> styles = {})
    {
        // The window becomes the parent and owns the panel, so the panel is never deleted by hand.
        panel = new QuickScriptSidebarView(std::move(script), std::move(styles), log.callbacks(), &window, interval);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        window.resize(420, 900);
        window.show();
        // The editor can take the focus, and with it the key presses, only in an active window.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Moves the cursor to the end first, since focus alone leaves it where it was and the keys
    // would land inside the script.
    void typeAtEnd(const QString& keys)
    {
        panel->editor()->setFocus();
        panel->editor()->moveCursor(QTextCursor::End);
        typeInto(panel->editor(), keys);
    }

    // Declared before the window so that it is destroyed after it: the panel goes with the window,
    // and its callbacks write into this log.
    QuickScriptCallLog log;
    QWidget window;
    QuickScriptSidebarView* panel = nullptr;
};

// Separators carry no text of their own, so they are written as "---" to make their place in the
// menu comparable.
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Returns the first action with exactly this text, or null when the menu has none.
QAction* action(const QMenu& menu, const QString& text)
{
    for (QAction* candidate : menu.actions())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// The button's object name is made from the line, so it is worked out from the row's current
// element and changes when the row gets another line.
QToolButton* insertButton(const QuickScriptElementRow& row)
{
    return row.findChild<QToolButton*>(QuickScriptElementRow::insertButtonName(row.element()));
}

// An empty reason means the icons can be drawn. Checks that look at an icon run only then, so the
// tests also pass on a machine without them.
bool iconsInstalled() { return SymbolIcons::unavailableReason().isEmpty(); }

}

TEST(QuickScriptSidebarView, ShowsAndReportsTheSampleWhenShownAndClosesAfterEndingTheGroup)
{
    ShownPanel shown(std::nullopt);
    QuickScriptSidebarView& panel = *shown.panel;
    EXPECT_EQ(panel.objectName(), QStringLiteral("quick-script-sidebar"));
    EXPECT_EQ(panel.editor()->toPlainText(), QuickScriptController::sampleScript());
    // Stops the test on a wrong count, because row 3 is read next: the dialogue line, counted from
    // 0.
    ASSERT_EQ(panel.rows().size(), 6);
    EXPECT_EQ(panel.rows()[3]->element().speaker, QStringLiteral("Alex"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("quick-script-count"))->text(), QStringLiteral("6"));
    EXPECT_FALSE(panel.showsPlaceholder());
    // Showing the text in the editor is no edit of the user's.
    EXPECT_EQ(shown.log.calls, QStringList{"change"});

    // The editor keeps no undo history of its own, as undoing belongs to the window's stack. Two
    // histories over one text would drift apart.
    EXPECT_FALSE(panel.editor()->isUndoRedoEnabled());
    EXPECT_EQ(panel.editor()->accessibleName(), QStringLiteral("Story script"));
    EXPECT_EQ(panel.styleTile(Kind::thought)->accessibleName(), QStringLiteral("Thought insertion style, Automatic"));
    // A kind without a tile gives null, so callers have to ask only for kinds that have one.
    EXPECT_EQ(panel.styleTile(Kind::scene), nullptr);
    EXPECT_EQ(panel.styleTile(Kind::panel)->size(), QSize(92, 62));
    expectIconOnlyControlsLabelled(shown.window);

    auto* close = panel.findChild<QToolButton*>(QStringLiteral("quick-script-close"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close Script"));
    QTest::mouseClick(close, Qt::LeftButton);
    // The end is sent although nothing was typed, so the window has to put up with an end when no
    // group is open.
    EXPECT_EQ(shown.log.calls, (QStringList{"change", "end", "close"}));
}

TEST(QuickScriptSidebarView, TypingIsOneEditScriptGroupAndAnInsertEndsItFirst)
{
    // The script comes with its lines already parsed, so a row exists before the first key press.
    ShownPanel shown(parsedScript(QStringLiteral("Alex: hi")));
    QuickScriptSidebarView& panel = *shown.panel;
    shown.log.feedBack = [&panel](const ComicScript& script) { panel.setScript(script); };
    // Taken before typing, as the name holds the line's id. Finding a button of this name
    // afterwards shows that the id did not change.
    const QString buttonName = QuickScriptElementRow::insertButtonName(panel.rows()[0]->element());

    shown.typeAtEnd(QStringLiteral("!!"));
    // Each key press reports a begin and a change. There is no end yet, because the pause started
    // again with the second one.
    EXPECT_EQ(shown.log.calls, (QStringList{"begin Edit Script", "change", "begin Edit Script", "change"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.log.count("end") == 1; }, 30000));
    EXPECT_EQ(shown.log.changes.last().rawText, QStringLiteral("Alex: hi!!"));
    // The line kept its kind, so it kept its id and its row.
    ASSERT_EQ(panel.rows().size(), 1);
    EXPECT_NE(panel.findChild<QToolButton*>(buttonName), nullptr);
    EXPECT_EQ(panel.rows()[0]->element().text, QStringLiteral("hi!!"));

    shown.log.calls.clear();
    shown.typeAtEnd(QStringLiteral("\nSFX: BANG"));
    ASSERT_EQ(panel.rows().size(), 2);
    // Comes before the pause has run out, so it is the insert that has to end the group.
    QTest::mouseClick(insertButton(*panel.rows()[1]), Qt::LeftButton);
    QTest::qWait(int(interval.count() * 2));
    // Only the last two calls are compared, since each of the ten key presses before them logged a
    // pair of its own.
    EXPECT_EQ(shown.log.calls.mid(shown.log.calls.size() - 2), (QStringList{"end", "insert lettering"}));
    EXPECT_EQ(shown.log.count("end"), 1);
    EXPECT_EQ(shown.log.inserts.last().text, QStringLiteral("BANG"));
}

TEST(QuickScriptSidebarView, LeavesUndoAndRedoKeysToTheWindow)
{
    ShownPanel shown(parsedScript(QStringLiteral("Alex: hi")));
    int undos = 0;
    int redos = 0;
    QAction undo(&shown.window);
    undo.setShortcut(QKeySequence::Undo);
    QObject::connect(&undo, &QAction::triggered, [&] { ++undos; });
    QAction redo(&shown.window);
    // Set by hand because the standard redo key differs between platforms, Ctrl+Y on Windows for
    // instance, while the test sends exactly this one.
    redo.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QObject::connect(&redo, &QAction::triggered, [&] { ++redos; });
    // A shortcut works only once its action belongs to a widget. The window is enough, as the
    // editor lies inside it.
    shown.window.addActions({&undo, &redo});

    shown.typeAtEnd(QStringLiteral("!"));
    // A text editor normally takes these keys for itself. Here each has to pass through it and
    // trigger the window's action once.
    QTest::keyClick(shown.panel->editor(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(shown.panel->editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(redos, 1);
    // The typed character is still there, so the editor did not undo anything besides letting the
    // key through.
    EXPECT_EQ(shown.panel->editor()->toPlainText(), QStringLiteral("Alex: hi!"));
}

// The panel wired as the window wires it: reported scripts are stored without a step of their
// own, the group brackets them on the undo bridge, and undo first ends the open group.
TEST(QuickScriptSidebarView, TypingAndAStyleChoiceBeforeThePauseAreOneStepThatUndoTakesBackWhole)
{
    const ComicElementStyle shout = styleNamed(QStringLiteral("Shout"));
    std::optional<ComicScript> stored = parsedScript(QStringLiteral("Alex: hi"));
    // Kept aside for the comparison after undo, because the project's own script is overwritten
    // with each key press.
    const std::optional<ComicScript> original = stored;
    ComicProject project;
    project.script = stored;
    QUndoStack stack;
    ProjectUndoBridge bridge;
    // The bridge reads and writes the project only through these two functions, so undo puts the
    // old state back into the local `project`.
    bridge.setProjectBinding(Binding<ComicProject>([&] { return project; }, [&](const ComicProject& p) { project = p; }));
    bridge.setUndoManager(&stack);

    QWidget window;
    // Null until the panel is built below: the panel needs the callbacks and `store` needs the
    // panel. Capturing by reference lets `store` see the pointer once it is set.
    QuickScriptSidebarView* panel = nullptr;
    const auto store = [&](const ComicScript& script) {
        // Stores first and then passes the stored script back, without recording a step; the steps
        // come from the bridge calls around it.
        project.script = script;
        panel->setScript(project.script);
    };
    QuickScriptCallbacks callbacks;
    callbacks.onChange = store;
    callbacks.onBeginEditing = [&](const QString& label) { bridge.beginContinuousEdit(label); };
    callbacks.onEndEditing = [&] { bridge.endContinuousEdit(); };
    callbacks.onStyleChange = [&](Kind kind, std::optional<QUuid> id) {
        // Copied before the style is set, because record() needs the state from before the change.
        const ComicProject before = project;
        ComicScript script = project.script.value_or(ComicScript{});
        script.setStyleID(id, kind);
        store(script);
        // Called while the typing group is still open, and then it adds no step of its own, as the
        // count of 1 below shows.
        bridge.record(before, QStringLiteral("Change Script Insertion Style"));
    };
    panel = new QuickScriptSidebarView(stored, {shout}, callbacks, &window, interval);
    // The bridge announces an undo before doing it, which lets the panel close its open group. The
    // typing is then a finished step that can be taken back.
    QObject::connect(&bridge, &ProjectUndoBridge::aboutToUndoRedo, panel, &QuickScriptSidebarView::finishPendingEdit);
    window.resize(420, 900);
    window.show();
    panel->editor()->setFocus();
    panel->editor()->moveCursor(QTextCursor::End);

    typeInto(panel->editor(), QStringLiteral("\nBob: hi"));
    // Triggered right after typing, without a wait, so the choice falls inside the open group.
    action(*panel->styleTile(Kind::dialogue)->menu(), QStringLiteral("Shout"))->trigger();
    EXPECT_EQ(panel->styleTile(Kind::dialogue)->accessibleName(), QStringLiteral("Dialogue insertion style, Shout"));
    bridge.undo();
    // Undo changes only the project, so the panel has to be given the restored script here.
    panel->setScript(project.script);

    // Eight key presses and a style choice make one step. count() includes steps that were undone,
    // so it stays at 1.
    EXPECT_EQ(stack.count(), 1);
    // The step carries the group's label and not the one passed with the style choice.
    EXPECT_EQ(stack.redoText(), QStringLiteral("Edit Script"));
    EXPECT_EQ(project.script, original);
    EXPECT_EQ(panel->editor()->toPlainText(), QStringLiteral("Alex: hi"));
    EXPECT_EQ(panel->rows().size(), 1);
    EXPECT_EQ(panel->styleTile(Kind::dialogue)->accessibleName(), QStringLiteral("Dialogue insertion style, Automatic"));
    // Adopting the restored text opened no new group.
    QTest::qWait(int(interval.count() * 2));
    EXPECT_FALSE(bridge.isContinuousEditOpen());
    EXPECT_EQ(stack.count(), 1);
}

TEST(QuickScriptSidebarView, StyleMenusOfferAutomaticAndTheStylesAndFollowTheScript)
{
    const ComicElementStyle quiet = styleNamed(QStringLiteral("Quiet"));
    const ComicElementStyle loud = styleNamed(QStringLiteral("Loud"));
    ComicScript script = parsedScript(QStringLiteral("Alex: hi"));
    script.setStyleID(loud.id, Kind::dialogue);
    ShownPanel shown(script, {quiet, loud});
    QToolButton& tile = *shown.panel->styleTile(Kind::dialogue);
    // The same tile and menu objects are read to the end of the test, so the panel has to refill
    // this menu rather than replace it.
    QMenu& menu = *tile.menu();

    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Dialogue insertion style, Loud"));
    EXPECT_EQ(actionTexts(menu), (QStringList{"Automatic", "---", "Quiet", "Loud"}));
    if (iconsInstalled()) {
        // An icon marks the style in use, and the other entries have none.
        EXPECT_FALSE(action(menu, QStringLiteral("Loud"))->icon().isNull());
        EXPECT_TRUE(action(menu, QStringLiteral("Quiet"))->icon().isNull());
        EXPECT_TRUE(action(menu, QStringLiteral("Automatic"))->icon().isNull());
    }

    // A choice is only reported: the tile follows the script the window passes back.
    action(menu, QStringLiteral("Quiet"))->trigger();
    action(menu, QStringLiteral("Loud"))->trigger();
    action(menu, QStringLiteral("Automatic"))->trigger();
    EXPECT_EQ(shown.log.calls, (QStringList{"style dialogue " + quiet.id.toString(QUuid::WithoutBraces),
                                            "style dialogue " + loud.id.toString(QUuid::WithoutBraces),
                                            "style dialogue Automatic"}));
    // No `feedBack` is set, so none of the three choices came back as a script and the tile still
    // names the stored style.
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Dialogue insertion style, Loud"));
    script.setStyleID(quiet.id, Kind::dialogue);
    shown.panel->setScript(script);
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Dialogue insertion style, Quiet"));
    if (iconsInstalled()) {
        EXPECT_FALSE(action(menu, QStringLiteral("Quiet"))->icon().isNull());
    }

    // The script still holds the id of "Quiet", but the tile cannot name a style that is no longer
    // offered. The separator stays even with nothing below it.
    shown.panel->setStyles({});
    EXPECT_EQ(actionTexts(menu), (QStringList{"Automatic", "---"}));
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Dialogue insertion style, Automatic"));
}

TEST(QuickScriptSidebarView, AdoptedTextKeepsTheCursorWhereItCan)
{
    ShownPanel shown(parsedScript(QStringLiteral("Alex: hi")));
    QPlainTextEdit& editor = *shown.panel->editor();
    QTextCursor cursor = editor.textCursor();
    // Position 4 lies between "Alex" and the colon, so it exists in the longer text too.
    cursor.setPosition(4);
    editor.setTextCursor(cursor);

    shown.panel->setScript(parsedScript(QStringLiteral("Alex: hello there")));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("Alex: hello there"));
    EXPECT_EQ(editor.textCursor().position(), 4);
    shown.panel->setScript(parsedScript(QStringLiteral("Al")));
    // "Al" has only two characters, so the cursor goes from 4 to the end of the new text.
    EXPECT_EQ(editor.textCursor().position(), 2);
    // Adopting a text from outside reports nothing, or the window would be told of its own change
    // as if the user had typed it.
    EXPECT_TRUE(shown.log.calls.isEmpty());

    // Non-breaking spaces survive the way back from the editor.
    shown.typeAtEnd(QString(QChar::Nbsp) + QStringLiteral("x"));
    // QPlainTextEdit::toPlainText() turns these spaces into ordinary ones, so the panel has to get
    // the text from the editor in another way.
    EXPECT_EQ(shown.log.changes.last().rawText, QStringLiteral("Al") + QChar::Nbsp + QStringLiteral("x"));
}

TEST(QuickScriptSidebarView, AStoredTextWithoutLinesShowsThePlaceholderUntilTheFirstEdit)
{
    ShownPanel shown(ComicScript{QStringLiteral("Alex: hi"), {}, std::nullopt});
    EXPECT_TRUE(shown.panel->showsPlaceholder());
    EXPECT_EQ(shown.panel->findChild<QLabel*>(QStringLiteral("quick-script-count"))->text(), QStringLiteral("0"));
    // One character is enough to have the whole text parsed, so the stored line gets its row as
    // well.
    shown.typeAtEnd(QStringLiteral("!"));
    EXPECT_FALSE(shown.panel->showsPlaceholder());
    EXPECT_EQ(shown.panel->rows().size(), 1);
}

TEST(QuickScriptElementRow, ShowsTheKindSpeakerTextAndTheInsertButtonOfItsLine)
{
    struct Case {
        Kind kind;
        std::optional<QString> speaker;
        QString title;
        QString symbolTooltip;
        QString word;
    };
    const QString balloonTip = QStringLiteral("Insert this line as a balloon on the current page");
    const QString otherTip = QStringLiteral("Insert on the current page");
    // Dialogue and thought go in as balloons, the other four kinds as plain elements. The thought
    // line has an empty speaker rather than none, which is a case of its own: a label for it is
    // still expected.
    const QList<Case> cases = {
        {Kind::dialogue, QStringLiteral("Alex"), "Insert Balloon", balloonTip, "balloon"},
        {Kind::thought, QStringLiteral(""), "Insert Balloon", balloonTip, "balloon"},
        {Kind::scene, std::nullopt, "Insert", otherTip, "element"},
        {Kind::panel, std::nullopt, "Insert", otherTip, "element"},
        {Kind::caption, std::nullopt, "Insert", otherTip, "element"},
        {Kind::lettering, std::nullopt, "Insert", otherTip, "element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        const ComicScriptElement line{QUuid::createUuid(), c.kind, c.speaker, QStringLiteral("Did you hear that?")};
        QList<ComicScriptElement> inserted;
        QuickScriptElementRow row(line, [&](const ComicScriptElement& element) { inserted.append(element); });

        // The button's name holds the id without braces and in capitals, while QUuid writes small
        // letters.
        const QString id = line.id.toString(QUuid::WithoutBraces).toUpper();
        QToolButton* button = row.findChild<QToolButton*>("script-insert-" + c.word + "-" + id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.title);
        EXPECT_EQ(button->toolTip(), c.symbolTooltip);
        QStringList labels;
        // The row is never shown, so isVisible() would be false for all its labels. isHidden() is
        // true only for those hidden on purpose.
        for (const QLabel* label : row.findChildren<QLabel*>())
            if (!label->isHidden())
                labels.append(label->text());
        // The line's own text is not among these labels; it is checked separately through the
        // LineLimitedLabel.
        QStringList expected{displayName(c.kind)};
        if (c.speaker)
            expected.append(*c.speaker);
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(row.findChild<LineLimitedLabel*>()->text(), line.text);

        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(inserted, QList<ComicScriptElement>{line});
    }
}

TEST(QuickScriptElementRow, NamesAnEmptyLineAndCutsALongOneAfterThreeLines)
{
    ComicScriptElement line{QUuid::createUuid(), Kind::caption, std::nullopt, QString()};
    // The insert callback is left empty, as nothing in this test clicks the button.
    QuickScriptElementRow row(line, {});
    const LineLimitedLabel& text = *row.findChild<LineLimitedLabel*>();
    EXPECT_EQ(text.text(), QStringLiteral("Untitled element"));

    // Eighty words make 399 characters once the last space is cut, far more than three lines of
    // 200 pixels hold.
    line.text = QStringLiteral("word ").repeated(80).trimmed();
    row.setElement(line);
    const QStringList lines = text.visibleLines(200);
    ASSERT_EQ(lines.size(), 3);
    // The last line ends in an ellipsis, the sign that text was left out.
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    // The height has to match the three lines kept, not the full text, or the row would leave
    // empty space below them.
    EXPECT_EQ(text.heightForWidth(200), 3 * text.fontMetrics().lineSpacing());
    // The button keeps its whole title however long the text.
    row.resize(360, 200);
    row.show();
    QToolButton* button = insertButton(row);
    // Measured after the row is shown, when its layout has given the button its real width.
    EXPECT_GE(button->width(), button->sizeHint().width());

    // A new id is a new button name.
    const QString before = button->objectName();
    // The row object stays and only its line changes, so the button's name has to follow the new
    // id for insertButton() to find it.
    line.id = QUuid::createUuid();
    row.setElement(line);
    EXPECT_NE(insertButton(row)->objectName(), before);
}

TEST(QuickScriptElementRow, DragsTheLineAsScriptDragText)
{
    const ComicScriptElement line{QUuid::createUuid(), Kind::dialogue, QStringLiteral("Alex"), QStringLiteral("Hi!")};
    QuickScriptElementRow row(line, {});
    // The caller owns the mime data here, as no drag takes it over.
    const std::unique_ptr<QMimeData> data(row.makeMimeData());
    ASSERT_TRUE(data->hasText());
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("ovlin-script:")));
    // Read back with the decoder, so both directions of the format are checked together. The id
    // has to survive, as it tells which line was dragged.
    const std::optional<ComicScriptDragPayload> payload = ComicScriptDragPayload::decode(data->text());
    ASSERT_TRUE(payload);
    EXPECT_EQ(*payload, ComicScriptDragPayload(line));
    EXPECT_EQ(payload->sourceElementID, line.id);
}

TEST(QuickScriptSidebarView, TheWheelBringsTheLastStyleTileIntoView)
{
    ShownPanel shown(parsedScript(QStringLiteral("Alex: hi")));
    // Narrowed so that the tiles no longer fit side by side and the strip has something to scroll.
    shown.window.resize(360, 900);
    QToolButton* lettering = shown.panel->styleTile(Kind::lettering);
    // Three parents up from the tile: the strip, the viewport that QScrollArea puts around it, and
    // the area itself. The cast gives null if this nesting changes, which the next line catches.
    auto* scroller = qobject_cast<QScrollArea*>(lettering->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(scroller, nullptr);
    // The range is worked out when the layout runs after the resize, so the test waits for it
    // instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroller->horizontalScrollBar()->maximum() > 0; }, 30000));
    // A mouse without a sideways wheel reaches the last tiles by the scroll bar.
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());

    // Twenty notches are more than the strip needs. The turn is purely vertical, so the tiles move
    // only if the panel turns it into sideways scrolling.
    for (int notch = 0; notch < 20; ++notch) {
        QWheelEvent wheel(QPointF(10, 10), scroller->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroller->viewport(), &wheel);
    }
    const QRect shownArea = scroller->viewport()->rect();
    // Mapped into the viewport's coordinates, so the check below asks for the whole tile to be in
    // view and not just a part of it.
    const QRect tile(lettering->mapTo(scroller->viewport(), QPoint()), lettering->size());
    EXPECT_TRUE(shownArea.contains(tile));
}

// 3,000 pasted lines show in the editor at once; their recognised lines follow from the thread
// pool, in one "Edit Script" group: the paste returns before any line is recognised, and they
// arrive through the event loop. Rows are made only for the lines in view.
TEST(QuickScriptSidebarView, AThousandsOfLinesPasteKeepsTheEventLoopTurning)
{
    ShownPanel shown(parsedScript(QStringLiteral("Alex: hi")));
    QuickScriptSidebarView& panel = *shown.panel;
    shown.log.feedBack = [&panel](const ComicScript& script) { panel.setScript(script); };
    QStringList lines;
    // The kinds repeat as panel, dialogue, lettering, and the number at the end makes each line
    // different.
    for (int line = 0; line < 3000; ++line) {
        const QString number = QString::number(line);
        lines.append(line % 3 == 0   ? QStringLiteral("Panel: A street, take ") + number
                     : line % 3 == 1 ? QStringLiteral("Alex: Did you hear that? ") + number
                                     : QStringLiteral("SFX: VROSK ") + number);
    }
    const QString text = lines.join(QLatin1Char('\n'));
    QApplication::clipboard()->setText(text);
    // Selected first so that the paste replaces the old line instead of being added to it.
    panel.editor()->selectAll();

    panel.editor()->paste();
    EXPECT_EQ(panel.controller().rawText(), text);
    // Still the single line from before the paste: the text is new at this point, but none of its
    // lines has been recognised.
    EXPECT_EQ(panel.controller().elements().size(), 1);
    // The end is logged only after the lines have arrived, so waiting for it is enough to read
    // them below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.log.count("end") == 1; }, 30000));

    EXPECT_EQ(panel.controller().elements().size(), 3000);
    EXPECT_EQ(shown.log.changes.last().rawText, text);
    EXPECT_EQ(shown.log.changes.last().elements.size(), 3000);
    EXPECT_EQ(shown.log.calls.first(), QStringLiteral("begin Edit Script"));
    EXPECT_EQ(shown.log.calls.last(), QStringLiteral("end"));
    // The count is written in the user's locale, which may group the digits, so the expected text
    // is made the same way.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("quick-script-count"))->text(), QLocale().toString(3000));
    // Rows only for the lines in view, starting with the first.
    ASSERT_FALSE(panel.rows().isEmpty());
    EXPECT_LT(panel.rows().size(), 30);
    EXPECT_TRUE(panel.rows().first()->element().text.endsWith(u" 0"_s));
}

// The list's scroll range covers every line from the start: dragging the bar to its end shows
// the last line of a 20,000-line script at once, and still only a screenful of rows exists.
TEST(QuickScriptSidebarView, TheScrollRangeReachesTheLastOfTwentyThousandLines)
{
    QStringList lines;
    // Short lines alternate with captions that wrap, so the rows differ in height and the scroll
    // range cannot rest on one height for all.
    for (int line = 0; line < 20000; ++line)
        lines.append(line % 2 == 0 ? u"Alex: line "_s + QString::number(line)
                                   : u"Caption: A long caption that takes more than one line in the list, number "_s
                                         + QString::number(line));
    ShownPanel shown(parsedScript(lines.join(u'\n')));
    QuickScriptSidebarView& panel = *shown.panel;
    ASSERT_EQ(panel.controller().elements().size(), 20000);
    QScrollBar* bar = panel.rowList()->verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(panel.rows().first()->element().text.endsWith(u"line 0"_s));

    // Jumps to the end in one go, so the last line has to land in the right place without the
    // lines between having been scrolled through.
    bar->setValue(bar->maximum());
    ASSERT_FALSE(panel.rows().isEmpty());
    const QuickScriptElementRow* last = panel.rows().last();
    EXPECT_TRUE(last->element().text.endsWith(u"number 19999"_s)) << last->element().text.toStdString();
    // Wholly in view, and the rows above it fill the view.
    const QWidget* viewport = panel.rowList()->viewport();
    // The row's bottom edge may not lie below the viewport, so the last line is not cut off at the
    // end of the range.
    EXPECT_LE(last->geometry().bottom(), viewport->height());
    EXPECT_GT(panel.rows().size(), 1);
    EXPECT_LT(panel.rows().size(), 30);

    // The middle of the range shows the middle of the script.
    bar->setValue(bar->maximum() / 2);
    // The index of the topmost line has to agree with the row that is shown first, which the next
    // check compares.
    const qsizetype first = panel.rowList()->firstShownLine();
    EXPECT_EQ(panel.rows().first()->element(), panel.controller().elements()[first]);
    EXPECT_NEAR(double(first), 10000, 50);

    // A line scrolled to is shown by its row.
    QuickScriptElementRow* row = panel.rowList()->scrollToLine(12345);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->element(), panel.controller().elements()[12345]);
    EXPECT_TRUE(row->isVisible());
}
