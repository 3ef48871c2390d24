/*
 * Builds the template sheet and keeps its sidebar, title and card grid in step with three pieces
 * of state: the saved templates, the category id and the search text. A change to any of them ends
 * in updateDetail(), which filters the lists, feeds the grid, sizes it and then reports what is
 * visible. The widgets must exist before the update methods run, so the constructor builds first
 * and fills afterwards. Deletion takes two steps: requestDeletion() stores the template and asks,
 * and confirmationFinished() acts on the answer.
 */
#include "TemplateChooserView.h"

#include "Design/SheetHost.h"
#include "Design/AlertWidth.h"
#include "Design/LabelFactory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Story/CanvasBackdrop.h"
#include "Story/TemplateCardGrid.h"
#include "Story/TemplateChooserFilter.h"

namespace {

constexpr QSize templateChooserMinimumSheetSize(900, 640);
constexpr int sidebarIdealWidth = 210;
constexpr int chooserSectionPadding = 16;
constexpr int emptySymbolSide = 44;
// The id role links an item to its category and the count role feeds the badge. The "Themes"
// header sets neither, so its id reads as empty and its count as 0.
constexpr int idRole = Qt::UserRole;
constexpr int countRole = Qt::UserRole + 1;


// Draws a row's count at its trailing edge; a count of 0 shows nothing.
class CountBadgeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints first, so that the number lies over the selection background.
        QStyledItemDelegate::paint(painter, option, index);
        const qsizetype count = index.data(countRole).toLongLong();
        if (count <= 0)
            return;
        constexpr int trailingInset = 10;
        // The view uses one painter for its items, so the font and pen must not carry over to the
        // next row.
        painter->save();
        painter->setFont(OVTypography::label());
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                              : OVColors::textSecondary(option.palette));
        painter->drawText(option.rect.adjusted(0, 0, -trailingInset, 0), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(count));
        painter->restore();
    }
};

}

TemplateChooserView::TemplateChooserView(QList<ComicCustomPageTemplate> customTemplates, Actions actions,
                                         QWidget* parent, TemplateThumbnailCache* thumbnails)
    : QDialog(parent), m_customTemplates(std::move(customTemplates)), m_actions(std::move(actions)),
      m_categoryID(TemplateChooserFilter::allID)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(ComicLocalization::text("Templates"));
    setMinimumSize(templateChooserMinimumSheetSize);

    m_cancel = new QPushButton(ComicLocalization::text("Cancel"), this);
    // Push buttons in a dialog are auto-default, so Return in the search field would otherwise
    // press Cancel and close the sheet.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(ComicLocalization::text("Search templates"));
    m_search->setAccessibleName(ComicLocalization::text("Search templates"));
    m_search->setClearButtonEnabled(true);
    // textChanged also fires for setText(), so typing and setSearchText() refresh the cards by the
    // same route.
    connect(m_search, &QLineEdit::textChanged, this, [this] { updateDetail(); });
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(chooserSectionPadding, chooserSectionPadding / 2, chooserSectionPadding, chooserSectionPadding / 2);
    toolbar->addWidget(m_cancel);
    toolbar->addStretch(1);
    toolbar->addWidget(m_search);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(makeSidebar());
    columns->addWidget(makeDetail(thumbnails), 1);

    auto* sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);
    sheet->addLayout(toolbar);
    sheet->addLayout(columns, 1);

    // The sidebar is filled with its signals blocked, so selecting the first row does not refresh
    // the detail; that needs the call that follows.
    updateSidebar();
    updateDetail();
}

QWidget* TemplateChooserView::makeSidebar()
{
    auto* sidebar = new QWidget(this);
    auto* title = new QLabel(ComicLocalization::text("Templates"), sidebar);
    title->setFont(OVTypography::heading());
    m_sidebar = new QListWidget(sidebar);
    // The list does not take ownership of a delegate, hence the parent.
    m_sidebar->setItemDelegate(new CountBadgeDelegate(m_sidebar));
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setAccessibleName(ComicLocalization::text("Templates"));
    // The item is null when nothing is current, and the "Themes" header is not selectable; neither
    // may change the category.
    connect(m_sidebar, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            setCategoryID(item->data(idRole).toString());
    });
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(chooserSectionPadding / 2, chooserSectionPadding / 2, 0, chooserSectionPadding / 2);
    layout->addWidget(title);
    layout->addWidget(m_sidebar, 1);
    // The column keeps its ideal width, between the 180 and 240 a split view would allow.
    sidebar->setFixedWidth(sidebarIdealWidth);
    return sidebar;
}

