#pragma once

#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicProject.h"
#include "Workspace/WorkspaceCommands.h"

class CustomTemplateLibrary;

// The window's page commands, the template chooser's and the save sheet's actions, and master
// pages, written through the workspace's edit path.
class WorkspacePageCommands : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

    // The user's saved page templates. The window is given the application's library; until
    // then (and in a window made without one) the workspace keeps its own, in memory.
    CustomTemplateLibrary& customTemplateLibrary() const;
    void setCustomTemplateLibrary(CustomTemplateLibrary* library);

    // Each page command is one project edit under its label; afterwards the new page is
    // selected with no element selected. A page the project cannot take (the page limit, or a
    // saved template's page that would not open) leaves the selection as it was.
    // A 612 x 792 page of the template after the selected page (at the end without one).
    void addPage(ComicPageTemplate tmpl);                           // "Add Page"
    // A page made from the saved template, numbered one past the page count, likewise placed.
    void addPage(const ComicCustomPageTemplate& customTemplate);    // "Add Saved Template Page"
    // The first-run choice: the project's pages become page 1 of the template (612 x 792), or
    // the given page; master pages, script, styles and settings stay. Ends the chooser's
    // first-run role and, while the editing onboarding was never completed, raises it once
    // this edit is done.
    void replaceCurrentPage(ComicPageTemplate tmpl);                // "Choose Template"
    void replaceInitialPage(const ComicPage& page);                 // "Choose Saved Template"
    // Removes the selected page (never the last one); the first page becomes current and no
    // element stays selected, whichever page went.
    void deleteSelectedPage();                                      // "Delete Page"
    // A copy right after the selected page, which becomes current; the element selection stays.
    void duplicateSelectedPage();                                   // "Duplicate Page"
    // List-move of the pages at the offsets to before the page now at `toOffset`.
    void movePages(const QSet<qint64>& fromOffsets, qint64 toOffset); // "Reorder Pages"

    // The template chooser's actions (browseTemplates() opens it to add a page): a choice adds a
    // page or, in the first-run role, replaces the pages, and then closes the chooser. Deleting a
    // saved template changes only the library.
    void chooseTemplate(ComicPageTemplate tmpl);
    void chooseCustomTemplate(const ComicCustomPageTemplate& customTemplate);
    void deleteCustomTemplate(const QUuid& id);

    // The save sheet's first name: "My Page Template" without a current page or for an automatic
    // page name ("Page 12"), else the page's name and " Template".
    QString suggestedTemplateName() const;
    // What a saved template is made from: the current page, showing its master page's elements
    // beneath its own and no longer linked; nothing without a current page.
    std::optional<ComicPage> pageSnapshotForTemplate() const;
    // The save sheet's action: stores the snapshot under the name in the library. No undo step.
    void saveCustomTemplate(const QString& name);
    // "Save Page as Template…": raises the save sheet.
    void presentSaveCustomTemplate();

    // Moves the selected elements of the current page, in page order with their ids, into a new
    // master page "Master <count + 1>", links the page to it and clears the selection.
    void createMasterFromSelection();                               // "Create Master Page"
    // Clears the current page's master link; the master page stays in the project.
    void removeMasterFromPage();                                    // "Remove Master Page"

    // The Pages menu's enabling.
    bool canCreateMasterFromSelection() const;
    bool canRemoveMasterFromPage() const;
    bool canSavePageAsTemplate() const;

private:
    // The id of the page a page command added, once the edit has been stored.
    void selectAddedPage(const std::optional<QUuid>& pageID);
    void finishInitialChoice(const QString& label, const ComicPage& page);

    CustomTemplateLibrary* m_customTemplateLibrary = nullptr;
    mutable CustomTemplateLibrary* m_ownTemplateLibrary = nullptr;
};
