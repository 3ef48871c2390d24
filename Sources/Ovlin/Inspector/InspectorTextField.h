#pragma once

#include <QLineEdit>

#include "Document/Binding.h"

class QKeyEvent;

// Undo or Redo: keys the inspector's text fields leave to the window's actions.
bool isWindowUndoRedoKey(const QKeyEvent& event);

// A line edit that keeps no undo history the user could reach and that would disagree with the
// window's: Undo and Redo (Ctrl+Z, Ctrl+Shift+Z) pass through to the window's actions.
class InspectorLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit InspectorLineEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A one-line text field of the inspector. Every keystroke writes the whole text through the
// binding at once (no trimming), so that each becomes its own undo step of the window; a refresh
// shows the bound text without writing, and leaves the field and its cursor alone when the text
// is already shown.
class InspectorTextField : public InspectorLineEdit {
    Q_OBJECT

public:
    explicit InspectorTextField(Binding<QString> binding, QWidget* parent = nullptr);

    void refresh();

private:
    Binding<QString> m_binding;
};
