#pragma once

#include <QKeySequence>
#include <QList>

// The desktop's key sequences for a standard command, so that the keys follow its conventions
// (they come from the platform theme); `usual` when the theme offers none, as a bare platform
// without a desktop theme does for some commands.
inline QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& usual)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{usual} : keys;
}
