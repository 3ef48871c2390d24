#include "WorkspaceDefaults.h"

#include <QSettings>

namespace WorkspaceDefaults {

QString storedWorkspaceMode()
{
    const QVariant stored = QSettings().value(workspaceModeKey);
    if (stored.typeId() != QMetaType::QString)
        return QStringLiteral("compose");
    return stored.toString();
}

void setStoredWorkspaceMode(const QString& rawValue)
{
    QSettings().setValue(workspaceModeKey, rawValue);
}

bool hasCompletedEditingOnboarding()
{
    const QVariant stored = QSettings().value(editingOnboardingKey);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // The settings file keeps a boolean as the text "true" or "false". QVariant::toBool would
    // also read "1", "yes" or any other non-empty text as true.
    return stored.typeId() == QMetaType::QString && stored.toString() == QLatin1String("true");
}

void setHasCompletedEditingOnboarding(bool completed)
{
    QSettings().setValue(editingOnboardingKey, completed);
}

}
