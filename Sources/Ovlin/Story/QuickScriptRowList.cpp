/*
 * Shows a long list of script lines through few widgets: the vertical scroll bar's value is the
 * index of the first line shown, and rows are made until the view is full. New lines, a resize or
 * a layout request first recompute the scroll range and then place the rows, in that order,
 * because a smaller range can pull the first line back. Plain scrolling just places them. Lines
 * are measured for the range by giving them to one hidden row and asking for its height.
 */
#include "Story/QuickScriptRowList.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "Story/QuickScriptElementRow.h"

namespace {

constexpr int sidePadding = 16;
constexpr int bottomPadding = 16;
constexpr int rowSpacing = 8;

}

QuickScriptRowList::QuickScriptRowList(std::function<void(const ComicScriptElement&)> onInsert, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_onInsert(std::move(onInsert)),
      m_measure(new QuickScriptElementRow(ComicScriptElement{}, {}, this))
{
    // A child of the list and not of the viewport, so it stays apart from the rows that are placed
    // there.
    m_measure->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // The bar counts lines, not pixels: one step is one line.
    verticalScrollBar()->setSingleStep(1);
}

void QuickScriptRowList::setElements(const QList<ComicScriptElement>& elements)
{
    m_elements = elements;
    updateScrollRange();
    placeRows();
}

qsizetype QuickScriptRowList::firstShownLine() const
{
    return verticalScrollBar()->value();
}

QuickScriptElementRow* QuickScriptRowList::scrollToLine(qsizetype index)
{
    if (index < 0 || index >= m_elements.size())
        return nullptr;
    QScrollBar* bar = verticalScrollBar();
    if (index < bar->value()) {
        bar->setValue(int(index));
    } else {
        // The first line from which `index` still ends inside the view.
        qsizetype first = index;
        int used = heightOf(m_elements[index]);
        while (first > bar->value()) {
            const int above = heightOf(m_elements[first - 1]) + rowSpacing;
            if (used + above > viewport()->height())
                break;
            used += above;
            --first;
        }
        bar->setValue(int(first));
    }
    // setValue() signals nothing when the value stays the same, so the rows are placed here in any
    // case before one is looked up.
    placeRows();
    const qsizetype shown = index - firstShownLine();
    return shown >= 0 && shown < m_shown.size() ? m_shown[shown] : nullptr;
}

void QuickScriptRowList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    placeRows();
}

void QuickScriptRowList::scrollContentsBy(int, int)
{
    placeRows();
}

bool QuickScriptRowList::viewportEvent(QEvent* event)
{
    // A row whose contents changed size asks for a new layout: the rows are placed again.
    if (event->type() == QEvent::LayoutRequest) {
        updateScrollRange();
        placeRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int QuickScriptRowList::rowWidth() const
{
    return std::max(1, viewport()->width() - 2 * sidePadding);
}

int QuickScriptRowList::heightOf(QuickScriptElementRow* row) const
{
    return row->hasHeightForWidth() ? row->heightForWidth(rowWidth()) : row->sizeHint().height();
}

int QuickScriptRowList::heightOf(const ComicScriptElement& element) const
{
    m_measure->setElement(element);
    return heightOf(m_measure);
}

void QuickScriptRowList::updateScrollRange()
{
    // Measured from the end: only the last lines that fit the view are laid out.
    const int room = viewport()->height() - bottomPadding;
    qsizetype lastFirst = m_elements.size();
    int used = 0;
    while (lastFirst > 0) {
        const int height = heightOf(m_elements[lastFirst - 1]) + (used > 0 ? rowSpacing : 0);
        if (used + height > room)
            break;
        used += height;
        --lastFirst;
    }
    // A last line taller than the view is still reached.
    lastFirst = std::min(lastFirst, std::max<qsizetype>(0, m_elements.size() - 1));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(lastFirst));
}

void QuickScriptRowList::placeRows()
{
    const int width = rowWidth();
    const int bottom = viewport()->height();
    qsizetype line = firstShownLine();
    int y = 0;
    qsizetype used = 0;
    while (line < m_elements.size() && y < bottom) {
        if (used == m_rows.size())
            m_rows.append(new QuickScriptElementRow(m_elements[line], m_onInsert, viewport()));
        QuickScriptElementRow* row = m_rows[used++];
        row->setElement(m_elements[line++]);
        const int height = heightOf(row);
        row->setGeometry(sidePadding, y, width, height);
        row->show();
        y += height + rowSpacing;
    }
    m_shown = m_rows.mid(0, used);
    // A row may be hidden while its own insert button is being handled: it stays for reuse.
    for (qsizetype index = used; index < m_rows.size(); ++index)
        m_rows[index]->hide();
    // One less than the lines shown, so a page down begins with the line that was last and perhaps
    // cut off.
    verticalScrollBar()->setPageStep(std::max(1, int(used) - 1));
}
