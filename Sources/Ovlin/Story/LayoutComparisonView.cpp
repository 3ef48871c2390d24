/*
 * Shows a page beside the same page reflowed into another layout, and lets the user apply that
 * layout or leave. Each choice runs through setSelectedTemplate(), which computes the candidate
 * page, and showCandidate(), which shows either the preview or a placeholder and enables the apply
 * button to match. The candidate is the shared state: when it is empty, the layout does not fit
 * and nothing can be applied. The dialog changes no page itself; apply() reports the chosen
 * template to the callback and closes.
 */
#include "LayoutComparisonView.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

#include "Catalogs/ComicVozadovadEngine.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Story/CanvasBackdrop.h"
#include "Story/TemplateThumbnailView.h"

namespace {

constexpr QSize layoutComparisonMinimumSheetSize(820, 620);
constexpr int comparisonSectionPadding = 24;
constexpr int footerPadding = 16;
constexpr int headerLineSpacing = 4;
constexpr int pickerWidth = 230;
constexpr int layoutComparisonColumnSpacing = 24;
constexpr int previewSpacing = 12;
constexpr int previewPadding = 12;
constexpr int arrowSide = 20;
constexpr int footerSymbolSide = 13;
constexpr int placeholderSymbolSide = 44;


// The colour goes into the label's own palette as WindowText, the role a QLabel draws its text
// with, so other widgets keep theirs.
QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A symbol as decoration beside words that say the same: no accessible text of its own.
QLabel* symbolLabel(const QString& symbol, int side, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(SymbolIcon::icon(symbol, color).pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    // A plain horizontal line is drawn in the WindowText colour, so the border colour is put into
    // that role.
    palette.setColor(QPalette::WindowText, OVColors::border(palette));
    line->setPalette(palette);
    return line;
}

}

// The starting template is read from the m_templates member, because the parameter has been moved
// from by then. This relies on m_templates being declared before m_selectedTemplate in the class.
LayoutComparisonView::LayoutComparisonView(ComicPage originalPage, QList<ComicPageTemplate> templates,
                                           ApplyAction onApply, std::optional<ComicPageTemplate> selectedTemplate,
                                           QWidget* parent, TemplateThumbnailCache* thumbnails)
    : QDialog(parent),
      m_originalPage(std::move(originalPage)),
      m_templates(std::move(templates)),
      m_onApply(std::move(onApply)),
      m_selectedTemplate(selectedTemplate.value_or(initialSelection(m_templates)))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ComicLocalization::text("Compare Layouts"));
    setMinimumSize(layoutComparisonMinimumSheetSize);

    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);
    sheet->addWidget(makeHeader());
    sheet->addWidget(divider(this));
    // Only the comparison stretches, so extra height goes to the previews while header and footer
    // keep theirs.
    sheet->addWidget(makeComparison(thumbnails), 1);
    sheet->addWidget(divider(this));
    sheet->addWidget(makeFooter());

    // The member already holds this template, but the call also computes the candidate and fills
    // the widgets. It must come after the make functions, which create the picker, the preview and
    // the apply button it uses.
    setSelectedTemplate(m_selectedTemplate);
}

// Gives the template to start with when the caller names none: the first on offer, or blank for an
// empty list.
ComicPageTemplate LayoutComparisonView::initialSelection(const QList<ComicPageTemplate>& templates)
{
    return templates.isEmpty() ? ComicPageTemplate::blank : templates.first();
}

