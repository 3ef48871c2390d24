/*
 * Builds the sidebar column (header, page list, add and delete bar, style palette) and links it to
 * its owner through a selection binding and a set of callbacks. Pages flow in through setPages()
 * or setChangedPages() to the model; user actions flow out through the callbacks, and the owner is
 * expected to hand back new pages. The selection runs both ways: showSelection() marks the bound
 * page in the list, and writeSelectionFromList() stores the user's choice in the binding. The flag
 * m_showingSelection keeps the first from setting off the second.
 */
#include "PageSidebarView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/SheetHost.h"
#include "Design/IconOnlyControl.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Panels/ElementStylePaletteView.h"
#include "Panels/PageListModel.h"
#include "Panels/PageSidebarList.h"
#include "Panels/PageSidebarRow.h"
#include "Panels/PageThumbnailCache.h"

namespace {

constexpr int barPadding = 12;
constexpr int barSpacing = 8;
constexpr int headerHorizontalMargin = 14;
constexpr int headerVerticalMargin = 6;


void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Works on a copy of the widget's palette, so colours set earlier for other roles are kept.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

}

// The order matters. The layout needs the cache and the model, the selection model to connect to
// exists once the list has its model, and showSelection() ends by enabling the delete action and
// button, so the menu and the bar must be built before it.
PageSidebarView::PageSidebarView(Binding<std::optional<QUuid>> selection, Actions actions, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_actions(std::move(actions))
{
    setMinimumWidth(minimumColumnWidth);
    setMaximumWidth(maximumColumnWidth);
    m_cache = new PageThumbnailCache(this);
    m_model = new PageListModel(this);
    buildLayout();
    buildRowMenu();
    applyColors();
    // A finished thumbnail repaints the whole viewport, since the signal is not matched to a row
    // here. The empty qOverload picks the update() that takes no arguments.
    connect(m_cache, &PageThumbnailCache::imageReady, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PageSidebarView::writeSelectionFromList);
    showSelection();
}

void PageSidebarView::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QLabel(ComicLocalization::text("Pages"), this);
    m_header->setObjectName(QStringLiteral("pagesHeader"));
    QFont headerFont = OVTypography::label();
    headerFont.setWeight(QFont::DemiBold);
    m_header->setFont(headerFont);
    m_header->setContentsMargins(headerHorizontalMargin, headerVerticalMargin, headerHorizontalMargin,
                                 headerVerticalMargin);
    layout->addWidget(m_header);

    m_list = new PageSidebarList(this);
    m_list->setObjectName(QStringLiteral("pageList"));
    // Setting a model gives the view a new selection model. Calling this again later would leave
    // the constructor's connection on the old one.
    m_list->setModel(m_model);
    // A view does not take ownership of its delegate; making the list its parent is what deletes
    // it.
    m_list->setItemDelegate(new PageSidebarRowDelegate(m_model, m_cache, m_list));
    m_list->setMinimumHeight(minimumListHeight);
    // The list has moved nothing when this runs. The rows change when the owner passes the new
    // order to setPages(), so without an onMove action a drop has no effect.
    m_list->setMoveHandler([this](const QSet<qint64>& rows, qint64 destination) {
        if (m_actions.onMove)
            m_actions.onMove(rows, destination);
    });
    m_list->setRowMenuHandler([this](int, const QPoint& globalPosition) { openRowMenu(globalPosition); });
    layout->addWidget(m_list, 1);

    layout->addWidget(makeBottomBar());

    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(m_divider);

    m_palette = new ElementStylePaletteView(
        [this](const ComicElementStyle& style) {
            if (m_actions.onApplyStyle)
                m_actions.onApplyStyle(style);
        },
        ElementStyleGridColumns{}, this);
    m_palette->setFixedHeight(paletteHeight);
    layout->addWidget(m_palette);
}

