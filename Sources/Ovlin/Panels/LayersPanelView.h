#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicElementList.h"
#include "Model/ComicPage.h"
#include "Panels/LayerRow.h"

class LayerList;
class LayerListModel;
class QLabel;
class QPushButton;
class QStackedWidget;

// The layers sheet: every element of the current page as one row, frontmost first, to select
// elements, change their depth by dragging rows, and switch their pin and lock flags. It keeps
// no state of its own: it shows what the two bindings hold, writes each edit as one write of the
// whole page (which the owner records as one undo step) and each selection change into the
// selection set, and never records anything itself. The owner calls `refresh()` after changes
// made elsewhere; the view refreshes itself after its own writes.
class LayersPanelView : public QDialog {
    Q_OBJECT

public:
    static constexpr int minimumSheetWidth = 420;
    static constexpr int minimumSheetHeight = 520;
    static constexpr int margin = 32;

    // `page` reads nothing while the window has no current page; a write of a page that equals
    // the stored one must change nothing.
    LayersPanelView(Binding<std::optional<ComicPage>> page, Binding<QSet<QUuid>> selection,
                    QWidget* parent = nullptr);

    // Reads both bindings again and merges the rows in place.
    void refresh();

    // The element with this id, read and written through the page: reading a vanished element
    // gives a fresh panel at (0, 0) that is only shown; writing one stores nothing.
    Binding<ComicElement> binding(const QUuid& elementID) const;
    // A plain click selects exactly the id; a click with Shift adds or removes it. Other
    // modifier keys do not matter.
    void toggleSelection(const QUuid& elementID, Qt::KeyboardModifiers modifiers);
    // Pinned becomes unpinned; unpinned or never set becomes pinned.
    void togglePin(const QUuid& elementID);
    void toggleLock(const QUuid& elementID);
    // Moves the rows at these list positions as one block before the row at `destination`
    // (the end when it equals the row count) and writes the page once.
    void moveRows(const QSet<qint64>& rows, qint64 destination);

    // The drawing order after moving list rows (frontmost first) before the row at
    // `destination`: reverse, move the block keeping its order, reverse back.
    static ComicElementList reorderedElements(const ComicElementList& drawingOrder,
                                                 const QSet<qint64>& rows, qint64 destination);

    LayerList* list() const { return m_list; }
    LayerListModel* model() const { return m_model; }
    QPushButton* doneButton() const { return m_doneButton; }
    // The "No Page" placeholder, shown while there is no current page.
    QWidget* noPagePlaceholder() const { return m_placeholder; }
    bool showsNoPage() const;

private:
    QWidget* makeHeader();
    QWidget* makePlaceholder();
    void clickRow(int row, LayerRow::Part part, Qt::KeyboardModifiers modifiers);

    Binding<std::optional<ComicPage>> m_page;
    Binding<QSet<QUuid>> m_selection;

    LayerListModel* m_model = nullptr;
    LayerList* m_list = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_placeholder = nullptr;
    QPushButton* m_doneButton = nullptr;
};
