#pragma once

#include <QString>
#include <functional>

#include "Document/OvlinDocument.h"

class QWidget;

// The question of a save that was called off at the window's own package: another program
// changed the package since the window read or wrote it (replace what is there with this
// window's version, keep both by saving this window's version as a conflict copy beside it, or
// save nothing), or put something there that is not an Ovlin project (never replaced: save a
// conflict copy beside it, or save nothing).
enum class SaveConflictAnswer { replace, saveConflictCopy, cancel };

// Asks window-modally on `window` and returns at once; `answered` runs once, on the GUI thread,
// when the question is answered (cancel when it goes away in any other way). `name` is the
// package's name as the window shows it.
void askAboutChangesMadeElsewhere(QWidget* window, const QString& name, OvlinDocument::SaveObstacle obstacle,
                                  std::function<void(SaveConflictAnswer)> answered);

// The sentence that refuses to replace `name`, which is not an Ovlin project.
QString notAProjectSentence(const QString& name);