QWidget* PageSidebarView::makeBottomBar()
{
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("pageBar"));
    // A plain child widget does not paint its Window colour by itself; without this the colour set
    // in applyColors() would not show.
    m_bar->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(barPadding, barPadding, barPadding, barPadding);
    layout->setSpacing(barSpacing);

    m_addButton = new QToolButton(m_bar);
    m_addButton->setObjectName(QStringLiteral("addPageButton"));
    m_addButton->setAutoRaise(true);
    IconOnlyControl::configure(m_addButton, QStringLiteral("plus"), ComicLocalization::text("Add page"));
    connect(m_addButton, &QToolButton::clicked, this, [this] {
        if (m_actions.onAdd)
            m_actions.onAdd();
    });

    m_deleteButton = new QToolButton(m_bar);
    m_deleteButton->setObjectName(QStringLiteral("deletePageButton"));
    m_deleteButton->setAutoRaise(true);
    IconOnlyControl::configure(m_deleteButton, QStringLiteral("minus"), ComicLocalization::text("Delete selected page"));
    connect(m_deleteButton, &QToolButton::clicked, this, &PageSidebarView::confirmDeletion);

    layout->addWidget(m_addButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_deleteButton, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return m_bar;
}

void PageSidebarView::buildRowMenu()
{
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("pageRowMenu"));
    m_duplicateAction = m_rowMenu->addAction(SymbolIcon::icon(QStringLiteral("plus.square.on.square")),
                                             ComicLocalization::text("Duplicate Page"));
    m_deleteAction = m_rowMenu->addAction(ComicLocalization::text("Delete Page"));
    // Both act on the selected page, whichever row the menu was opened on.
    connect(m_duplicateAction, &QAction::triggered, this, [this] {
        if (m_actions.onDuplicate)
            m_actions.onDuplicate();
    });
    connect(m_deleteAction, &QAction::triggered, this, &PageSidebarView::confirmDeletion);
}

void PageSidebarView::setPages(const QList<ComicPage>& pages)
{
    // Rows removed or moved under the selection change the list's selection on the way; none of
    // that is the user's choice, so it is not written back. The owner's selection is shown after.
    m_showingSelection = true;
    m_model->setPages(pages);
    m_showingSelection = false;
    showSelection();
}

// The model may fall back to a full merge that removes or moves rows, so the selection needs the
// same protection as in setPages().
void PageSidebarView::setChangedPages(const QList<ComicPage>& pages, const QSet<QUuid>& changedIDs)
{
    m_showingSelection = true;
    m_model->setChangedPages(pages, changedIDs);
    m_showingSelection = false;
    showSelection();
}

void PageSidebarView::setStyles(const QList<ComicElementStyle>& styles)
{
    m_palette->setStyles(styles);
}

void PageSidebarView::setSelectedElement(const std::optional<ComicElement>& element)
{
    m_palette->setSelectedElement(element);
}

// The reference is to the model's own list, which the next setPages() or setChangedPages() changes
// in place. Copy it to keep an older state.
const QList<ComicPage>& PageSidebarView::pages() const
{
    return m_model->pages();
}

// The binding decides and the list follows. An empty binding, no selected page, or an id that has
// no row all end with nothing marked. The flag is set to false at the end, not put back to its
// former value, so a caller that raised it must not count on it afterwards.
void PageSidebarView::showSelection()
{
    const std::optional<QUuid> selected = m_selection ? m_selection.get() : std::nullopt;
    const std::optional<int> row = selected ? m_model->row(*selected) : std::nullopt;
    m_showingSelection = true;
    QItemSelectionModel* selectionModel = m_list->selectionModel();
    if (row) {
        const QModelIndex index = m_model->index(*row);
        // A row already marked is left alone, so refreshing the pages does not scroll the list
        // back to the selection while the user looks elsewhere.
        if (!selectionModel->isSelected(index)) {
            selectionModel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            // A list without its size yet would scroll for nothing and cut off its first row.
            if (m_list->isVisible())
                m_list->scrollTo(index);
        }
    } else {
        selectionModel->clearSelection();
    }
    m_showingSelection = false;
    updateEnabledStates();
}

