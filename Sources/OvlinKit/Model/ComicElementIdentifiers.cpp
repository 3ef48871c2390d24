/*
 * Gives elements fresh ids and repairs pages and projects in which ids repeat. The repairs rest on
 * renew(), which picks and writes the elements through one pass of the list.
 */
#include "ComicElementIdentifiers.h"

#include <QSet>

#include "ComicEnvironment.h"

namespace ComicElementIdentifiers {

Renewed renew(ComicElementList& elements, Renewal renewal)
{
    Renewed renewed;
    QSet<QUuid> seen;
    elements.writeWhere(
        [&](const ComicElement& element) {
            if (renewal == Renewal::everyElement)
                return true;
            // Relies on being asked once for each element, in list order, before its id is
            // replaced: for ids A, B, A only the third is written.
            const bool repeated = seen.contains(element.id);
            seen.insert(element.id);
            return repeated;
        },
        [&](ComicElement& element) {
            const QUuid fresh = ComicIdentifiers::make();
            // Elements are written in order, so the first one written with an old id is its
            // first holder.
            if (renewal == Renewal::everyElement && !renewed.firstHolders.contains(element.id))
                renewed.firstHolders.insert(element.id, fresh);
            element.id = fresh;
            ++renewed.count;
        });
    return renewed;
}

bool giveRepeatsFreshIDs(ComicPage& page)
{
    if (renew(page.elements, Renewal::repeatedOnly).count == 0)
        return false;
    // Runs only after a change, so a page without repeats is left untouched.
    page.detachFromMissingPanels();
    return true;
}

bool giveRepeatsFreshIDs(ComicProject& project)
{
    bool changed = false;
    // The |= still calls the repair once changed is true, so later pages are not skipped.
    for (ComicPage& page : project.pages)
        changed |= giveRepeatsFreshIDs(page);
    if (project.masterPages) {
        for (ComicMasterPage& master : *project.masterPages)
            changed |= renew(master.elements, Renewal::repeatedOnly).count > 0;
    }
    return changed;
}

}
