#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Canvas/CanvasElementView.h"
#include "Canvas/PageCanvasSelection.h"
#include "Editing/ComicMarqueeGestureSession.h"
#include "Editing/ComicMoveGestureSession.h"
#include "Model/ComicPage.h"

class CanvasGuideView;

// What was dropped on the canvas and where: local image files, or else texts (a script line,
// "ovlin-asset:" and a library asset's id, or an element kind's raw value).
struct PageCanvasDrop {
    QStringList files;
    QStringList texts;
    CanvasPoint point; // in page points
};

// What the page canvas is made with: the page and the two selection fields it reads and writes,
// the master page's elements drawn beneath the page's own, three switches, the two callbacks
// that bracket a continuous edit and where drops go.
struct PageCanvasInputs {
    Binding<ComicPage> page;
    Binding<std::optional<QUuid>> selectedElementID;
    Binding<QSet<QUuid>> selectedElementIDs;
    QList<ComicElement> masterElements;
    bool showsGuides = true;
    bool snapToGuides = true;
    bool isInteractive = true; // handed to every guide; without it no drag starts on the canvas
    std::function<void(const QString& label)> onBeginEditing;
    std::function<void()> onEndEditing;
    // Takes a drop; true when it is accepted. Without it the canvas takes no drops.
    std::function<bool(const PageCanvasDrop& drop)> onDrop;
};

// The interactive drawing of one page: a widget of page width x page height times the zoom,
// whose painter is scaled by the zoom about the top-left, so that an event position divided by
// the zoom is a page point. It paints, clipped to the page: the background, the texture, the
// master elements, the page's elements (CanvasElementView), the guides when shown
// (CanvasGuideView), the snap lines of a drag, the marquee, and the inner half of the page's
// border (the widget holding it paints the outer half and the shadow with PageCanvasShadow).
//
// A click (press and release without a drag) selects through PageCanvasSelection, with Shift
// and Ctrl read from the event, on guides and elements too. Guides take drags, double-clicks,
// their context menu and, once a press has focused one, Backspace, Delete and their axis's
// arrows; every other key is left to the window. A drag (from 1 page point) takes, from the
// front: a guide's strip, the transform handles, a lettering path point or the body of an
// element, else the page itself,
// where it draws a marquee once it has gone 5 points. Moving the selection, resizing, rotating
// and guide edits each open one continuous edit at their first change and close it at their end,
// also when the gesture is cut off (the window hides, the page changes, the element or guide
// goes, the release is lost); after interruptGestures() nothing is written until the next press.
// The canvas writes only through its bindings. The owner calls reload() (or setInputs()) whenever
// the page, the selection or an input changes. A reload asked for while one of the canvas's own
// event handlers or gestures runs (its writes make the owner ask) is applied once, when the
// outermost of them returns, so that no element view, guide view or callback is replaced under
// a handler that is still running. An interactive canvas hands drops of local image files and
// of texts to its onDrop input (PageCanvasDrops.cpp).
class PageCanvasView : public QWidget {
    Q_OBJECT

public:
    // Where a guide's change goes, in place of the canvas's own guide edit (updateGuide): the
    // guide, the new position (nothing: remove it) and whether the change is finished.
    using GuideHandler = std::function<void(const ComicGuide& guide, std::optional<double> position, bool finished)>;

    explicit PageCanvasView(PageCanvasInputs inputs, QWidget* parent = nullptr);
    ~PageCanvasView() override;

