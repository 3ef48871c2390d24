#include "LayerList.h"

#include <QApplication>
#include <QMouseEvent>
#include <utility>

LayerList::LayerList(QWidget* parent) : PageSidebarList(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
}

void LayerList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    m_pressPosition = event->position().toPoint();
    PageSidebarList::mousePressEvent(event);
}

void LayerList::mouseMoveEvent(QMouseEvent* event)
{
    // The item view starts drags only from selected rows, and this list selects nothing.
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressedRow = -1;
        startDrag(Qt::MoveAction);
        return;
    }
    PageSidebarList::mouseMoveEvent(event);
}

void LayerList::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressedRow = std::exchange(m_pressedRow, -1);
    const QModelIndex index = indexAt(event->position().toPoint());
    PageSidebarList::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || pressedRow < 0 || !index.isValid() || index.row() != pressedRow)
        return;
    if (m_onClick)
        m_onClick(pressedRow, LayerRow::partAt(visualRect(index), event->position().toPoint()), event->modifiers());
}

void LayerList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click is one more click on the row or button, not an edit.
    mousePressEvent(event);
}
