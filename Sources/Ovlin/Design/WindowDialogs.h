#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QDialog;

// Counts the dialogs that a document window shows, so that nothing closes or deletes the window
// under one of them: a close asked for meanwhile waits until the last one has ended. One counter
// per window, a child of the window's top-level widget, made on first use.
class WindowDialogs : public QObject {
    Q_OBJECT

public:
    // One dialog counted as showing until the last copy of its handle goes away.
    using Handle = std::shared_ptr<void>;

    // The counter of the top-level window that `widget` belongs to (through its parents, so that
    // a dialog over a sheet counts for the sheet's window); null for no widget.
    static WindowDialogs* of(QWidget* widget);
    // Whether the window of `widget` shows a dialog now.
    static bool isShowingDialog(QWidget* widget);
    // Counts one dialog on the window of `widget` (an empty handle for no widget).
    static Handle showing(QWidget* widget);
    // Counts `dialog` on its window until it finishes or is destroyed.
    static void track(QDialog* dialog);

    bool isShowingDialog() const { return m_showing > 0; }

signals:
    // The last counted dialog has ended.
    void lastDialogEnded();

private:
    explicit WindowDialogs(QWidget* window);
    Handle showing();

    int m_showing = 0;
};

// `answer` wrapped for a dialog shown over `parent`: it runs at most once, never after `parent`
// (when one was given) has gone, and until then the parent's window counts the dialog as
// showing. The count ends before the answer runs, so that the answer may close the window.
template <typename... Args>
std::function<void(Args...)> guardedAnswer(QWidget* parent, std::function<void(Args...)> answer)
{
    struct Pending {
        QPointer<QWidget> parent;
        bool hadParent;
        WindowDialogs::Handle showing;
        std::function<void(Args...)> answer;
    };
    auto pending = std::make_shared<Pending>(
        Pending{parent, parent != nullptr, WindowDialogs::showing(parent), std::move(answer)});
    return [pending](Args... args) {
        std::function<void(Args...)> answer = std::exchange(pending->answer, {});
        pending->showing.reset();
        if (!answer || (pending->hadParent && !pending->parent))
            return;
        answer(std::forward<Args>(args)...);
    };
}
