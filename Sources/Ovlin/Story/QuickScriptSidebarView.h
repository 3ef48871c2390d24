#pragma once

#include <QList>
#include <QString>
#include <chrono>
#include <optional>

#include "Story/QuickScriptController.h"
#include "Workspace/WorkspaceScriptPanel.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QuickScriptElementRow;
class QuickScriptRowList;

// The quick script column beside the canvas: the user writes the comic's script one line per
// script element, sees the lines the parser recognises, chooses for each kind of line the style
// an inserted element gets, and inserts a line on the current page or drags it onto the canvas.
//
// It owns no project data: it shows what its controller holds and forwards the user's gestures
// to it. Each time the panel is shown (not when its window is merely restored) it loads the
// script anew. The editor leaves Undo and Redo to the window, so that they step through the
// window's "Edit Script" steps while the editor has focus.
class QuickScriptSidebarView final : public WorkspaceScriptPanel {
    Q_OBJECT

public:
    QuickScriptSidebarView(std::optional<ComicScript> script, QList<ComicElementStyle> styles,
                           QuickScriptCallbacks callbacks, QWidget* parent = nullptr,
                           std::chrono::milliseconds commitInterval = QuickScriptController::defaultCommitInterval);

    void setScript(const std::optional<ComicScript>& script) override;
    void setStyles(const QList<ComicElementStyle>& styles) override;
    void finishPendingEdit() override;

    QuickScriptController& controller() { return m_controller; }
    QPlainTextEdit* editor() const { return m_editor; }
    QToolButton* styleTile(ComicScriptElementKind kind) const;
    // The list of the recognised lines; it makes rows only for the lines in view.
    QuickScriptRowList* rowList() const { return m_rowList; }
    // The rows in view, top to bottom.
    const QList<QuickScriptElementRow*>& rows() const;
    // Whether the list shows the "No Script Elements Yet" placeholder instead of rows.
    bool showsPlaceholder() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeInsertionStyles();
    QWidget* makeEditor();
    QWidget* makeRecognizedElements();

    // The text the controller assigned, kept where the cursor was when it can be.
    void adoptText(const QString& text);
    QString editorText() const;
    void showElements();
    void showInsertionStyles();

    QuickScriptController m_controller;
    QPlainTextEdit* m_editor = nullptr;
    QList<QToolButton*> m_styleTiles;
    QLabel* m_countLabel = nullptr;
    QStackedWidget* m_elementsStack = nullptr;
    QuickScriptRowList* m_rowList = nullptr;
};
