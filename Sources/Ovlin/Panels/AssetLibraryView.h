#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "Catalogs/ComicAssetCatalog.h"

class QComboBox;
class ElidedPartLabel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The assets a library grid shows, one row each. A row drags as the asset payload.
class AssetLibraryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { assetIDRole = Qt::UserRole + 1 };

    explicit AssetLibraryModel(QObject* parent = nullptr);

    void setAssets(QList<ComicAsset> assets);
    const QList<ComicAsset>& assets() const { return m_assets; }
    const ComicAsset& asset(const QModelIndex& index) const { return m_assets.at(index.row()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The plain-text asset payload of the first index; the caller owns it.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    QList<ComicAsset> m_assets;
};

// Draws one card of the library grid: the picture on a rounded thumbnail area (a scene covers it,
// anything else fits inside it), the name and the category below, on a rounded card. Until the
// picture is ready the card shows its frame; a missing picture shows a symbol instead.
class ComicAssetCard : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int thumbnailHeight = 92;
    static constexpr int inset = 8;

    explicit ComicAssetCard(QObject* parent = nullptr);

    // The height of every card.
    static int cardHeight();
    // "Fill a panel with <name>" for a scene, else "Add <name> to the current page".
    static QString toolTip(const ComicAsset& asset);
    // The tooltip's first words, the name, ", " and the category's display name.
    static QString accessibleLabel(const ComicAsset& asset);
    // Where the thumbnail area of a card drawn in `cardRect` lies.
    static QRect thumbnailRect(const QRect& cardRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The size the grid gives every card, and the cell each card sits in the middle of.
    void setCardSize(QSize size) { m_cardSize = size; }
    void setCellSize(QSize size) { m_cellSize = size; }

private:
    QSize m_cardSize{116, 150};
    QSize m_cellSize{128, 162};
};

// The card grid: as many columns as fit at 116 points or more with 12 between them, each then
// widened up to 148, centred; the cards do not move and are only dragged out.
class AssetGridView : public QListView {
    Q_OBJECT

public:
    static constexpr int minimumColumnWidth = 116;
    static constexpr int maximumColumnWidth = 148;
    static constexpr int gap = 12;
    static constexpr int inset = 16;

    explicit AssetGridView(QWidget* parent = nullptr);

    // The number of columns and the width of each card for a viewport `width` wide (the viewport
    // holds half a gap beside the outer cards).
    struct Columns {
        int count;
        int width;
    };
    static Columns columnsFor(int width);
    Columns columns() const { return m_columns; }

signals:
    // A card was pressed and released in place: every such click counts, the second of a
    // double-click too.
    void cardClicked(const QModelIndex& index);
    // A card's drag is about to start, and it has ended (dropped or not).
    void cardDragStarting();
    void cardDragEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The grid selects nothing, which stops the list view from starting drags and makes it drop
    // the second click of a double-click; the card's clicks and drags are handled here instead.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateGrid();
    void dragCard(const QModelIndex& index, QPoint pressPosition);

    ComicAssetCard* m_card;
    // The card under the last left press and where it was, until the release or a drag.
    QPersistentModelIndex m_pressedCard;
    QPoint m_pressPosition;
    Columns m_columns{1, minimumColumnWidth};
};

// The sheet of the comic asset library: the categories with their counts on the left; on the
// right a header with the number of assets shown, a hint and the collection picker, and the card
// grid (or a placeholder naming the search when nothing matches); the search field and "Done"
// above. A click on a card calls `onInsert` and leaves the sheet open; a drag offers the asset's
// payload, and while it runs the sheet steps aside (hidden, so that it neither covers the page
// nor blocks drops on its window) and comes back when the drag ends. Each presentation is a new
// sheet that starts on all assets, all collections and no search.
class AssetLibraryView : public QDialog {
    Q_OBJECT

public:
    using InsertAction = std::function<void(const ComicAsset&)>;

    explicit AssetLibraryView(InsertAction onInsert, QWidget* parent = nullptr);

    const QString& categoryID() const { return m_categoryID; }
    // Choosing a category sets the collection back to "all"; the search stays.
    void setCategoryID(const QString& categoryID);
    const QString& collectionName() const { return m_collectionName; }
    void setCollectionName(const QString& collectionName);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& searchText);

    QListWidget* sidebar() const { return m_sidebar; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    QComboBox* collectionPicker() const { return m_collections; }
    AssetGridView* grid() const { return m_grid; }
    AssetLibraryModel* model() const { return m_model; }
    // The placeholder shown in place of the grid when no asset matches.
    QWidget* placeholder() const { return m_placeholder; }
    // Its title, which names the search on one line.
    ElidedPartLabel* placeholderTitle() const { return m_placeholderTitle; }
    bool showsPlaceholder() const;

private:
    void buildSidebar();
    QWidget* buildDetail();
    void refresh();
    void refreshCollections();
    void refreshPlaceholder();

    InsertAction m_onInsert;
    // Where the sheet stood when it hid itself for a card's drag: it shows there again when the
    // drag ends.
    std::optional<QPoint> m_steppedAsideAt;
    QString m_categoryID;
    QString m_collectionName;
    QString m_searchText;

    QListWidget* m_sidebar = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_done = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QComboBox* m_collections = nullptr;
    QStackedWidget* m_content = nullptr;
    AssetGridView* m_grid = nullptr;
    AssetLibraryModel* m_model = nullptr;
    QWidget* m_placeholder = nullptr;
    ElidedPartLabel* m_placeholderTitle = nullptr;
    bool m_refreshing = false;
};
