#include "Inspector/InspectorTextField.h"

#include <QKeyEvent>
#include <QSignalBlocker>

bool isWindowUndoRedoKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo);
}

InspectorLineEdit::InspectorLineEdit(QWidget* parent) : QLineEdit(parent) {}

bool InspectorLineEdit::event(QEvent* event)
{
    // A line edit claims Undo and Redo before the window's shortcuts see them; left unclaimed
    // they reach the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride
        && isWindowUndoRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void InspectorLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Without a window action for the key, it goes to the parent instead of the field's own
    // history.
    if (isWindowUndoRedoKey(*event)) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

InspectorTextField::InspectorTextField(Binding<QString> binding, QWidget* parent)
    : InspectorLineEdit(parent), m_binding(std::move(binding))
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_binding.set(text); });
}

void InspectorTextField::refresh()
{
    const QString value = m_binding.get();
    if (text() == value)
        return;
    const QSignalBlocker blocker(this);
    setText(value);
}
