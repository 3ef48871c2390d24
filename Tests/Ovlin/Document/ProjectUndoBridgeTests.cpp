/*
 * Checks how the undo bridge turns project edits into steps on a QUndoStack, and how a document
 * decides that it is modified. A caller changes the project first and then hands the bridge the
 * state from before, or puts several writes between beginContinuousEdit() and endContinuousEdit()
 * to get one step. Undo and redo write whole projects back through the binding, so the tests
 * compare the project held by the fixture with copies taken along the way.
 */
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"

namespace {

// A bridge on a plain binding to a project held by the test, and a stack of its own.
class ProjectUndoBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = OvlinDocument::newDocumentProject();
        bridge.setProjectBinding(Binding<ComicProject>([this] { return project; },
                                                       [this](const ComicProject& p) { project = p; }));
        bridge.setUndoManager(stack.get());
    }

    // Writes an edit as a caller does, without recording it.
    ComicProject write(const std::function<void(ComicProject&)>& change)
    {
        const ComicProject before = project;
        change(project);
        return before;
    }

    static void rename(ComicProject& p, const QString& title) { p.title = title; }

    ComicProject project;
    std::unique_ptr<QUndoStack> stack = std::make_unique<QUndoStack>();
    // Declared last, the bridge is destroyed first, while the stack and the project that its
    // binding reaches still exist.
    ProjectUndoBridge bridge;
};

}

