#pragma once

#include <QHash>

#include "ComicProject.h"

// Element ids are unique within their page: selection, views, edits and attachments all tell
// elements apart by id. Every operation that puts elements on a page gives them ids here; a
// project from elsewhere may repeat one, and is repaired here once it is read.
namespace ComicElementIdentifiers {

// Which elements renew() gives fresh ids.
enum class Renewal {
    everyElement,
    repeatedOnly, // each element that repeats the id of an element before it in the list
};

struct Renewed {
    // For each old id whose first holder got a fresh id, that id (empty for repeatedOnly, where
    // the first holders keep theirs).
    QHash<QUuid, QUuid> firstHolders;
    qsizetype count = 0;
};

// Gives elements fresh ids (ComicIdentifiers::make()); the elements left alone stay shared.
// Following references to the old ids is the caller's part.
Renewed renew(ComicElementList& elements, Renewal renewal);

// Each element after the first that repeats an id on the page gets a fresh one. The first holder
// keeps the id, so attachments naming it keep naming that element; where it is no panel they are
// cleared, since loading refuses them. Whether any id changed.
bool giveRepeatsFreshIDs(ComicPage& page);
// The same on every page and master page; pages without repeats stay shared.
bool giveRepeatsFreshIDs(ComicProject& project);

}
