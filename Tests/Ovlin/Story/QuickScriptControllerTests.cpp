/*
 * Tests the controller that turns a script's raw text into lines and reports to its window through
 * callbacks. The fixture puts a call log in the window's place, so a test edits, waits or sets a
 * script and then compares the logged calls in order. An edit sends a begin and a change, and a
 * timer sends the end after a pause; inserting and closing send that end early. loadScript() puts
 * the stored text on show and reports the sample when the script is missing or its text empty.
 * Some tests pass reported scripts back as the window does, and others do not.
 */
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Ovlin/Story/QuickScriptFakes.h"
#include "Story/QuickScriptController.h"

using namespace std::chrono_literals;

namespace {

using Kind = ComicScriptElementKind;

// Each call makes a new id, and styles are chosen by id, so two styles with one name would still
// be told apart.
ComicElementStyle scriptStyle(const QString& name)
{
    ComicElementStyle made;
    made.id = QUuid::createUuid();
    made.name = name;
    return made;
}

// Leaves out the ids, which are new in each run, so the expected lines can be written out in a
// test.
QList<Kind> kinds(const QList<ComicScriptElement>& elements)
{
    QList<Kind> result;
    for (const ComicScriptElement& element : elements)
        result.append(element.kind);
    return result;
}

// Keeps the order of the lines, so comparing two lists by position shows which lines kept their
// identity.
QList<QUuid> ids(const QList<ComicScriptElement>& elements)
{
    QList<QUuid> result;
    for (const ComicScriptElement& element : elements)
        result.append(element.id);
    return result;
}

// A controller on fake callbacks. The pause that ends an editing group is short, but long enough
// that the few milliseconds between two calls of one test never reach it.
class QuickScriptControllerTest : public ::testing::Test {
protected:
    // Tests wait a third of this, 50 ms, to stay inside a group, and twice this, 300 ms, to see
    // that nothing more arrives after its end.
    static constexpr std::chrono::milliseconds interval = 150ms;

    // Replaces the controller of an earlier call, so a reference returned before must not be used
    // afterwards. The log is not cleared: calls of both controllers add up in it until the test
    // empties it.
    QuickScriptController& make(std::optional<ComicScript> script, QList<ComicElementStyle> styles = {})
    {
        controller = std::make_unique<QuickScriptController>(std::move(script), std::move(styles), log.callbacks(),
                                                             interval);
        return *controller;
    }

    // Passes every reported script back, as the window does.
    void actAsWindow()
    {
        // Looks the controller up through the fixture at each call, so it reaches the current one
        // after another make(). setScript() then runs inside the change callback, and the
        // controller has to accept its own text coming back while it is still reporting it.
        log.feedBack = [this](const ComicScript& script) { controller->setScript(script); };
    }

    // Returns as soon as enough ends are logged; the 30 seconds are only an upper limit. Ends are
    // counted since the log was last cleared, so the second group of a test is awaited with 2.
    bool waitForEnds(qsizetype ends)
    {
        return QTest::qWaitFor([&] { return log.count(QStringLiteral("end")) >= ends; }, 30000);
    }

    // Declared before the controller so that it is destroyed after it, since the controller's
    // callbacks write into this object.
    QuickScriptCallLog log;
    std::unique_ptr<QuickScriptController> controller;
};

}

TEST_F(QuickScriptControllerTest, WithoutAScriptShowsAndReportsTheSampleOnceWithoutAGroup)
{
    QuickScriptController& panel = make(std::nullopt);
    panel.loadScript();

    EXPECT_EQ(panel.rawText(), QuickScriptController::sampleScript());
    // Five line breaks and none at the end make six lines, one for each kind expected below.
    EXPECT_EQ(panel.rawText().count(QLatin1Char('\n')), 5);
    EXPECT_FALSE(panel.rawText().endsWith(QLatin1Char('\n')));
    EXPECT_EQ(kinds(panel.elements()),
              (QList<Kind>{Kind::scene, Kind::panel, Kind::caption, Kind::dialogue, Kind::thought, Kind::lettering}));
    EXPECT_EQ(panel.elements()[3].speaker, QStringLiteral("Alex"));
    EXPECT_EQ(panel.elements()[4].speaker, QStringLiteral("Alex"));

    // The sample is filled in rather than typed, so it is reported without a begin, and no pause
    // is left running.
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("change")});
    EXPECT_EQ(log.changes[0], (ComicScript{panel.rawText(), panel.elements(), std::nullopt}));
    EXPECT_FALSE(panel.hasPendingCommit());
}