// Runs on every selection change in the list, including those made by showSelection() and by model
// updates; the flag filters these out. It passes on the page's id, not its row, because rows shift
// when pages are moved.
void PageSidebarView::writeSelectionFromList()
{
    if (m_showingSelection)
        return;
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // Only a click on a row writes the selection; a row deselected by the keyboard writes
    // nothing and the window's page stays marked.
    if (!rows.isEmpty() && m_selection)
        m_selection.set(m_model->page(rows.first().row()).id);
    // Brings the list back in line with the binding after the write, or marks the bound page again
    // when nothing was written. The changes this makes return at the flag, so it does not loop.
    showSelection();
}

// The last page cannot be deleted from here. With 1 page both controls are off; with 2 pages and
// no selection the menu's delete is on and the bar's is off; with 2 pages and a selection both are
// on.
void PageSidebarView::updateEnabledStates()
{
    const bool severalPages = m_model->rowCount() >= 2;
    const bool hasSelection = m_selection && m_selection.get().has_value();
    // The menu's delete is held back only by the page count; the bar's also needs a selection.
    m_deleteAction->setEnabled(severalPages);
    m_deleteButton->setEnabled(severalPages && hasSelection);
}

void PageSidebarView::openRowMenu(const QPoint& globalPosition)
{
    // The binding can change without a call into this view, so the states are read afresh just
    // before the menu appears.
    updateEnabledStates();
    m_rowMenu->popup(globalPosition);
}

// Both delete controls lead here. Nothing is deleted until the box finishes with the destructive
// button. The callback carries no page id, so which page goes is up to the owner when onDelete
// runs, not when the question was asked.
void PageSidebarView::confirmDeletion()
{
    // One question at a time: a second request while the box is open is dropped.
    if (m_deleteConfirmation)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ovlin"), ComicLocalization::text("Delete this page?"),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("deletePageConfirmation"));
    box->setInformativeText(
        ComicLocalization::text("The page and every element on it will be removed. You can undo this action before saving."));
    QPushButton* cancel = box->addButton(ComicLocalization::text("Cancel"), QMessageBox::RejectRole);
    QPushButton* remove = box->addButton(ComicLocalization::text("Delete Page"), QMessageBox::DestructiveRole);
    // Escape and Return both lead to Cancel, so deleting takes a deliberate choice of the other
    // button.
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    m_deleteConfirmation = box;
    connect(box, &QDialog::finished, this, [this, box, remove] {
        // Compares the button itself, so closing the box in another way counts as a refusal.
        const bool confirmed = box->clickedButton() == remove;
        m_deleteConfirmation = nullptr;
        // The box is still sending its finished signal here; deleting it at once would destroy the
        // sender during its own call.
        box->deleteLater();
        if (confirmed && m_actions.onDelete)
            m_actions.onDelete();
    });
    SheetHost::presentAlert(this, box);
}

QSize PageSidebarView::sizeHint() const
{
    // The width is the preferred column width, within the limits set in the constructor; the
    // height is left to the layout.
    return QSize(idealColumnWidth, QWidget::sizeHint().height());
}

// These colours are written into each widget's own palette and do not follow the application's, so
// they must be set again after a theme change. All four widgets must exist by then.
void PageSidebarView::applyColors()
{
    setColor(m_header, QPalette::WindowText, OVColors::textSecondary());
    setColor(m_bar, QPalette::Window, OVColors::surfaceSubtle());
    setColor(m_list, QPalette::Base, OVColors::surfaceBase());
    // A plain frame line is drawn in the text colour; the divider is a separator.
    setColor(m_divider, QPalette::WindowText, OVColors::border());
}

void PageSidebarView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Reacts to the application's palette alone. The setPalette() calls in applyColors() send
    // PaletteChange events instead, so they do not start this again.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}
