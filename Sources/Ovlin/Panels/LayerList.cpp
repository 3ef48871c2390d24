/*
 * Turns a row click into the row number, the part under the release point and the held modifier
 * keys, and passes them to the installed handler.
 */
#include "LayerList.h"

#include <QMouseEvent>

LayerList::LayerList(QWidget* parent) : PageSidebarList(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setMouseTracking(true);
}

void LayerList::rowClicked(int row, QMouseEvent* release)
{
    if (m_onClick)
        m_onClick(row, LayerRow::partAt(visualRect(model()->index(row, 0)), release->position().toPoint()),
                  release->modifiers());
}
