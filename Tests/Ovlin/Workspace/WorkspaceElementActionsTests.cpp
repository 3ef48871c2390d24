/*
 * Tests the controller's commands on the selected element: moving it one place backward or
 * forward, deleting it and taking its photo out. They act on the single selected id, not on the
 * whole selected set, and are judged by the page's element order, the undo stack and the selection
 * that remains. Elements lie in the list from back to front, so a step of +1 means one index
 * higher.
 */
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

namespace {

class WorkspaceElementActionsTest : public WorkspaceTest {
protected:
    // A page of three panels named "A", "B", "C" from back to front.
    WorkspaceController& openABC()
    {
        ComicProject project = makeProject(1, 3);
        for (int i = 0; i < 3; ++i)
            project.pages[0].elements.writable(i).text = QString(QChar('A' + i));
        return open(project);
    }

    // Joins the names from back to front, so a whole stacking order can be compared as one string
    // such as ACB.
    QString order() const
    {
        QString names;
        for (const ComicElement& element : page(0).elements)
            names += element.text;
        return names;
    }

    // Gives a null id when no element on the page has the name.
    QUuid idOf(QChar name) const
    {
        for (const ComicElement& element : page(0).elements) {
            if (element.text == name)
                return element.id;
        }
        return {};
    }
};

// A panel holding a photo with every adjustment set, as a reopened package gives it: the bytes
// and the storage path they came from.
ComicElement panelWithPhoto()
{
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {200, 200});
    panel.replaceImageData(QByteArray("photo bytes"), ComicImageContentMode::fit);
    panel.imageFilter = ComicImageFilter::noir;
    panel.imageRotationQuarterTurns = 1;
    panel.imageFlipVertical = true;
    panel.instantAlphaEnabled = true;
    panel.assetIdentifier = QStringLiteral("scenes/harbour.png");
    panel.imageStoragePath = QStringLiteral("Assets/") + panel.id.toString(QUuid::WithoutBraces) + ".image";
    return panel;
}

}

TEST_F(WorkspaceElementActionsTest, BackAndFrontMoveOnePlaceAndStopAtTheEnds)
{
    struct Case {
        QChar selected;
        int step;
        const char* expected;
        int steps;
    };
    // B at index 1 swaps with C for +1, giving ACB, and with A for -1, giving BAC. A at the back
    // and C at the front have no place to go, so nothing is written and no step appears.
    const QList<Case> cases = {
        {'B', +1, "ACB", 1},
        {'B', -1, "BAC", 1},
        {'A', -1, "ABC", 0},
        {'C', +1, "ABC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.selected.toLatin1()) + (c.step > 0 ? " front" : " back"));
        WorkspaceController& workspace = openABC();
        workspace.state().setSelectedElementID(idOf(c.selected));
        // Locks and pins do not hold an element in place.
        ComicPage locked = page(0);
        for (ComicElement& element : locked.elements.forWriting()) {
            element.isLocked = true;
            element.isPinned = true;
        }
        workspace.editPath().currentPage().set(locked);
        // Setting the locks was an edit with a step of its own. It is cleared so that the count
        // below covers the move alone.
        stack->clear();

        workspace.moveSelected(c.step);

        EXPECT_EQ(order(), QString::fromLatin1(c.expected));
        EXPECT_EQ(stack->count(), c.steps);
        EXPECT_EQ(workspace.state().selectedElementID(), idOf(c.selected));
    }
}

TEST_F(WorkspaceElementActionsTest, MovesAndRemovalWithoutAnElementOnThePageWriteNothing)
{
    for (const std::optional<QUuid>& selection : {std::optional<QUuid>(), std::optional(QUuid::createUuid())}) {
        WorkspaceController& workspace = openABC();
        const ComicProject original = project();
        workspace.state().setSelectedElementID(selection);

        workspace.moveSelected(1);
        workspace.moveSelected(-1);
        workspace.removeSelectedImage();
        workspace.deleteSelectedElement();

        EXPECT_EQ(project(), original);
        EXPECT_EQ(stack->count(), 0);
        // An id that matches no element does not survive the four calls either.
        EXPECT_FALSE(workspace.state().selectedElementID());
    }
}

TEST_F(WorkspaceElementActionsTest, DeletingRemovesOnlyTheElementAndClearsTheSelection)
{
    ComicProject project = makeProject(1);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {100, 200});
    panel.isLocked = true;
    panel.isPinned = true;
    panel.groupID = QUuid::createUuid();
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {100, 200});
    balloon.attachedPanelID = panel.id;
    balloon.groupID = panel.groupID;
    project.pages[0].elements = {panel, balloon};
    WorkspaceController& workspace = open(project);
    // Both elements are selected, but the panel is the single selected one, so it alone is
    // deleted, in spite of its lock, its pin and its group.
    workspace.state().setSelectedElementIDs({panel.id, balloon.id});
    workspace.state().setSelectedElementID(panel.id);

    workspace.deleteSelectedElement();

    // The balloon stays in the panel's group but no longer follows a panel that is gone, which
    // loading would refuse.
    ASSERT_EQ(page(0).elements.size(), 1);
    ComicElement detached = balloon;
    detached.attachedPanelID.reset();
    EXPECT_EQ(page(0).elements[0], detached);
    EXPECT_FALSE(workspace.state().errorMessage());
    EXPECT_FALSE(workspace.state().selectedElementID());
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), QStringLiteral("Edit Page"));
    bridge->undo();
    // The local project hides the fixture's method of that name, hence this->. The pages alone are
    // compared.
    EXPECT_EQ(this->project().pages, project.pages);
}

