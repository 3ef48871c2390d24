#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Canvas/CanvasElementView.h"
#include "Canvas/PageCanvasInputs.h"
#include "Canvas/PageCanvasPainting.h"
#include "Canvas/PageCanvasPress.h"
#include "Canvas/PageCanvasSelection.h"
#include "Editing/ComicMarqueeGestureSession.h"
#include "Editing/ComicMoveGestureSession.h"
#include "Model/ComicPage.h"

class CanvasGuideView;

// The interactive drawing of one page: a widget of page width x page height times the zoom,
// whose painter is scaled by the zoom about the top-left, so that an event position divided by
// the zoom is a page point. It paints, clipped to the page: the background, the texture, the
// master elements, the page's elements (CanvasElementView), the guides when shown
// (CanvasGuideView), the snap lines of a drag, the marquee, and the inner half of the page's
// border (the widget holding it paints the outer half and the shadow with PageCanvasShadow),
// through a PageCanvasPainting made for each paint.
//
// A click (press and release without a drag) selects through PageCanvasSelection, with Shift
// and Ctrl read from the event, on guides and elements too. Guides take drags, double-clicks,
// their context menu and, once a press has focused one, Backspace, Delete and their axis's
// arrows; every other key is left to the window. A drag (from 1 page point) takes, from the
// front: a guide's strip, the transform handles, a lettering path point or the body of an
// element, else the page itself, where it draws a marquee once it has gone 5 points. Moving the
// selection, resizing, rotating and guide edits each open one continuous edit at their first
// change and close it at their end, also when the gesture is cut off (the window hides, the page
// changes, the element or guide goes, the release is lost); after interruptGestures() nothing is
// written until the next press.
//
// The canvas writes only through its bindings and keeps its inputs until the owner hands it new
// ones. The owner tells it what changed (showChange(), reloadSelection()), and it reads that
// alone at once, also under its own handlers: no view or callback a handler uses is replaced
// (views that go are deleted later). A write whose binding does not say what it changed is read
// back whole. An interactive canvas hands drops to its onDrop input (PageCanvasDrops.cpp).
class PageCanvasView : public QWidget {
    Q_OBJECT

public:
    // Where a guide's change goes, in place of the canvas's own guide edit (updateGuide): the
    // guide, the new position (nothing: remove it) and whether the change is finished.
    using GuideHandler = std::function<void(const ComicGuide& guide, std::optional<double> position, bool finished)>;

    explicit PageCanvasView(PageCanvasInputs inputs, QWidget* parent = nullptr);
    ~PageCanvasView() override;

