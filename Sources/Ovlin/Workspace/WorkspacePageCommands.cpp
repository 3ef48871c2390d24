// The window's page commands: adding, replacing, deleting, duplicating and reordering pages, the
// template chooser's and the save sheet's actions, and master pages.

#include "Workspace/WorkspacePageCommands.h"

#include "Workspace/WorkspaceController.h"

#include <QDateTime>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicEnvironment.h"
#include "Workspace/MemoryCustomTemplateLibrary.h"
#include "Workspace/WorkspaceDefaults.h"

namespace {

constexpr double initialPageWidth = 612;
constexpr double initialPageHeight = 792;
const QString fallbackTemplateName = QStringLiteral("My Page Template");
const QString templateNameSuffix = QStringLiteral(" Template");

// The page list operations stamp the date themselves. The edit path stamps every edit it keeps,
// so their stamp is taken back: an operation that changed nothing else (a page dropped where it
// was, a missing page deleted) then records no step.
template <typename Operation>
std::function<void(ComicProject&)> pageListEdit(Operation operation)
{
    return [operation](ComicProject& project) {
        const QDateTime stamp = project.modifiedAt;
        operation(project);
        project.modifiedAt = stamp;
    };
}

} // namespace

CustomTemplateLibrary& WorkspacePageCommands::customTemplateLibrary() const
{
    if (m_customTemplateLibrary)
        return *m_customTemplateLibrary;
    if (!m_ownTemplateLibrary)
        m_ownTemplateLibrary = new MemoryCustomTemplateLibrary(&m_workspace);
    return *m_ownTemplateLibrary;
}

void WorkspacePageCommands::setCustomTemplateLibrary(CustomTemplateLibrary* library)
{
    m_customTemplateLibrary = library;
}

void WorkspacePageCommands::selectAddedPage(const std::optional<QUuid>& pageID)
{
    // Nothing was added, or the edit path refused the page: the selection stays.
    if (!pageID || !WorkspaceEditPath::firstPage(project(), *pageID))
        return;
    m_state.setSelectedPage(pageID);
}

void WorkspacePageCommands::addPage(ComicPageTemplate tmpl)
{
    const std::optional<QUuid> after = m_state.selectedPageID();
    std::optional<QUuid> added;
    updateProject(QStringLiteral("Add Page"),
                  pageListEdit([&](ComicProject& edited) { added = edited.appendPage(tmpl, after); }));
    selectAddedPage(added);
}

void WorkspacePageCommands::addPage(const ComicCustomPageTemplate& customTemplate)
{
    const ComicPage page = customTemplate.makePage(project().pages.size() + 1);
    const std::optional<QUuid> after = m_state.selectedPageID();
    std::optional<QUuid> added;
    updateProject(QStringLiteral("Add Saved Template Page"),
                  pageListEdit([&](ComicProject& edited) { added = edited.insertPage(page, after); }));
    selectAddedPage(added);
}

void WorkspacePageCommands::replaceCurrentPage(ComicPageTemplate tmpl)
{
    finishInitialChoice(QStringLiteral("Choose Template"),
                        makePage(tmpl, 1, initialPageWidth, initialPageHeight));
}

void WorkspacePageCommands::replaceInitialPage(const ComicPage& page)
{
    finishInitialChoice(QStringLiteral("Choose Saved Template"), page);
}

void WorkspacePageCommands::finishInitialChoice(const QString& label, const ComicPage& page)
{
    updateProject(label, [&page](ComicProject& edited) { edited.pages = {page}; });
    // A saved template's page that would not open was refused with its reason: nothing more.
    if (!WorkspaceEditPath::firstPage(project(), page.id))
        return;
    m_state.setSelectedPage(page.id);
    m_state.setChoosingInitialTemplate(false);
    if (!WorkspaceDefaults::hasCompletedEditingOnboarding()) {
        // Raised after this edit and the chooser's closing are done, so that the onboarding
        // opens on the new page.
        QMetaObject::invokeMethod(
            &m_workspace, [this] { m_state.setPresented(WorkspaceSheet::onboarding, true); },
            Qt::QueuedConnection);
    }
}

void WorkspacePageCommands::deleteSelectedPage()
{
    if (!m_state.selectedPageID())
        return;
    const QUuid pageID = *m_state.selectedPageID();
    updateProject(QStringLiteral("Delete Page"),
                  pageListEdit([pageID](ComicProject& edited) { edited.removePage(pageID); }));
    // The first page, whichever went; also after a refused deletion of the only page.
    const QList<ComicPage>& pages = project().pages;
    m_state.setSelectedPage(pages.isEmpty() ? std::nullopt : std::optional<QUuid>(pages.first().id));
}