TEST_F(ProjectUndoBridgeTest, RecordsADiscreteEditThatUndoAndRedoAlternate)
{
    const ComicProject original = project;
    // The state from before equals the current project, so there is nothing to undo and no step is
    // pushed.
    bridge.record(project, "Nothing");
    EXPECT_EQ(stack->count(), 0);

    const ComicProject before = write([](ComicProject& p) { p.appendPage(); });
    const ComicProject edited = project;
    bridge.record(before, "Add Page");
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(project, edited); // the push does not write

    // Several rounds show that the one step swaps the same two states each time and that undo and
    // redo push no steps of their own.
    for (int i = 0; i < 5; ++i) {
        bridge.undo();
        EXPECT_EQ(project, original);
        EXPECT_EQ(stack->redoText(), QStringLiteral("Add Page"));
        bridge.redo();
        EXPECT_EQ(project, edited);
        EXPECT_EQ(stack->undoText(), QStringLiteral("Add Page"));
    }
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(ProjectUndoBridgeTest, AContinuousEditBecomesOneStep)
{
    const ComicProject original = project;
    bridge.beginContinuousEdit("Move Elements");
    for (int i = 0; i < 3; ++i) {
        // The moves are 1, 2 and 3, so x ends 6 further on. Each is recorded as a caller would do
        // it, but while the continuous edit is open the calls add no step.
        const ComicProject before = write([i](ComicProject& p) { p.pages[0].elements.writable(0).frame.origin.x += i + 1; });
        bridge.record(before, "Edit Page");
    }
    // A second begin while an edit is open changes neither the label nor the snapshot, so the step
    // keeps the first name and goes back to the state before the first move.
    bridge.beginContinuousEdit("Resize Element");
    write([](ComicProject& p) { rename(p, "Moved"); });
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(bridge.gestureSnapshot(), original);

    QSignalSpy ended(&bridge, &ProjectUndoBridge::continuousEditEnded);
    bridge.endContinuousEdit();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(bridge.isContinuousEditOpen());
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Move Elements"));
    EXPECT_EQ(bridge.gestureLabel(), QStringLiteral("Move Elements"));
    bridge.undo();
    EXPECT_EQ(project, original);
}

TEST_F(ProjectUndoBridgeTest, AnEndWithoutBeginOrWithoutChangeRecordsNothing)
{
    bridge.endContinuousEdit();
    bridge.beginContinuousEdit("Rotate Element");
    bridge.endContinuousEdit();
    EXPECT_EQ(stack->count(), 0);

    // The modification date alone is a change.
    const ComicProject before = write([](ComicProject& p) { p.modifiedAt = p.modifiedAt.addSecs(1); });
    bridge.record(before, "Touch");
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(ProjectUndoBridgeTest, UnconnectedOrOrphanedBridgesLeaveNoSteps)
{
    ProjectUndoBridge unconnected;
    unconnected.beginContinuousEdit("Edit Script");
    // Without an undo manager no edit opens, though the label is still taken over. The calls after
    // this one must simply do nothing.
    EXPECT_FALSE(unconnected.isContinuousEditOpen());
    EXPECT_EQ(unconnected.gestureLabel(), QStringLiteral("Edit Script"));
    unconnected.record(project, "Nothing");
    unconnected.endContinuousEdit();
    unconnected.undo();

    // The bridge notices that the stack is gone and reports a null manager. The write below stays
    // in the project, as there is no step left to take it back.
    stack.reset();
    EXPECT_EQ(bridge.undoManager(), nullptr);
    const ComicProject before = write([](ComicProject& p) { rename(p, "Kept"); });
    bridge.record(before, "Rename");
    bridge.undo();
    EXPECT_EQ(project.title, QStringLiteral("Kept"));
}

TEST_F(ProjectUndoBridgeTest, AStepWithoutABindingChangesNothing)
{
    const ComicProject before = write([](ComicProject& p) { rename(p, "Renamed"); });
    bridge.record(before, "Rename");
    // The step outlives the binding: the stack still runs it, but it has nowhere to write, so the
    // title stays.
    bridge.setProjectBinding({});
    stack->undo();
    EXPECT_EQ(project.title, QStringLiteral("Renamed"));
}

TEST_F(ProjectUndoBridgeTest, RedoBringsBackAnUnrecordedLaterChange)
{
    const ComicProject original = project;
    bridge.record(write([](ComicProject& p) { rename(p, "B"); }), "Rename");
    write([](ComicProject& p) { rename(p, "C"); }); // never recorded
    const ComicProject c = project;
    // The step was recorded for B, but undo finds C in the project and keeps that state for redo.
    // Otherwise the later write would be lost.
    bridge.undo();
    EXPECT_EQ(project, original);
    bridge.redo();
    EXPECT_EQ(project, c);
}

TEST_F(ProjectUndoBridgeTest, UndoEndsTheEditThatItsOwnerEndsOnRequest)
{
    const ComicProject original = project;
    // The handler ends the edit before the undo runs, so its step is already on the stack and is
    // the one taken back. Nothing is left open to interrupt.
    QObject::connect(&bridge, &ProjectUndoBridge::aboutToUndoRedo, &bridge, [this] { bridge.endContinuousEdit(); });
    QSignalSpy interrupted(&bridge, &ProjectUndoBridge::continuousEditInterrupted);
    bridge.beginContinuousEdit("Edit Script");
    write([](ComicProject& p) { p.script = ComicScript{}; });
    bridge.undo();
    EXPECT_EQ(project, original);
    EXPECT_EQ(stack->redoText(), QStringLiteral("Edit Script"));
    EXPECT_EQ(interrupted.count(), 0);
}

TEST_F(ProjectUndoBridgeTest, UndoInterruptsAnEditLeftOpen)
{
    const ComicProject original = project;
    QSignalSpy interrupted(&bridge, &ProjectUndoBridge::continuousEditInterrupted);
    bridge.beginContinuousEdit("Move Elements");
    write([](ComicProject& p) { p.pages[0].elements.writable(0).frame.origin.y += 40; });
    // Nobody ends the edit here, so the bridge closes it itself, tells the listeners and still
    // takes the move back. The redo below finds no open edit and sends no second signal.
    bridge.undo();
    EXPECT_EQ(interrupted.count(), 1);
    EXPECT_FALSE(bridge.isContinuousEditOpen());
    EXPECT_EQ(project, original);
    bridge.redo();
    EXPECT_EQ(interrupted.count(), 1);
    EXPECT_NE(project, original);
}

TEST(OvlinDocument, TheModifiedFlagComparesWithTheSavedProject)
{
    OvlinDocument document;
    const ComicProject saved = document.project();
    QSignalSpy modified(&document, &OvlinDocument::modifiedChanged);

    ComicProject renamed = saved;
    renamed.title = QStringLiteral("Renamed");
    document.setProject(renamed); // a write without a step
    EXPECT_TRUE(document.isModified());
    // The flag depends on content, not on the number of writes: putting an equal project back
    // clears it.
    document.setProject(saved);
    EXPECT_FALSE(document.isModified());
    ASSERT_EQ(modified.count(), 2);
    EXPECT_EQ(modified[0][0].toBool(), true);
    EXPECT_EQ(modified[1][0].toBool(), false);

    document.setProject(renamed);
    // Saving moves the point of comparison to the renamed project, which makes the document
    // unmodified without another write.
    document.markSaved();
    EXPECT_FALSE(document.isModified());
}

TEST_F(ProjectUndoBridgeTest, ImagesKeepSharingTheirBytesThroughManySteps)
{
    project.pages[0].elements.writable(0).imageData = QByteArray(4 * 1024 * 1024, 'p');
    const char* bytes = project.pages[0].elements[0].imageData->constData();
    // The write is an argument of record(), so it has finished when record() looks at the project.
    bridge.record(write([](ComicProject& p) { p.pages[0].elements.writable(0).frame.origin.x += 5; }), "Move Elements");
    for (int i = 0; i < 1000; ++i) {
        bridge.undo();
        bridge.redo();
    }
    // The same address shows that the 4 MiB were never copied: the steps hold projects that share
    // the array, as QByteArray does until someone writes to it.
    EXPECT_EQ(project.pages[0].elements[0].imageData->constData(), bytes);
    stack->undo();
    EXPECT_EQ(project.pages[0].elements[0].imageData->constData(), bytes);
}
