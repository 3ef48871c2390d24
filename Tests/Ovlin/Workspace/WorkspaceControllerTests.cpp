/*
 * Checks what a workspace controller shows once a project is opened, and how its state answers
 * changes to mode, page and selection. Tests that need a window build a project with makeProject,
 * pass it to open, and then read state() or the controller's own queries. Stored defaults are the
 * shared input: the starting mode comes from QSettings, so a test writes the value before it opens
 * the window.
 */
#include <QSignalSpy>

#include "Ovlin/Workspace/WorkspaceTestSupport.h"

namespace {

using WorkspaceControllerTest = WorkspaceTest;

// Only the id and name are set. The id is fresh on each call, so two styles with equal names are
// still different styles, and matches found by the tests come from the name.
ComicElementStyle namedStyle(const QString& name)
{
    ComicElementStyle made;
    made.id = QUuid::createUuid();
    made.name = name;
    return made;
}

}

TEST_F(WorkspaceControllerTest, AWindowOpensWithTheInitialState)
{
    // These values hold only while no mode and no finished onboarding are stored: a stored
    // "publish", for one, would open with other columns.
    WorkspaceController& workspace = open(makeProject(1));
    EXPECT_EQ(workspace.state().workspaceMode(), WorkspaceMode::compose);
    EXPECT_EQ(workspace.state().columnVisibility(), WorkspaceColumnVisibility::all);
    EXPECT_TRUE(workspace.state().isInspectorVisible());
    EXPECT_TRUE(workspace.state().isElementShelfVisible());
    EXPECT_FALSE(workspace.state().isScriptSidebarVisible());
    EXPECT_EQ(workspace.state().zoom(), 1.0);
    EXPECT_EQ(workspace.exportSession().exportFileExtension(), QStringLiteral("pdf"));
    EXPECT_FALSE(workspace.state().errorMessage());
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_FALSE(workspace.state().hasOfferedInitialTemplate());
    EXPECT_TRUE(workspace.state().photoPickerItems().isEmpty());
    EXPECT_FALSE(WorkspaceDefaults::hasCompletedEditingOnboarding());
}

TEST_F(WorkspaceControllerTest, TheModeTableGivesRawValuesTitlesAndSymbols)
{
    // List equality covers the order as well as the members.
    EXPECT_EQ(allCases<WorkspaceMode>(),
              (QList<WorkspaceMode>{WorkspaceMode::compose, WorkspaceMode::edit, WorkspaceMode::publish}));
    // The raw value is also the text kept in the settings, so changing it would make modes stored
    // earlier fall back to compose.
    EXPECT_EQ(rawValue(WorkspaceMode::publish), QStringLiteral("publish"));
    EXPECT_EQ(displayName(WorkspaceMode::edit), QStringLiteral("Edit"));
    EXPECT_EQ(symbolName(WorkspaceMode::compose), QStringLiteral("rectangle.3.group"));
}

