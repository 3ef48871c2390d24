/*
 * Runs labelled edits through an undo history and checks the project, its date and the labels on
 * both sides. perform() hands the edit a project to change and, if the result differs, stores the
 * earlier project as a snapshot, stamps the new date and clears the redo side. undo() and redo()
 * swap whole projects between the two sides and return false when there is nothing to take. The
 * fixture replaces the clock so that dates can be predicted.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Editing/ComicProjectHistory.h"
#include "Model/ComicEnvironment.h"

namespace {
const QDateTime historyCreated = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

class ComicProjectHistoryTest : public testing::Test {
protected:
    // Every recorded edit is stamped one minute after the previous one.
    void SetUp() override
    {
        // The counter rises before it is used, so the first reading is 60 seconds after creation
        // and the second 120. The function holds a pointer to this fixture, so it must be removed
        // before the fixture goes away.
        ComicClock::setSource([this] { return historyCreated.addSecs(60 * ++m_ticks); });
    }
    void TearDown() override { ComicClock::setSource({}); }

    // Each call makes a new id, so two projects from here are never equal; the tests compare with
    // a copy taken from the history instead.
    static ComicProject project()
    {
        ComicProject p;
        p.id = QUuid::createUuid();
        p.title = QStringLiteral("Start");
        p.createdAt = p.modifiedAt = historyCreated;
        p.pages = {ComicPage::blank(1)};
        return p;
    }
    static std::function<void(ComicProject&)> retitle(const QString& title)
    {
        return [title](ComicProject& p) { p.title = title; };
    }

private:
    int m_ticks = 0;
};

TEST_F(ComicProjectHistoryTest, DepthBelowOneKeepsOneSnapshot)
{
    // Both depths are raised to 1. After A and B the snapshot taken before B is left, so one undo
    // gives "a" and "Start" can no longer be reached.
    for (qint64 depth : {0, -5}) {
        ComicProjectHistory history(project(), depth);
        EXPECT_EQ(history.maximumDepth(), 1) << depth;
        history.perform(QStringLiteral("A"), retitle("a"));
        history.perform(QStringLiteral("B"), retitle("b"));
        EXPECT_EQ(history.undoLabels(), QStringList{"B"});
        EXPECT_TRUE(history.undo());
        EXPECT_EQ(history.project().title, QStringLiteral("a"));
        EXPECT_FALSE(history.undo());
    }
}

TEST_F(ComicProjectHistoryTest, UnchangedEditRecordsNothingAndKeepsRedo)
{
    ComicProjectHistory history(project(), 10);
    history.perform(QStringLiteral("Rename"), retitle("a"));
    ASSERT_TRUE(history.undo());
    const ComicProject undone = history.project();

    // After the undo the title is "Start" already, so this edit runs but leaves an equal project.
    // What counts is the comparison of the projects, not whether an edit was called.
    history.perform(QStringLiteral("Nothing"), retitle("Start"));
    history.perform(QStringLiteral("Nothing"), [](ComicProject&) { });
    EXPECT_EQ(history.project(), undone) << "not even the date changes";
    EXPECT_TRUE(history.undoLabels().isEmpty());
    EXPECT_EQ(history.redoLabels(), QStringList{"Rename"});
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(history.project().title, QStringLiteral("a"));
}

TEST_F(ComicProjectHistoryTest, DepthBoundsTheUndoSide)
{
    ComicProjectHistory history(project(), 2);
    history.perform(QStringLiteral("A"), retitle("a"));
    history.perform(QStringLiteral("B"), retitle("b"));
    // The third edit pushes out the snapshot taken before A, so two undos end at "a" and not at
    // "Start".
    history.perform(QStringLiteral("C"), retitle("c"));
    EXPECT_EQ(history.undoLabels(), (QStringList{"B", "C"}));
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.project().title, QStringLiteral("a"));
    EXPECT_EQ(history.redoLabels(), (QStringList{"C", "B"})) << "the next redo last";

    // Lowering the depth stops growth without shrinking what is held.
    ComicProjectHistory deep(project(), 10);
    for (const char* title : {"1", "2", "3", "4", "5"})
        deep.perform(QString::fromLatin1(title), retitle(title));
    deep.setMaximumDepth(1);
    // Five snapshots are held when the depth becomes 1. This edit adds one and drops one, the
    // oldest, so five remain instead of one.
    deep.perform(QStringLiteral("6"), retitle("6"));
    EXPECT_EQ(deep.undoLabels(), (QStringList{"2", "3", "4", "5", "6"}));
}

TEST_F(ComicProjectHistoryTest, UndoAndRedoMoveWholeProjectsAndTheirDates)
{
    ComicProjectHistory history(project(), 10);
    const ComicProject start = history.project();
    history.perform(QStringLiteral("Rename"), retitle("a"));
    const ComicProject edited = history.project();
    // Each clock reading adds a minute, so exactly 60 seconds also shows that nothing read the
    // clock before this edit finished.
    EXPECT_EQ(edited.modifiedAt, historyCreated.addSecs(60));

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.project(), start) << "the snapshot keeps its own date";
    EXPECT_TRUE(history.undoLabels().isEmpty());
    EXPECT_EQ(history.redoLabels(), QStringList{"Rename"});

    // Redo brings back the edited project with its old date; it does not stamp a new one.
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(history.project(), edited);
    EXPECT_EQ(history.undoLabels(), QStringList{"Rename"});
    EXPECT_FALSE(history.redo());

    history.undo();
    history.perform(QStringLiteral("Other"), retitle("b"));
    EXPECT_TRUE(history.redoLabels().isEmpty()) << "a new edit clears the redo side";
    EXPECT_FALSE(history.redo());
}

TEST_F(ComicProjectHistoryTest, FailedEditLeavesTheProjectAsItWas)
{
    ComicProjectHistory history(project(), 10);
    const ComicProject before = history.project();
    // The edit changes the title before it throws. The half-made change must not show, no snapshot
    // may be left behind, and the exception must still reach the caller.
    EXPECT_THROW(history.perform(QStringLiteral("Broken"),
                                 [](ComicProject& p) {
                                     p.title = QStringLiteral("half");
                                     throw std::runtime_error("stopped");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(history.project(), before);
    EXPECT_TRUE(history.undoLabels().isEmpty());
}

TEST_F(ComicProjectHistoryTest, SnapshotsShareImageBytes)
{
    ComicProject start = project();
    ComicElement image = ComicElement::make(ComicElementKind::image, {300, 300});
    image.imageData = QByteArray(50 * 1024 * 1024, '\x7f');
    start.pages[0].elements = {image};
    // QByteArray shares its buffer between copies until one is written to, and constData() does
    // not detach it. An equal address later therefore proves that the 50 MiB were not copied.
    const char* bytes = start.pages[0].elements[0].imageData->constData();

    ComicProjectHistory history(start, 10);
    // Only the frame is written, so copying the element for this edit leaves the image buffer
    // shared.
    history.perform(QStringLiteral("Move"), [](ComicProject& p) {
        p.pages[0].elements.writable(0).frame.origin.x += 10;
    });
    EXPECT_EQ(history.project().pages[0].elements[0].frame.origin.x, image.frame.origin.x + 10);
    EXPECT_EQ(history.project().pages[0].elements[0].imageData->constData(), bytes);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.project().pages[0].elements[0].imageData->constData(), bytes)
        << "the snapshot holds the same bytes, not a copy";
}
}