QWidget* TemplateChooserView::makeEmptyState()
{
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("noSavedTemplates"));
    auto* symbol = new QLabel(empty);
    symbol->setPixmap(SymbolIcon::icon(QStringLiteral("rectangle.stack.badge.plus"), OVColors::textSecondary(palette()))
                          .pixmap(emptySymbolSide, emptySymbolSide));
    auto* title = new QLabel(ComicLocalization::text("No Saved Templates"), empty);
    title->setFont(OVTypography::title());
    title->setAlignment(Qt::AlignHCenter);
    auto* description = new QLabel(ComicLocalization::text("Open the Pages menu and save the current page as a reusable template."), empty);
    description->setFont(OVTypography::body());
    description->setAlignment(Qt::AlignHCenter);
    description->setWordWrap(true);
    setTextColor(description, OVColors::textSecondary(palette()));
    auto* layout = new QVBoxLayout(empty);
    layout->addStretch(1);
    layout->addWidget(symbol, 0, Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addStretch(1);
    return empty;
}

QWidget* TemplateChooserView::makeDetail(TemplateThumbnailCache* thumbnails)
{
    auto* detail = new CanvasBackdrop(this);

    m_title = new QLabel(detail);
    m_title->setFont(OVTypography::title());

    // The grid starts without a parent because setWidget() below takes ownership of it. Choices
    // are passed straight to the presenter's callbacks, while deletion goes through
    // requestDeletion() first.
    m_grid = new TemplateCardGrid(
        {[this](ComicPageTemplate tmpl) {
             if (m_actions.onChoose)
                 m_actions.onChoose(tmpl);
         },
         [this](const ComicCustomPageTemplate& saved) {
             if (m_actions.onChooseCustom)
                 m_actions.onChooseCustom(saved);
         },
         [this](const ComicCustomPageTemplate& saved) { requestDeletion(saved); }},
        nullptr, thumbnails);
    m_scroll = new QScrollArea(detail);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the column count and
    // the row heights, depending on how many cards there are.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setWidget(m_grid);
    // setWidget() turns on background filling for its widget, so the grid's own fill has to be
    // switched off after that call for the backdrop to show through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateVisibleCards(); });
    // Resizing the grid or the viewport can change what shows while the scroll value stays the
    // same, so the range is watched too.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateVisibleCards(); });

    m_content = new QStackedWidget(detail);
    // The order matters: updateDetail() picks the cards as page 0 and the empty state as page 1.
    m_content->addWidget(m_scroll);
    m_content->addWidget(makeEmptyState());

    auto* layout = new QVBoxLayout(detail);
    layout->setContentsMargins(0, chooserSectionPadding / 2, 0, 0);
    layout->addWidget(m_title);
    m_title->setContentsMargins(chooserSectionPadding, 0, chooserSectionPadding, 0);
    layout->addWidget(m_content, 1);
    return detail;
}

void TemplateChooserView::updateSidebar()
{
    // Rebuilding the rows is not a choice by the user, so the signals that clear() and
    // setCurrentItem() would send are held back.
    const QSignalBlocker blocker(m_sidebar);
    m_sidebar->clear();
    bool hasThemesHeader = false;
    for (const TemplateChooserFilter::SidebarRow& row : TemplateChooserFilter::sidebarRows(m_customTemplates.size())) {
        // exchange() returns the previous value, false at the first category row and true
        // afterwards, so one header is inserted just before the first category. Other rows stop at
        // the left-hand test and leave the flag alone.
        if (row.isCategory && !std::exchange(hasThemesHeader, true)) {
            auto* header = new QListWidgetItem(ComicLocalization::text("Themes"), m_sidebar);
            // Enabled but not selectable: the header is not greyed out, yet it cannot be picked.
            header->setFlags(Qt::ItemIsEnabled);
            QFont font = OVTypography::caption();
            font.setWeight(QFont::DemiBold);
            header->setFont(font);
            header->setForeground(OVColors::textSecondary(palette()));
        }
        auto* item = new QListWidgetItem(SymbolIcon::icon(row.symbol), row.label, m_sidebar);
        item->setData(idRole, row.id);
        item->setData(countRole, qlonglong(row.count));
        item->setFont(OVTypography::body());
        // The items are new after every rebuild, so the selection is found again by id.
        if (row.id == m_categoryID)
            m_sidebar->setCurrentItem(item);
    }
}

void TemplateChooserView::updateDetail()
{
    const QString text = searchText();
    // Set before the empty-state test, because the title stands above both pages.
    m_title->setText(navigationTitle());
    if (showsEmptyState()) {
        m_content->setCurrentIndex(1);
        return;
    }
    // The entries must be in place before heightForWidth() is asked below, since the height
    // follows from their number and texts.
    m_grid->setEntries(TemplateChooserFilter::filteredCustomTemplates(m_customTemplates, m_categoryID, text),
                       TemplateChooserFilter::filteredTemplates(m_categoryID, text));
    m_content->setCurrentIndex(0);
    // The scroll area sizes its widget when it resizes; a new list of cards needs a new height now.
    const QSize viewport = m_scroll->viewport()->size();
    // The grid fills at least the viewport: in one 500 high, cards needing 400 still give 500, and
    // cards needing 1200 give 1200.
    m_grid->resize(viewport.width(), std::max(viewport.height(), m_grid->heightForWidth(viewport.width())));
    // Called explicitly because new entries may leave the scroll value and range as they were, and
    // then neither signal arrives.
    updateVisibleCards();
}

