#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicDocumentSettings.h"
#include "Model/ComicProject.h"
#include "Document/ProjectChange.h"
#include "Workspace/ProjectLoadCheck.h"

class OvlinDocument;
class ProjectUndoBridge;
class WorkspaceState;

// The one path by which a document window writes its project, and the bindings views edit
// through.
//
// Every discrete edit goes through updateCurrentPage() or updateProject() (or a binding built on
// them): the change is made on a copy, an edit that changes nothing stops there, an edit whose
// result could not be opened again is dropped with the reason in the state's alert, and
// otherwise the project is stamped, stored in the document once and recorded as one undo step.
// A few writes are stored and stamped without an undo step of their own (writeStamped()).
class WorkspaceEditPath : public QObject {
    Q_OBJECT

public:
    using PageMutation = std::function<void(ComicPage&)>;
    using ProjectMutation = std::function<void(ComicProject&)>;

    // Writes `document` (through setProject() only), records on `undoBridge`, and reads the
    // selected page and element from `state`, whose alert receives the reason for a refused edit.
    WorkspaceEditPath(OvlinDocument& document, ProjectUndoBridge& undoBridge, WorkspaceState& state,
                      QObject* parent = nullptr);

    const ComicProject& project() const;

    // Runs the mutation on the selected page of a copy of the project and records the change
    // under `label`; nothing happens without a selected page that exists. Says what became of
    // the edit and what it changed.
    EditResult updateCurrentPage(const QString& label, const PageMutation& mutation);
    // The same for the whole project.
    EditResult updateProject(const QString& label, const ProjectMutation& mutation);
    // Stores the mutated project and stamps it without an undo step, even when nothing else
    // changed: for writes bracketed by a continuous edit of their own or that make no step.
    EditResult writeStamped(const ProjectMutation& mutation);
    // The inspector's title field: stored at once, without a date stamp or an undo step.
    void setProjectTitle(const QString& title);

    // The selected page: reads and writes the first page with the selected id, looked up again
    // at each use; empty when no page is selected or none has that id. Its setter is the
    // "Edit Page" edit; a write after the page has gone is ignored.
    Binding<ComicPage> currentPage();
    // The selected page as it stands in the project; null when no page is selected or none has
    // that id.
    const ComicPage* selectedPage() const;
    // A page shown beside the current one: its setter stores the page and stamps the project
    // without an undo step. Empty when no page has the id.
    Binding<ComicPage> companionPage(const QUuid& pageID);
    // The font of the primary selected element, found again by page and element id at every use.
    // A write is stored and stamped at once, without an undo step. Empty without such an element.
    Binding<std::optional<QString>> selectedFont();

    // The document settings, or their defaults for a project without them.
    ComicDocumentSettings documentSettings() const;
    // Changes the document settings as one step under `label`; a project without settings gets
    // the defaults first.
    void updateDocumentSettings(const QString& label,
                                const std::function<void(ComicDocumentSettings&)>& change);

    // Gestures and typing: every write between begin and end becomes one undo step under the
    // label given at the beginning. A second begin while one is open is ignored.
    void beginContinuousEdit(const QString& label);
    void endContinuousEdit();
    bool isContinuousEditOpen() const;

    // The first page of `project` with the id; null for none.
    static ComicPage* firstPage(ComicProject& project, const QUuid& id);
    static const ComicPage* firstPage(const ComicProject& project, const QUuid& id);
    // The first element of `page` with the id; null for none or for no id.
    static const ComicElement* firstElement(const ComicPage& page, const std::optional<QUuid>& id);

signals:
    // Once for every new project value stored in the document (an edit, undo or redo), with what
    // it changed against the value announced before it; views refresh only what they show of it.
    void projectChanged(const ProjectChange& change);

private:
    // Whether a write makes an undo step (and so stops when nothing changed) or only stamps.
    enum class Recording { undoStep, stampOnly };

    // The one function behind every write of the project.
    EditResult commitEdit(const QString& label, Recording recording, const ProjectMutation& mutation);
    // The document stored a new project value: works out what changed and announces it.
    void announceProjectChange();
    // A binding that finds its page by id at each use and writes through `write`.
    Binding<ComicPage> pageBinding(const QUuid& pageID, Binding<ComicPage>::Setter write);

    OvlinDocument& m_document;
    ProjectUndoBridge& m_undoBridge;
    WorkspaceState& m_state;
    ProjectLoadCheck m_loadCheck;
    // The project value last announced by projectChanged(), which the next one is compared with.
    ComicProject m_announcedProject;
    // Where the edit storing a value now wants to hear what it changed.
    ProjectChange* m_editChange = nullptr;
};
