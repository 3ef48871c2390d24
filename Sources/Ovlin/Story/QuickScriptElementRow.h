#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "Model/ComicRecords.h"

class LineLimitedLabel;
class QLabel;
class QMimeData;
class QToolButton;
class SymbolBadge;

// One recognised line of the quick script panel: its kind with the kind's symbol, the speaker
// when the line has one (also an empty one), the text cut after three lines, and a button that
// asks to insert the line on the current page. Dragging the row carries the line as script drag
// text, which the page canvas turns into an element where it is dropped.
//
// The panel reuses rows as the script changes, so the row shows whatever line it was given last
// and its button hands that line to `onInsert`.
class QuickScriptElementRow final : public QWidget {
public:
    QuickScriptElementRow(const ComicScriptElement& element, std::function<void(const ComicScriptElement&)> onInsert,
                          QWidget* parent = nullptr);

    const ComicScriptElement& element() const { return m_element; }
    void setElement(const ComicScriptElement& element);

    // The drag text of `element`, or an empty text when the payload cannot be encoded.
    static QString dragText(const ComicScriptElement& element);
    // A new mime data object carrying dragText() as plain text; the caller owns it.
    QMimeData* makeMimeData() const;

    // "script-insert-balloon-<UUID>" or "script-insert-element-<UUID>", the UUID in upper case.
    static QString insertButtonName(const ComicScriptElement& element);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildLayout();
    void showElement();
    void startDrag(QPoint hotSpot);

    ComicScriptElement m_element;
    std::function<void(const ComicScriptElement&)> m_onInsert;
    std::optional<QPoint> m_pressPosition;

    SymbolBadge* m_badge = nullptr;
    QLabel* m_kindLabel = nullptr;
    QLabel* m_speakerLabel = nullptr;
    LineLimitedLabel* m_textLabel = nullptr;
    QToolButton* m_insertButton = nullptr;
};
