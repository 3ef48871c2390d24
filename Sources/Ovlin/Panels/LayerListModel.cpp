/*
 * Keeps the list's rows as a reversed copy of the page's elements and turns a new element list
 * into single row changes. setElements first drops rows that have no counterpart, then settles
 * positions from the top down, so the rows above the current target are already final. Selection
 * is a separate id set that data() consults, so changing it reorders nothing.
 */
#include "LayerListModel.h"

#include <QHash>
#include <algorithm>
#include <utility>

#include "Panels/LayerRow.h"

LayerListModel::LayerListModel(QObject* parent) : QAbstractListModel(parent) { }

void LayerListModel::setElements(const ComicElementList& drawingOrder)
{
    ComicElementList wanted(drawingOrder.crbegin(), drawingOrder.crend());
    // Removing first spares needless moves: with rows A B C and B C wanted, dropping A leaves both
    // others in place.
    removeRowsMissingFrom(wanted);
    for (int target = 0; target < int(wanted.size()); ++target)
        placeRow(target, wanted[target]);
    if (m_rows.size() > wanted.size()) {
        beginRemoveRows(QModelIndex(), int(wanted.size()), int(m_rows.size()) - 1);
        m_rows.resize(wanted.size());
        endRemoveRows();
    }
}

void LayerListModel::removeRowsMissingFrom(const ComicElementList& wanted)
{
    // Counted, so that a page holding an id twice keeps as many rows of it as it has elements.
    QHash<QUuid, int> remaining;
    for (const ComicElement& element : wanted)
        ++remaining[element.id];
    // Runs from the bottom so that a removal does not shift the rows still to be checked. With two
    // rows of an id and one wanted, the lower one stays.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        // An id that is not wanted gets a count of 0 here, which sends its row to removal.
        int& count = remaining[m_rows[row].id];
        if (count > 0) {
            --count;
            continue;
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
}

void LayerListModel::placeRow(int target, const ComicElement& element)
{
    // Rows before `target` already match; bring the element's row up to `target`, or insert it.
    int found = -1;
    // The search begins at the target so that a repeated id cannot take back a row already placed.
    for (int row = target; row < int(m_rows.size()); ++row) {
        if (m_rows[row].id == element.id) {
            found = row;
            break;
        }
    }
    if (found < 0) {
        beginInsertRows(QModelIndex(), target, target);
        m_rows.insert(target, element);
        endInsertRows();
        return;
    }
    if (found != target) {
        // The row can only move up here, so the destination given to Qt equals its final index; a
        // downward move would need one more.
        beginMoveRows(QModelIndex(), found, found, QModelIndex(), target);
        m_rows.move(found, target);
        endMoveRows();
    }
    // Unchanged elements report nothing; a changed one reports without a role list, which means
    // all roles.
    if (!(m_rows[target] == element)) {
        m_rows.writable(target) = element;
        emit dataChanged(index(target), index(target));
    }
}

void LayerListModel::setSelection(const QSet<QUuid>& selection)
{
    // The new set is stored before the signals go out, so a view that reads data() in response
    // sees the new state.
    const QSet<QUuid> previous = std::exchange(m_selection, selection);
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const QUuid& id = m_rows[row].id;
        if (previous.contains(id) != m_selection.contains(id))
            emit dataChanged(index(row), index(row), {IsSelectedRole});
    }
}

int LayerListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LayerListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ComicElement& element = m_rows[index.row()];
    const bool pinned = element.isPinned.value_or(false);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return LayerRow::title(element);
    case Qt::AccessibleDescriptionRole:
    case SubtitleRole:
        return LayerRow::subtitle(element);
    case ElementIDRole:
        return element.id;
    case SymbolRole:
        return LayerRow::kindSymbol(element.kind);
    case IsSelectedRole:
        return m_selection.contains(element.id);
    case IsPinnedRole:
        return pinned;
    case IsLockedRole:
        return element.isLocked;
    case PinLabelRole:
        return LayerRow::pinLabel(pinned);
    case LockLabelRole:
        return LayerRow::lockLabel(element.isLocked);
    default:
        return {};
    }
}

Qt::ItemFlags LayerListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}