QWidget* LayoutComparisonView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(headerLineSpacing);
    titles->addWidget(textLabel(ComicLocalization::text("Compare Layouts"), OVTypography::title(), OVColors::textPrimary(palette()), header));
    titles->addWidget(textLabel(ComicLocalization::text("Preview another layout before changing the editable page."),
                                OVTypography::body(), OVColors::textSecondary(palette()), header));

    // The picker with its label, 230 wide in all; each entry stands for one template.
    auto* picker = new QWidget(header);
    picker->setFixedWidth(pickerWidth);
    auto* pickerLayout = new QHBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto* pickerLabel = new QLabel(ComicLocalization::text("New layout"), picker);
    m_picker = new QComboBox(picker);
    m_picker->setAccessibleName(ComicLocalization::text("New layout"));
    pickerLabel->setBuddy(m_picker);
    // Entries are added in the order of m_templates, so a picker index is also an index into that
    // list. Both the handler below and setSelectedTemplate() depend on this.
    for (const ComicPageTemplate tmpl : m_templates)
        m_picker->addItem(displayName(tmpl), QVariant::fromValue(int(tmpl)));
    pickerLayout->addWidget(pickerLabel);
    pickerLayout->addWidget(m_picker, 1);
    // activated is sent only for a choice by the user. The setCurrentIndex() call in
    // setSelectedTemplate() therefore does not come back here, as it would with
    // currentIndexChanged.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_templates.size())
            setSelectedTemplate(m_templates[index]);
    });

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(comparisonSectionPadding, comparisonSectionPadding, comparisonSectionPadding, comparisonSectionPadding);
    row->addLayout(titles);
    row->addStretch(1);
    row->addWidget(picker, 0, Qt::AlignTop);
    return header;
}

// Builds a title above a preview and hands both back through the reference parameters, so that one
// function serves the fixed column, held in locals, and the candidate column, held in members. The
// title starts empty, and the caller must fill it.
QWidget* LayoutComparisonView::makePreviewColumn(QLabel*& title, TemplateThumbnailView*& preview,
                                                 TemplateThumbnailCache* thumbnails)
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(previewSpacing);
    title = textLabel(QString(), OVTypography::heading(), OVColors::textPrimary(palette()), column);
    preview = new TemplateThumbnailView(column, thumbnails);
    preview->setCardBackground(true);
    preview->setContentsMargins(previewPadding, previewPadding, previewPadding, previewPadding);
    layout->addWidget(title);
    // The preview takes all the height that the title leaves.
    layout->addWidget(preview, 1);
    return column;
}

// Stands in for the candidate column when the reflow fails. The stretches above and below keep its
// contents centred vertically.
QWidget* LayoutComparisonView::makeUnavailablePlaceholder()
{
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("layoutUnavailable"));
    auto* layout = new QVBoxLayout(placeholder);
    layout->addStretch(1);
    layout->addWidget(symbolLabel(QStringLiteral("exclamationmark.triangle"), placeholderSymbolSide,
                                  OVColors::textSecondary(palette()), placeholder),
                      0, Qt::AlignHCenter);
    QFont titleFont = OVTypography::title();
    auto* title = textLabel(ComicLocalization::text("Layout Unavailable"), titleFont, OVColors::textPrimary(palette()), placeholder);
    title->setAlignment(Qt::AlignHCenter);
    auto* description = textLabel(ComicLocalization::text("This layout cannot hold the photos already on the page."),
                                  OVTypography::body(), OVColors::textSecondary(palette()), placeholder);
    description->setAlignment(Qt::AlignHCenter);
    // Wrapping lets the sentence fit a column that is narrower than its text.
    description->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addStretch(1);
    return placeholder;
}

QWidget* LayoutComparisonView::makeComparison(TemplateThumbnailCache* thumbnails)
{
    auto* comparison = new CanvasBackdrop(this);

    // Locals are enough here: the original page stays the same while the dialog is open, so this
    // column is filled once and not touched again.
    QLabel* currentTitle = nullptr;
    TemplateThumbnailView* currentPreview = nullptr;
    QWidget* current = makePreviewColumn(currentTitle, currentPreview, thumbnails);
    currentTitle->setText(ComicLocalization::text("Current"));
    currentPreview->setObjectName(QStringLiteral("currentPreview"));
    currentPreview->setPage(m_originalPage);

    QWidget* candidate = makePreviewColumn(m_candidateTitle, m_candidatePreview, thumbnails);
    m_candidatePreview->setObjectName(QStringLiteral("candidatePreview"));
    m_candidateColumn = new QStackedWidget(comparison);
    // The order matters: the preview must be index 0 and the placeholder index 1, the numbers
    // showCandidate() switches between. The stack's size hint covers both pages, so a switch does
    // not change the space the column asks for.
    m_candidateColumn->addWidget(candidate);
    m_candidateColumn->addWidget(makeUnavailablePlaceholder());

    auto* arrow = symbolLabel(QStringLiteral("arrow.right"), arrowSide, OVColors::textSecondary(palette()), comparison);

    auto* row = new QHBoxLayout(comparison);
    row->setContentsMargins(comparisonSectionPadding, comparisonSectionPadding, comparisonSectionPadding, comparisonSectionPadding);
    row->setSpacing(layoutComparisonColumnSpacing);
    // Both columns get stretch 1 and the arrow none, so the two previews share the spare width
    // equally.
    row->addWidget(current, 1);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addWidget(m_candidateColumn, 1);
    return comparison;
}

