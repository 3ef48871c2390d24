#include <gtest/gtest.h>

#include "Workspace/WorkspaceState.h"

// The presented sheets are one set: each sheet comes and goes on its own, and a change is
// announced once, with the sheet, only when it changes the set.
TEST(WorkspaceState, PresentedSheetsChangeOneAtATimeAndSayWhichOnce)
{
    WorkspaceState state;
    QList<std::pair<WorkspaceSheet, bool>> heard;
    QObject::connect(&state, &WorkspaceState::presentedSheetsChanged,
                     [&heard](WorkspaceSheet sheet, bool presented) { heard.append({sheet, presented}); });

    state.setPresented(WorkspaceSheet::layers, true);
    state.setPresented(WorkspaceSheet::layers, true);
    state.setPresented(WorkspaceSheet::exportCenter, true);
    state.setPresented(WorkspaceSheet::layers, false);
    state.setPresented(WorkspaceSheet::onboarding, false);

    EXPECT_FALSE(state.isPresented(WorkspaceSheet::layers));
    EXPECT_TRUE(state.isPresented(WorkspaceSheet::exportCenter));
    EXPECT_FALSE(state.isPresented(WorkspaceSheet::onboarding));
    EXPECT_EQ(heard, (QList<std::pair<WorkspaceSheet, bool>>{{WorkspaceSheet::layers, true},
                                                             {WorkspaceSheet::exportCenter, true},
                                                             {WorkspaceSheet::layers, false}}));
}

// The primary selection stays a member of the element set: kept while it is one, else the
// first in the order the window gives, none for an empty set; a page selection clears both.
TEST(WorkspaceState, ThePrimarySelectionFollowsTheElementSet)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    WorkspaceState state([c](const QSet<QUuid>& ids) { return ids.contains(c) ? c : *ids.constBegin(); });
    int primaries = 0;
    QObject::connect(&state, &WorkspaceState::selectedElementIDChanged, [&primaries] { ++primaries; });

    state.setSelectedElementIDs({a, c});
    EXPECT_EQ(state.selectedElementID(), c);
    state.setSelectedElementID(a);
    state.setSelectedElementIDs({a, b, c});
    EXPECT_EQ(state.selectedElementID(), a);
    state.setSelectedElementIDs({b, c});
    EXPECT_EQ(state.selectedElementID(), c);
    EXPECT_EQ(primaries, 3);

    state.setSelectedPage(QUuid::createUuid());
    EXPECT_TRUE(state.selectedElementIDs().isEmpty());
    EXPECT_FALSE(state.selectedElementID().has_value());
}
