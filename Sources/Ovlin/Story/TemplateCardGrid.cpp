/*
 * Places template cards in equal tracks and builds a card when its cell first comes near the
 * visible area. New entries, a moved visible area and a resize lead to relayout(), which works out
 * heights, rows and cells afresh from the current width. heightForWidth() uses the same column and
 * row arithmetic, so the height it promises matches where the cards end up. m_cards runs parallel
 * to the saved templates followed by the built-in ones.
 */
#include "TemplateCardGrid.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "Story/TemplateCard.h"

namespace TemplateCardGridLayout {

Columns columns(int gridWidth)
{
    // For a width of 700, 668 is available, (668 + 16) / 200 gives 3 columns, and each track is
    // (668 - 32) / 3 = 212. The extra spacing in the division is there because n columns have n -
    // 1 gaps. At 400 one track of 368 remains and the card stops at 220.
    const int available = std::max(0, gridWidth - 2 * margin);
    const int count = std::max(1, (available + spacing) / (minimumColumnWidth + spacing));
    const double track = double(available - (count - 1) * spacing) / count;
    return {count, track, std::max(1, std::min(maximumColumnWidth, int(std::floor(track))))};
}

}

namespace Layout = TemplateCardGridLayout;

TemplateCardGrid::TemplateCardGrid(Actions actions, QWidget* parent, TemplateThumbnailCache* thumbnails)
    : QWidget(parent), m_actions(std::move(actions)), m_thumbnails(thumbnails)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TemplateCardGrid::setEntries(const QList<ComicCustomPageTemplate>& customTemplates,
                                  const QList<ComicPageTemplate>& templates)
{
    // Unchanged lists keep the cards already made.
    if (customTemplates == m_custom && templates == m_templates)
        return;
    // Later, not now: a card's own action may be what changed the entries.
    for (TemplateCardBase* card : m_cards)
        if (card) {
            card->hide();
            card->deleteLater();
        }
    m_custom = customTemplates;
    m_templates = templates;
    // The lists must be replaced first: relayout() indexes heights and rows by card position, so
    // the sizes have to agree.
    m_cards = QList<TemplateCardBase*>(entryCount(), nullptr);
    updateGeometry();
    relayout();
}

void TemplateCardGrid::setVisibleArea(const QRect& area)
{
    m_visibleArea = area;
    relayout();
}

QList<int> TemplateCardGrid::cardHeights(int cardWidth) const
{
    QList<int> heights;
    heights.reserve(entryCount());
    for (const ComicCustomPageTemplate& saved : m_custom)
        heights.append(TemplateCardBase::heightForWidth(CustomTemplateCard::textsFor(saved), cardWidth));
    for (const ComicPageTemplate tmpl : m_templates)
        heights.append(TemplateCardBase::heightForWidth(TemplateCard::textsFor(tmpl), cardWidth));
    return heights;
}

QList<TemplateCardGrid::Row> TemplateCardGrid::rows(const Layout::Columns& columns, const QList<int>& heights) const
{
    QList<Row> rows;
    int top = Layout::margin;
    // Five heights in three columns make rows from 0 to 3 and 3 to 5. If the first row's tallest
    // card is 220, the second row starts at 16 + 220 + 16 = 252.
    for (qsizetype first = 0; first < heights.size(); first += columns.count) {
        const qsizetype last = std::min<qsizetype>(heights.size(), first + columns.count);
        const int height = *std::max_element(heights.begin() + first, heights.begin() + last);
        rows.append({top, height});
        top += height + Layout::spacing;
    }
    return rows;
}

int TemplateCardGrid::heightForWidth(int width) const
{
    const Layout::Columns columns = Layout::columns(width);
    const QList<Row> laidOut = rows(columns, cardHeights(columns.cardWidth));
    if (laidOut.isEmpty())
        return 2 * Layout::margin;
    return laidOut.last().top + laidOut.last().height + Layout::margin;
}

QSize TemplateCardGrid::sizeHint() const
{
    const int width = 3 * Layout::maximumColumnWidth + 2 * Layout::spacing + 2 * Layout::margin;
    return QSize(width, heightForWidth(width));
}

void TemplateCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Cells are centred: a card sits in the middle of its track, and in the middle of its row's
// height when a neighbour is taller.
void TemplateCardGrid::relayout()
{
    const Layout::Columns columns = Layout::columns(width());
    const QList<int> heights = cardHeights(columns.cardWidth);
    const QList<Row> laidOut = rows(columns, heights);
    // An area 600 high at y 1000 reaches from 400 to 2200. Before a valid area is set the
    // rectangle is null and intersects nothing, so no card is made.
    const QRect nearby = m_visibleArea.isValid()
        ? m_visibleArea.adjusted(0, -m_visibleArea.height(), 0, m_visibleArea.height())
        : QRect();
    for (qsizetype index = 0; index < m_cards.size(); ++index) {
        const Row& row = laidOut[index / columns.count];
        const int column = int(index % columns.count);
        const double trackLeft = Layout::margin + column * (columns.trackWidth + Layout::spacing);
        const QRect cell(int(std::round(trackLeft + (columns.trackWidth - columns.cardWidth) / 2)),
                         row.top + (row.height - heights[index]) / 2, columns.cardWidth, heights[index]);
        if (!m_cards[index]) {
            if (!cell.intersects(nearby))
                continue;
            m_cards[index] = makeCard(index);
        }
        // Cards already made are moved even when far from the visible area, since a new width
        // changes their cells.
        m_cards[index]->setGeometry(cell);
        m_cards[index]->show();
    }
}

TemplateCardBase* TemplateCardGrid::makeCard(qsizetype index)
{
    if (index < m_custom.size()) {
        // The callbacks hold their own copy, because setEntries() may replace m_custom while one
        // is running.
        const ComicCustomPageTemplate saved = m_custom[index];
        return new CustomTemplateCard(
            saved,
            [this, saved] {
                if (m_actions.chooseCustom)
                    m_actions.chooseCustom(saved);
            },
            [this, saved] {
                if (m_actions.deleteCustom)
                    m_actions.deleteCustom(saved);
            },
            this, m_thumbnails);
    }
    const ComicPageTemplate tmpl = m_templates[index - m_custom.size()];
    return new TemplateCard(
        tmpl,
        [this, tmpl] {
            if (m_actions.choose)
                m_actions.choose(tmpl);
        },
        this, m_thumbnails);
}
