#pragma once

#include <QPlainTextEdit>

#include "Document/Binding.h"

// A plain-text editor of the inspector that grows with its text from 2 to 5 lines. Every
// keystroke writes the whole text through the binding, so each is its own undo step of the
// window; it keeps no history of its own and leaves Undo and Redo (Ctrl+Z, Ctrl+Shift+Z) to the
// window. A refresh that finds the bound text already shown leaves the editor and its cursor
// alone.
class InspectorTextEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit InspectorTextEditor(Binding<QString> binding, QWidget* parent = nullptr);

    void refresh();

    static constexpr int minimumLines = 2;
    static constexpr int maximumLines = 5;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitHeight();

    Binding<QString> m_binding;
};
