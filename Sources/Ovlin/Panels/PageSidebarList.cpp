/*
 * Turns mouse presses into either a click or a row drag, and drags over the list into a
 * destination position for the owner. A left press stores the row and point, which the later move
 * or release reads to choose between startDrag() and rowClicked(). The drag carries a JSON payload
 * from rowsMimeData(), and enter, move and drop each check it again through draggedRows() before
 * dropPosition() maps the pointer to a position. During the drag that position is held as the
 * indicator, which paintEvent() draws over the rows; the drop hands the rows and the destination
 * to the move handler.
 */
#include "PageSidebarList.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "Design/OVColors.h"

namespace {

constexpr double dropIndicatorWidth = 2;

}

PageSidebarList::PageSidebarList(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);  // drawn here, between rows
    // The delegate gives each row the same height, so the view may measure one row and reuse the
    // result for the others.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

QMimeData* PageSidebarList::rowsMimeData(const QSet<qint64>& rows) const
{
    // A QSet has no fixed iteration order; sorting makes the same rows give the same payload.
    QList<qint64> sorted(rows.cbegin(), rows.cend());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray positions;
    for (qint64 row : sorted)
        positions.append(row);
    const QJsonObject payload{{QStringLiteral("source"), m_dragSource.toString(QUuid::WithoutBraces)},
                              {QStringLiteral("rows"), positions}};
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(rowsMimeType), QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return data;
}

// One bad entry refuses the whole payload, so a caller never gets part of a drag. The rows are
// checked against the current row count, which is why the drag events call this anew instead of
// keeping an earlier answer.
std::optional<QSet<qint64>> PageSidebarList::draggedRows(const QMimeData* data) const
{
    const QString format = QString::fromLatin1(rowsMimeType);
    if (!data || !data->hasFormat(format) || !model())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(format));
    const QJsonObject payload = document.object();
    if (!document.isObject() || payload.value(QStringLiteral("source")).toString()
                                    != m_dragSource.toString(QUuid::WithoutBraces))
        return std::nullopt;
    const QJsonValue positions = payload.value(QStringLiteral("rows"));
    if (!positions.isArray() || positions.toArray().isEmpty())
        return std::nullopt;
    const qint64 count = model()->rowCount();
    QSet<qint64> rows;
    for (const QJsonValue& position : positions.toArray()) {
        // JSON numbers are doubles, so each must be whole and within the rows. With 5 rows, 4
        // passes while 5, -1 and 2.5 are refused. A repeated row is no error: the set holds it
        // once.
        const double value = position.toDouble(-1);
        if (!position.isDouble() || value != std::floor(value) || value < 0 || value >= double(count))
            return std::nullopt;
        rows.insert(qint64(value));
    }
    return rows;
}

// The upper part of a row means before it, the rest means after it. For row 2 at y 0 with a height
// of 96, the centre is 47: y 46 gives 2 and y 47 gives 3. An empty list or a missing model gives
// 0.
qint64 PageSidebarList::dropPosition(const QPoint& viewportPosition) const
{
    const qint64 count = model() ? model()->rowCount() : 0;
    const QModelIndex index = indexAt(viewportPosition);
    if (!index.isValid()) {
        // Above the first row means the top; anywhere else outside the rows, the end.
        if (count > 0 && viewportPosition.y() < visualRect(model()->index(0, 0)).top())
            return 0;
        return count;
    }
    const QRect rect = visualRect(index);
    return viewportPosition.y() < rect.center().y() ? index.row() : index.row() + 1;
}

// Left and right presses do not reach QListView, whose own handling would change the selection at
// once. A left press outside the rows stores -1, so neither a drag nor a click can follow from it.
void PageSidebarList::mousePressEvent(QMouseEvent* event)
{
    // A right click only opens the row's menu, which acts on the selected page: it must not
    // select the row under the pointer first.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The press selects nothing yet: it may start a drag, which keeps the selection.
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = index.isValid() ? index.row() : -1;
    m_pressPosition = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void PageSidebarList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        // This call returns when the drag is over. The pressed row may be cleared only afterwards,
        // because startDrag() reads it to know what to drag.
        startDrag(Qt::MoveAction);
        // The release that ends the drag is no click.
        m_pressedRow = -1;
        return;
    }
    // Hover feedback only: a held button never sweeps a selection.
    if (!(event->buttons() & Qt::LeftButton))
        QListView::mouseMoveEvent(event);
}

