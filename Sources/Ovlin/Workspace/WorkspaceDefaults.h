#pragma once

#include <QString>

// The two workspace values kept in the user's settings, shared by every window and outliving
// the application. Both are read as outside input: anything but the exact stored form reads as
// the default.
namespace WorkspaceDefaults {

inline const QString workspaceModeKey = QStringLiteral("ovlin.workspaceMode");
inline const QString editingOnboardingKey = QStringLiteral("hasCompletedEditingOnboarding");

// The raw value of the last mode chosen in any window; "compose" when none was stored or the
// stored value is not text.
QString storedWorkspaceMode();
void setStoredWorkspaceMode(const QString& rawValue);

// Whether the editing onboarding has been started or dismissed once; false unless a boolean
// true is stored.
bool hasCompletedEditingOnboarding();
void setHasCompletedEditingOnboarding(bool completed);

}
