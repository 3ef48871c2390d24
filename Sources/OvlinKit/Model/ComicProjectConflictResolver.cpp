/*
 * Detects that two versions of one project have diverged, and makes a renamed copy under a new id
 * so that both can exist side by side.
 */
#include "ComicProjectConflictResolver.h"

#include "ComicEnvironment.h"

namespace {

QString deviceLabel(const QString& deviceName)
{
    QString label = deviceName.trimmed();
    // "Desk/Left" becomes "Desk-Left"; a name of spaces alone is empty after trimming and takes
    // the fallback.
    label.replace(QLatin1Char('/'), QLatin1Char('-'));
    return label.isEmpty() ? QStringLiteral("Another Device") : label;
}

}

namespace ComicProjectConflictResolver {

// A change on one side only, or the same result on both, is no conflict. Equality includes
// modifiedAt, so equal edits stamped at different times still differ.
bool hasConcurrentChanges(const ComicProject& local, const ComicProject& existing,
                          const ComicProject& lastObserved)
{
    // Cheapest test first: the whole-project comparisons only run for the same project.
    return local.id == existing.id && existing != lastObserved && local != lastObserved
        && local != existing;
}

ComicProject conflictCopy(const ComicProject& project, const QString& deviceName, const QDateTime& date)
{
    ComicProject copy = project;
    copy.id = ComicIdentifiers::make();
    copy.title = project.title + QStringLiteral(" \u2014 Conflict Copy (") + deviceLabel(deviceName)
        + QLatin1Char(')');
    copy.createdAt = date;
    copy.modifiedAt = date;
    return copy;
}

}
