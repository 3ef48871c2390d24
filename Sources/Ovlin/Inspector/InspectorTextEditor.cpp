#include "Inspector/InspectorTextEditor.h"
#include "Inspector/InspectorTextField.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

InspectorTextEditor::InspectorTextEditor(Binding<QString> binding, QWidget* parent)
    : QPlainTextEdit(parent), m_binding(std::move(binding))
{
    setUndoRedoEnabled(false);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_binding.set(toPlainText()); });
    // The height follows the wrapped lines, also when the width changes.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &InspectorTextEditor::fitHeight);
    fitHeight();
}

void InspectorTextEditor::refresh()
{
    const QString value = m_binding.get();
    if (toPlainText() == value)
        return;
    const QSignalBlocker blocker(this);
    setPlainText(value);
    fitHeight();
}

bool InspectorTextEditor::event(QEvent* event)
{
    // An editor claims Undo and Redo before the window's shortcuts see them; left unclaimed they
    // reach the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride && isWindowUndoRedoKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

void InspectorTextEditor::keyPressEvent(QKeyEvent* event)
{
    if (isWindowUndoRedoKey(*event)) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void InspectorTextEditor::fitHeight()
{
    // A plain text document's layout counts its size in lines.
    const int lines = std::clamp(int(std::ceil(document()->size().height())), minimumLines, maximumLines);
    const int lineHeight = fontMetrics().lineSpacing();
    const int frame = 2 * frameWidth() + int(2 * document()->documentMargin());
    setFixedHeight(lines * lineHeight + frame);
}
