#pragma once

#include <QList>
#include <QUuid>
#include <functional>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicVozadovadEngine.h"
#include "Document/Binding.h"
#include "Model/ComicProject.h"
#include "Workspace/WorkspaceCommands.h"

// The window's side of the quick script panel, the photo-story draft and the layout change.
class WorkspaceScript : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

    // The quick script panel's text: stored and stamped when it differs from the project's
    // script, without an undo step (the panel brackets its typing as "Edit Script").
    void updateScript(const ComicScript& script);
    // Puts the element made from a script line on the current page ("Edit Page"): on the centre
    // of the selected panel, else on the next place of a staggered pattern; a balloon is attached
    // to the panel under that point, the kind's insertion style is applied when it is offered,
    // and the element is kept inside the page and selected alone. Nothing without a page.
    void insertScriptElement(const ComicScriptElement& line);
    // The style inserted lines of `kind` get (none: automatic), "Change Script Insertion Style";
    // a project without a script gets an empty one.
    void updateScriptStyle(ComicScriptElementKind kind, const std::optional<QUuid>& styleID);
    // Replaces every page by the photo-story generator's pages, "Create Vozadovad Draft", and
    // switches to editing the first of them. A refusal of the generator goes to the alert.
    void createVozadovadDraft(ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos);
    // Lays the current page out again on `tmpl` with its photos, "Change Page Layout"; a layout
    // without room for them puts the reason in the alert and changes nothing.
    void reflowCurrentPage(ComicPageTemplate tmpl);
};
