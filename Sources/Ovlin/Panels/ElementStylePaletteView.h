#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "Model/ComicElement.h"

class ElementStyleCard;
class QGridLayout;
class QLabel;
class QStackedWidget;

// The grid's columns: `count` equal columns, each at least `minimumWidth` wide, `spacing` apart.
struct ElementStyleGridColumns {
    int count = 2;
    int minimumWidth = 10;
    int spacing = 8;
};

// The element styles offered to the selected element: a header ("Styles" and the selected
// element's kind) over a scrolling grid of cards, one per style in the given order, the card of
// the style the element carries outlined in the accent colour. Without a selected element, or
// for a sticker, a hint stands in place of the grid. A click on a card hands its style to
// `onApplyStyle`; the palette keeps no state and changes nothing itself.
class ElementStylePaletteView : public QWidget {
    Q_OBJECT

public:
    using ApplyStyle = std::function<void(const ComicElementStyle&)>;

    explicit ElementStylePaletteView(ApplyStyle onApplyStyle, ElementStyleGridColumns columns = {},
                                     QWidget* parent = nullptr);

    void setStyles(const QList<ComicElementStyle>& styles);
    void setSelectedElement(const std::optional<ComicElement>& element);

    const QList<ComicElementStyle>& styles() const { return m_styles; }
    const std::optional<ComicElement>& selectedElement() const { return m_selectedElement; }

    // The kind's display name, or "Select an element".
    static QString selectionLabel(const std::optional<ComicElement>& element);
    // Whether the grid shows: an element is selected and it is not a sticker.
    static bool showsGrid(const std::optional<ComicElement>& element);

    QString selectionLabelText() const;
    bool isShowingGrid() const;
    // The cards in grid order (row by row); empty while the hint shows.
    QList<ElementStyleCard*> cards() const { return m_cards; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    QWidget* makeHint();
    void rebuildCards();
    void updateCards();
    void updateContent();
    void applyColors();

    ApplyStyle m_onApplyStyle;
    ElementStyleGridColumns m_columns;
    QList<ComicElementStyle> m_styles;
    std::optional<ComicElement> m_selectedElement;

    QLabel* m_title = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_hintSymbol = nullptr;
    QLabel* m_hintText = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<ElementStyleCard*> m_cards;
};
