/*
 * Checks the find and replace sheet on its own, with the tests playing the owner that holds the
 * project. The sheet counts matches in element texts and asks the owner to replace through a
 * callback; the owner edits its project and hands it back with setProject. Counting is deferred to
 * the event loop, so a test changes fields or the project, calls settle and then reads the label.
 * The parameterized test covers the matching rules, while the fixture tests cover the sheet's
 * buttons, its replace round trip and how often it counts.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "Editing/ComicTextSearch.h"
#include "Panels/FindReplaceView.h"

namespace {

// The count runs once the changes of a turn of the event loop have been handled.
void settle()
{
    // Handles the events pending now. Reading the label without this would show the count from
    // before the latest change.
    QCoreApplication::processEvents();
}

ComicElement withText(const QString& text)
{
    ComicElement element = ComicElement::make(ComicElementKind::caption, CanvasPoint{100, 100});
    element.text = text;
    return element;
}

// Two pages of texts, and text that must never count: the title, page names, a master page's
// element and the script.
ComicProject sampleProject()
{
    // The title, page name, master element and script contain "Zap" while no page element does, so
    // a search for it has to give 0.
    ComicProject project;
    project.title = QStringLiteral("Zap title");
    ComicPage first = ComicPage::blank(1);
    first.name = QStringLiteral("Zap page");
    first.elements = {withText(QStringLiteral("BANG Bang")), withText(QStringLiteral("aaaa"))};
    // The accent is one precomposed character here, to be searched with a decomposed one. The
    // element is also locked and pinned, which must not exclude it from the count.
    ComicElement locked = withText(QStringLiteral("caf\u00E9"));
    locked.isLocked = true;
    locked.isPinned = true;
    ComicPage second = ComicPage::blank(2);
    second.elements = {withText(QStringLiteral("bang")), locked};
    project.pages = {first, second};
    ComicMasterPage master;
    master.id = QUuid::createUuid();
    master.elements = {withText(QStringLiteral("Zap master"))};
    project.masterPages = QList<ComicMasterPage>{master};
    ComicScript script;
    script.rawText = QStringLiteral("Zap script");
    project.script = script;
    return project;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct CountCase {
    const char* name;
    QString query;
    bool matchesCase;
    qsizetype count;
};

class FindReplaceCount : public ::testing::TestWithParam<CountCase> { };

TEST_P(FindReplaceCount, CountsElementTextsOnEveryPage)
{
    const CountCase& c = GetParam();
    // The callback does nothing because this test only counts and does not press Replace All.
    FindReplaceView view(sampleProject(), [](const QString&, const QString&, bool) { });
    view.matchCaseToggle()->setChecked(c.matchesCase);
    view.findField()->setText(c.query);
    settle();
    EXPECT_EQ(view.matchCountLabel()->text(), QString::number(c.count));
    EXPECT_EQ(view.replaceAllButton()->isEnabled(), c.count > 0);
}

// "aa" occurs twice in "aaaa", at 0 and 2, since a match starts after the end of the previous one.
// "bang" ignoring case finds two in "BANG Bang" and one on the second page, 3 in all; matching
// case leaves just the last. "e" plus a combining accent equals the precomposed letter, but a
// plain "cafe" does not match it.
INSTANTIATE_TEST_SUITE_P(
    Queries, FindReplaceCount,
    ::testing::Values(CountCase{"NonOverlapping", "aa", false, 2},
                      CountCase{"IgnoringCaseAcrossPages", "bang", false, 3},
                      CountCase{"MatchingCase", "bang", true, 1},
                      CountCase{"DecomposedFindsLockedPrecomposed", QStringLiteral("cafe\u0301"), false, 1},
                      CountCase{"NoDiacriticFolding", "cafe", false, 0},
                      CountCase{"OnlyOutsideElementTexts", "Zap", false, 0},
                      CountCase{"Empty", "", false, 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The owner: replaces with the same rule in the same texts, then hands the project back.
class FindReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = ComicProject();
        ComicPage page = ComicPage::blank(1);
        page.elements = {withText(QStringLiteral("a"))};
        project.pages = {page};
        // The callback works on the fixture's own project and view through this. It runs while the
        // sheet is still handling the button click, so setProject has to work from inside that
        // call.
        view = std::make_unique<FindReplaceView>(project, [this](const QString& query, const QString& replacement,
                                                                 bool matchesCase) {
            // The flag is stored as a word so that one call fits in a QStringList and can be
            // compared whole.
            calls.append({query, replacement, matchesCase ? "case" : "any"});
            for (ComicPage& page : project.pages)
                for (ComicElement& element : page.elements.forWriting())
                    element.text = ComicTextSearch::replacingOccurrences(element.text, query, replacement, matchesCase);
            view->setProject(project);
        });
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The view is declared last and so destroyed first, while the project and calls used by its
    // callback still exist.
    ComicProject project;
    QList<QStringList> calls;
    std::unique_ptr<FindReplaceView> view;
};

TEST_F(FindReplaceTest, SheetIsAWindowModal480WideDialogThatStartsEmpty)
{
    EXPECT_EQ(view->windowModality(), Qt::WindowModal);
    EXPECT_EQ(view->width(), 480);
    // Return presses a dialog's default button, so it must be Done: with Replace All as default,
    // Return could change the project by accident.
    EXPECT_TRUE(view->doneButton()->isDefault());
    EXPECT_FALSE(view->replaceAllButton()->isDefault());
    EXPECT_TRUE(view->findField()->text().isEmpty());
    EXPECT_FALSE(view->matchCaseToggle()->isChecked());
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(view->replaceAllButton()->isEnabled());
}

TEST_F(FindReplaceTest, ReplaceAllCallsTheOwnerOnceAndCountsWhatIsLeft)
{
    QTest::keyClicks(view->findField(), QStringLiteral("a"));
    QTest::keyClicks(view->replacementField(), QStringLiteral("aa"));
    settle();
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("1"));  // the replacement does not count
    QTest::mouseClick(view->replaceAllButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(calls, (QList<QStringList>{{"a", "aa", "any"}}));
    // The inserted text is not searched again, so "a" becomes "aa" and stops there. The new count
    // is then 2, and the button stays enabled for another round.
    EXPECT_EQ(project.pages[0].elements[0].text, QStringLiteral("aa"));
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(view->replaceAllButton()->isEnabled());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->findField()->text(), QStringLiteral("a"));

    view->findField()->clear();
    settle();
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(view->replaceAllButton()->isEnabled());
}

TEST_F(FindReplaceTest, CountFollowsTheToggleAndProjectChanges)
{
    // The text is a small "a", so "A" matches once while case is ignored and not at all once the
    // toggle is on. The later text "AAA" gives 3 with the toggle still on.
    QTest::keyClicks(view->findField(), QStringLiteral("A"));
    settle();
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("1"));
    view->matchCaseToggle()->click();
    settle();
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(view->replaceAllButton()->isEnabled());
    project.pages[0].elements.writable(0).text = QStringLiteral("AAA");
    view->setProject(project);
    settle();
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("3"));
    EXPECT_TRUE(view->replaceAllButton()->isEnabled());
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    // Typing, toggling, a new project and Done must not reach the owner's callback; that is for
    // Replace All.
    EXPECT_TRUE(calls.isEmpty());
}

// Every change of a turn is counted once, after the turn; project changes that leave the counted
// texts as they were (a moved frame, moved pages, a new title) count nothing again.
TEST_F(FindReplaceTest, CountsOncePerTurnAndOnlyWhenTheCountedTextsChange)
{
    ComicPage second = ComicPage::blank(2);
    second.elements = {withText(QStringLiteral("a a"))};
    project.pages.append(second);
    view->setProject(project);
    view->findField()->setText(QStringLiteral("b"));
    view->findField()->setText(QStringLiteral("a"));
    view->matchCaseToggle()->setChecked(true);
    // Read after the four changes but before the event loop runs. If a change were counted at
    // once, that run would already be included here and the check for runs + 1 would fail.
    int runs = view->countRuns();
    settle();
    EXPECT_EQ(view->countRuns(), runs + 1);
    // One match in "a" on the first page and two in "a a" on the second.
    EXPECT_EQ(view->matchCountLabel()->text(), QStringLiteral("3"));

    struct Change {
        const char* name;
        std::function<void(ComicProject&)> apply;
        bool counts;
    };
    // The changes build on each other, so their order matters. After the swap page 0 holds "a a"
    // and page 1 holds "a"; the changed text makes that 2 + 3 = 5, and removing the last page
    // leaves 2.
    const QList<Change> changes = {
        {"a moved frame", [](ComicProject& p) { p.pages[0].elements.writable(0).frame.origin.x += 10; }, false},
        {"moved pages", [](ComicProject& p) { p.pages.swapItemsAt(0, 1); }, false},
        {"a new title", [](ComicProject& p) { p.title = QStringLiteral("a"); }, false},
        {"a changed text", [](ComicProject& p) { p.pages[1].elements.writable(0).text = QStringLiteral("aaa"); }, true},
        {"a removed page", [](ComicProject& p) { p.pages.removeLast(); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        runs = view->countRuns();
        change.apply(project);
        view->setProject(project);
        // Handing over the same project twice in a turn must still cost one count at most.
        view->setProject(project);
        settle();
        EXPECT_EQ(view->countRuns(), runs + (change.counts ? 1 : 0));
        // The expected number is counted afresh from the project, so a skipped run that left an
        // outdated label would show up here.
        EXPECT_EQ(view->matchCountLabel()->text(),
                  QString::number(FindReplaceView::matchCount(project, QStringLiteral("a"), true)));
    }
}

}