TEST_F(WorkspaceElementActionsTest, RemovingAPhotoClearsItsFieldsKeepsThePanelAndReopens)
{
    ComicProject start = makeProject(1);
    start.pages[0].elements.append(panelWithPhoto());
    // Opened from a package, as the user would have it after a save.
    WorkspaceController& workspace = open(ComicProjectPackage::decode(ComicProjectPackage::encode(start)));
    const ComicElement before = page(0).elements[0];
    ASSERT_TRUE(before.imageData && before.imageStoragePath);
    workspace.state().setSelectedElementID(before.id);

    workspace.removeSelectedImage();

    EXPECT_FALSE(workspace.state().errorMessage());
    EXPECT_EQ(workspace.state().selectedElementID(), before.id);
    // Starts from the panel as it was and clears the photo fields one by one, so a field wrongly
    // kept or wrongly cleared makes the comparison fail. The asset identifier is not among them
    // and has to stay.
    ComicElement expected = before;
    expected.imageData.reset();
    // The path has to go together with the bytes: an edit that left a path without bytes would be
    // refused.
    expected.imageStoragePath.reset();
    expected.imageContentMode.reset();
    expected.imageScale.reset();
    expected.imageOffsetX.reset();
    expected.imageOffsetY.reset();
    expected.imageFilter.reset();
    expected.imageFilterIntensity.reset();
    expected.instantAlphaEnabled.reset();
    expected.instantAlphaTolerance.reset();
    expected.imageExposure.reset();
    expected.imageContrast.reset();
    expected.imageSaturation.reset();
    expected.imageWarmth.reset();
    expected.imageRotationQuarterTurns.reset();
    expected.imageFlipHorizontal.reset();
    expected.imageFlipVertical.reset();
    EXPECT_EQ(page(0).elements[0], expected);
    EXPECT_EQ(page(0).elements[0].assetIdentifier, before.assetIdentifier);
    EXPECT_EQ(stack->count(), 1);

    // A second round trip shows that the package opens without the photo and does not bring it
    // back.
    const ComicProject reopened = ComicProjectPackage::decode(ComicProjectPackage::encode(project()));
    EXPECT_FALSE(reopened.pages[0].elements[0].imageData);
}
