#pragma once

class QDialog;
class QWidget;

// Where the views of a window present their sheets and alerts, so that a window shows one sheet
// at a time (a sheet asked for meanwhile waits its turn) and an alert stands over the open sheet.
// The workspace of a document window is its host; a view finds it among its parents.
//
// The host takes the dialog over: it parents it, opens it window-modal (never in a nested event
// loop), counts it as shown by the window (WindowDialogs) and deletes it after it finishes. The
// presenting view connects to the dialog's `finished` for its answer before presenting it.
class SheetHost {
public:
    virtual ~SheetHost() = default;

    virtual void hostSheet(QDialog* sheet) = 0;
    virtual void hostAlert(QDialog* alert) = 0;

    // Through the nearest host among `from` and its parents; without one (a view on its own),
    // opened window-modal over `from` the same way.
    static void presentSheet(QWidget* from, QDialog* sheet);
    static void presentAlert(QWidget* from, QDialog* alert);

    // The host of `widget`'s window, if it has one.
    static SheetHost* of(QWidget* widget);
};