TEST_F(QuickScriptControllerTest, LoadsStoredScriptsAsTheyAre)
{
    // Has a chosen style but no text, which tells an empty text apart from a missing script.
    ComicScript withStyle;
    withStyle.setStyleID(QUuid::createUuid(), Kind::dialogue);

    // An empty text takes the sample but keeps the chosen styles.
    QuickScriptController& empty = make(withStyle);
    empty.loadScript();
    ASSERT_EQ(log.changes.size(), 1);
    EXPECT_EQ(log.changes[0].rawText, QuickScriptController::sampleScript());
    EXPECT_EQ(log.changes[0].styleIDsByKind, withStyle.styleIDsByKind);

    // Only spaces and line breaks are a text: shown unchanged, nothing reported.
    log = {};
    QuickScriptController& blank = make(ComicScript{QStringLiteral("  \n \n"), {}, std::nullopt});
    blank.loadScript();
    EXPECT_EQ(blank.rawText(), QStringLiteral("  \n \n"));
    EXPECT_TRUE(log.calls.isEmpty());

    // A stored text without stored lines lists nothing until the first edit; stored lines are
    // taken as stored, not parsed again.
    QuickScriptController& unparsed = make(ComicScript{QStringLiteral("Alex: hi"), {}, std::nullopt});
    unparsed.loadScript();
    EXPECT_EQ(unparsed.rawText(), QStringLiteral("Alex: hi"));
    EXPECT_TRUE(unparsed.elements().isEmpty());
    // The stored line is a caption although "Alex: hi" parses as dialogue, so parsing it again
    // would be noticed.
    const ComicScriptElement stored{QUuid::createUuid(), Kind::caption, std::nullopt, QStringLiteral("kept")};
    QuickScriptController& storedLines = make(ComicScript{QStringLiteral("Alex: hi"), {stored}, std::nullopt});
    storedLines.loadScript();
    EXPECT_EQ(storedLines.elements(), QList<ComicScriptElement>{stored});
    // Covers the three controllers made since the log was emptied.
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(QuickScriptControllerTest, ABurstOfTypingIsOneGroupEndedOnceAfterThePause)
{
    QuickScriptController& panel = make(ComicScript{QStringLiteral("A"), {}, std::nullopt});
    actAsWindow();
    panel.loadScript();

    panel.setRawText(QStringLiteral("Al"));
    QTest::qWait(int(interval.count() / 3));
    panel.setRawText(QStringLiteral("Ale")); // restarts the pause
    QTest::qWait(int(interval.count() / 3));
    panel.setRawText(QStringLiteral("Alex: hi"));
    EXPECT_EQ(log.count(QStringLiteral("end")), 0);
    ASSERT_TRUE(waitForEnds(1));
    // Two further pauses pass, so a timer that fired again would log a second end.
    QTest::qWait(int(interval.count() * 2));

    const QStringList change = {QStringLiteral("begin Edit Script"), QStringLiteral("change")};
    // A begin comes before each change, not only the first: three edits give three pairs and a
    // single end. The receiver therefore has to accept a begin while the group is already open.
    EXPECT_EQ(log.calls, change + change + change + QStringList{QStringLiteral("end")});
    EXPECT_EQ(log.changes.last().rawText, QStringLiteral("Alex: hi"));
    EXPECT_EQ(kinds(log.changes.last().elements), QList<Kind>{Kind::dialogue});
    EXPECT_FALSE(panel.hasPendingCommit());
}

TEST_F(QuickScriptControllerTest, APauseBetweenTwoBurstsMakesTwoGroups)
{
    QuickScriptController& panel = make(ComicScript{QStringLiteral("A"), {}, std::nullopt});
    panel.loadScript();
    panel.setRawText(QStringLiteral("AB"));
    // Waits for the end itself rather than for a fixed time, so the next edit surely falls into a
    // new group.
    ASSERT_TRUE(waitForEnds(1));
    panel.setRawText(QStringLiteral("ABC"));
    ASSERT_TRUE(waitForEnds(2));
    EXPECT_EQ(log.calls, (QStringList{"begin Edit Script", "change", "end", "begin Edit Script", "change", "end"}));
}

TEST_F(QuickScriptControllerTest, InsertAndCloseEndTheGroupFirstAndTheCancelledPauseNeverEndsIt)
{
    QuickScriptController& panel = make(ComicScript{QStringLiteral("A"), {}, std::nullopt});
    panel.loadScript();
    panel.setRawText(QStringLiteral("Alex: hi"));
    // The line comes from the edit just above: a text this short is already parsed when
    // setRawText() returns.
    panel.insert(panel.elements()[0]);
    EXPECT_FALSE(panel.hasPendingCommit());
    // A pause left running would run out here and add an end after the insert.
    QTest::qWait(int(interval.count() * 2));
    EXPECT_EQ(log.calls, (QStringList{"begin Edit Script", "change", "end", "insert dialogue"}));

    log.calls.clear();
    panel.setRawText(QStringLiteral("Alex: hi!"));
    panel.close();
    QTest::qWait(int(interval.count() * 2));
    EXPECT_EQ(log.calls, (QStringList{"begin Edit Script", "change", "end", "close"}));

    // Finishing without a pending pause still sends the end, which the window ignores.
    log.calls.clear();
    panel.finishPendingEdit();
    EXPECT_EQ(log.calls, QStringList{"end"});
}

TEST_F(QuickScriptControllerTest, AStyleChoiceLeavesTheGroupOpen)
{
    const ComicElementStyle bold = scriptStyle(QStringLiteral("Bold"));
    QuickScriptController& panel = make(ComicScript{QStringLiteral("A"), {}, std::nullopt}, {bold});
    panel.loadScript();
    panel.setRawText(QStringLiteral("Alex: hi"));
    panel.chooseStyle(Kind::dialogue, bold.id);
    panel.chooseStyle(Kind::dialogue, std::nullopt);
    EXPECT_TRUE(panel.hasPendingCommit());
    ASSERT_TRUE(waitForEnds(1));
    // Both style calls stand between the change and the end, so the choices were reported inside
    // the group the edit had opened.
    EXPECT_EQ(log.calls, (QStringList{"begin Edit Script", "change",
                                      "style dialogue " + bold.id.toString(QUuid::WithoutBraces),
                                      "style dialogue Automatic", "end"}));
}

TEST_F(QuickScriptControllerTest, LinesKeepTheirIdsWhereTheKindAtTheirPositionStays)
{
    QuickScriptController& panel = make(ComicScript{QStringLiteral("x"), {}, std::nullopt});
    actAsWindow();
    panel.loadScript();
    panel.setRawText(QStringLiteral("Panel: A street.\nAlex: Hi."));
    const QList<QUuid> first = ids(panel.elements());

    // Position 0 turns from panel to caption and gets a new id, while position 1 is dialogue
    // before and after and keeps its own.
    panel.setRawText(QStringLiteral("Caption: A street.\nAlex: Hi."));
    QList<QUuid> now = ids(panel.elements());
    EXPECT_NE(now[0], first[0]);
    EXPECT_EQ(now[1], first[1]);

    const QList<QUuid> beforeWords = now;
    // Both texts change but neither kind does, so the ids stay: the words play no part in matching
    // lines.
    panel.setRawText(QStringLiteral("Caption: The old street.\nAlex: Hello there."));
    EXPECT_EQ(ids(panel.elements()), beforeWords);
    EXPECT_EQ(panel.elements()[1].text, QStringLiteral("Hello there."));

    // A line on top shifts the others: alternating kinds no longer line up, so all are new.
    panel.setRawText(QStringLiteral("Alex: First.\nCaption: The old street.\nAlex: Hello there."));
    // Caption, dialogue became dialogue, caption, dialogue. Positions 0 and 1 changed their kind
    // and position 2 is new, so no old id is left, even for lines with unchanged text.
    now = ids(panel.elements());
    EXPECT_EQ(kinds(panel.elements()), (QList<Kind>{Kind::dialogue, Kind::caption, Kind::dialogue}));
    for (const QUuid& id : now)
        EXPECT_FALSE(beforeWords.contains(id));
    // The reported script carries the same lines.
    EXPECT_EQ(log.changes.last().elements, panel.elements());
}

TEST_F(QuickScriptControllerTest, WithoutAScriptItsOwnLinesAreThePreviousOnes)
{
    QuickScriptController& panel = make(std::nullopt);
    panel.loadScript(); // reported, but never passed back
    const QList<QUuid> sample = ids(panel.elements());
    // Only the last line of the sample grows, so the six kinds stay the same. With no script
    // passed back, the controller has to match against the lines it made itself.
    panel.setRawText(QuickScriptController::sampleScript() + QStringLiteral(" Again!"));
    EXPECT_EQ(ids(panel.elements()), sample);
    EXPECT_EQ(log.changes.last().styleIDsByKind, std::nullopt);
}

TEST_F(QuickScriptControllerTest, AdoptsATextChangedOutsideWithoutAnyCallback)
{
    QuickScriptController& panel = make(ComicScript{QStringLiteral("Alex: one"), {}, std::nullopt});
    panel.loadScript();
    // Created after loadScript(), so it counts only the texts adopted from here on.
    QSignalSpy assigned(&panel, &QuickScriptController::rawTextAssigned);

    const ComicScriptElement line{QUuid::createUuid(), Kind::dialogue, QStringLiteral("Alex"), QStringLiteral("two")};
    panel.setScript(ComicScript{QStringLiteral("Alex: two"), {line}, std::nullopt});
    EXPECT_EQ(panel.rawText(), QStringLiteral("Alex: two"));
    EXPECT_EQ(panel.elements(), QList<ComicScriptElement>{line});
    ASSERT_EQ(assigned.size(), 1);
    EXPECT_FALSE(panel.isSynchronizing());

    // The editor reports the assigned text back while it is assigned: taken for no edit.
    QObject::connect(&panel, &QuickScriptController::rawTextAssigned, &panel,
            [&panel](const QString& text) { panel.setRawText(text); });
    // The slot connected above runs inside this call. If its setRawText() were taken for typing,
    // the log would hold a begin and a change.
    panel.applyExternalScriptText(QStringLiteral("Alex: three"));
    // The same text again, or a script gone absent, changes nothing.
    panel.setScript(ComicScript{QStringLiteral("Alex: three"), {}, std::nullopt});
    panel.setScript(std::nullopt);
    EXPECT_EQ(panel.rawText(), QStringLiteral("Alex: three"));
    // One signal for "Alex: two" and one for "Alex: three"; the last two setScript() calls add
    // none.
    EXPECT_EQ(assigned.size(), 2);
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_FALSE(panel.hasPendingCommit());
}

TEST_F(QuickScriptControllerTest, NamesTheInsertionStyleOnlyWhenItIsOffered)
{
    const ComicElementStyle loud = scriptStyle(QStringLiteral("Loud"));
    ComicScript script{QStringLiteral("x"), {}, std::nullopt};
    script.setStyleID(loud.id, Kind::lettering);
    script.setStyleID(QUuid::createUuid(), Kind::caption); // not among the offered styles

    QuickScriptController& panel = make(script, {scriptStyle(QStringLiteral("Quiet")), loud});
    // Three cases: a chosen style that is offered gives its name, while one that is not offered
    // and a kind without a choice both read "Automatic".
    EXPECT_EQ(panel.styleName(Kind::lettering), QStringLiteral("Loud"));
    EXPECT_EQ(panel.styleName(Kind::caption), QStringLiteral("Automatic"));
    EXPECT_EQ(panel.styleName(Kind::dialogue), QStringLiteral("Automatic"));

    // A chosen style that is no longer offered reads "Automatic"; the script still holds it.
    panel.setStyles({});
    EXPECT_EQ(panel.styleName(Kind::lettering), QStringLiteral("Automatic"));
    EXPECT_EQ(panel.chosenStyleID(Kind::lettering), loud.id);
    // Has to stay the last step, because make() replaces the controller that `panel` refers to.
    EXPECT_EQ(make(std::nullopt, {loud}).styleName(Kind::lettering), QStringLiteral("Automatic"));
}

// The style menus are made again only when what they show changes: the offered styles, or the
// style chosen for a kind. Typing, which passes a new script back on every keystroke, leaves them.
TEST_F(QuickScriptControllerTest, AnnouncesNewInsertionStylesOnlyWhenTheMenusChange)
{
    const ComicElementStyle loud = scriptStyle(QStringLiteral("Loud"));
    QuickScriptController& panel = make(ComicScript{QStringLiteral("Panel: one"), {}, std::nullopt}, {loud});
    actAsWindow();
    QSignalSpy menus(&panel, &QuickScriptController::insertionStylesChanged);

    panel.setRawText(QStringLiteral("Panel: one two"));
    panel.setScript(ComicScript{QStringLiteral("Panel: one two three"), {}, std::nullopt});
    // The same style in a new list is no change, as its content is equal.
    panel.setStyles({loud});
    EXPECT_EQ(menus.count(), 0);

    panel.setStyles({loud, scriptStyle(QStringLiteral("Quiet"))});
    EXPECT_EQ(menus.count(), 1);

    // Starts from the script the panel holds, so the caption style is the only thing that differs.
    ComicScript chosen = *panel.script();
    chosen.setStyleID(loud.id, Kind::caption);
    panel.setScript(chosen);
    EXPECT_EQ(menus.count(), 2);
    // Without a script no style is chosen, so caption goes from "Loud" back to "Automatic" and the
    // menus change a third time.
    panel.setScript(std::nullopt);
    EXPECT_EQ(menus.count(), 3);
}
