/*
 * Runs find and replace through a WorkspaceController over small in-memory projects and compares
 * the resulting texts, the undo stack and the error message. Tests open a project first, then call
 * replaceAllText, and read the outcome back through the fixture's page(), project() and stack,
 * which the base fixture supplies. Where nothing may change, a copy of the project taken before
 * the call is compared with the project afterwards. One test exercises the onboarding exits
 * instead and reads the stored defaults and the presented sheets.
 */
#include <QUndoStack>

#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "OvlinKit/TestSupport.h"

namespace {

ComicElement withText(ComicElementKind kind, const QString& text)
{
    // The frame is the same for each element because these tests look only at the text, so
    // elements on one page lie exactly on top of each other.
    ComicElement element = OvlinTest::elementAt(kind, {100, 100, 120, 80});
    element.text = text;
    return element;
}

class WorkspaceFindReplaceTest : public WorkspaceTest {
protected:
    // Two pages; the texts go onto the first, "cat nap" onto the second.
    WorkspaceController& openWithTexts(const QStringList& texts)
    {
        ComicProject project = makeProject(2);
        for (const QString& text : texts)
            project.pages[0].elements.append(withText(ComicElementKind::balloon, text));
        // The second page holds a match for "cat" in each test that uses this helper, so a
        // replacement confined to the first page would show up. It also counts towards the text
        // length in the limit test.
        project.pages[1].elements.append(withText(ComicElementKind::caption, QStringLiteral("cat nap")));
        return open(project);
    }
};

}

TEST_F(WorkspaceFindReplaceTest, ReplacesLeftToRightWithoutOverlapAsOneStep)
{
    struct Case {
        QString text;
        QString query;
        QString replacement;
        bool matchesCase;
        QString expected;
    };
    // In "aaa" the query "aa" matches at 0 and the search goes on behind it, leaving one "a" and
    // giving "ba". In the last row the inserted "aa" is not searched again, otherwise replacing
    // "a" with "aa" would never end. An empty replacement deletes the matches.
    const QList<Case> cases = {
        {"Cat scat CAT", "cat", "dog", false, "dog sdog dog"},
        {"aaa", "aa", "b", false, "ba"},
        {"Cat scat CAT", "cat", "dog", true, "Cat sdog CAT"},
        {"a-b-a", "a", "", false, "-b-"},
        {"a", "a", "aa", false, "aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.query.toStdString());
        WorkspaceController& workspace = openWithTexts({c.text});
        workspace.findReplace().replaceAllText(c.query, c.replacement, c.matchesCase);
        EXPECT_EQ(page(0).elements[0].text, c.expected);
        // The first row has three matches in one text and still has to leave a single undo step.
        EXPECT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->undoText(), "Replace Text");
    }
}

TEST_F(WorkspaceFindReplaceTest, OneUndoRestoresEveryPageAndUntouchedTextsKeepTheirBytes)
{
    // A decomposed accent in a text without a match must not be recomposed.
    const QString decomposed = QStringLiteral("caf") + QStringLiteral("e\u0301");
    // QString compares code units, so a recomposed accent (one unit instead of two) would make the
    // comparison with `decomposed` fail even though both look the same on screen.
    WorkspaceController& workspace = openWithTexts({QStringLiteral("the cat"), decomposed});
    const ComicProject before = project();

    workspace.findReplace().replaceAllText(QStringLiteral("cat"), QStringLiteral("dog"), false);

    EXPECT_EQ(page(0).elements[0].text, "the dog");
    EXPECT_EQ(page(0).elements[1].text, decomposed);
    EXPECT_EQ(page(1).elements[0].text, "dog nap");
    ASSERT_EQ(stack->count(), 1);
    // A single undo has to bring back both pages, since the replacement changed "the cat" on the
    // first and "cat nap" on the second.
    stack->undo();
    EXPECT_EQ(project(), before);
}

TEST_F(WorkspaceFindReplaceTest, NoMatchOrAnEmptyQueryRecordsNothing)
{
    WorkspaceController& workspace = openWithTexts({QStringLiteral("Cat")});
    const ComicProject before = project();

    workspace.findReplace().replaceAllText(QStringLiteral("dog"), QStringLiteral("cat"), false);
    workspace.findReplace().replaceAllText(QString(), QStringLiteral("x"), false);
    // With case matching on, "CAT" matches neither "Cat" nor "cat nap". With it off, both would be
    // replaced.
    workspace.findReplace().replaceAllText(QStringLiteral("CAT"), QStringLiteral("x"), true);

    EXPECT_EQ(project(), before);
    // The timestamp is checked on its own, because a call that changes no text must not mark the
    // project as edited either.
    EXPECT_EQ(project().modifiedAt, startOfTime());
    EXPECT_EQ(stack->count(), 0);
}

