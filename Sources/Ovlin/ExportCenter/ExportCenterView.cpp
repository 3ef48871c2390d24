/*
 * Builds the export sheet, keeps it in step with its model and passes the finished options to the
 * presenter's callbacks. The constructor creates all cards and the footer first, then colours
 * them, then fills them through refresh, and this order matters because the later steps use
 * widgets made by the earlier ones. A control's handler edits the model through change, which
 * refreshes the whole sheet, so widgets are written from the model and not from each other. Export
 * and print take a copy of the options, call out and then close the sheet; fixing or locating an
 * issue calls out and then refreshes.
 */
#include "ExportCenter/ExportCenterView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "ExportCenter/ExportCenterControls.h"
#include "ExportCenter/ExportSection.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr QSize exportCenterSheetSize(820, 760);
constexpr int contentMargin = 24;
constexpr int contentSpacing = 24;
constexpr int headerSpacing = 4;
constexpr int columnSpacing = 16;
constexpr int cardSpacing = 16;
constexpr int formatCardGap = 8;
constexpr int footerSideMargin = 24;
constexpr int footerTopBottomMargin = 16;


// The layout has no parent yet. It and the cards put into it get their owner when buildLayout adds
// it to the columns and those to the content's stack.
QVBoxLayout* column()
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(cardSpacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}

ExportCenterView::ExportCenterView(Binding<ComicProject> project, std::optional<qint64> currentPageIndex,
                                   QList<ComicExportFormat> visibleFormats, ExportCenterCallbacks callbacks,
                                   QWidget* parent)
    : QDialog(parent), m_model(std::move(project), currentPageIndex, std::move(visibleFormats)),
      m_callbacks(std::move(callbacks))
{
    setWindowTitle(ComicLocalization::text("Export Your Comic"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(exportCenterSheetSize);
    buildLayout();
    // Return belongs to the export button alone: no other button may take it over by focus.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // Needs the buttons from buildLayout, as does the loop above, which only finds buttons that
    // already exist.
    m_export->setDefault(true);
    applyColors();
    refresh();
}

// Puts everything but the footer into one scrolling content widget. The cards are only created
// here; their values come from the refresh at the end of the constructor.
void ExportCenterView::buildLayout()
{
    // Made without a parent because the scroll area takes ownership in setWidget.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
    stack->setSpacing(contentSpacing);
    stack->addWidget(buildHeader());
    buildDestination(addSection(stack, ComicLocalization::text("Destination"), QStringLiteral("paperplane")));
    stack->addWidget(buildAdvancedFormat());

    QVBoxLayout* left = column();
    QVBoxLayout* right = column();
    buildPages(addSection(left, ComicLocalization::text("Pages"), QStringLiteral("doc.on.doc")));
    buildQuality(addSection(left, ComicLocalization::text("Quality"), QStringLiteral("dial.medium")));
    // Kept as a member because refreshSettings hides the whole card for formats without book
    // details.
    m_bookDetails = addSection(left, ComicLocalization::text("Book Details"), QStringLiteral("text.book.closed"));
    buildMetadata(m_bookDetails);
    buildProduction(addSection(right, ComicLocalization::text("Production"), QStringLiteral("ruler")));
    buildSummary(addSection(right, ComicLocalization::text("Output"), QStringLiteral("checklist")));
    // The stretch takes up the spare height of the shorter column, so its cards are not pulled
    // apart to match the other one.
    left->addStretch(1);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(columnSpacing);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    stack->addLayout(columns);

    m_preflightCard = addSection(stack, ComicLocalization::text("Preflight"), QStringLiteral("checkmark.seal"));
    buildPreflight(m_preflightCard);
    stack->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("exportScrollArea"));
    // Lets the content follow the width of the viewport, which the layout relies on since the
    // horizontal bar is switched off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always visible bar keeps the viewport width constant. If it came and went as cards are
    // shown and hidden, both columns would change width each time.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);

    // The footer is placed below the scroll area and not inside it, so the action buttons stay in
    // view at any scroll position.
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(scroll, 1);
    body->addWidget(divider);
    body->addWidget(buildFooter());
}

QWidget* ExportCenterView::buildHeader()
{
    auto* header = new QWidget;
    auto* title = new QLabel(ComicLocalization::text("Export Your Comic"), header);
    title->setFont(OVTypography::title());
    auto* subtitle = new QLabel(ComicLocalization::text("Prepare pages for print, sharing, image workflows, or comic readers."), header);
    m_secondaryLabels.append(subtitle);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(headerSpacing);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(cardSpacing);
    row->addLayout(texts);
    row->addStretch(1);
    return header;
}

// The format tiles sit in a group that starts collapsed at every opening: the presets are the
// first choice of a format, the tiles the advanced one.
QWidget* ExportCenterView::buildAdvancedFormat()
{
    auto* group = new QWidget;
    m_advancedToggle = new QToolButton(group);
    m_advancedToggle->setObjectName(QStringLiteral("advancedFormatToggle"));
    m_advancedToggle->setText(ComicLocalization::text("Advanced file format"));
    m_advancedToggle->setCheckable(true);
    m_advancedToggle->setChecked(false);
    m_advancedToggle->setAutoRaise(true);
    m_advancedToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_advancedToggle->setArrowType(Qt::RightArrow);

    m_advancedContent = new QWidget(group);
    auto* contentLayout = new QVBoxLayout(m_advancedContent);
    // The gap is a margin of the collapsible part, and the outer layout has no spacing, so the gap
    // disappears together with the tiles.
    contentLayout->setContentsMargins(0, formatCardGap, 0, 0);
    buildFormat(addSection(contentLayout, ComicLocalization::text("Format"), QStringLiteral("square.grid.2x2")));
    // Has to agree with the unchecked toggle and its right arrow by hand: toggled fires only on a
    // change, so nothing sets this first state.
    m_advancedContent->setVisible(false);
    connect(m_advancedToggle, &QToolButton::toggled, this, [this](bool expanded) {
        m_advancedToggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        m_advancedContent->setVisible(expanded);
    });

    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_advancedToggle, 0, Qt::AlignLeft);
    layout->addWidget(m_advancedContent);
    return group;
}

