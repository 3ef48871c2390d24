#pragma once

#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Canvas/PageCanvasShadow.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicDocumentSettings.h"
#include "Model/ComicElement.h"
#include "Model/ComicPage.h"

class QFrame;
class QHBoxLayout;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class QVBoxLayout;
class RulerPageCanvasView;

// What the canvas area is made with; the window derives it again when something it shows changes.
struct CanvasWorkspaceInputs {
    // The current page's canvas, handed to it as it is: its page binding is empty when no page is
    // selected, and its `showsGuides` is whether the rulers (and with them the guides) show.
    PageCanvasInputs current;
    // The page shown beside it; empty when there is none. Its canvas takes the rulers and
    // snapping of the current one and nothing else.
    Binding<ComicPage> companionPage;
    bool companionPrecedesCurrent = false;
    // Used only for the gap between the two pages.
    ComicPageDisplayMode displayMode = ComicPageDisplayMode::single;
    double zoom = 1;
    bool isElementShelfVisible = false;
};

// The middle column of the document window. Without a page it shows the empty state "No Page";
// otherwise a scroll area on the canvas colour holding one top-aligned row, inset 32 points on
// every side, of the current page and, before or after it, the companion page, 2 points apart in
// the facing mode and 16 in every other. The companion shows no selection and no master
// elements and takes no gestures. Below the content, the element shelf (under a divider) while
// the window asks for it, under the empty state too. The area keeps no state of its own.
class CanvasWorkspaceView : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowInset = 32;
    static constexpr int facingSpacing = 2;
    static constexpr int pageSpacing = 16;

    explicit CanvasWorkspaceView(QWidget* parent = nullptr);

    void setInputs(CanvasWorkspaceInputs inputs);
    const CanvasWorkspaceInputs& inputs() const { return m_inputs; }

    // The shelf under the content; the area takes it over. Shown while the inputs ask for it.
    void setShelf(QWidget* shelf);
    QWidget* shelf() const { return m_shelf; }
    // Whether the shelf is meant to show (it may still be sliding in or out).
    bool isShelfShown() const { return m_shelfShown; }
    // The shelf slides in from and out to the bottom edge instead of changing at once.
    void setAnimated(bool animated) { m_animated = animated; }

    bool showsEmptyState() const;
    QWidget* emptyState() const { return m_emptyState; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* row() const;
    RulerPageCanvasView* currentPageView() const { return m_currentView; }
    // The companion's view; hidden while there is no companion.
    RulerPageCanvasView* companionPageView() const { return m_companionView; }
    // The page views in the row, from left to right.
    QList<RulerPageCanvasView*> pageViews() const;

private:
    class PageRow;

    void updatePages();
    void updateShelf();
    void slideShelf(bool show);

    CanvasWorkspaceInputs m_inputs;
    QStackedWidget* m_content;
    QWidget* m_emptyState;
    QScrollArea* m_scrollArea;
    PageRow* m_row;
    QHBoxLayout* m_rowLayout;
    RulerPageCanvasView* m_currentView;
    RulerPageCanvasView* m_companionView;
    QFrame* m_divider;
    QWidget* m_shelfSlot;
    QVBoxLayout* m_shelfLayout;
    QPointer<QWidget> m_shelf;
    QVariantAnimation* m_shelfAnimation = nullptr;
    bool m_shelfShown = false;
    bool m_animated = false;
};