TEST_F(WorkspaceFindReplaceTest, ReachesLockedAndPinnedElementsAndLinkedScriptLinesButNotMastersOrPageNames)
{
    ComicProject project = makeProject(1);
    ComicScriptElement line{QUuid::createUuid(), ComicScriptElementKind::dialogue, QStringLiteral("MAX"),
                            QStringLiteral("Hello cat")};
    project.script = ComicScript{QStringLiteral("MAX: Hello cat"), {line}, std::nullopt};
    ComicElement linked = withText(ComicElementKind::balloon, QStringLiteral("Hello cat"));
    // The shared id ties the balloon to the script line, and the replacement has to reach both so
    // that they keep the same text.
    linked.scriptElementID = line.id;
    ComicElement locked = withText(ComicElementKind::lettering, QStringLiteral("CAT!"));
    locked.isLocked = true;
    locked.isPinned = true;
    project.pages[0].elements = {linked, locked};
    project.pages[0].name = QStringLiteral("cat page");
    const QUuid masterID = QUuid::createUuid();
    project.masterPages = QList<ComicMasterPage>{
        ComicMasterPage{masterID, QStringLiteral("cat master"), {withText(ComicElementKind::caption, QStringLiteral("cat"))}}};
    WorkspaceController& workspace = open(project);

    workspace.findReplace().replaceAllText(QStringLiteral("cat"), QStringLiteral("dog"), false);

    EXPECT_EQ(page(0).elements[0].text, "Hello dog");
    EXPECT_EQ(page(0).elements[1].text, "dog!");
    EXPECT_EQ(page(0).name, "cat page");
    // The local variable `project` hides the fixture's method of that name, so `this->` is needed
    // to read the open document rather than the input built above.
    EXPECT_EQ(this->project().masterPages->first().elements.first().text, "cat");
    ASSERT_TRUE(this->project().script);
    EXPECT_EQ(this->project().script->elements.first().text, "Hello dog");
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(WorkspaceFindReplaceTest, OnboardingExitsMarkItCompletedAndOfferTheChooser)
{
    WorkspaceController& workspace = open(makeProject(1));
    ASSERT_FALSE(WorkspaceDefaults::hasCompletedEditingOnboarding());

    workspace.onboardingDismissed();
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    // A document that offers no chooser is not offered one by the dismissal.
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));

    // The dismissal has already set the completed flag. Clearing it lets the next check show that
    // starting from onboarding sets the flag by itself.
    clearStoredDefaults();
    workspace.startFromOnboarding();
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    EXPECT_TRUE(workspace.state().isChoosingInitialTemplate());
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
}

// A replacement that would take the element texts past what a document can hold is refused whole
// with the edit path's sentence; up to the limit it is written, and a project already past it
// (made elsewhere) may still have its texts shortened.
TEST_F(WorkspaceFindReplaceTest, AReplacementPastTheTextLimitIsRefusedWithTheEditPathsSentence)
{
    const qint64 limit = ProjectLoadCheck::maximumTextLength;
    const QString refusal = QStringLiteral("This document would hold more text than Ovlin can open.");
    struct Case {
        const char* name;
        qint64 otherText;  // besides "cat" here and "cat nap" on the second page
        QString replacement;
        bool written;
    };
    // "cat" and "cat nap" add 10 units to the filler, so the first two rows start at limit - 10.
    // "cheetahs" adds 5 at each of two matches and lands exactly on the limit; "cheetahs!" adds 6
    // each and ends at limit + 2. The last row goes from limit + 15 to limit + 13, still too long
    // but shorter than before, and is therefore written.
    const QList<Case> cases = {
        {"up to the limit", limit - 20, QStringLiteral("cheetahs"), true},
        {"two units past it", limit - 20, QStringLiteral("cheetahs!"), false},
        {"shortening a project already past it", limit + 5, QStringLiteral("ca"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler of "x" contains no match, so its length stays fixed and only the two short
        // texts change the total.
        WorkspaceController& workspace = openWithTexts({QString(c.otherText, QLatin1Char('x')), QStringLiteral("cat")});
        const ComicProject before = project();

        workspace.findReplace().replaceAllText(QStringLiteral("cat"), c.replacement, false);

        EXPECT_EQ(page(0).elements[1].text, c.written ? c.replacement : QStringLiteral("cat"));
        EXPECT_EQ(stack->count(), c.written ? 1 : 0);
        EXPECT_EQ(workspace.state().errorMessage(), c.written ? std::nullopt : std::optional<QString>(refusal));
        if (!c.written) {
            EXPECT_EQ(project(), before);
        }
    }
}
