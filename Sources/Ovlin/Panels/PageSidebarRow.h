#pragma once

#include <QStyledItemDelegate>

class PageListModel;
class PageThumbnailCache;
struct ComicPage;

// Paints one row of the page sidebar on one line, items centred vertically and 8 points apart:
// the page's miniature (64 x 84), the page's name over its size text, flexible space, and the
// page number at the trailing end. The selected row sits on a soft accent background.
class PageSidebarRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;
    static constexpr int spacing = 8;

    PageSidebarRowDelegate(const PageListModel* model, PageThumbnailCache* cache, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The miniature with its shadow, its top-left corner at `cardTopLeft`.
    virtual void paintMiniature(QPainter& painter, const QPointF& cardTopLeft, const ComicPage& page,
                                const QPalette& palette) const;

private:
    const PageListModel* m_model;
    PageThumbnailCache* m_cache;
};