QWidget* ExportCenterView::buildFooter()
{
    auto* footer = new QWidget(this);
    // applyColors finds the footer by this name, so the two strings must match.
    footer->setObjectName(QStringLiteral("exportFooter"));
    // Without this the footer would not paint the Window colour that applyColors gives it.
    footer->setAutoFillBackground(true);

    m_cancel = new QPushButton(ComicLocalization::text("Cancel"), footer);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_print = new QPushButton(SymbolIcon::icon(QStringLiteral("printer")), ComicLocalization::text("Print…"), footer);
    m_print->setObjectName(QStringLiteral("printButton"));
    // The text is empty here because refresh sets it from the model. The icon is white to match
    // the button text colour set in applyColors.
    m_export = new QPushButton(SymbolIcon::icon(QStringLiteral("square.and.arrow.up"), Qt::white), QString(), footer);
    m_export->setObjectName(QStringLiteral("exportButton"));
    // Cancelling closes the sheet without calling the presenter.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_print, &QPushButton::clicked, this, &ExportCenterView::printProject);
    connect(m_export, &QPushButton::clicked, this, &ExportCenterView::exportProject);

    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(footerSideMargin, footerTopBottomMargin, footerSideMargin, footerTopBottomMargin);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_print);
    row->addWidget(m_export);
    return footer;
}

// The card is created without a parent; it gets one through the layout once that layout belongs to
// a widget.
ExportSection* ExportCenterView::addSection(QVBoxLayout* column, const QString& title, const QString& systemImage)
{
    auto* card = new ExportSection(title, systemImage);
    column->addWidget(card);
    return card;
}