void TemplateChooserView::updateVisibleCards()
{
    const QWidget* viewport = m_scroll->viewport();
    // The scroll value is the grid's y at the top of the viewport: at 300, a viewport 500 high
    // shows the 500 points from y 300. With no horizontal scrolling x stays 0.
    m_grid->setVisibleArea(QRect(QPoint(0, m_scroll->verticalScrollBar()->value()), viewport->size()));
}

void TemplateChooserView::setCustomTemplates(const QList<ComicCustomPageTemplate>& customTemplates)
{
    // Stored first, as the sidebar counts, the title and the filter all read the member. The
    // category and the search text are kept.
    m_customTemplates = customTemplates;
    updateSidebar();
    updateDetail();
}

void TemplateChooserView::setCategoryID(const QString& id)
{
    // This also ends the recursion: setCurrentRow() below makes the sidebar call back with the
    // same id, which by then is already stored.
    if (id == m_categoryID)
        return;
    m_categoryID = id;
    // After a click the row is current already and nothing happens here; the loop serves callers
    // that set the id from code.
    for (int row = 0; row < m_sidebar->count(); ++row)
        if (m_sidebar->item(row)->data(idRole).toString() == id && m_sidebar->currentRow() != row)
            m_sidebar->setCurrentRow(row);
    // Back to the top before the new cards are laid out, so that those made are the ones at the
    // start of the list.
    m_scroll->verticalScrollBar()->setValue(0);
    updateDetail();
}

QString TemplateChooserView::searchText() const
{
    return m_search->text();
}

void TemplateChooserView::setSearchText(const QString& text)
{
    m_search->setText(text);
}

QString TemplateChooserView::navigationTitle() const
{
    return TemplateChooserFilter::navigationTitle(m_categoryID, m_customTemplates.size());
}

bool TemplateChooserView::showsEmptyState() const
{
    // Under "all" or a category, a result without matches leaves a grid without cards instead.
    return m_categoryID == TemplateChooserFilter::mineID
        && TemplateChooserFilter::filteredCustomTemplates(m_customTemplates, m_categoryID, searchText()).isEmpty();
}

void TemplateChooserView::requestDeletion(const ComicCustomPageTemplate& savedTemplate)
{
    // One confirmation at a time; a second request would replace the pending template beneath the
    // open question. The QPointer turns null when the box is destroyed, which lets the next
    // request through.
    if (m_confirmation)
        return;
    // A copy is stored because the answer comes after this call has returned, when the caller's
    // reference may no longer be valid.
    m_pendingDeletion = savedTemplate;
    m_confirmation = new QMessageBox(QMessageBox::Warning, ComicLocalization::text("Delete Saved Template?"),
                                     ComicLocalization::text("This removes the saved template from My Templates. Existing comic pages are unchanged."),
                                     QMessageBox::NoButton, this);
    QPushButton* cancel = m_confirmation->addButton(ComicLocalization::text("Cancel"), QMessageBox::RejectRole);
    QPushButton* remove = m_confirmation->addButton(ComicLocalization::text("Delete Template"), QMessageBox::DestructiveRole);
    // Return and Escape both land on Cancel, so deleting takes a deliberate press of the other
    // button.
    m_confirmation->setDefaultButton(cancel);
    widenForTitle(m_confirmation);
    m_confirmation->setEscapeButton(cancel);
    // Connected before the box is presented, so the answer cannot be missed. Any way of closing
    // that is not a press of the delete button compares unequal and counts as a refusal.
    connect(m_confirmation, &QMessageBox::finished, this,
            [this, remove, box = m_confirmation.data()] { confirmationFinished(box->clickedButton() == remove); });
    // Over the chooser, which is the window's open sheet.
    SheetHost::presentAlert(this, m_confirmation);
}

// Whichever way the confirmation closes, nothing stays pending; only "Delete Template" deletes.
void TemplateChooserView::confirmationFinished(bool deleteConfirmed)
{
    // The member is emptied before the callback runs, since the callback may call back into the
    // chooser with a new list. The local copy keeps the id valid meanwhile.
    const std::optional<ComicCustomPageTemplate> pending = std::exchange(m_pendingDeletion, std::nullopt);
    if (deleteConfirmed && pending && m_actions.onDeleteCustom)
        m_actions.onDeleteCustom(pending->id);
}
