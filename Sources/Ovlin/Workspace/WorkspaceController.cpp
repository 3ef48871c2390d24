/*
 * Ties a window's state, edit path and undo bridge together and derives values from the document's
 * project. Reads go to the document or through the edit path; setters and the centre guide write
 * through the edit path, which announces new project values that are relayed as this object's own
 * signal. The undo bridge's signals are relayed the same way. The primary selection comes from a
 * callback the state holds, which looks up the current page through the edit path.
 */
#include "WorkspaceController.h"

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"

namespace {

// Sets one field of the document settings as one step under `label`.
template <typename Value>
void writeDocumentSetting(WorkspaceEditPath& editPath, const QString& label,
                          Value ComicDocumentSettings::*field, Value value)
{
    // The setting is named by a member pointer, so the other settings keep their values.
    editPath.updateDocumentSettings(label, [&](ComicDocumentSettings& settings) { settings.*field = value; });
}

}

// The callback given to m_state reads m_editPath, which is constructed later, so it must not run
// before then.
WorkspaceController::WorkspaceController(OvlinDocument* document, ProjectUndoBridge* undoBridge,
                                         bool offersInitialTemplateChooser, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_undoBridge(undoBridge),
      m_offersInitialTemplateChooser(offersInitialTemplateChooser),
      m_state([this](const QSet<QUuid>& ids) { return firstSelectedInDrawingOrder(ids); }),
      m_editPath(*document, *undoBridge, m_state),
      m_exportSession(*document, m_state)
{
    connect(&m_editPath, &WorkspaceEditPath::projectChanged, this, &WorkspaceController::projectChanged);
    connect(m_undoBridge, &ProjectUndoBridge::continuousEditEnded, this,
            &WorkspaceController::continuousEditEnded);
    connect(m_undoBridge, &ProjectUndoBridge::aboutToUndoRedo, this,
            &WorkspaceController::aboutToUndoRedo);
    connect(m_undoBridge, &ProjectUndoBridge::continuousEditInterrupted, this,
            &WorkspaceController::continuousEditInterrupted);
    // Photos chosen in the picker are imported as soon as they arrive.
    connect(&m_state, &WorkspaceState::photoPickerItemsChanged, this, [this](const QStringList& items) {
        // An empty list starts no import.
        if (!items.isEmpty())
            m_insertion.importPhotoPickerItems(items);
    });
    // Runs last, once the members exist and the signals are connected.
    m_state.restoreStoredWorkspaceMode();
}

const ComicProject& WorkspaceController::project() const
{
    return m_document->project();
}

QUuid WorkspaceController::firstSelectedInDrawingOrder(const QSet<QUuid>& ids) const
{
    // The set has no order of its own: the page's drawing order makes the choice repeatable.
    if (const ComicPage* page = m_editPath.selectedPage()) {
        for (const ComicElement& element : page->elements) {
            if (ids.contains(element.id))
                return element.id;
        }
    }
    // Reached without a page, or when none of the ids is on it; the choice is then arbitrary. An
    // empty set would make this dereference invalid.
    return *ids.constBegin();
}

QList<ComicElementStyle> WorkspaceController::availableStyles() const
{
    QList<ComicElementStyle> styles = project().styles.value_or(QList<ComicElementStyle>());
    QSet<QString> names;
    for (const ComicElementStyle& style : styles)
        names.insert(style.name.toLower());
    // Names compare in lower case: a project style "Bold" keeps out a built-in "bold". Project
    // styles that share a name all stay, since only built-ins are filtered.
    for (const ComicElementStyle& builtIn : ComicElementStyle::builtInStyles()) {
        const QString name = builtIn.name.toLower();
        if (names.contains(name))
            continue;
        names.insert(name);
        styles.append(builtIn);
    }
    return styles;
}

// Returns a copy, so changing it does not change the project. An id that is not on the current
// page gives none.
std::optional<ComicElement> WorkspaceController::primarySelectedElement() const
{
    const ComicPage* page = m_editPath.selectedPage();
    if (!m_state.selectedElementID() || !page)
        return std::nullopt;
    for (const ComicElement& element : page->elements) {
        if (element.id == *m_state.selectedElementID())
            return element;
    }
    return std::nullopt;
}

ComicPageDisplayMode WorkspaceController::displayMode() const
{
    return m_editPath.documentSettings().displayMode;
}

void WorkspaceController::setDisplayMode(ComicPageDisplayMode mode)
{
    writeDocumentSetting(m_editPath, QStringLiteral("Change Page View"),
                         &ComicDocumentSettings::displayMode, mode);
}

bool WorkspaceController::showRulers() const
{
    return m_editPath.documentSettings().showRulers;
}

void WorkspaceController::setShowRulers(bool show)
{
    writeDocumentSetting(m_editPath, QStringLiteral("Show Rulers & Guides"),
                         &ComicDocumentSettings::showRulers, show);
}

bool WorkspaceController::snapToGuides() const
{
    return m_editPath.documentSettings().snapToGuides;
}

void WorkspaceController::setSnapToGuides(bool snap)
{
    writeDocumentSetting(m_editPath, QStringLiteral("Snap to Guides"),
                         &ComicDocumentSettings::snapToGuides, snap);
}

void WorkspaceController::addCenterGuide(ComicGuideAxis axis)
{
    const bool vertical = axis == ComicGuideAxis::vertical;
    m_editPath.updateCurrentPage(vertical ? QStringLiteral("Add Vertical Guide")
                                          : QStringLiteral("Add Horizontal Guide"),
                                 [axis, vertical](ComicPage& page) {
                                     // The size is read from the page being edited: a page 800
                                     // wide gets its vertical guide at 400, while a horizontal one
                                     // uses half the height.
                                     page.addGuide(axis, (vertical ? page.width : page.height) / 2);
                                 });
}
