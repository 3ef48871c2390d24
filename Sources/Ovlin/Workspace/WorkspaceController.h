#pragma once

#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

#include "Document/Binding.h"
#include "Export/ComicExportOptions.h"
#include "Export/ComicPreflight.h"
#include "Model/ComicProject.h"
#include "Document/ProjectChange.h"
#include "Workspace/WorkspaceClipboard.h"
#include "Workspace/WorkspaceEditPath.h"
#include "Workspace/WorkspaceExportSession.h"
#include "Workspace/WorkspaceFindReplace.h"
#include "Workspace/WorkspaceInsertion.h"
#include "Workspace/WorkspacePageCommands.h"
#include "Workspace/WorkspaceScript.h"
#include "Workspace/WorkspaceSelectionCommands.h"
#include "Workspace/WorkspaceState.h"

class OvlinDocument;
class ProjectUndoBridge;

// The workspace of one document window: it owns the window's state (state()), the path by which
// the window writes its project (editPath()), its exports (exportSession()) and the command
// objects views forward gestures to (pages(), insertion(), selection(), clipboard(), script(),
// findReplace()). None of it is saved with the document. Every write of the project, and every
// binding a view edits through, is reached through editPath() alone.
class WorkspaceController : public QObject {
    Q_OBJECT

public:
    // Bound to the window's document (which it writes through setProject() only) and to the
    // window's undo bridge. Reads the stored workspace mode and applies it.
    WorkspaceController(OvlinDocument* document, ProjectUndoBridge* undoBridge,
                        bool offersInitialTemplateChooser, QObject* parent = nullptr);

    OvlinDocument* document() const { return m_document; }
    ProjectUndoBridge* undoBridge() const { return m_undoBridge; }
    const ComicProject& project() const;
    // True for a new document that has no file yet: the window offers the template chooser once.
    bool offersInitialTemplateChooser() const { return m_offersInitialTemplateChooser; }

    // The window's selection, layout, modes, presented sheets and alert.
    WorkspaceState& state() { return m_state; }
    const WorkspaceState& state() const { return m_state; }

    // Every write of the project: edits, bindings and continuous edits.
    WorkspaceEditPath& editPath() { return m_editPath; }
    const WorkspaceEditPath& editPath() const { return m_editPath; }

    // The window's exports and printouts.
    WorkspaceExportSession& exportSession() { return m_exportSession; }
    const WorkspaceExportSession& exportSession() const { return m_exportSession; }

    // --- Values derived from the project ---
    // The project's own styles in their order, then each built-in style whose name, ignoring
    // case, none of those has.
    QList<ComicElementStyle> availableStyles() const;
    // The element of the current page that is the primary selection.
    std::optional<ComicElement> primarySelectedElement() const;

    // The document settings (WorkspaceController.cpp); a project without settings reads the
    // defaults and gets them on its first change.
    ComicPageDisplayMode displayMode() const;
    void setDisplayMode(ComicPageDisplayMode mode);            // "Change Page View"
    bool showRulers() const;
    void setShowRulers(bool show);                             // "Show Rulers & Guides"
    bool snapToGuides() const;
    void setSnapToGuides(bool snap);                           // "Snap to Guides"

    // A guide through the middle of the current page, "Add Vertical Guide" or "Add Horizontal
    // Guide".
    void addCenterGuide(ComicGuideAxis axis);

    // --- The primary selected element (WorkspaceElementActions.cpp) ---
    // Each is one write of the current page ("Edit Page"), and does nothing without a current
    // page.
    // Moves the selected element `step` places towards the front (positive) or the back of the
    // drawing order, stopping at either end; nothing is written when it cannot move.
    void moveSelected(int step);
    // Removes the selected element (whatever its lock, pin or group) and clears the selection.
    // Balloons attached to a deleted panel are detached, since loading refuses an attachment to
    // a panel that is gone; groups and caption threads keep their other members as they are.
    void deleteSelectedElement();
    // Takes the photo out of the selected element: its bytes, storage path and every picture
    // adjustment become absent; the element and the selection stay.
    void removeSelectedImage();

    // --- Window layout and lifecycle (WorkspaceLifecycle.cpp) ---
    // The position in the page list of the page shown beside the current one: none in the single
    // display mode, without a current page, or when the mode pairs the page with none.
    std::optional<qint64> companionPageIndex() const;
    // That page, read and written by id (a stamped write without an undo step); empty when there
    // is none.
    Binding<ComicPage> companionPage();
    // Whether the companion page comes first (to the left of the current page).
    bool companionPrecedesCurrent() const;
    // The elements of the current page's master page; empty without a current page, a master
    // page id, or a master page of that id.
    ComicElementList currentMasterElements() const;
    // The one-time template offer of a new document: raises the template chooser in its
    // replacing role, once per window, and only when the window offers it.
    void offerInitialTemplateIfPossible();
    // After the page list changed: the selected page stays while it is still in the project,
    // otherwise the first page becomes current (none without pages). Elements stay selected.
    void repairSelectedPage();
    // Stops the running export, if any, when the window goes away.
    void cancelExport();

