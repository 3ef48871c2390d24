#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <functional>

#include "Model/ComicRecords.h"

class QuickScriptElementRow;

// The recognised lines of the quick script as a list that scrolls a line at a time. Its scroll
// bar counts every line from the start, so that dragging it to the end shows the last lines at
// once, while rows exist only for the lines in view: a script of 20,000 lines makes a screenful
// of rows, not 20,000. Rows are reused as the list scrolls and as the script changes; each shows
// the line it was given last, and its button hands that line to `onInsert`.
class QuickScriptRowList final : public QAbstractScrollArea {
public:
    explicit QuickScriptRowList(std::function<void(const ComicScriptElement&)> onInsert, QWidget* parent = nullptr);

    void setElements(const QList<ComicScriptElement>& elements);

    // The rows in view, top to bottom, for the lines from firstShownLine() on.
    const QList<QuickScriptElementRow*>& rows() const { return m_shown; }
    qsizetype firstShownLine() const;
    // Scrolls as little as needed for line `index` to be in view, and gives its row; nothing
    // for an index outside the list.
    QuickScriptElementRow* scrollToLine(qsizetype index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The width of a row and its height when it shows `element`.
    int rowWidth() const;
    int heightOf(const ComicScriptElement& element) const;
    int heightOf(QuickScriptElementRow* row) const;
    // The scroll range: the last first line is the one from which the rest of the list fills the
    // view.
    void updateScrollRange();
    void placeRows();

    std::function<void(const ComicScriptElement&)> m_onInsert;
    QList<ComicScriptElement> m_elements;
    // Every row made so far, the shown ones first; the rest wait hidden for reuse.
    QList<QuickScriptElementRow*> m_rows;
    QList<QuickScriptElementRow*> m_shown;
    // Lays out lines that are not in view, to measure them.
    QuickScriptElementRow* m_measure;
};
