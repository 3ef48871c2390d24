#pragma once

#include <QList>

#include "Model/ComicProject.h"

// Copying, duplicating and removing elements are ComicPage members (ComicElementCopies.cpp);
// this is the gate for elements that come from outside the project.
namespace ComicElementCopies {

// Whether elements from outside the project (the clipboard) may be given to
// ComicPage::insertCopies on a page of `project`: each one, as it will be copied (attached only
// to a panel among them), passes the element rules that loading applies, and the project stays
// within its element and image limits. Anything else must be refused before it is inserted.
bool canPaste(const ComicProject& project, const ComicElementList& elements);

}
