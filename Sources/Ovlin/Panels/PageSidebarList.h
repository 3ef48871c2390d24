#pragma once

#include <QListView>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class QMimeData;

// The page sidebar's list: single selection, rows reordered by dragging. It never moves a row
// itself: a drop is reported as the dragged rows' positions and a destination position d from 0
// to the row count (before the row now at d; d = count means after the last row), and the owner
// carries the move out on the project and hands back the new pages.
//
// Only this list's own row drags are taken: their payload names the list that started them.
// Text, files and rows dragged from another window are refused. A right click opens the row's
// menu through `onRowMenu` without changing the selection. A left press and release on one row is
// a click and selects the row; a move past the drag distance drags the row instead and leaves the
// selection as it was, so a reorder keeps showing the page that was shown.
class PageSidebarList : public QListView {
    Q_OBJECT

public:
    static constexpr const char* rowsMimeType = "application/x-ovlin-page-rows";

    using MoveHandler = std::function<void(const QSet<qint64>& rows, qint64 destination)>;
    using RowMenuHandler = std::function<void(int row, const QPoint& globalPosition)>;

    explicit PageSidebarList(QWidget* parent = nullptr);

    void setMoveHandler(MoveHandler handler) { m_onMove = std::move(handler); }
    void setRowMenuHandler(RowMenuHandler handler) { m_onRowMenu = std::move(handler); }

    // The drag payload for these rows of this list.
    QMimeData* rowsMimeData(const QSet<qint64>& rows) const;
    // The rows a payload carries when it is this list's own and names only existing rows.
    std::optional<QSet<qint64>> draggedRows(const QMimeData* data) const;
    // The destination position of a drop at a point of the viewport.
    qint64 dropPosition(const QPoint& viewportPosition) const;
    // Where the drop indicator stands during a drag; nothing otherwise.
    std::optional<qint64> dropIndicatorPosition() const { return m_dropIndicator; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A left press and release on `row`: selects it.
    virtual void rowClicked(int row, QMouseEvent* release);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDropIndicator(std::optional<qint64> position);

    // Names this list in its drag payloads.
    QUuid m_dragSource = QUuid::createUuid();
    MoveHandler m_onMove;
    RowMenuHandler m_onRowMenu;
    // The row under the left press and where it was, until the release or a drag.
    int m_pressedRow = -1;
    QPoint m_pressPosition;
    std::optional<qint64> m_dropIndicator;
};
