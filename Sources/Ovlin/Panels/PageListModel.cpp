#include "PageListModel.h"

#include <QHash>
#include <cmath>
#include <limits>

#include "Model/ComicLocalization.h"

namespace {

// A page side as the row shows it: the fraction dropped towards zero. The model refuses sizes
// that are not finite when a project opens; one that gets here anyway reads as 0.
qint64 wholePoints(double points)
{
    if (!std::isfinite(points))
        return 0;
    constexpr double limit = double(std::numeric_limits<qint64>::max() / 2);
    return qint64(std::trunc(std::clamp(points, -limit, limit)));
}

}

PageListModel::PageListModel(QObject* parent) : QAbstractListModel(parent) { }

void PageListModel::setPages(const QList<ComicPage>& pages)
{
    removeRowsMissingFrom(pages);
    for (int target = 0; target < int(pages.size()); ++target)
        placeRow(target, pages);
    if (m_pages.size() > pages.size()) {
        beginRemoveRows(QModelIndex(), int(pages.size()), int(m_pages.size()) - 1);
        m_pages.resize(pages.size());
        endRemoveRows();
    }
}

void PageListModel::setChangedPages(const QList<ComicPage>& pages, const QSet<QUuid>& changedIDs)
{
    if (pages.size() != m_pages.size()) {
        setPages(pages);
        return;
    }
    QList<int> changedRows;
    for (int row = 0; row < int(pages.size()); ++row) {
        if (!changedIDs.contains(pages[row].id))
            continue;
        if (m_pages[row].id != pages[row].id) {
            setPages(pages);
            return;
        }
        changedRows.append(row);
    }
    for (int row : changedRows) {
        if (m_pages[row] == pages[row])
            continue;
        m_pages[row] = pages[row];
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    }
}

void PageListModel::removeRowsMissingFrom(const QList<ComicPage>& pages)
{
    // Counted, so that a list holding an id twice keeps as many rows of it as it has pages.
    QHash<QUuid, int> remaining;
    for (const ComicPage& page : pages)
        ++remaining[page.id];
    QList<int> missing;
    for (int row = 0; row < int(m_pages.size()); ++row) {
        int& count = remaining[m_pages[row].id];
        if (count > 0)
            --count;
        else
            missing.append(row);
    }
    for (auto row = missing.crbegin(); row != missing.crend(); ++row) {
        beginRemoveRows(QModelIndex(), *row, *row);
        m_pages.removeAt(*row);
        endRemoveRows();
    }
}

void PageListModel::placeRow(int target, const QList<ComicPage>& pages)
{
    // Rows before `target` already match. Bring the wanted page's row to `target`: when the row
    // standing there is the one that left (the wanted row follows it), move that row down to its
    // new place, so that moving one page costs one row move; otherwise move the wanted row up,
    // or insert it when it is new.
    const ComicPage& page = pages[target];
    const int count = int(m_pages.size());
    if (target < count && m_pages[target].id != page.id && target + 1 < count
        && m_pages[target + 1].id == page.id) {
        for (int later = target + 1; later < int(pages.size()); ++later) {
            if (pages[later].id == m_pages[target].id) {
                const int destination = std::min(later, count - 1);
                beginMoveRows(QModelIndex(), target, target, QModelIndex(), destination + 1);
                m_pages.move(target, destination);
                endMoveRows();
                break;
            }
        }
    }
    int found = -1;
    for (int row = target; row < int(m_pages.size()); ++row) {
        if (m_pages[row].id == page.id) {
            found = row;
            break;
        }
    }
    if (found < 0) {
        beginInsertRows(QModelIndex(), target, target);
        m_pages.insert(target, page);
        endInsertRows();
        return;
    }
    if (found != target) {
        beginMoveRows(QModelIndex(), found, found, QModelIndex(), target);
        m_pages.move(found, target);
        endMoveRows();
    }
    if (!(m_pages[target] == page)) {
        m_pages[target] = page;
        const QModelIndex changed = index(target);
        emit dataChanged(changed, changed);
    }
}

std::optional<int> PageListModel::row(const QUuid& pageID) const
{
    for (int row = 0; row < int(m_pages.size()); ++row)
        if (m_pages[row].id == pageID)
            return row;
    return std::nullopt;
}

int PageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant PageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_pages.size()))
        return {};
    const ComicPage& page = m_pages[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return page.name;
    case Qt::AccessibleTextRole:
        return accessibleText(page, index.row());
    case PageIDRole:
        return page.id;
    case NumberTextRole:
        return numberText(index.row());
    case SizeTextRole:
        return sizeText(page);
    default:
        return {};
    }
}

Qt::ItemFlags PageListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QString PageListModel::numberText(int row)
{
    return QString::number(row + 1);
}

QString PageListModel::sizeText(const ComicPage& page)
{
    return ComicLocalization::text(QStringLiteral("%1 \u00D7 %2 pt"))
        .arg(QString::number(wholePoints(page.width)), QString::number(wholePoints(page.height)));
}

QString PageListModel::accessibleText(const ComicPage& page, int row)
{
    return ComicLocalization::text(QStringLiteral("%1, page %2")).arg(page.name, QString::number(row + 1));
}
