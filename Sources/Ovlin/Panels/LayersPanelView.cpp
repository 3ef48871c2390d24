/*
 * Builds the layers sheet and turns clicks and row drags into edits of the page or the selection.
 * An action reads the current value through a binding, changes a copy, writes it back and calls
 * refresh, which reads both bindings again and hands the result to the list model. The list runs
 * opposite to the page's drawing order, so row numbers must be converted before they index the
 * page's elements. While the page binding holds nothing, a placeholder takes the list's place.
 */
#include "LayersPanelView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Panels/LayerList.h"
#include "Panels/LayerListModel.h"

namespace {

QLabel* secondaryLabel(const QString& content)
{
    auto* label = new QLabel(content);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary(palette));
    label->setPalette(palette);
    return label;
}

constexpr int placeholderSymbolSize = 40;

}

LayersPanelView::LayersPanelView(Binding<std::optional<ComicPage>> page, Binding<QSet<QUuid>> selection,
                                 QWidget* parent)
    : QDialog(parent), m_page(std::move(page)), m_selection(std::move(selection))
{
    setWindowTitle(ComicLocalization::text("Layers"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(minimumSheetWidth, minimumSheetHeight);

    m_model = new LayerListModel(this);
    // Created without a parent; the stacked widget takes ownership when the list is added to it.
    m_list = new LayerList;
    m_list->setModel(m_model);
    // A view does not own its delegate, so the list is also made its parent. The model has the
    // dialog as parent for the same reason.
    m_list->setItemDelegate(new LayerRow(m_list));
    m_list->setMoveHandler([this](const QSet<qint64>& rows, qint64 destination) { moveRows(rows, destination); });
    m_list->setClickHandler([this](int row, LayerRow::Part part, Qt::KeyboardModifiers modifiers) {
        clickRow(row, part, modifiers);
    });

    m_content = new QStackedWidget;
    m_placeholder = makePlaceholder();
    m_content->addWidget(m_list);
    m_content->addWidget(m_placeholder);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(16);
    layout->addWidget(makeHeader());
    layout->addWidget(m_content, 1);
    // Comes last because it needs the model, the list, the placeholder and the stack to exist.
    refresh();
}

QWidget* LayersPanelView::makeHeader()
{
    auto* header = new QWidget;
    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    auto* title = new QLabel(ComicLocalization::text("Layers"));
    title->setFont(OVTypography::title());
    titles->addWidget(title);
    titles->addWidget(secondaryLabel(ComicLocalization::text("Frontmost elements appear first.")));

    m_doneButton = new QPushButton(ComicLocalization::text("Done"));
    // As the default button it is also pressed by Enter in the dialog.
    m_doneButton->setDefault(true);
    connect(m_doneButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(titles);
    row->addStretch(1);
    row->addWidget(m_doneButton, 0, Qt::AlignTop);
    return header;
}

QWidget* LayersPanelView::makePlaceholder()
{
    auto* placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("noPagePlaceholder"));
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("noPageSymbol"));
    symbol->setPixmap(SymbolIcon::icon(QStringLiteral("square.3.layers.3d"), OVColors::textSecondary())
                          .pixmap(placeholderSymbolSize, placeholderSymbolSize));
    symbol->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(ComicLocalization::text("No Page"));
    title->setFont(OVTypography::heading());
    title->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(placeholder);
    // Equal stretches above and below keep the symbol and title vertically centred.
    layout->addStretch(1);
    layout->addWidget(symbol);
    layout->addWidget(title);
    layout->addStretch(1);
    return placeholder;
}

bool LayersPanelView::showsNoPage() const
{
    return m_content->currentWidget() == m_placeholder;
}

void LayersPanelView::refresh()
{
    const std::optional<ComicPage> page = m_page.get();
    m_content->setCurrentWidget(page ? static_cast<QWidget*>(m_list) : m_placeholder);
    // Without a page the rows are emptied as well, not just hidden behind the placeholder, so
    // clickRow finds no row to act on.
    m_model->setElements(page ? page->elements : ComicElementList());
    m_model->setSelection(m_selection.get());
}

Binding<ComicElement> LayersPanelView::binding(const QUuid& elementID) const
{
    // The closures hold copies of the page binding and the id, not a pointer to this view. Each
    // read or write fetches the page anew.
    const Binding<std::optional<ComicPage>> page = m_page;
    auto read = [page, elementID] {
        if (const std::optional<ComicPage> current = page.get())
            for (const ComicElement& element : current->elements)
                if (element.id == elementID)
                    return element;
        return ComicElement::make(ComicElementKind::panel, CanvasPoint{0, 0});
    };
    auto write = [page, elementID](const ComicElement& element) {
        std::optional<ComicPage> current = page.get();
        if (!current)
            return;
        // The element is replaced in a page fetched just now, so changes made elsewhere in the
        // page since the read are kept. Changes to this same element are overwritten as a whole.
        if (ComicElement* stored = current->elements.writableElement(elementID)) {
            *stored = element;
            page.set(current);
        }
    };
    return {read, write};
}

void LayersPanelView::toggleSelection(const QUuid& elementID, Qt::KeyboardModifiers modifiers)
{
    // Starts empty, so a plain click on the only selected element leaves it selected.
    QSet<QUuid> selection;
    if (modifiers & Qt::ShiftModifier) {
        selection = m_selection.get();
        // remove() returns false when the id was not in the set, which makes this a toggle: Shift
        // on B turns {A, B} into {A}, and a second one restores {A, B}.
        if (!selection.remove(elementID))
            selection.insert(elementID);
    } else {
        selection.insert(elementID);
    }
    m_selection.set(selection);
    refresh();
}

// If the element has vanished, the write stores nothing and the refresh drops its row. The same
// holds for toggleLock.
void LayersPanelView::togglePin(const QUuid& elementID)
{
    const Binding<ComicElement> element = binding(elementID);
    ComicElement changed = element.get();
    changed.isPinned = !changed.isPinned.value_or(false);
    element.set(changed);
    refresh();
}

void LayersPanelView::toggleLock(const QUuid& elementID)
{
    const Binding<ComicElement> element = binding(elementID);
    ComicElement changed = element.get();
    changed.isLocked = !changed.isLocked;
    element.set(changed);
    refresh();
}

void LayersPanelView::moveRows(const QSet<qint64>& rows, qint64 destination)
{
    std::optional<ComicPage> page = m_page.get();
    if (!page)
        return;
    // A drop that leaves the order as it was is still written; the page binding has to treat an
    // equal page as no change.
    page->elements = reorderedElements(page->elements, rows, destination);
    m_page.set(page);
    refresh();
}

// With drawing order A B C D the rows read D C B A. Moving row 0 before row 2 gives block {3},
// rest {2, 1, 0} and insertAt 1, so the list becomes C D B A and the returned drawing order A B D
// C.
ComicElementList LayersPanelView::reorderedElements(const ComicElementList& drawingOrder,
                                                       const QSet<qint64>& rows, qint64 destination)
{
    // Rows run frontmost first: row r is drawing-order index count - 1 - r. The elements are
    // taken over shared, so the write changes only the page's order.
    const qint64 count = drawingOrder.size();
    QList<qsizetype> block;
    QList<qsizetype> rest;
    // Counts a position within rest, not within the original rows: dragged rows above the
    // destination are taken out and must not be counted.
    qint64 insertAt = 0;
    // Going by row number keeps the block in list order, whatever order the set yields, and closes
    // gaps between scattered rows. Numbers outside the list match nothing, and a destination past
    // the end puts the block last.
    for (qint64 row = 0; row < count; ++row) {
        // Rows above the destination that stay put come before the block.
        if (rows.contains(row)) {
            block.append(count - 1 - row);
        } else {
            rest.append(count - 1 - row);
            if (row < destination)
                ++insertAt;
        }
    }
    QList<qsizetype> listOrder = rest.mid(0, insertAt) + block + rest.mid(insertAt);
    ComicElementList moved;
    moved.reserve(count);
    // Walking the list order backwards turns frontmost first into drawing order again.
    for (auto index = listOrder.crbegin(); index != listOrder.crend(); ++index)
        moved.appendShared(drawingOrder, *index);
    return moved;
}

void LayersPanelView::clickRow(int row, LayerRow::Part part, Qt::KeyboardModifiers modifiers)
{
    if (row < 0 || row >= int(m_model->rows().size()))
        return;
    // Copied, not referenced: the calls below refresh the model, which may move or remove the row
    // that holds the id.
    const QUuid id = m_model->rows()[row].id;
    switch (part) {
    case LayerRow::Part::pinButton:
        togglePin(id);
        break;
    case LayerRow::Part::lockButton:
        toggleLock(id);
        break;
    case LayerRow::Part::body:
        toggleSelection(id, modifiers);
        break;
    }
}