void WorkspacePageCommands::duplicateSelectedPage()
{
    if (!m_state.selectedPageID())
        return;
    const QUuid pageID = *m_state.selectedPageID();
    std::optional<QUuid> copy;
    updateProject(QStringLiteral("Duplicate Page"),
                  pageListEdit([&](ComicProject& edited) { copy = edited.duplicatePage(pageID); }));
    // The element selection stays as it was.
    if (copy && WorkspaceEditPath::firstPage(project(), *copy))
        m_state.setSelectedPageID(copy);
}

void WorkspacePageCommands::movePages(const QSet<qint64>& fromOffsets, qint64 toOffset)
{
    updateProject(QStringLiteral("Reorder Pages"), pageListEdit([&](ComicProject& edited) {
                      edited.movePages(fromOffsets, toOffset);
                  }));
}

void WorkspacePageCommands::chooseTemplate(ComicPageTemplate tmpl)
{
    if (m_state.isChoosingInitialTemplate())
        replaceCurrentPage(tmpl);
    else
        addPage(tmpl);
    m_state.setPresented(WorkspaceSheet::templateChooser, false);
}

void WorkspacePageCommands::chooseCustomTemplate(const ComicCustomPageTemplate& customTemplate)
{
    if (m_state.isChoosingInitialTemplate())
        replaceInitialPage(customTemplate.makePage(1));
    else
        addPage(customTemplate);
    m_state.setPresented(WorkspaceSheet::templateChooser, false);
}

void WorkspacePageCommands::deleteCustomTemplate(const QUuid& id)
{
    customTemplateLibrary().deleteTemplate(id);
}

QString WorkspacePageCommands::suggestedTemplateName() const
{
    const ComicPage* page = m_editPath.selectedPage();
    if (!page || page->usesAutomaticName())
        return fallbackTemplateName;
    return page->name + templateNameSuffix;
}

std::optional<ComicPage> WorkspacePageCommands::pageSnapshotForTemplate() const
{
    const ComicPage* page = m_editPath.selectedPage();
    if (!page)
        return std::nullopt;
    ComicPage snapshot = *page;
    if (snapshot.masterPageID && project().masterPages) {
        for (const ComicMasterPage& master : *project().masterPages) {
            if (master.id != *snapshot.masterPageID)
                continue;
            // The master's elements lie beneath the page's own, as the page shows them.
            snapshot.elements = master.elements + snapshot.elements;
            snapshot.masterPageID.reset();
            break;
        }
    }
    return snapshot;
}

void WorkspacePageCommands::saveCustomTemplate(const QString& name)
{
    if (const std::optional<ComicPage> snapshot = pageSnapshotForTemplate())
        customTemplateLibrary().save(name, *snapshot);
}

void WorkspacePageCommands::presentSaveCustomTemplate()
{
    if (canSavePageAsTemplate())
        m_state.setPresented(WorkspaceSheet::savingCustomTemplate, true);
}

void WorkspacePageCommands::createMasterFromSelection()
{
    const ComicPage* page = m_editPath.selectedPage();
    if (!page)
        return;
    const QSet<QUuid> selected = m_state.selectedElementIDs();
    ComicElementList moved;
    for (const ComicElement& element : page->elements) {
        if (selected.contains(element.id))
            moved.append(element);
    }
    // A selection naming no element of this page makes nothing, and stays.
    if (moved.isEmpty())
        return;
    const qsizetype existing = project().masterPages ? project().masterPages->size() : 0;
    const ComicMasterPage master{ComicIdentifiers::make(),
                                 QStringLiteral("Master ") + QString::number(existing + 1), moved};
    const QUuid pageID = page->id;
    updateProject(QStringLiteral("Create Master Page"), [&](ComicProject& edited) {
        if (!edited.masterPages)
            edited.masterPages = QList<ComicMasterPage>();
        edited.masterPages->append(master);
        ComicPage* target = WorkspaceEditPath::firstPage(edited, pageID);
        target->masterPageID = master.id;
        target->elements.removeIf([&selected](const ComicElement& element) { return selected.contains(element.id); });
        // A balloon left on the page whose panel moved into the master would no longer open.
        target->detachFromMissingPanels();
    });
    m_state.setSelectedElementIDs({});
}

void WorkspacePageCommands::removeMasterFromPage()
{
    if (!canRemoveMasterFromPage())
        return;
    updateCurrentPage(QStringLiteral("Remove Master Page"), [](ComicPage& page) { page.masterPageID.reset(); });
}

bool WorkspacePageCommands::canCreateMasterFromSelection() const
{
    return !m_state.selectedElementIDs().isEmpty();
}

bool WorkspacePageCommands::canRemoveMasterFromPage() const
{
    const ComicPage* page = m_editPath.selectedPage();
    return page && page->masterPageID;
}

bool WorkspacePageCommands::canSavePageAsTemplate() const
{
    return m_editPath.selectedPage() != nullptr;
}
