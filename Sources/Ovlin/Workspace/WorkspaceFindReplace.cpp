// Replace All of the find and replace sheet: one project edit over the text of every element.

#include "Editing/ComicTextSearch.h"
#include "Workspace/WorkspaceController.h"

void WorkspaceController::replaceAllText(const QString& query, const QString& replacement,
                                         bool matchesCase)
{
    if (query.isEmpty())
        return;
    updateProject(QStringLiteral("Replace Text"), [&](ComicProject& edited) {
        bool replaced = false;
        for (ComicPage& page : edited.pages) {
            for (ComicElement& element : page.elements) {
                if (ComicTextSearch::occurrences(element.text, query, matchesCase).isEmpty())
                    continue;
                element.text = ComicTextSearch::replacingOccurrences(element.text, query,
                                                                     replacement, matchesCase);
                replaced = true;
            }
        }
        // Without a match nothing is written, not even links that were out of step before.
        if (replaced)
            edited.synchronizeScriptLinks();
    });
}
