// The columns and sheets this subsystem adds to a document window.

#include "Workspace/WorkspaceSheets.h"

#include "Story/SavePageTemplateView.h"
#include "Story/TemplateChooserView.h"
#include "Workspace/CustomTemplateLibrary.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The template chooser over the window's library, following its list while it is open, and the
// sheet that saves the current page as a template.
void installTemplateSheets(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::templateChooser, [](WorkspaceController& workspace) -> QDialog* {
        CustomTemplateLibrary& library = workspace.customTemplateLibrary();
        TemplateChooserView::Actions actions{
            [&workspace](ComicPageTemplate tmpl) { workspace.chooseTemplate(tmpl); },
            [&workspace](const ComicCustomPageTemplate& saved) { workspace.chooseCustomTemplate(saved); },
            [&workspace](const QUuid& id) { workspace.deleteCustomTemplate(id); },
        };
        auto* chooser = new TemplateChooserView(library.templates(), std::move(actions));
        chooser->setObjectName(QStringLiteral("template-chooser"));
        QObject::connect(&library, &CustomTemplateLibrary::templatesChanged, chooser,
                         [chooser, &library] { chooser->setCustomTemplates(library.templates()); });
        return chooser;
    });
    view.installSheet(WorkspaceSheet::savingCustomTemplate, [](WorkspaceController& workspace) -> QDialog* {
        auto* sheet = new SavePageTemplateView(workspace.suggestedTemplateName(), [&workspace](const QString& name) {
            workspace.saveCustomTemplate(name);
        });
        sheet->setObjectName(QStringLiteral("save-page-template"));
        return sheet;
    });
}

} // namespace

void installStorySheets(WorkspaceView& view)
{
    installTemplateSheets(view);
}
