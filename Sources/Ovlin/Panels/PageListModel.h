#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

#include "Model/ComicPage.h"

// The page sidebar's rows: one per page, in document order, each known by its page's id. A new
// page list is merged into the rows in place (removals, moves, insertions and changed values
// reported one by one, never as a reset), so that the list keeps its scroll position, its
// selection and its rows' identity while pages are edited, added or moved.
class PageListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PageIDRole = Qt::UserRole + 1,  // the page's id as a QUuid
        NumberTextRole,                 // "1", "2", … by position
        SizeTextRole,                   // "612 × 792 pt"
    };

    explicit PageListModel(QObject* parent = nullptr);

    void setPages(const QList<ComicPage>& pages);
    // The same when only the pages with the given ids may have changed and the list kept its
    // pages in order: only their rows are read again, so the other rows (and their miniatures)
    // are left alone. A list that no longer matches the rows is merged as setPages() does.
    void setChangedPages(const QList<ComicPage>& pages, const QSet<QUuid>& changedIDs);
    const QList<ComicPage>& pages() const { return m_pages; }
    const ComicPage& page(int row) const { return m_pages.at(row); }
    // The first row showing the page with this id.
    std::optional<int> row(const QUuid& pageID) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row texts, looked up in the localisation by their English formats.
    static QString numberText(int row);
    static QString sizeText(const ComicPage& page);
    static QString accessibleText(const ComicPage& page, int row);

private:
    void removeRowsMissingFrom(const QList<ComicPage>& pages);
    void placeRow(int target, const QList<ComicPage>& pages);

    QList<ComicPage> m_pages;
};
