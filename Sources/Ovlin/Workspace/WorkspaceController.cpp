#include "WorkspaceController.h"

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"

#include <utility>

WorkspaceController::WorkspaceController(OvlinDocument* document, ProjectUndoBridge* undoBridge,
                                         bool offersInitialTemplateChooser, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_undoBridge(undoBridge),
      m_offersInitialTemplateChooser(offersInitialTemplateChooser),
      m_announcedProject(document->project()),
      m_state([this](const QSet<QUuid>& ids) { return firstSelectedInDrawingOrder(ids); }),
      m_exportSession(*document, m_state)
{
    connect(m_document, &OvlinDocument::projectChanged, this, &WorkspaceController::announceProjectChange);
    connect(m_undoBridge, &ProjectUndoBridge::continuousEditEnded, this,
            &WorkspaceController::continuousEditEnded);
    connect(m_undoBridge, &ProjectUndoBridge::aboutToUndoRedo, this,
            &WorkspaceController::aboutToUndoRedo);
    connect(m_undoBridge, &ProjectUndoBridge::continuousEditInterrupted, this,
            &WorkspaceController::continuousEditInterrupted);
    // Photos chosen in the picker are imported as soon as they arrive.
    connect(&m_state, &WorkspaceState::photoPickerItemsChanged, this, [this](const QStringList& items) {
        if (!items.isEmpty())
            m_insertion.importPhotoPickerItems(items);
    });
    m_state.restoreStoredWorkspaceMode();
}

const ComicProject& WorkspaceController::project() const
{
    return m_document->project();
}

void WorkspaceController::announceProjectChange()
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

QUuid WorkspaceController::firstSelectedInDrawingOrder(const QSet<QUuid>& ids) const
{
    // The set has no order of its own: the page's drawing order makes the choice repeatable.
    if (const ComicPage* page = m_state.selectedPageID() ? firstPage(project(), *m_state.selectedPageID()) : nullptr) {
        for (const ComicElement& element : page->elements) {
            if (ids.contains(element.id))
                return element.id;
        }
    }
    return *ids.constBegin();
}

QList<ComicElementStyle> WorkspaceController::availableStyles() const
{
    QList<ComicElementStyle> styles = project().styles.value_or(QList<ComicElementStyle>());
    QSet<QString> names;
    for (const ComicElementStyle& style : styles)
        names.insert(style.name.toLower());
    for (const ComicElementStyle& builtIn : ComicElementStyle::builtInStyles()) {
        const QString name = builtIn.name.toLower();
        if (names.contains(name))
            continue;
        names.insert(name);
        styles.append(builtIn);
    }
    return styles;
}

std::optional<ComicElement> WorkspaceController::primarySelectedElement() const
{
    if (!m_state.selectedElementID() || !m_state.selectedPageID())
        return std::nullopt;
    const ComicPage* page = firstPage(project(), *m_state.selectedPageID());
    if (!page)
        return std::nullopt;
    for (const ComicElement& element : page->elements) {
        if (element.id == *m_state.selectedElementID())
            return element;
    }
    return std::nullopt;
}

ComicPage* WorkspaceController::firstPage(ComicProject& project, const QUuid& id)
{
    for (ComicPage& page : project.pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

const ComicPage* WorkspaceController::firstPage(const ComicProject& project, const QUuid& id)
{
    for (const ComicPage& page : project.pages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

const ComicElement* WorkspaceController::firstElement(const ComicPage& page, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (const ComicElement& element : page.elements) {
        if (element.id == *id)
            return &element;
    }
    return nullptr;
}
