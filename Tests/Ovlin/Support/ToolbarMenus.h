#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "Workspace/WorkspaceToolbar.h"

// Opens the toolbar menu of `menuItem` with a click on its button and clicks the first item of
// the open menu that `matches`, as a user does. The menu runs its own event loop from the press
// until an item is chosen, so the item is found and clicked from a timer. Returns once the menu
// has closed; a failure is recorded when no matching item showed.
inline void chooseFromToolbarMenu(WorkspaceToolbar& toolbar, WorkspaceToolbar::Item menuItem,
                                  const std::function<bool(QAction*)>& matches)
{
    QToolButton* button = toolbar.button(menuItem);
    ASSERT_NE(button, nullptr);
    bool chosen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            return;
        for (QAction* item : popup->actions()) {
            if (matches(item)) {
                poll.stop();
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
                chosen = true;
                return;
            }
        }
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&chosen] { return chosen; }));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    // The offscreen platform has no window manager to give the window back its activation when
    // the menu closes, and the popup's own activation may still be queued on a busy machine: the
    // window is activated until it is the application's active window itself. (Its
    // isActiveWindow() already answers true while the menu, its child, is active.)
    QWidget* window = toolbar.window();
    EXPECT_TRUE(QTest::qWaitFor([window] {
        if (QApplication::activeWindow() == window)
            return true;
        window->activateWindow();
        return false;
    }));
}

inline void chooseFromToolbarMenu(WorkspaceToolbar& toolbar, WorkspaceToolbar::Item menuItem, QAction* item)
{
    chooseFromToolbarMenu(toolbar, menuItem, [item](QAction* shown) { return shown == item; });
}

// The item titled `title`, its mnemonic marks ignored.
inline void chooseFromToolbarMenu(WorkspaceToolbar& toolbar, WorkspaceToolbar::Item menuItem, const QString& title)
{
    chooseFromToolbarMenu(toolbar, menuItem, [&title](QAction* shown) { return shown->text().remove(u'&') == title; });
}
