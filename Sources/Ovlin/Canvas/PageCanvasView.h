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

#include "App/Binding.h"
#include "Canvas/CanvasElementView.h"
#include "Canvas/PageCanvasSelection.h"
#include "Editing/ComicMarqueeGestureSession.h"
#include "Model/ComicPage.h"

class CanvasGuideView;

// What the page canvas is made with: the page and the two selection fields it reads and writes,
// the master page's elements drawn beneath the page's own, three switches and the two
// callbacks that bracket a continuous edit.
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
// The canvas writes only through its bindings. The owner calls reload() whenever the page, the
// selection or an input changes. An interactive canvas also takes drops: local image files, and
// the texts of script lines, library assets and element kinds (PageCanvasDrops.cpp).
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
    // movement since the drag began, in page points. The first call records the origins of
    // the unlocked elements that move (the selection, or the dragged element's group, widened
    // by the elements attached to moving panels) and opens "Move Elements"; each call snaps the
    // dragged frame, keeps the moving set on the page and writes the page; the last call
    // re-attaches moved balloons to the panel under their centre and closes the edit.
    void moveSelection(const QUuid& draggedID, QSizeF translation, bool ended);
    // The marquee from `start` to `current`, in page points; blocked when it starts on an element.
    void marqueeChanged(CanvasPoint start, CanvasPoint current);
    // Selects every element whose unrotated frame touches the marquee, the frontmost primary.
    void marqueeEnded();
    // A guide's report: moves it, or removes it when `position` is absent, inside one edit
    // ("Move Guide", or "Delete Guide" when the first report removes it) closed when `ended`.
    void updateGuide(const ComicGuide& guide, std::optional<double> position, bool ended);
    const QHash<QUuid, CanvasPoint>& dragOrigins() const { return m_dragOrigins; }
    const std::optional<QUuid>& activeGuideID() const { return m_activeGuideID; }
    // The pointer's shape over a page point: resizing on a handle, rotating on the knob, moving
    // on an element that can move, splitting on a guide.
    QCursor cursorAt(CanvasPoint point) const;

    // ---- Drops (PageCanvasDrops.cpp) ----
    // Dropped text, the first string only: a script line, "ovlin-asset:" and a library asset's
    // id, or an element kind's raw value. It adds one element at `point` (a balloon attached to
    // the panel under it), or puts a library scene into the panel under the point (else the
    // first empty one), and selects the result alone. False, with nothing changed, for any
    // other text, an unknown asset, or a page the owner refused.
    bool dropText(const QStringList& strings, CanvasPoint point);
    // Dropped files, in order: each readable image goes into the panel under the point (the
    // first file only), else the first panel without an image, else into a new image element
    // centred on the point; each is written on its own and selected in turn. True when at least
    // one was imported.
    bool dropFiles(const QList<QUrl>& urls, CanvasPoint point);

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
    // What a page element's view reports: selection with Shift as it is now, and the canvas's
    // own editing callbacks. Moving the selection is not wired yet.
    CanvasElementView::Callbacks elementCallbacks(const QUuid& id);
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
    // Writes a dropped item's page and selects `selectedID` alone; false when the owner did not
    // take the page.
    bool writeDroppedPage(const ComicPage& page, const QUuid& selectedID);
    void clearMoveState();
    void resetMarquee();
    // Ends the guide edit left open by a guide that went away (not while writing it).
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
    bool m_deferringReload = false;
    bool m_reloadPending = false;
    quint64 m_reloadCount = 0;

    QHash<QUuid, CanvasPoint> m_dragOrigins;
    ComicMarqueeGestureSession m_marqueeSession;
    std::optional<QUuid> m_activeGuideID;
    bool m_writingGuide = false;
    bool m_moveEditOpen = false;

    QSet<QUuid> m_movingIDs;
    std::optional<MovingLayers> m_movingLayers;
    // What the guides were drawn from at the last reload.
    bool m_guidesShown = false;
    bool m_guidesInteractive = false;
};
