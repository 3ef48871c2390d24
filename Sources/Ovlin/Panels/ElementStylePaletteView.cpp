/*
 * Shows either a grid of style cards for the selected element or a hint when there is nothing to
 * style. New styles and a new selection both go through updateContent, which picks the page and
 * then either refreshes the existing cards or builds new ones. A clicked card hands its style to
 * the apply action and marks nothing; the mark moves once setSelectedElement brings an element
 * with another style id.
 */
#include "ElementStylePaletteView.h"

#include "Design/LabelFactory.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Panels/ElementStyleCard.h"

namespace {

constexpr int palettePadding = 12;
constexpr int paletteStackSpacing = 8;
constexpr int gridRowSpacing = 8;
constexpr int gridVerticalMargin = 4;
constexpr int hintSymbolSize = 26;
constexpr int hintSpacing = 8;

}

ElementStylePaletteView::ElementStylePaletteView(ApplyStyle onApplyStyle, ElementStyleGridColumns columns,
                                                 QWidget* parent)
    : QWidget(parent), m_onApplyStyle(std::move(onApplyStyle)), m_columns(columns)
{
    // A count of zero or less becomes one column, because rebuildCards divides by it to place the
    // cards.
    m_columns.count = std::max(1, m_columns.count);
    setAccessibleName(ComicLocalization::text(QStringLiteral("Element styles")));
    setAutoFillBackground(true);
    // The order matters: applyColors and updateContent both use the labels and pages that
    // buildLayout creates.
    buildLayout();
    applyColors();
    updateContent();
}

void ElementStylePaletteView::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(palettePadding, palettePadding, palettePadding, palettePadding);
    layout->setSpacing(paletteStackSpacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(ComicLocalization::text(QStringLiteral("Styles")), this);
    m_title->setFont(OVTypography::heading());
    m_selectionLabel = new QLabel(this);
    m_selectionLabel->setObjectName(QStringLiteral("selectionLabel"));
    m_selectionLabel->setFont(OVTypography::label());
    m_selectionLabel->setWordWrap(false);
    header->addWidget(m_title, 0, Qt::AlignBottom);
    header->addStretch(1);
    header->addWidget(m_selectionLabel, 0, Qt::AlignBottom);
    layout->addLayout(header);

    m_content = new QStackedWidget(this);
    // The hint has to be page 0 and the scroll area page 1, since updateContent selects the grid
    // by index.
    m_content->addWidget(makeHint());

    auto* scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("styleGridScroll"));
    // Lets the grid take the viewport's width, so that its columns share the room instead of
    // staying at their preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid = new QWidget(scroll);
    m_grid->setObjectName(QStringLiteral("styleGrid"));
    auto* gridColumn = new QVBoxLayout(m_grid);
    gridColumn->setContentsMargins(0, gridVerticalMargin, 0, gridVerticalMargin);
    m_gridLayout = new QGridLayout;
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(m_columns.spacing);
    m_gridLayout->setVerticalSpacing(gridRowSpacing);
    // Set once for the layout, which outlives the cards. Empty columns get their share too: with
    // three columns and a single style, the card takes about a third of the width and not all of
    // it.
    for (int column = 0; column < m_columns.count; ++column) {
        m_gridLayout->setColumnStretch(column, 1);
        m_gridLayout->setColumnMinimumWidth(column, m_columns.minimumWidth);
    }
    gridColumn->addLayout(m_gridLayout);
    // Takes up the spare height, so that a few rows stay at the top.
    gridColumn->addStretch(1);
    scroll->setWidget(m_grid);
    m_content->addWidget(scroll);
    layout->addWidget(m_content, 1);
}

// The equal stretches above and below centre the hint vertically. The symbol stays without a
// picture until applyColors draws it in the current text colour.
QWidget* ElementStylePaletteView::makeHint()
{
    m_hint = new QWidget(this);
    m_hint->setObjectName(QStringLiteral("styleHint"));
    auto* layout = new QVBoxLayout(m_hint);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(hintSpacing);
    layout->addStretch(1);
    m_hintSymbol = new QLabel(m_hint);
    m_hintSymbol->setAlignment(Qt::AlignCenter);
    m_hintText = new QLabel(ComicLocalization::text(QStringLiteral("Select an element to switch its style.")), m_hint);
    m_hintText->setFont(OVTypography::label());
    m_hintText->setAlignment(Qt::AlignCenter);
    m_hintText->setWordWrap(true);
    layout->addWidget(m_hintSymbol);
    layout->addWidget(m_hintText);
    layout->addStretch(1);
    return m_hint;
}

