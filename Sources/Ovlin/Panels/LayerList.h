#pragma once

#include <QPoint>
#include <QUuid>
#include <functional>

#include "Panels/LayerRow.h"
#include "Panels/PageSidebarList.h"

// The layers list: the page sidebar's reorderable list (only its own row drags are taken, a
// drop is reported as rows and a destination, and rows are never moved here), without a
// selection of its own. A press and release on one row is a click: on the pin or the lock
// button it goes to that button, anywhere else to the row with the click's modifier keys.
// A move past the drag distance starts a row drag instead, and then the release clicks nothing.
class LayerList : public PageSidebarList {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(int row, LayerRow::Part part, Qt::KeyboardModifiers modifiers)>;

    explicit LayerList(QWidget* parent = nullptr);

    void setClickHandler(ClickHandler handler) { m_onClick = std::move(handler); }

protected:
    void rowClicked(int row, QMouseEvent* release) override;

private:
    ClickHandler m_onClick;
};
