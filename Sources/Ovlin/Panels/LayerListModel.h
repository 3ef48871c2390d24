#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>

#include "Model/ComicElementList.h"

// The layers list's rows: one per element of a page, frontmost first (the reverse of the page's
// drawing order), each known by its element's id. New elements are merged into the rows in
// place (removals, moves, insertions and changed values reported one by one, never as a reset),
// so that rows keep their identity and the list its scroll position while the page changes.
// Whether a row shows as selected comes from the selection set, not from a selection model.
class LayerListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        ElementIDRole = Qt::UserRole + 1,  // QUuid
        SubtitleRole,                      // "Grouped Balloon" or "Balloon"
        SymbolRole,                        // the kind's symbol name
        IsSelectedRole,                    // bool
        IsPinnedRole,                      // bool; absent counts as not pinned
        IsLockedRole,                      // bool
        PinLabelRole,                      // "Unpin layer" / "Pin layer"
        LockLabelRole,                     // "Unlock layer" / "Lock layer"
    };

    explicit LayerListModel(QObject* parent = nullptr);

    // Takes the page's elements in drawing order (the last one frontmost).
    void setElements(const ComicElementList& drawingOrder);
    void setSelection(const QSet<QUuid>& selection);

    // Rows in list order, frontmost first.
    const ComicElementList& rows() const { return m_rows; }
    const QSet<QUuid>& selection() const { return m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void removeRowsMissingFrom(const ComicElementList& wanted);
    void placeRow(int target, const ComicElement& element);

    ComicElementList m_rows;
    QSet<QUuid> m_selection;
};