void PageSidebarList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    // The press is used up before anything else runs, so one press gives at most one click, even
    // when the release lands on another row.
    const int pressedRow = std::exchange(m_pressedRow, -1);
    const QModelIndex index = indexAt(event->position().toPoint());
    event->accept();
    if (pressedRow >= 0 && index.isValid() && index.row() == pressedRow)
        rowClicked(pressedRow, event);
}

// Handling it as a press stores the row again, so the release that follows calls rowClicked() a
// second time. QListView's handler, which could open an editor, is not called.
void PageSidebarList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click is one more click on the row, not an edit.
    mousePressEvent(event);
}

void PageSidebarList::rowClicked(int row, QMouseEvent*)
{
    // ClearAndSelect moves the current row and the selection together, and listeners of the
    // selection model learn of the click from its signals.
    if (model() && selectionModel())
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void PageSidebarList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // An ignored event goes on to the parent widget, which may show a menu of its own.
    if (!index.isValid() || !m_onRowMenu) {
        event->ignore();
        return;
    }
    m_onRowMenu(index.row(), event->globalPos());
    event->accept();
}

void PageSidebarList::startDrag(Qt::DropActions)
{
    // The rows can change between the press and the drag, so the stored row is checked against the
    // current count.
    if (!model() || m_pressedRow < 0 || m_pressedRow >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(m_pressedRow, 0);
    auto* drag = new QDrag(this);
    drag->setMimeData(rowsMimeData({qint64(m_pressedRow)}));
    const QRect rowRect = visualRect(index);
    drag->setPixmap(viewport()->grab(rowRect));
    // Keeps the picture under the pointer where the row was gripped: a press at (30, 110) in a row
    // starting at (0, 96) gives the hot spot (30, 14).
    drag->setHotSpot(m_pressPosition - rowRect.topLeft());
    // The drop reports the move to the owner; nothing is removed here whatever the outcome.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // Covers every way the drag can end, including one that finished outside this list.
    setDropIndicator(std::nullopt);
}

void PageSidebarList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedRows(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setDropIndicator(dropPosition(event->position().toPoint()));
}

void PageSidebarList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedRows(event->mimeData())) {
        event->ignore();
        setDropIndicator(std::nullopt);
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setDropIndicator(dropPosition(event->position().toPoint()));
}

void PageSidebarList::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropIndicator(std::nullopt);
    event->accept();
}

// The indicator goes first, so it is no longer set when the handler changes the rows. The
// destination counts rows as they stand before the move, with the dragged row still in its place.
void PageSidebarList::dropEvent(QDropEvent* event)
{
    setDropIndicator(std::nullopt);
    const std::optional<QSet<qint64>> rows = draggedRows(event->mimeData());
    if (!rows) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (m_onMove)
        m_onMove(*rows, dropPosition(event->position().toPoint()));
}

void PageSidebarList::setDropIndicator(std::optional<qint64> position)
{
    // Move events arrive far more often than the position changes; an equal position costs no
    // repaint.
    if (position == m_dropIndicator)
        return;
    m_dropIndicator = position;
    viewport()->update();
}

void PageSidebarList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (!m_dropIndicator || !model())
        return;
    const int count = model()->rowCount();
    int y = 0;
    if (count > 0) {
        // The position after the last row has no row of its own, so it borrows the last one. With
        // 3 rows, position 3 uses the bottom of row 2, while position 1 uses the top of row 1. An
        // empty list keeps y at 0.
        const int row = int(std::min<qint64>(*m_dropIndicator, count - 1));
        const QRect rect = visualRect(model()->index(row, 0));
        y = *m_dropIndicator >= count ? rect.bottom() : rect.top();
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OVColors::accent(), dropIndicatorWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, y), QPointF(viewport()->width() - 8, y));
}
