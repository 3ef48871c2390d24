// The two ways out of the editing onboarding.

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"

void WorkspaceController::startFromOnboarding()
{
    WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
    // The chooser opens in its first-run role: the choice replaces the starting page.
    m_state.setChoosingInitialTemplate(true);
    m_state.setPresented(WorkspaceSheet::templateChooser, true);
}

void WorkspaceController::onboardingDismissed()
{
    WorkspaceDefaults::setHasCompletedEditingOnboarding(true);
    offerInitialTemplateIfPossible();
}