    const PageCanvasInputs& inputs() const { return m_inputs; }
    // New inputs; the canvas then reloads.
    void setInputs(PageCanvasInputs inputs);
    void setGuideHandler(GuideHandler handler) { m_guideHandler = std::move(handler); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Reads the page and the selection again and repaints; announces a new primary selection.
    void reload();
    // Calls off a gesture in progress without reporting its end: its edit was ended elsewhere
    // (an undo). Nothing is written until the next press.
    void interruptGestures();
    // Ends every gesture in progress as its release would, closing its edit once.
    void endGestures();

    // The page as last read; a blank page of no size without one.
    const ComicPage& page() const { return m_page; }
    QSizeF pageSize() const { return {m_page.width, m_page.height}; }
    QPointF pagePoint(const QPointF& widgetPosition) const { return widgetPosition / m_zoom; }

    // ---- Parts, in drawing order ----
    const QList<CanvasElementView*>& elementViews() const { return m_elementViews; }
    const QList<CanvasGuideView*>& guideViews() const { return m_guideViews; }
    CanvasElementView* elementView(const QUuid& id) const;
    CanvasGuideView* guideView(const QUuid& id) const;
    // The guide whose strip lies at a page point, the frontmost first; none when guides are hidden.
    CanvasGuideView* guideAt(CanvasPoint point) const;
    // The guide a press focused; it takes the keys.
    CanvasGuideView* focusedGuide() const;

    // Snap lines of a running drag and the marquee rectangle, in page points.
    void setSnapLines(const QList<double>& vertical, const QList<double>& horizontal);
    void setMarqueeRect(const std::optional<QRectF>& rect);
    const QList<double>& verticalSnapLines() const { return m_verticalSnapLines; }
    const QList<double>& horizontalSnapLines() const { return m_horizontalSnapLines; }
    const std::optional<QRectF>& marqueeRect() const { return m_marqueeRect; }

    // ---- Painting cost ----
    // A reload repaints only the old and new bounds of the element views that changed, and a
    // repaint paints only the views inside the exposed rectangle.
    //
    // The elements a move drags: until clearMovingElements() the rest of the page is painted once
    // into bitmaps at the current zoom and pixel density (what lies under the lowest moving
    // element, and what lies over the highest), and each frame paints only the elements from the
    // lowest moving one to the highest between the two.
    void setMovingElements(const QSet<QUuid>& ids);
    void clearMovingElements();
    const QSet<QUuid>& movingElements() const { return m_movingIDs; }
    // Whether the bitmaps of the still page are in place for the next frame of a move.
    bool hasMovingLayers() const { return m_movingLayers.has_value(); }
    // Schedules a repaint of a page rectangle, grown to whole pixels and antialiased edges.
    void updatePageRect(const QRectF& rect);

    // ---- Gestures (PageCanvasGestures.cpp) ----
    // Moves the selection with the dragged element: `translation` is the pointer's total
    // movement since the drag began, in page points. The first call starts a move session
    // (ComicMoveGestureSession), selects the dragged element's group when the element was not
    // selected and opens "Move Elements"; each call writes the session's page and shows its snap
    // lines; the last call closes the edit.
    void moveSelection(const QUuid& draggedID, QSizeF translation, bool ended);
    // The marquee from `start` to `current`, in page points; blocked when it starts on an element.
    void marqueeChanged(CanvasPoint start, CanvasPoint current);
    // Selects every element whose unrotated frame touches the marquee, the frontmost primary.
    void marqueeEnded();
    // A guide's report: moves it, or removes it when `position` is absent, inside one edit
    // ("Move Guide", or "Delete Guide" when the first report removes it) closed when `ended`.
    void updateGuide(const ComicGuide& guide, std::optional<double> position, bool ended);
    // The origins of the elements being moved; empty while no move runs.
    QHash<QUuid, CanvasPoint> dragOrigins() const;
    const std::optional<QUuid>& activeGuideID() const { return m_activeGuideID; }
    // The pointer's shape over a page point: resizing on a handle, rotating on the knob, moving
    // on an element that can move, splitting on a guide.
    QCursor cursorAt(CanvasPoint point) const;

    // ---- Drops (PageCanvasDrops.cpp) ----
    // Hands what was dropped at a page point to onDrop: the local files of `urls` when there are
    // any, else the texts. False when nothing was handed on or onDrop refused it.
    bool drop(const QList<QUrl>& urls, const QStringList& texts, CanvasPoint point);

    QSize sizeHint() const override;

signals:
    // The primary selection changed to an element on the page: the accessibility focus moved
    // to the canvas's child at `childIndex`.
    void primaryElementAnnounced(const QUuid& id, int childIndex);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What a press took hold of, from the front: a guide, a handle or the knob of the primary
    // selection, an element's body, or the page.
    enum class Target { page, guide, elementBody, resizeHandle, rotationKnob, pathPoint };
    struct Press {
        QPointF widgetPosition;
        std::optional<QUuid> guideID;
        bool dragging = false;
        Target target = Target::page;
        std::optional<QUuid> elementID;
        ResizeHandle handle = ResizeHandle::topLeft;
        int pathPoint = 0;
        bool marqueeStarted = false;
    };

    // Marks a stretch of the canvas's own handling (an event, a gesture's report, a drop):
    // reloads asked for inside it wait until the outermost one ends.
    class HandlerScope {
    public:
        explicit HandlerScope(PageCanvasView* canvas) : m_canvas(canvas) { ++canvas->m_handlerDepth; }
        ~HandlerScope()
        {
            if (--m_canvas->m_handlerDepth == 0)
                m_canvas->applyPendingReload();
        }
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        PageCanvasView* m_canvas;
    };
    // Reads the inputs again, once for every run of requests.
    void applyPendingReload();
    void readInputs();

    // What a reload changed on screen: page rectangles to repaint, whether everything is, and
    // whether anything but the moving elements changed (the still page's bitmaps are then stale).
    struct Repaint {
        QList<QRectF> pageRects;
        bool everything = false;
        bool stillPageChanged = false;
    };
    // The bitmaps of the still page during a move: `below` is the widget as painted up to the
    // element at `lowest`; `above` holds the still elements after `highest` and the guides, or
    // is null when they are painted live (one of them blends: blending is not kept by a layer).
    struct MovingLayers {
        qsizetype lowest = 0;
        qsizetype highest = -1;
        QImage below;
        QImage above;
    };

    // Returns the views that went away in the middle of a gesture.
    QList<QPointer<CanvasElementView>> syncElementViews(Repaint& repaint);
    void endGesturesCutOffByReload(bool pageSwitched, const QList<QPointer<CanvasElementView>>& removedViews);
    // Each returns whether what it shows changed.
    bool syncMasterViews();
    bool syncGuideViews();
    // Connects a view's own changes (a picture arrived) to a repaint of its bounds.
    void watchElementView(CanvasElementView* view);
    void applyRepaint(const Repaint& repaint);
    // Repaints everything; the still page's bitmaps go.
    void updateAll();
    void dropMovingLayers();
    std::optional<MovingLayers> makeMovingLayers();
    // What a page element's view reports, given once when the view is made: selection with
    // Shift as it is now, moving the selection, and the canvas's editing callbacks as they are
    // when called.
    CanvasElementView::Callbacks elementCallbacks(const QUuid& id);
    void beginEditing(const QString& label);
    void endEditing();
    // A guide view's report, with the guide as it is now: to the guide handler, else updateGuide.
    void guideChanged(const QUuid& guideID, std::optional<double> position, bool finished);
    void announcePrimarySelection(const std::optional<QUuid>& previous);
    void updateHover(CanvasPoint point);
    // ---- Gestures (PageCanvasGestures.cpp) ----
    Press pressAt(const QPointF& widgetPosition, CanvasPoint point) const;
    void dragChanged(Press& press, CanvasPoint point);
    void dragEnded(const Press& press, CanvasPoint point);
    QSizeF translation(const Press& press, CanvasPoint point) const;
    // Writes the page; the canvas reads it back at once when the owner did not.
    void writePage(const ComicPage& page);
    void writeElement(const ComicElement& element);
    void clearMoveState();
    void resetMarquee();
    // Ends the guide edit left open by a guide that went away.
    void endGuideEditOfMissingGuide();
    // The page rectangle a widget rectangle shows.
    QRectF exposedPageRect(const QRect& widgetRect) const;
    // The canvas's colour behind the page, then, scaled by the zoom and clipped to the page: the
    // background, the texture and the master elements. The painter is left scaled and clipped.
    void paintBase(QPainter& painter, const QRectF& exposed);
    // The page's element views from `first` up to, not including, `end` that meet `exposed`.
    void paintElements(QPainter& painter, qsizetype first, qsizetype end, const QRectF& exposed);
    void paintGuides(QPainter& painter) const;
    void paintSnapLinesAndMarquee(QPainter& painter) const;
    void paintBorder(QPainter& painter) const;
    void paintMovingFrame(QPainter& painter, const MovingLayers& layers, const QRectF& exposed);
    PageCanvasSelection selection() const;
    CanvasPoint canvasPoint(const QPointF& widgetPosition) const;

    PageCanvasInputs m_inputs;
    GuideHandler m_guideHandler;
    double m_zoom = 1;
    ComicPage m_page;
    std::optional<QUuid> m_primary;
    QSet<QUuid> m_selected;

    QList<CanvasElementView*> m_masterViews;
    QList<CanvasElementView*> m_elementViews;
    QList<CanvasGuideView*> m_guideViews;

    std::optional<Press> m_press;
    std::optional<QUuid> m_focusedGuideID;
    std::optional<QUuid> m_hoveredGuideID;
    QList<double> m_verticalSnapLines;
    QList<double> m_horizontalSnapLines;
    std::optional<QRectF> m_marqueeRect;
    int m_handlerDepth = 0;
    bool m_reloadRequested = false;
    // Inputs handed over while a handler ran; they take effect with the reload that follows it.
    std::optional<PageCanvasInputs> m_pendingInputs;

    // Gesture state: kept by the canvas itself, so that reloads never take it away.
    std::optional<ComicMoveGestureSession> m_move;
    ComicMarqueeGestureSession m_marqueeSession;
    std::optional<QUuid> m_activeGuideID;

    QSet<QUuid> m_movingIDs;
    std::optional<MovingLayers> m_movingLayers;
    // What the guides were drawn from at the last reload.
    bool m_guidesShown = false;
    bool m_guidesInteractive = false;
};
