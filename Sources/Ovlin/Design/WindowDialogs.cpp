/*
 * Counts the dialogs a window is showing, with one counter kept as a direct child of the topmost
 * widget and made when first needed. Each handle adds one and takes it off when released; the
 * signal goes out when the count returns to zero.
 */
#include "Design/WindowDialogs.h"

#include <QDialog>

namespace {

QWidget* topLevelOf(QWidget* widget)
{
    while (widget && widget->parentWidget())
        widget = widget->parentWidget();
    return widget;
}

}

WindowDialogs::WindowDialogs(QWidget* window) : QObject(window) { }

WindowDialogs* WindowDialogs::of(QWidget* widget)
{
    QWidget* window = topLevelOf(widget);
    if (!window)
        return nullptr;
    if (auto* counter = window->findChild<WindowDialogs*>(QString(), Qt::FindDirectChildrenOnly))
        return counter;
    return new WindowDialogs(window);
}

// Asking creates no counter: a window without one shows no dialog.
bool WindowDialogs::isShowingDialog(QWidget* widget)
{
    QWidget* window = topLevelOf(widget);
    const auto* counter = window ? window->findChild<WindowDialogs*>(QString(), Qt::FindDirectChildrenOnly)
                                 : nullptr;
    return counter && counter->isShowingDialog();
}

WindowDialogs::Handle WindowDialogs::showing(QWidget* widget)
{
    WindowDialogs* counter = of(widget);
    return counter ? counter->showing() : Handle();
}

WindowDialogs::Handle WindowDialogs::showing()
{
    ++m_showing;
    // A handle can outlive the window; its release then does nothing.
    QPointer<WindowDialogs> self(this);
    return Handle(nullptr, [self](void*) {
        if (self && --self->m_showing == 0)
            emit self->lastDialogEnded();
    });
}

// The dialog needs its parent by now, since the window is looked up here and not again.
void WindowDialogs::track(QDialog* dialog)
{
    // The handle lives in the connection: it goes when the dialog finishes (the connection is
    // dropped) or when the dialog is destroyed without finishing.
    auto handle = std::make_shared<Handle>(showing(static_cast<QWidget*>(dialog)));
    QObject::connect(dialog, &QDialog::finished, dialog, [handle] { handle->reset(); });
}