// The stored mode is outside input: only an exact raw value counts.
TEST_F(WorkspaceControllerTest, AWindowOpensInTheStoredMode)
{
    struct Case {
        QVariant stored;
        WorkspaceMode mode;
        WorkspaceColumnVisibility columns;
    };
    // Matching is case-sensitive and does not trim, so "Edit" and " edit" end in compose just like
    // "junk". The last row stores a one-entry list, which QVariant::toString() would turn into a
    // valid "edit"; it must still count as no mode.
    const QList<Case> cases = {
        {QStringLiteral("publish"), WorkspaceMode::publish, WorkspaceColumnVisibility::detailOnly},
        {QStringLiteral("edit"), WorkspaceMode::edit, WorkspaceColumnVisibility::all},
        {QStringLiteral("Edit"), WorkspaceMode::compose, WorkspaceColumnVisibility::all},
        {QStringLiteral(" edit"), WorkspaceMode::compose, WorkspaceColumnVisibility::all},
        {QStringLiteral("junk"), WorkspaceMode::compose, WorkspaceColumnVisibility::all},
        {QStringList{QStringLiteral("edit")}, WorkspaceMode::compose, WorkspaceColumnVisibility::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The value has to be written before open, which is where the starting mode is chosen.
        QSettings().setValue(WorkspaceDefaults::workspaceModeKey, c.stored);
        WorkspaceController& workspace = open(makeProject(1));
        EXPECT_EQ(workspace.state().workspaceMode(), c.mode);
        EXPECT_EQ(workspace.state().columnVisibility(), c.columns);
        EXPECT_TRUE(workspace.state().isInspectorVisible());
    }
}

TEST_F(WorkspaceControllerTest, ChangingTheModeStoresItAndAppliesIt)
{
    WorkspaceController& workspace = open(makeProject(1));
    QSignalSpy modes(&workspace.state(), &WorkspaceState::workspaceModeChanged);
    // Both flags are set to the opposite of what edit mode must bring, so the checks below can't
    // pass on untouched values.
    workspace.state().setScriptSidebarVisible(true);
    workspace.state().setInspectorVisible(false);

    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    EXPECT_EQ(WorkspaceDefaults::storedWorkspaceMode(), QStringLiteral("edit"));
    EXPECT_TRUE(workspace.state().isInspectorVisible());
    EXPECT_FALSE(workspace.state().isScriptSidebarVisible());

    // Leaving edit mode does not bring back the script sidebar that was visible before it.
    workspace.state().setWorkspaceMode(WorkspaceMode::compose);
    EXPECT_FALSE(workspace.state().isScriptSidebarVisible());
    EXPECT_EQ(WorkspaceDefaults::storedWorkspaceMode(), QStringLiteral("compose"));

    workspace.state().setWorkspaceMode(WorkspaceMode::publish);
    EXPECT_EQ(workspace.state().columnVisibility(), WorkspaceColumnVisibility::detailOnly);
    // Setting the current mode again emits nothing: four calls, but only edit, compose and publish
    // are counted, which gives 3.
    workspace.state().setWorkspaceMode(WorkspaceMode::publish);
    EXPECT_EQ(modes.count(), 3);
}

TEST_F(WorkspaceControllerTest, OnlyAStoredBooleanTrueCompletesTheOnboarding)
{
    // The rule is stricter than QVariant::toBool(), which would also accept "yes", 1 and "TRUE".
    // The text "true" has to pass because some QSettings backends hand booleans back as strings.
    const QList<std::pair<QVariant, bool>> cases = {
        {true, true}, {QStringLiteral("true"), true}, {false, false},
        {QStringLiteral("yes"), false}, {1, false}, {QStringLiteral("TRUE"), false},
    };
    for (const auto& [stored, completed] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        QSettings().setValue(WorkspaceDefaults::editingOnboardingKey, stored);
        EXPECT_EQ(WorkspaceDefaults::hasCompletedEditingOnboarding(), completed);
    }
    // The loop ends with "TRUE" stored, which reads as false, so the setter has to replace it for
    // the next check to hold.
    WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
}

TEST_F(WorkspaceControllerTest, OwnStylesComeFirstAndHideBuiltInsOfTheSameName)
{
    const QList<ComicElementStyle> builtIns = ComicElementStyle::builtInStyles();
    ComicProject styled = makeProject(1);
    WorkspaceController& plain = open(styled);
    EXPECT_EQ(plain.availableStyles(), builtIns);

    // "manga" differs from the built-in "Manga" in case only, so hiding has to ignore case. "Mine"
    // and "MINE" both stay: own styles do not hide each other.
    styled.styles = QList<ComicElementStyle>{namedStyle("manga"), namedStyle("Mine"), namedStyle("MINE")};
    WorkspaceController& workspace = open(styled);
    const QList<ComicElementStyle> offered = workspace.availableStyles();
    // Three own styles and the 11 built-ins left without "Manga" make 14; adding a built-in style
    // changes this number.
    ASSERT_EQ(offered.size(), 3 + 11);
    EXPECT_EQ(offered.mid(0, 3), *styled.styles);
    EXPECT_EQ(offered[3], builtIns[0]);
    for (const ComicElementStyle& s : offered.mid(3))
        EXPECT_NE(s.name, QStringLiteral("Manga"));
}

TEST_F(WorkspaceControllerTest, ThePrimarySelectionIsAnElementOfTheCurrentPage)
{
    WorkspaceController& workspace = open(makeProject(2, 1));
    const ComicElement onFirst = page(0).elements.first();
    workspace.state().setSelectedElementIDs({onFirst.id});
    EXPECT_EQ(workspace.state().selectedElementID(), onFirst.id);
    EXPECT_EQ(workspace.primarySelectedElement(), onFirst);

    // The selected id belongs to the first page, so with the second page current there is no
    // primary element to return.
    workspace.state().setSelectedPageID(page(1).id);
    EXPECT_FALSE(workspace.primarySelectedElement());
    workspace.state().setSelectedElementIDs({});
    EXPECT_FALSE(workspace.state().selectedElementID());
}

TEST_F(WorkspaceControllerTest, AProjectWithoutPagesHasNoCurrentPage)
{
    ComicProject empty = makeProject(0);
    WorkspaceController& workspace = open(empty);
    // The random id matches no page, and an empty project has no first page to fall back on, so
    // both queries must come back empty.
    workspace.state().setSelectedPageID(QUuid::createUuid());
    EXPECT_FALSE(workspace.editPath().currentPage());
    EXPECT_FALSE(workspace.primarySelectedElement());
}
