// The columns and sheets this subsystem adds to a document window.

#include "Story/StorySheets.h"

#include <QDialog>

#include "Catalogs/ComicVozadovadEngine.h"
#include "Story/LayoutComparisonView.h"
#include "Story/QuickScriptSidebarView.h"
#include "Story/SavePageTemplateView.h"
#include "Story/TemplateChooserView.h"
#include "Story/VozadovadView.h"
#include "Workspace/CustomTemplateLibrary.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

namespace {

// --- The quick script column, the photo-story sheet and the layout comparison sheet ---

WorkspaceScriptPanel* makeQuickScriptPanel(WorkspaceController& workspace)
{
    QuickScriptCallbacks callbacks;
    callbacks.onChange = [&workspace](const ComicScript& script) { workspace.script().updateScript(script); };
    callbacks.onInsert = [&workspace](const ComicScriptElement& line) {
        workspace.script().insertScriptElement(line);
    };
    callbacks.onStyleChange = [&workspace](ComicScriptElementKind kind, std::optional<QUuid> styleID) {
        workspace.script().updateScriptStyle(kind, styleID);
    };
    callbacks.onBeginEditing = [&workspace](const QString& label) {
        workspace.editPath().beginContinuousEdit(label);
    };
    callbacks.onEndEditing = [&workspace] { workspace.editPath().endContinuousEdit(); };
    // The panel's close button hides the column it shows in.
    callbacks.onClose = [&workspace] { workspace.state().setScriptSidebarVisible(false); };
    return new QuickScriptSidebarView(workspace.project().script, workspace.availableStyles(), std::move(callbacks));
}

QDialog* makeVozadovadSheet(WorkspaceController& workspace)
{
    return new VozadovadView([&workspace](ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos) {
        workspace.script().createVozadovadDraft(kind, photos);
    });
}

// Without a current page there is nothing to compare: the sheet opens empty, and Escape closes it.
QDialog* makeLayoutComparisonSheet(WorkspaceController& workspace)
{
    const Binding<ComicPage> page = workspace.editPath().currentPage();
    if (!page) {
        auto* empty = new QDialog;
        empty->setObjectName(QStringLiteral("layout-comparison-empty"));
        return empty;
    }
    const ComicPage original = page.get();
    QList<ComicPageTemplate> templates = ComicVozadovadEngine::compatibleTemplates(original);
    const ComicPageTemplate initial = LayoutComparisonView::initialSelection(templates);
    return new LayoutComparisonView(
        original, std::move(templates),
        [&workspace](ComicPageTemplate tmpl) { workspace.script().reflowCurrentPage(tmpl); }, initial);
}

void installScriptAndStoryViews(WorkspaceView& view)
{
    view.setScriptPanelFactory(&makeQuickScriptPanel);
    view.installSheet(WorkspaceSheet::vozadovad, &makeVozadovadSheet);
    view.installSheet(WorkspaceSheet::layoutComparison, &makeLayoutComparisonSheet);
}

// (end of this block)

// --- The template chooser and the save-template sheet ---

// The template chooser over the window's library, following its list while it is open, and the
// sheet that saves the current page as a template.
void installTemplateSheets(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::templateChooser, [](WorkspaceController& workspace) -> QDialog* {
        CustomTemplateLibrary& library = workspace.pages().customTemplateLibrary();
        TemplateChooserView::Actions actions{
            [&workspace](ComicPageTemplate tmpl) { workspace.pages().chooseTemplate(tmpl); },
            [&workspace](const ComicCustomPageTemplate& saved) {
                workspace.pages().chooseCustomTemplate(saved);
            },
            [&workspace](const QUuid& id) { workspace.pages().deleteCustomTemplate(id); },
        };
        auto* chooser = new TemplateChooserView(library.templates(), std::move(actions));
        chooser->setObjectName(QStringLiteral("template-chooser"));
        QObject::connect(&library, &CustomTemplateLibrary::templatesChanged, chooser,
                         [chooser, &library] { chooser->setCustomTemplates(library.templates()); });
        return chooser;
    });
    view.installSheet(WorkspaceSheet::savingCustomTemplate, [](WorkspaceController& workspace) -> QDialog* {
        auto* sheet = new SavePageTemplateView(workspace.pages().suggestedTemplateName(),
                                               [&workspace](const QString& name) {
                                                   workspace.pages().saveCustomTemplate(name);
                                               });
        sheet->setObjectName(QStringLiteral("save-page-template"));
        return sheet;
    });
}

// (end of this block)

}

void installStorySheets(WorkspaceView& view)
{
    installScriptAndStoryViews(view);
    installTemplateSheets(view);
}
