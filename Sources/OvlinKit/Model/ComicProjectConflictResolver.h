#pragma once

#include "ComicProject.h"

// Two versions of one project changed independently (on two devices, say): whether saving one
// would overwrite changes made to the other, and the separate copy that keeps one side.
namespace ComicProjectConflictResolver {

// True only when `local` (about to be saved) and `existing` (now in storage) are the same
// project, storage changed since `lastObserved` was read, the local version changed too, and the
// two changes differ.
bool hasConcurrentChanges(const ComicProject& local, const ComicProject& existing,
                          const ComicProject& lastObserved);

// A copy of `project` under a new id, created and modified at `date`, titled
// "<title> — Conflict Copy (<device>)". The device label is the name without surrounding white
// space, with "/" replaced by "-", or "Another Device" when
// nothing is left. Everything else, page and element ids included, is kept.
ComicProject conflictCopy(const ComicProject& project, const QString& deviceName, const QDateTime& date);

}