    // --- Toolbar and menus: enabling values (WorkspaceToolbarState.cpp) ---
    // The template chooser in its add-a-page role, never as the first choice of a new document.
    void browseTemplates();
    // Removes every guide of the current page as one step ("Clear Guides").
    void clearPageGuides();
    bool currentPageHasGuides() const;
    // The templates the current page can be laid out on again without losing a photo, in
    // catalogue order; empty without a current page.
    QList<ComicPageTemplate> compatibleLayoutTemplates() const;
    // What enables the selection commands, read from the current page (0, false or none
    // without one): selected panels and captions, whether a selected element belongs to a
    // caption thread, and the first selected lettering in drawing order.
    struct SelectionSummary {
        int panels = 0;
        int captions = 0;
        bool threaded = false;
        std::optional<QUuid> lettering;
    };
    SelectionSummary selectionSummary() const;
    // (end of this block)

    // --- The export center's issue actions (WorkspaceExport.cpp) ---
    // The export center's "Show": selects the issue's page and, when the issue names one, that
    // element alone; switches to the edit mode and closes the export center. Nothing happens
    // without a page index inside the project.
    void locatePreflightIssue(const ComicPreflightIssue& issue);
    // The export center's "Fix": moves the issue's element inside its page (locked or not) as one
    // "Fix Export Overflow" edit; nothing without a fix, page index inside the project and
    // element id, or when the element is already inside.
    void fixPreflightIssue(const ComicPreflightIssue& issue);
    // The position of the selected page in the project; none without one.
    std::optional<qint64> selectedPageIndex() const;

    // Find and replace across the comic.
    WorkspaceFindReplace& findReplace() { return m_findReplace; }
    // Pages, the template chooser's and save sheet's actions, and master pages.
    WorkspacePageCommands& pages() { return m_pages; }
    const WorkspacePageCommands& pages() const { return m_pages; }
    // New elements, library assets and pictures put on the current page.
    WorkspaceInsertion& insertion() { return m_insertion; }
    // The commands on the selected elements, and the element clipboard.
    WorkspaceSelectionCommands& selection() { return m_selection; }
    WorkspaceClipboard& clipboard() { return m_clipboard; }
    // The script, photo-story drafts and layout changes.
    WorkspaceScript& script() { return m_script; }

    // The editing onboarding's two exits (WorkspaceOnboarding.cpp); either marks the onboarding
    // as completed for every later window. Its "Choose a Template" opens the template chooser in
    // its replacing role; its closing, by any means, makes the one-time template offer if it is
    // still due.
    void startFromOnboarding();
    void onboardingDismissed();
    // (end of this block)

signals:
    // The edit path's announcement of every new project value (an edit, undo or redo) with what
    // it changed; views refresh only what they show of it.
    void projectChanged(const ProjectChange& change);
    // From the undo bridge: a continuous edit closed; undo or redo is about to swap the project,
    // so owners of open edits should end them; an edit still open was ended by undo or redo.
    void continuousEditEnded();
    void aboutToUndoRedo();
    void continuousEditInterrupted();

private:
    // The member of a non-empty selection that comes first on the current page.
    QUuid firstSelectedInDrawingOrder(const QSet<QUuid>& ids) const;

    // The last selection summary and what it was read from (WorkspaceToolbarState.cpp).
    struct SummaryCache { ComicElementList elements; QSet<QUuid> selection; SelectionSummary summary; };
    mutable std::optional<SummaryCache> m_summaryCache;

    OvlinDocument* m_document;
    ProjectUndoBridge* m_undoBridge;
    bool m_offersInitialTemplateChooser;
    WorkspaceState m_state;
    // After the state, whose selection it reads; before the command objects, which write
    // through it.
    WorkspaceEditPath m_editPath;
    WorkspaceExportSession m_exportSession;
    WorkspaceFindReplace m_findReplace{*this};
    WorkspacePageCommands m_pages{*this};
    WorkspaceInsertion m_insertion{*this};
    WorkspaceSelectionCommands m_selection{*this};
    WorkspaceClipboard m_clipboard{*this};
    WorkspaceScript m_script{*this};
};