void ElementStylePaletteView::setStyles(const QList<ComicElementStyle>& styles)
{
    if (styles == m_styles)
        return;
    m_styles = styles;
    updateContent();
}

void ElementStylePaletteView::setSelectedElement(const std::optional<ComicElement>& element)
{
    if (element == m_selectedElement)
        return;
    m_selectedElement = element;
    updateContent();
}

QString ElementStylePaletteView::selectionLabel(const std::optional<ComicElement>& element)
{
    return element ? displayName(element->kind) : QStringLiteral("Select an element");
}

bool ElementStylePaletteView::showsGrid(const std::optional<ComicElement>& element)
{
    // A sticker counts as a selection but takes no style, so the header names it while the hint
    // stays on view.
    return element && element->kind != ComicElementKind::sticker;
}

QString ElementStylePaletteView::selectionLabelText() const
{
    return m_selectionLabel->text();
}

bool ElementStylePaletteView::isShowingGrid() const
{
    return m_content->currentWidget() != m_hint;
}

void ElementStylePaletteView::updateContent()
{
    m_selectionLabel->setText(selectionLabel(m_selectedElement));
    if (!showsGrid(m_selectedElement)) {
        m_content->setCurrentWidget(m_hint);
        // With no grid to show, this only deletes the cards, so none are left with an outdated
        // element while the hint is visible.
        rebuildCards();
        return;
    }
    m_content->setCurrentIndex(1);
    // Compares ids in order, not contents: a renamed or recoloured style keeps its card, while
    // going from A, B to B, A rebuilds. When the counts differ the loop does not run, so no index
    // passes the end of either list.
    bool sameStyles = m_cards.size() == m_styles.size();
    for (qsizetype i = 0; sameStyles && i < m_cards.size(); ++i)
        sameStyles = m_cards[i]->style().id == m_styles[i].id;
    // Refreshing in place keeps the clicked card alive if the apply action calls
    // setSelectedElement before the click has been fully handled.
    if (sameStyles)
        updateCards();
    else
        rebuildCards();
}

void ElementStylePaletteView::rebuildCards()
{
    // Deleting a card also takes it out of the grid layout and ends its click connection. The list
    // must be cleared right after, as its pointers no longer lead anywhere.
    qDeleteAll(m_cards);
    m_cards.clear();
    if (!showsGrid(m_selectedElement))
        return;
    const ComicElement& element = *m_selectedElement;
    for (qsizetype i = 0; i < m_styles.size(); ++i) {
        const ComicElementStyle& style = m_styles[i];
        // The card gets an empty action because the click is connected below, where the card
        // itself is at hand. The grid widget owns it.
        auto* card = new ElementStyleCard(style, element.kind, element.styleID == style.id, {}, m_grid);
        // The card reports its own current style, so a card kept across updates applies what it shows.
        connect(card, &QAbstractButton::clicked, this, [this, card] {
            if (m_onApplyStyle)
                m_onApplyStyle(card->style());
        });
        // Fills row by row: with three columns, index 4 goes to row 1, column 1.
        m_gridLayout->addWidget(card, int(i / m_columns.count), int(i % m_columns.count));
        m_cards.append(card);
    }
}

// Requires a selected element and as many cards as styles; updateContent checks both before
// calling. A card whose style and kind are unchanged returns early from those setters.
void ElementStylePaletteView::updateCards()
{
    const ComicElement& element = *m_selectedElement;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setStyle(m_styles[i]);
        m_cards[i]->setElementKind(element.kind);
        m_cards[i]->setSelected(element.styleID == m_styles[i].id);
    }
}

void ElementStylePaletteView::applyColors()
{
    QPalette background = palette();
    // Read from the application's palette, because this widget's own Window colour is the one set
    // here before and would not follow a theme change.
    background.setColor(QPalette::Window, OVColors::surfaceBase(QGuiApplication::palette()));
    setPalette(background);
    setTextColor(m_title, OVColors::textPrimary());
    setTextColor(m_selectionLabel, OVColors::textSecondary());
    setTextColor(m_hintText, OVColors::textSecondary());
    // A pixmap keeps the colour it was drawn in, so it is made anew on each call.
    m_hintSymbol->setPixmap(SymbolIcon::icon(QStringLiteral("paintpalette"), OVColors::textSecondary())
                                .pixmap(hintSymbolSize, hintSymbolSize));
}

void ElementStylePaletteView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Reacts to the application's palette only: applyColors sets this widget's palette, which
    // sends it a PaletteChange, and answering that one would call applyColors again from within
    // itself.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}
