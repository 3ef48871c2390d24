#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "Catalogs/ComicAssetCatalog.h"
#include "Model/ComicEnums.h"

class QScrollArea;

// One tile of the element shelf: a plain button drawn as a rounded rectangle. A click (press and
// release without moving) calls its action; a move past the desktop's drag distance offers its
// drag text instead and calls nothing. Tiles without a drag text only click.
class ShelfTile : public QAbstractButton {
    Q_OBJECT

public:
    ShelfTile(QSize size, QWidget* parent);

    void setOnInsert(std::function<void()> onInsert) { m_onInsert = std::move(onInsert); }
    // The plain text a drag offers; empty when the tile is not dragged.
    virtual QString dragText() const { return {}; }

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Draws what the tile shows on its fill, inside its rectangle.
    virtual void paintContent(QPainter& painter) = 0;
    virtual QColor fillColor() const;
    virtual QColor outlineColor() const;

private:
    QSize m_size;
    std::function<void()> m_onInsert;
    std::optional<QPoint> m_pressPosition;
};

// A tile that inserts an element of one kind: its symbol above its name.
class ElementShelfItem : public ShelfTile {
    Q_OBJECT

public:
    ElementShelfItem(ComicElementKind kind, QWidget* parent);
    ComicElementKind kind() const { return m_kind; }
    QString dragText() const override;
    // The symbol of each kind the shelf offers.
    static QString symbolName(ComicElementKind kind);

protected:
    void paintContent(QPainter& painter) override;

private:
    ComicElementKind m_kind;
};

// A tile that inserts one of the common balloons, showing its picture (or a balloon symbol when
// the picture is missing).
class QuickBalloonShelfItem : public ShelfTile {
    Q_OBJECT

public:
    QuickBalloonShelfItem(const ComicAsset& asset, QWidget* parent);
    const ComicAsset& asset() const { return m_asset; }
    QString dragText() const override;
    // Whether the picture turned out missing, so that the symbol shows in its place.
    bool showsFallback() const { return m_showsFallback; }
    // Whether the picture is still being made (the tile shows its frame alone meanwhile).
    bool isWaitingForPicture() const { return m_waiting; }

protected:
    void paintContent(QPainter& painter) override;

private:
    ComicAsset m_asset;
    bool m_showsFallback = false;
    bool m_waiting = true;
};

// The two buttons that open the asset library and the art fonts.
class ShelfLibraryButton : public ShelfTile {
    Q_OBJECT

public:
    // `text` is the button's text().
    ShelfLibraryButton(const QString& symbolName, const QString& text, QWidget* parent);

protected:
    void paintContent(QPainter& painter) override;
    QColor fillColor() const override;
    QColor outlineColor() const override;

private:
    QString m_symbolName;
};

// The strip under the canvas from which elements are added: "Elements", a row that scrolls
// sideways (the vertical wheel scrolls it too) holding a tile for each kind but sticker, the
// common balloons and the library buttons, and the hint "Drag onto the page". It keeps no state
// and changes nothing itself: a click calls one of its actions, a drag offers a text payload that
// the page canvas reads on drop.
class ElementShelfView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(ComicElementKind)> onInsertKind;
        std::function<void(const ComicAsset&)> onInsertAsset;
        std::function<void()> onBrowseAssets;
        std::function<void()> onBrowseFonts;
    };

    static constexpr int stripHeight = 72;

    explicit ElementShelfView(Actions actions, QWidget* parent = nullptr);

    QList<ElementShelfItem*> kindTiles() const { return m_kindTiles; }
    QList<QuickBalloonShelfItem*> balloonTiles() const { return m_balloonTiles; }
    ShelfLibraryButton* assetsButton() const { return m_assetsButton; }
    ShelfLibraryButton* fontsButton() const { return m_fontsButton; }
    QScrollArea* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Actions m_actions;
    QList<ElementShelfItem*> m_kindTiles;
    QList<QuickBalloonShelfItem*> m_balloonTiles;
    ShelfLibraryButton* m_assetsButton = nullptr;
    ShelfLibraryButton* m_fontsButton = nullptr;
    QScrollArea* m_row = nullptr;
};
