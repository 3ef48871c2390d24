// The one path by which a document window writes its project.

#include "Workspace/WorkspaceEditPath.h"

#include <utility>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicEnvironment.h"
#include "Workspace/WorkspaceState.h"

WorkspaceEditPath::WorkspaceEditPath(OvlinDocument& document, ProjectUndoBridge& undoBridge,
                                     WorkspaceState& state, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_undoBridge(undoBridge),
      m_state(state),
      m_announcedProject(document.project())
{
    connect(&m_document, &OvlinDocument::projectChanged, this, &WorkspaceEditPath::announceProjectChange);
}

const ComicProject& WorkspaceEditPath::project() const
{
    return m_document.project();
}

void WorkspaceEditPath::announceProjectChange()
{
    // Edits, undo and redo all arrive here, so each is compared the same way. The kept value
    // shares its lists with the document's, so keeping it costs no copy of the pages.
    const ComicProject& current = project();
    const ProjectChange change = ProjectChange::between(m_announcedProject, current);
    m_announcedProject = current;
    // Handed to the edit that stored the value before any view hears of it, so that an edit a
    // view makes in response cannot take its place.
    if (m_editChange)
        *std::exchange(m_editChange, nullptr) = change;
    emit projectChanged(change);
}

EditResult WorkspaceEditPath::commitEdit(const QString& label, Recording recording,
                                         const ProjectMutation& mutation)
{
    // A project still being read is shown, not edited: what is missing would be lost.
    if (m_document.isLoading())
        return {};
    const ComicProject before = project();
    ComicProject edited = before;
    mutation(edited);
    if (recording == Recording::undoStep && edited == before)
        return {};
    // A project that would not open again is lost work: the edit is dropped and says why. The
    // texts are counted whole only when the pages the edit wrote to grew them, so that a move
    // or a style change costs nothing here.
    std::optional<QString> refusal;
    if (ProjectLoadCheck::textGrowthBound(before, edited) > 0)
        refusal = ProjectLoadCheck::textRefusal(ProjectLoadCheck::textLength(before),
                                                ProjectLoadCheck::textLength(edited));
    if (!refusal)
        refusal = m_loadCheck.refusal(edited);
    if (refusal) {
        m_state.setErrorMessage(refusal);
        return {EditResult::Outcome::refused, *refusal, {}};
    }
    edited.touch(ComicClock::now());
    // The document announces the new value synchronously and hands over what it changed; a
    // value equal to the stored one is not announced and changes nothing.
    ProjectChange change;
    m_editChange = &change;
    m_document.setProject(edited);
    m_editChange = nullptr;
    EditResult result;
    if (!change.isEmpty())
        result = {EditResult::Outcome::written, QString(), std::move(change)};
    if (recording == Recording::undoStep)
        m_undoBridge.record(before, label);
    return result;
}

EditResult WorkspaceEditPath::updateProject(const QString& label, const ProjectMutation& mutation)
{
    return commitEdit(label, Recording::undoStep, mutation);
}

EditResult WorkspaceEditPath::writeStamped(const ProjectMutation& mutation)
{
    return commitEdit(QString(), Recording::stampOnly, mutation);
}

EditResult WorkspaceEditPath::updateCurrentPage(const QString& label, const PageMutation& mutation)
{
    if (!m_state.selectedPageID())
        return {};
    const QUuid pageID = *m_state.selectedPageID();
    return commitEdit(label, Recording::undoStep, [&](ComicProject& edited) {
        if (ComicPage* page = firstPage(edited, pageID))
            mutation(*page);
    });
}

Binding<ComicPage> WorkspaceEditPath::pageBinding(const QUuid& pageID,
                                                  Binding<ComicPage>::Setter write)
{
    const ComicPage* found = firstPage(project(), pageID);
    if (!found)
        return {};
    // A view may keep the binding after its page was deleted: it then reads the page as it was
    // when the binding was made, and its writes are ignored.
    const ComicPage whenMade = *found;
    return Binding<ComicPage>(
        [this, pageID, whenMade] {
            const ComicPage* page = firstPage(project(), pageID);
            return page ? *page : whenMade;
        },
        std::move(write));
}

const ComicPage* WorkspaceEditPath::selectedPage() const
{
    const std::optional<QUuid>& pageID = m_state.selectedPageID();
    return pageID ? firstPage(m_document.project(), *pageID) : nullptr;
}

Binding<ComicPage> WorkspaceEditPath::currentPage()
{
    if (!m_state.selectedPageID())
        return {};
    const QUuid pageID = *m_state.selectedPageID();
    return pageBinding(pageID, [this, pageID](const ComicPage& value) {
        return updateProject(QStringLiteral("Edit Page"), [&](ComicProject& edited) {
            ComicPage* page = firstPage(edited, pageID);
            if (!page || *page == value)
                return;
            *page = value;
            edited.synchronizeScriptLinks();
        });
    });
}

Binding<ComicPage> WorkspaceEditPath::companionPage(const QUuid& pageID)
{
    return pageBinding(pageID, [this, pageID](const ComicPage& value) {
        // Written and stamped as given, without comparing and without an undo step.
        if (!firstPage(project(), pageID))
            return EditResult();
        return writeStamped([&](ComicProject& edited) { *firstPage(edited, pageID) = value; });
    });
}

ComicDocumentSettings WorkspaceEditPath::documentSettings() const
{
    return project().documentSettings.value_or(ComicDocumentSettings());
}

void WorkspaceEditPath::updateDocumentSettings(
    const QString& label, const std::function<void(ComicDocumentSettings&)>& change)
{
    updateProject(label, [&](ComicProject& edited) {
        if (!edited.documentSettings)
            edited.documentSettings = ComicDocumentSettings();
        change(*edited.documentSettings);
    });
}

void WorkspaceEditPath::setProjectTitle(const QString& title)
{
    ComicProject edited = project();
    edited.title = title;
    m_document.setProject(edited);
}

void WorkspaceEditPath::beginContinuousEdit(const QString& label)
{
    m_undoBridge.beginContinuousEdit(label);
}

void WorkspaceEditPath::endContinuousEdit()
{
    m_undoBridge.endContinuousEdit();
}

bool WorkspaceEditPath::isContinuousEditOpen() const
{
    return m_undoBridge.isContinuousEditOpen();
}

Binding<std::optional<QString>> WorkspaceEditPath::selectedFont()
{
    if (!m_state.selectedPageID() || !m_state.selectedElementID())
        return {};
    const QUuid pageID = *m_state.selectedPageID();
    const QUuid elementID = *m_state.selectedElementID();
    const ComicPage* page = firstPage(project(), pageID);
    if (!page || !firstElement(*page, elementID))
        return {};
    return Binding<std::optional<QString>>(
        [this, pageID, elementID]() -> std::optional<QString> {
            const ComicPage* page = firstPage(project(), pageID);
            const ComicElement* element = page ? firstElement(*page, elementID) : nullptr;
            return element ? element->fontName : std::nullopt;
        },
        [this, pageID, elementID](const std::optional<QString>& fontName) {
            const ComicPage* page = firstPage(project(), pageID);
            if (!page || !firstElement(*page, elementID))
                return EditResult();
            // A font chosen in the library is stored at once, stamped, and is no undo step.
            return writeStamped([&](ComicProject& edited) {
                if (ComicElement* element = firstPage(edited, pageID)->elements.writableElement(elementID))
                    element->fontName = fontName;
            });
        });
}

ComicPage* WorkspaceEditPath::firstPage(ComicProject& project, const QUuid& id)
{
    for (ComicPage& page : project.pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

const ComicPage* WorkspaceEditPath::firstPage(const ComicProject& project, const QUuid& id)
{
    for (const ComicPage& page : project.pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

const ComicElement* WorkspaceEditPath::firstElement(const ComicPage& page, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (const ComicElement& element : page.elements) {
        if (element.id == *id)
            return &element;
    }
    return nullptr;
}
