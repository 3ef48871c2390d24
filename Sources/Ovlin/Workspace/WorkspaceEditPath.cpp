// The one path by which a document window writes its project.

#include "Workspace/WorkspaceController.h"

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicEnvironment.h"

EditResult WorkspaceController::commitEdit(const QString& label, Recording recording,
                                           const ProjectMutation& mutation)
{
    // A project still being read is shown, not edited: what is missing would be lost.
    if (m_document->isLoading())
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
    m_document->setProject(edited);
    m_editChange = nullptr;
    EditResult result;
    if (!change.isEmpty())
        result = {EditResult::Outcome::written, QString(), std::move(change)};
    if (recording == Recording::undoStep)
        m_undoBridge->record(before, label);
    return result;
}

EditResult WorkspaceController::updateProject(const QString& label, const ProjectMutation& mutation)
{
    return commitEdit(label, Recording::undoStep, mutation);
}

EditResult WorkspaceController::updateCurrentPage(const QString& label, const PageMutation& mutation)
{
    if (!m_state.selectedPageID())
        return {};
    const QUuid pageID = *m_state.selectedPageID();
    return commitEdit(label, Recording::undoStep, [&](ComicProject& edited) {
        if (ComicPage* page = firstPage(edited, pageID))
            mutation(*page);
    });
}

Binding<ComicPage> WorkspaceController::pageBinding(const QUuid& pageID,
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

Binding<ComicPage> WorkspaceController::currentPage()
{
    if (!m_state.selectedPageID())
        return {};
    const QUuid pageID = *m_state.selectedPageID();
    return pageBinding(pageID, [this, pageID](const ComicPage& value) {
        commitEdit(QStringLiteral("Edit Page"), Recording::undoStep,
                   [&](ComicProject& edited) {
                       ComicPage* page = firstPage(edited, pageID);
                       if (!page || *page == value)
                           return;
                       *page = value;
                       edited.synchronizeScriptLinks();
                   });
    });
}

Binding<ComicPage> WorkspaceController::companionPage(const QUuid& pageID)
{
    return pageBinding(pageID, [this, pageID](const ComicPage& value) {
        // Written and stamped as given, without comparing and without an undo step.
        if (!firstPage(project(), pageID))
            return;
        commitEdit(QString(), Recording::stampOnly, [&](ComicProject& edited) {
            *firstPage(edited, pageID) = value;
        });
    });
}

ComicDocumentSettings WorkspaceController::settingsOrDefault(const ComicProject& project)
{
    return project.documentSettings.value_or(ComicDocumentSettings());
}

void WorkspaceController::updateDocumentSettings(
    const QString& label, const std::function<void(ComicDocumentSettings&)>& change)
{
    updateProject(label, [&](ComicProject& edited) {
        if (!edited.documentSettings)
            edited.documentSettings = ComicDocumentSettings();
        change(*edited.documentSettings);
    });
}

ComicPageDisplayMode WorkspaceController::displayMode() const
{
    return settingsOrDefault(project()).displayMode;
}

void WorkspaceController::setDisplayMode(ComicPageDisplayMode mode)
{
    updateDocumentSettings(QStringLiteral("Change Page View"),
                           [mode](ComicDocumentSettings& settings) { settings.displayMode = mode; });
}

bool WorkspaceController::showRulers() const
{
    return settingsOrDefault(project()).showRulers;
}

void WorkspaceController::setShowRulers(bool show)
{
    updateDocumentSettings(QStringLiteral("Show Rulers & Guides"),
                           [show](ComicDocumentSettings& settings) { settings.showRulers = show; });
}

bool WorkspaceController::snapToGuides() const
{
    return settingsOrDefault(project()).snapToGuides;
}

void WorkspaceController::setSnapToGuides(bool snap)
{
    updateDocumentSettings(QStringLiteral("Snap to Guides"),
                           [snap](ComicDocumentSettings& settings) { settings.snapToGuides = snap; });
}

void WorkspaceController::addCenterGuide(ComicGuideAxis axis)
{
    const bool vertical = axis == ComicGuideAxis::vertical;
    updateCurrentPage(vertical ? QStringLiteral("Add Vertical Guide")
                               : QStringLiteral("Add Horizontal Guide"),
                      [axis, vertical](ComicPage& page) {
                          page.addGuide(axis, (vertical ? page.width : page.height) / 2);
                      });
}

void WorkspaceController::setProjectTitle(const QString& title)
{
    ComicProject edited = project();
    edited.title = title;
    m_document->setProject(edited);
}

void WorkspaceController::beginContinuousEdit(const QString& label)
{
    m_undoBridge->beginContinuousEdit(label);
}

void WorkspaceController::endContinuousEdit()
{
    m_undoBridge->endContinuousEdit();
}

bool WorkspaceController::isContinuousEditOpen() const
{
    return m_undoBridge->isContinuousEditOpen();
}

Binding<std::optional<QString>> WorkspaceController::selectedFont()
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
                return;
            // A font chosen in the library is stored at once, stamped, and is no undo step.
            commitEdit(QString(), Recording::stampOnly, [&](ComicProject& edited) {
                for (ComicElement& element : firstPage(edited, pageID)->elements) {
                    if (element.id == elementID) {
                        element.fontName = fontName;
                        break;
                    }
                }
            });
        });
}
