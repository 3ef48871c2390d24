#pragma once

#include <QString>
#include <functional>

class QWidget;

// The question of a save whose package another program changed since the window read or wrote
// it: replace what is there with this window's version, keep both by saving this window's
// version as a conflict copy beside it, or save nothing.
enum class SaveConflictAnswer { replace, saveConflictCopy, cancel };

// Asks window-modally on `window` and returns at once; `answered` runs once, on the GUI thread,
// when the question is answered (cancel when it goes away in any other way). `name` is the
// package's name as the window shows it.
void askAboutChangesMadeElsewhere(QWidget* window, const QString& name,
                                  std::function<void(SaveConflictAnswer)> answered);