// Derives the colours from the dialog's own palette, so it can run again after every palette
// change. It needs m_export, and so must not run before buildFooter.
void ExportCenterView::applyColors()
{
    for (QLabel* label : std::as_const(m_secondaryLabels)) {
        QPalette secondary = label->palette();
        secondary.setColor(QPalette::WindowText, OVColors::textSecondary(palette()));
        label->setPalette(secondary);
    }
    if (QWidget* footer = findChild<QWidget*>(QStringLiteral("exportFooter"))) {
        QPalette background = footer->palette();
        background.setColor(QPalette::Window, OVColors::surfaceBase(palette()));
        footer->setPalette(background);
    }
    // The prominent button keeps its accent while enabled; disabled, it fades like any other
    // button so that a blocked export reads as blocked.
    QPalette prominent = m_export->palette();
    prominent.setColor(QPalette::Active, QPalette::Button, OVColors::accent());
    // The inactive group is set as well, so the button keeps its accent while another window has
    // the focus.
    prominent.setColor(QPalette::Inactive, QPalette::Button, OVColors::accent());
    prominent.setColor(QPalette::Active, QPalette::ButtonText, Qt::white);
    prominent.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::white);
    m_export->setPalette(prominent);
}

// applyColors sets palettes on child widgets only, not on the dialog, so it does not trigger this
// handler again.
void ExportCenterView::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

// Preflight runs first because its result is needed both for the list and for the buttons. One
// blocking issue disables print and export alike; other issues are listed but leave both enabled.
void ExportCenterView::refresh()
{
    const QList<ComicPreflightIssue> issues = m_model.preflight();
    const bool blocked = ExportCenterModel::hasBlockingIssue(issues);
    refreshChoices();
    refreshPages();
    refreshSettings();
    refreshSummary();
    refreshPreflight(issues, blocked);
    m_export->setText(m_model.exportButtonTitle());
    m_print->setEnabled(!blocked);
    m_export->setEnabled(!blocked);
}

// The edit runs at once and is not stored, so callers may capture local values by reference. Since
// a full refresh follows, an edit only has to set the model and need not update any widget.
void ExportCenterView::change(const std::function<void(ExportCenterModel&)>& edit)
{
    edit(m_model);
    refresh();
}

// The presenter may close, and even delete, the sheet inside a callback: after each call the
// sheet only goes on when it still exists.
void ExportCenterView::exportProject()
{
    // Taken as a local copy before the call, so the options stay valid even if the callback
    // deletes the sheet and its model.
    const ComicExportOptions options = m_model.options();
    const QPointer<ExportCenterView> self(this);
    if (m_callbacks.onExport)
        m_callbacks.onExport(options);
    if (self)
        accept();
}

void ExportCenterView::printProject()
{
    ComicExportOptions options = m_model.options();
    // Changes only the copy: the format chosen in the model stays as it was.
    options.format = ComicExportFormat::pdf;
    const QPointer<ExportCenterView> self(this);
    if (m_callbacks.onPrint)
        m_callbacks.onPrint(options);
    if (self)
        accept();
}

void ExportCenterView::fixIssue(const ComicPreflightIssue& issue)
{
    const QPointer<ExportCenterView> self(this);
    if (m_callbacks.onFixIssue)
        m_callbacks.onFixIssue(issue);
    // The sheet stays open, so preflight has to run again to show whether the issue is gone and
    // whether export is still blocked.
    if (self)
        refresh();
}

// Does not close the sheet itself but leaves that to the presenter. If the sheet still exists
// after the call, it shows the current state again.
void ExportCenterView::locateIssue(const ComicPreflightIssue& issue)
{
    const QPointer<ExportCenterView> self(this);
    if (m_callbacks.onLocateIssue)
        m_callbacks.onLocateIssue(issue);
    if (self)
        refresh();
}
