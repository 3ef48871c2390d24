#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicElement.h"
#include "Model/ComicPage.h"

class ElementStylePaletteView;
class PageListModel;
class PageSidebarList;
class PageThumbnailCache;
class QAction;
class QFrame;
class QLabel;
class QMenu;

class QToolButton;

// The leading column of the document window: the project's pages as a list of miniatures with
// their names, sizes and numbers, a bar with add and delete, and the element style palette
// below. It shows the window's selected page and writes it when the user picks a row; every
// page operation is handed to the owner through the actions, which act on the selected page,
// and the owner passes the resulting pages back. The sidebar never changes the project.
//
// Its only state of its own is whether the delete confirmation is showing.
class PageSidebarView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onAdd;
        std::function<void()> onDelete;
        std::function<void()> onDuplicate;
        // The dragged rows' positions and the destination position, as the list reports them.
        std::function<void(const QSet<qint64>& fromOffsets, qint64 toOffset)> onMove;
        std::function<void(const ComicElementStyle&)> onApplyStyle;
    };

    static constexpr int minimumColumnWidth = 180;
    static constexpr int idealColumnWidth = 220;
    static constexpr int maximumColumnWidth = 260;
    static constexpr int paletteHeight = 284;
    static constexpr int minimumListHeight = 240;

    PageSidebarView(Binding<std::optional<QUuid>> selection, Actions actions, QWidget* parent = nullptr);

    // The inputs the owner passes again after every change.
    void setPages(const QList<ComicPage>& pages);
    // Only the pages with these ids changed, and the page list kept its order.
    void setChangedPages(const QList<ComicPage>& pages, const QSet<QUuid>& changedIDs);
    void setStyles(const QList<ComicElementStyle>& styles);
    void setSelectedElement(const std::optional<ComicElement>& element);
    // Shows the selection binding's page as selected again (after the owner changed it).
    void showSelection();

    const QList<ComicPage>& pages() const;
    bool confirmsDeletion() const { return !m_deleteConfirmation.isNull(); }

    PageSidebarList* pageList() const { return m_list; }
    PageListModel* pageModel() const { return m_model; }
    PageThumbnailCache* thumbnailCache() const { return m_cache; }
    ElementStylePaletteView* stylePalette() const { return m_palette; }
    QToolButton* addButton() const { return m_addButton; }
    QToolButton* deleteButton() const { return m_deleteButton; }
    QMenu* rowMenu() const { return m_rowMenu; }
    QAction* duplicateAction() const { return m_duplicateAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    // The open delete confirmation, or none.
    QMessageBox* deleteConfirmation() const { return m_deleteConfirmation; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    QWidget* makeBottomBar();
    void buildRowMenu();
    void updateEnabledStates();
    void writeSelectionFromList();
    void openRowMenu(const QPoint& globalPosition);
    void confirmDeletion();
    void applyColors();

    Binding<std::optional<QUuid>> m_selection;
    Actions m_actions;
    bool m_showingSelection = false;

    PageThumbnailCache* m_cache = nullptr;
    PageListModel* m_model = nullptr;
    PageSidebarList* m_list = nullptr;
    QLabel* m_header = nullptr;
    QWidget* m_bar = nullptr;
    QFrame* m_divider = nullptr;
    QToolButton* m_addButton = nullptr;
    QToolButton* m_deleteButton = nullptr;
    QMenu* m_rowMenu = nullptr;
    QAction* m_duplicateAction = nullptr;
    QAction* m_deleteAction = nullptr;
    ElementStylePaletteView* m_palette = nullptr;
    QPointer<QMessageBox> m_deleteConfirmation;
};