    const PageCanvasInputs& inputs() const { return m_inputs; }
    // New inputs; the canvas then reads everything again.
    void setInputs(PageCanvasInputs inputs);
    void setGuideHandler(GuideHandler handler) { m_guideHandler = std::move(handler); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    // Reads the page and the selection again and repaints; announces a new primary selection.
    void reload();
    // A change of the project touching the page shown: the views of the elements it names (with
    // their clip frames and accessible names), the guides and look when the page's own fields
    // changed, every view when elements came, went or changed places in the drawing order.
    void showChange(const ProjectChange& change);
    // Reads the selection again and shows it on the views that gained or lost it.
    void reloadSelection();
    // Inputs handed over, whole reads of the page and element views brought up to date so far.
    struct ReadCounts { int inputs = 0, wholeReads = 0, elementViewSyncs = 0; };
    const ReadCounts& readCounts() const { return m_readCounts; }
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
    static PageCanvasView* canvasOf(const CanvasElementView* view); // the canvas showing an element view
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

    // ---- Painting cost ---- A read repaints only the old and new bounds of the element views
    // that changed, and a repaint paints only the views inside the exposed rectangle.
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
    using Target = PageCanvasPress::Target;
    struct Repaint; // what a read changed on screen (PageCanvasView.cpp)
    // Returns the views that went away in the middle of a gesture.
    QList<QPointer<CanvasElementView>> syncElementViews(Repaint& repaint);
    // Brings one view up to date with its element, clip frame and selection.
    void syncElementView(CanvasElementView* view, const ComicElement& element, Repaint& repaint);
    // The same for the views of `ids` and the balloons their panels clip; false out of order.
    bool syncNamedElementViews(const QSet<QUuid>& ids, Repaint& repaint);
    void showSelection(CanvasElementView* view, Repaint& repaint);
    void endGesturesCutOff(bool pageSwitched, const QList<QPointer<CanvasElementView>>& removedViews);
    // Each returns whether what it shows changed.
    bool syncMasterViews();
    bool syncGuideViews();
    // Connects a view's own changes (a picture arrived) to a repaint of its bounds.
    void watchElementView(CanvasElementView* view);
    void applyRepaint(const Repaint& repaint);
    // Repaints everything; the still page's bitmaps go.
    void updateAll();
    void dropMovingLayers();
    // What a page element's view reports, given once when the view is made: selection with Shift
    // as it is now, moving the selection, and the canvas's editing callbacks as they are then.
    CanvasElementView::Callbacks elementCallbacks(const QUuid& id);
    void beginEditing(const QString& label);
    void endEditing();
    // A guide view's report, with the guide as it is now: to the guide handler, else updateGuide.
    void guideChanged(const QUuid& guideID, std::optional<double> position, bool finished);
    void announcePrimarySelection(const std::optional<QUuid>& previous);
    void updateHover(CanvasPoint point);
    // ---- Gestures (PageCanvasGestures.cpp) ----
    PageCanvasPress pressAt(const QPointF& widgetPosition, CanvasPoint point) const;
    void dragChanged(PageCanvasPress& press, CanvasPoint point);
    void dragEnded(const PageCanvasPress& press, CanvasPoint point);
    QSizeF translation(const PageCanvasPress& press, CanvasPoint point) const;
    // Writes the page, and reads it back whole when the binding does not say what it changed.
    EditResult writePage(const ComicPage& page);
    void writeElement(const ComicElement& element);
    void clearMoveState();
    void resetMarquee();
    void endGuideEditOfMissingGuide(); // left open by a guide that went away
    // What paints the canvas as it stands now.
    PageCanvasPainting painting() const;
    PageCanvasSelection selection() const;
    CanvasPoint canvasPoint(const QPointF& widgetPosition) const;

    PageCanvasInputs m_inputs;
    GuideHandler m_guideHandler;
    double m_zoom = 1;
    ComicPage m_page;
    std::optional<QUuid> m_primary;
    QSet<QUuid> m_selected;

    QObject* m_elementViewParent = new QObject(this); // apart from the children Qt walks on every paint
    QList<CanvasElementView*> m_masterViews;
    QList<CanvasElementView*> m_elementViews;
    QHash<QUuid, qsizetype> m_elementViewIndex; // each view's place in m_elementViews, by id
    QList<CanvasGuideView*> m_guideViews;

    std::optional<PageCanvasPress> m_press;
    std::optional<QUuid> m_focusedGuideID;
    std::optional<QUuid> m_hoveredGuideID;
    QList<double> m_verticalSnapLines;
    QList<double> m_horizontalSnapLines;
    std::optional<QRectF> m_marqueeRect;
    ReadCounts m_readCounts;

    // Gesture state: kept by the canvas itself, so that reloads never take it away.
    std::optional<ComicMoveGestureSession> m_move;
    ComicMarqueeGestureSession m_marqueeSession;
    std::optional<QUuid> m_activeGuideID;

    QSet<QUuid> m_movingIDs;
    std::optional<PageCanvasMovingLayers> m_movingLayers;
    // What the guides were drawn from at the last read.
    bool m_guidesShown = false, m_guidesInteractive = false;
    // Gestures that a write of the canvas's own cut off (their view or guide went) end once the
    // write has returned, so that the edit they close takes that write in.
    struct CutOff { int writes = 0; bool pending = false, pageSwitched = false; QList<QPointer<CanvasElementView>> views; };
    CutOff m_cutOff;
};
