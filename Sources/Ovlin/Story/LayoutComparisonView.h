#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TemplateThumbnailCache;
class TemplateThumbnailView;

// The sheet that shows the current page beside the same page re-laid on another template, so the
// user can compare before changing the real page. It never changes the project: "Apply Layout"
// hands the chosen template to `onApply` and closes; "Cancel" (Escape) closes and calls nothing.
//
// The candidate page is ComicVozadovadEngine::reflow of the original page on the chosen template,
// computed once each time the choice changes; when the re-layout fails (the template has too few
// panels for the page's photos) the candidate column shows "Layout Unavailable" and "Apply
// Layout" is disabled. Both follow from the same stored result, so they always agree.
class LayoutComparisonView : public QDialog {
    Q_OBJECT
public:
    using ApplyAction = std::function<void(ComicPageTemplate)>;

    // `selectedTemplate` is the choice the sheet starts with; without one, initialSelection().
    LayoutComparisonView(ComicPage originalPage, QList<ComicPageTemplate> templates, ApplyAction onApply,
                         std::optional<ComicPageTemplate> selectedTemplate = std::nullopt,
                         QWidget* parent = nullptr, TemplateThumbnailCache* thumbnails = nullptr);

    // The first template of the list, or blank for an empty list.
    static ComicPageTemplate initialSelection(const QList<ComicPageTemplate>& templates);

    const ComicPage& originalPage() const { return m_originalPage; }
    const QList<ComicPageTemplate>& templates() const { return m_templates; }
    ComicPageTemplate selectedTemplate() const { return m_selectedTemplate; }
    // What the picker does: chooses a template and computes its candidate page.
    void setSelectedTemplate(ComicPageTemplate tmpl);
    // The page re-laid on the chosen template; nothing when that failed.
    const std::optional<ComicPage>& candidatePage() const { return m_candidate; }

    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QComboBox* picker() const { return m_picker; }

private:
    QWidget* makeHeader();
    QWidget* makeComparison(TemplateThumbnailCache* thumbnails);
    QWidget* makeFooter();
    QWidget* makePreviewColumn(QLabel*& title, TemplateThumbnailView*& preview, TemplateThumbnailCache* thumbnails);
    QWidget* makeUnavailablePlaceholder();
    void showCandidate();
    void apply();

    ComicPage m_originalPage;
    QList<ComicPageTemplate> m_templates;
    ApplyAction m_onApply;
    ComicPageTemplate m_selectedTemplate;
    std::optional<ComicPage> m_candidate;

    QComboBox* m_picker = nullptr;
    QStackedWidget* m_candidateColumn = nullptr;
    QLabel* m_candidateTitle = nullptr;
    TemplateThumbnailView* m_candidatePreview = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};
