#pragma once

#include <QRect>
#include <QStyledItemDelegate>

#include "Model/ComicElement.h"

// Paints one row of the layers list on one line, items centred vertically and 12 points apart,
// 4 points above and below: the kind's symbol in a 24-point box (accent when the row is
// selected), the title over the subtitle, flexible space, then the pin and the lock button.
// A selected row sits on the accent at 10% opacity; nothing else marks selection, so the
// style's own selection and hover painting are left out.
//
// The buttons are painted, not widgets: the list hit-tests their rectangles, and the delegate
// gives each its tooltip.
class LayerRow : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int verticalPadding = 4;
    static constexpr int horizontalPadding = 8;
    static constexpr int spacing = 12;
    static constexpr int iconBoxWidth = 24;
    static constexpr int iconSize = 18;
    static constexpr int buttonSize = 24;

    enum class Part { body, pinButton, lockButton };

    explicit LayerRow(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // --- Geometry of a row rectangle ---
    static QRect iconRect(const QRect& row);
    static QRect lockButtonRect(const QRect& row);
    static QRect pinButtonRect(const QRect& row);
    // Which part of the row a point falls on; the whole rest of the row is its body.
    static Part partAt(const QRect& row, const QPoint& point);

    // --- What a row shows ---
    // The element's text verbatim when it is not empty, else its kind's display name.
    static QString title(const ComicElement& element);
    // "Grouped " and the kind's display name for a grouped element, else the display name.
    static QString subtitle(const ComicElement& element);
    static QString kindSymbol(ComicElementKind kind);
    static QString pinSymbol(bool pinned);
    static QString pinLabel(bool pinned);
    static QString lockSymbol(bool locked);
    static QString lockLabel(bool locked);
};