QWidget* LayoutComparisonView::makeFooter()
{
    auto* footer = new QWidget(this);
    const QColor secondary = OVColors::textSecondary(palette());
    auto* note = textLabel(ComicLocalization::text("Photos, crops, filters, and independent text stay intact."),
                           OVTypography::label(), secondary, footer);

    m_cancel = new QPushButton(ComicLocalization::text("Cancel"), footer);
    m_apply = new QPushButton(ComicLocalization::text("Apply Layout"), footer);
    // Return belongs to "Apply Layout" alone; while it is disabled, Return does nothing.
    m_cancel->setAutoDefault(false);
    // An auto-default button takes over Return when it gets the focus. With that off for both
    // buttons, the explicit default below stays in force wherever the focus is.
    m_apply->setAutoDefault(false);
    m_apply->setDefault(true);
    QPalette prominent = m_apply->palette();
    prominent.setColor(QPalette::Button, OVColors::accent());
    prominent.setColor(QPalette::ButtonText, Qt::white);
    m_apply->setPalette(prominent);
    // Cancelling closes the dialog without calling m_onApply, so the caller hears of no template.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, &LayoutComparisonView::apply);

    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(footerPadding, footerPadding, footerPadding, footerPadding);
    row->addWidget(symbolLabel(QStringLiteral("checkmark.shield"), footerSymbolSide, secondary, footer));
    row->addWidget(note);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_apply);
    return footer;
}

// Makes the template current and brings candidate, picker and preview into line with it. The
// reflow always starts from the original page, never from the last candidate, so trying several
// layouts in turn does not add up their effects.
void LayoutComparisonView::setSelectedTemplate(ComicPageTemplate tmpl)
{
    m_selectedTemplate = tmpl;
    // Only a ComicError means that the layout does not fit; other exceptions pass through. A throw
    // skips the assignment and would leave the previous template's candidate in place, which is
    // why the handler clears it.
    try {
        m_candidate = ComicVozadovadEngine::reflow(m_originalPage, tmpl);
    } catch (const ComicError&) {
        // The sheet shows that the layout does not fit; the reason is not shown here.
        m_candidate.reset();
    }
    // A template that is not in the list gives -1, which leaves the picker with no entry selected.
    // This happens with an empty list, where blank is the starting choice.
    m_picker->setCurrentIndex(int(m_templates.indexOf(tmpl)));
    showCandidate();
}

// Brings the column and the button into line with m_candidate, so it has to run after each change
// to it.
void LayoutComparisonView::showCandidate()
{
    if (m_candidate) {
        m_candidateTitle->setText(displayName(m_selectedTemplate));
        m_candidatePreview->setPage(*m_candidate);
        m_candidateColumn->setCurrentIndex(0);
    } else {
        // The hidden preview keeps its old title and page; both are set again before it is next
        // shown.
        m_candidateColumn->setCurrentIndex(1);
    }
    m_apply->setEnabled(m_candidate.has_value());
}

// Hands over the template rather than the candidate page, which serves only for the preview and as
// proof that the layout fits.
void LayoutComparisonView::apply()
{
    // The button is disabled in this state, but the check keeps the rule for a call that comes by
    // another way.
    if (!m_candidate)
        return;
    // Copied first, so that the callback gets a value of its own even if the selection changes
    // while it runs.
    const ComicPageTemplate chosen = m_selectedTemplate;
    if (m_onApply)
        m_onApply(chosen);
    // The dialog closes with the accepted result even when no callback was given, and only after
    // the callback has returned.
    accept();
}
