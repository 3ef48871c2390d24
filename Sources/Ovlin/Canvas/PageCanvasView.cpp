#include "PageCanvasView.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <tuple>
#include <utility>

#include "Canvas/CanvasElementView.h"
#include "Canvas/CanvasGuideView.h"
#include "Canvas/CanvasTransformHandles.h"
#include "Canvas/LetteringPathEditor.h"
#include "Canvas/PageCanvasAccessibility.h"
#include "Model/ComicLocalization.h"

namespace {

// A press becomes a drag once the pointer has moved this far, in page points.
constexpr double minimumDragDistance = 1;

}

// What a reload changed on screen: page rectangles to repaint, whether everything is, and
// whether anything but the moving elements changed (the still page's bitmaps are then stale).
struct PageCanvasView::Repaint {
    QList<QRectF> pageRects;
    bool everything = false;
    bool stillPageChanged = false;
};

PageCanvasView::PageCanvasView(PageCanvasInputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    installPageCanvasAccessibility();
    setObjectName(QStringLiteral("comic-page-canvas"));
    setAccessibleName(ComicLocalization::text(QStringLiteral("Comic page canvas")));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    reload();
}

PageCanvasView::~PageCanvasView() = default;

void PageCanvasView::setInputs(PageCanvasInputs inputs)
{
    // Replacing the inputs under a running handler would free the callback it is calling.
    if (m_reloads.isHeld()) {
        m_pendingInputs = std::move(inputs);
        m_reloads.request();
        return;
    }
    m_inputs = std::move(inputs);
    reload();
}

void PageCanvasView::setZoom(double zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom == m_zoom)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    updateAll();
}

QSize PageCanvasView::sizeHint() const
{
    return QSize(std::max(0, int(std::ceil(m_page.width * m_zoom))), std::max(0, int(std::ceil(m_page.height * m_zoom))));
}

PageCanvasSelection PageCanvasView::selection() const
{
    return PageCanvasSelection(m_inputs.page, m_inputs.selectedElementID, m_inputs.selectedElementIDs);
}

CanvasPoint PageCanvasView::canvasPoint(const QPointF& widgetPosition) const
{
    const QPointF point = pagePoint(widgetPosition);
    return {point.x(), point.y()};
}

// ---- Reading the inputs ----

void PageCanvasView::reload()
{
    m_reloads.request();
    m_reloads.applyPending();
}

void PageCanvasView::readInputs()
{
    if (m_pendingInputs)
        m_inputs = *std::exchange(m_pendingInputs, std::nullopt);
    const ComicPage previousPage = m_page;
    const QUuid previousPageID = m_page.id;
    if (m_inputs.page) {
        m_page = m_inputs.page.get();
    } else {
        m_page = ComicPage();
        m_page.width = 0;
        m_page.height = 0;
    }
    const std::optional<QUuid> previousPrimary = m_primary;
    m_primary = m_inputs.selectedElementID ? m_inputs.selectedElementID.get() : std::nullopt;
    m_selected = m_inputs.selectedElementIDs ? m_inputs.selectedElementIDs.get() : QSet<QUuid>();
    Repaint repaint;
    repaint.everything = previousPage.id != m_page.id || previousPage.width != m_page.width
        || previousPage.height != m_page.height || previousPage.backgroundHex != m_page.backgroundHex
        || previousPage.texture != m_page.texture;
    repaint.everything |= syncMasterViews();
    const QList<QPointer<CanvasElementView>> cutOff = syncElementViews(repaint);
    repaint.everything |= syncGuideViews();
    setFixedSize(sizeHint());
    announcePrimarySelection(previousPrimary);
    applyRepaint(repaint);
    endGesturesCutOffByReload(previousPageID != m_page.id, cutOff);
}

void PageCanvasView::endGesturesCutOffByReload(bool pageSwitched,
                                               const QList<QPointer<CanvasElementView>>& removedViews)
{
    if (pageSwitched) {
        // Another page is shown: what was being dragged is no longer here.
        for (const QPointer<CanvasElementView>& view : removedViews)
            if (view)
                view->endGestures();
        endGestures();
        return;
    }
    for (const QPointer<CanvasElementView>& view : removedViews)
        if (view)
            view->endGestures();
    if (m_press && m_press->elementID && !elementView(*m_press->elementID))
        m_press.reset();
    if (m_press && m_press->guideID && !guideView(*m_press->guideID))
        m_press.reset();
    endGuideEditOfMissingGuide();
}

bool PageCanvasView::syncMasterViews()
{
    const CanvasSize size{m_page.width, m_page.height};
    bool same = m_masterViews.size() == m_inputs.masterElements.size();
    for (qsizetype i = 0; same && i < m_masterViews.size(); ++i)
        same = CanvasElementView::sameElement(m_masterViews[i]->element(), m_inputs.masterElements[i]);
    if (!same) {
        qDeleteAll(m_masterViews);
        m_masterViews.clear();
        // Master elements are drawn only: never selected, never clipped, no callbacks.
        for (const ComicElement& element : std::as_const(m_inputs.masterElements)) {
            auto* view = new CanvasElementView(element, this);
            watchElementView(view);
            m_masterViews.append(view);
        }
    }
    for (CanvasElementView* view : std::as_const(m_masterViews))
        view->setCanvasSize(size);
    return !same;
}

void PageCanvasView::watchElementView(CanvasElementView* view)
{
    connect(view, &CanvasElementView::changed, this, [this, view] {
        if (!m_movingIDs.contains(view->element().id) || m_masterViews.contains(view))
            dropMovingLayers();
        updatePageRect(view->paintedBounds());
    });
}

QList<QPointer<CanvasElementView>> PageCanvasView::syncElementViews(Repaint& repaint)
{
    QHash<QUuid, CanvasElementView*> previous;
    QList<QUuid> previousOrder;
    for (CanvasElementView* view : std::as_const(m_elementViews)) {
        previous.insert(view->element().id, view);
        previousOrder.append(view->element().id);
    }
    m_elementViews.clear();
    const CanvasSize size{m_page.width, m_page.height};
    QList<QUuid> keptOrder;
    for (const ComicElement& element : std::as_const(m_page.elements)) {
        CanvasElementView* view = previous.take(element.id);
        const bool isNew = !view;
        const QRectF before = isNew ? QRectF() : view->paintedBounds();
        const auto shown = [](const CanvasElementView* v) {
            return std::tuple(v->panelClipFrame(), v->isSelected(), v->isPrimarySelection(), v->canvasSize());
        };
        const auto shownBefore = isNew ? decltype(shown(view))() : shown(view);
        bool changed = isNew;
        if (isNew) {
            // Its QObject name is its accessibility identifier; the canvas is its parent.
            view = new CanvasElementView(element, this);
            watchElementView(view);
            const QPointer<PageCanvasView> canvas(this);
            view->setElementWriter([canvas](const ComicElement& written) {
                if (canvas)
                    canvas->writeElement(written);
            });
            view->setLetteringPathEditorPainter([](QPainter& painter, const CanvasElementView& shown) {
                LetteringPathEditor::paint(painter, shown.element());
            });
            view->setTransformHandlesPainter([](QPainter& painter, const CanvasElementView& shown) {
                CanvasTransformHandles::paint(painter, shown.selectionBox());
            });
            // An element's id never changes, so its callbacks are given once.
            view->setCallbacks(elementCallbacks(element.id));
        } else if (!CanvasElementView::sameElement(view->element(), element)) {
            view->setElement(element);
            changed = true;
        }
        if (!isNew)
            keptOrder.append(element.id);
        view->setObjectName(view->accessibilityIdentifier());
        view->setCanvasSize(size);
        view->setPanelClipFrame(PageCanvasSelection::clipPanelFrame(element, m_page));
        view->setSelected(m_selected.contains(element.id));
        view->setPrimarySelection(m_primary == element.id);
        m_elementViews.append(view);
        if (changed || shown(view) != shownBefore) {
            repaint.pageRects.append(before.united(view->paintedBounds()));
            repaint.stillPageChanged |= !m_movingIDs.contains(element.id);
        }
    }
    // A view that goes away mid-gesture is ended by the caller once the views are in place.
    QList<QPointer<CanvasElementView>> cutOff;
    for (CanvasElementView* gone : std::as_const(previous)) {
        if (gone->hasActiveGesture())
            cutOff.append(gone);
        repaint.pageRects.append(gone->paintedBounds());
        repaint.stillPageChanged = true;
        previousOrder.removeOne(gone->element().id);
        gone->deleteLater();
    }
    // Elements that changed places in the stack change what covers what wherever they overlap.
    if (previousOrder != keptOrder)
        repaint.everything = true;
    return cutOff;
}

void PageCanvasView::applyRepaint(const Repaint& repaint)
{
    if (repaint.everything) {
        updateAll();
        return;
    }
    if (repaint.stillPageChanged)
        dropMovingLayers();
    for (const QRectF& rect : repaint.pageRects)
        updatePageRect(rect);
}

void PageCanvasView::updatePageRect(const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    const QRectF scaled(rect.topLeft() * m_zoom, rect.size() * m_zoom);
    // A pixel more on every side for antialiased edges that reach into the next pixel.
    update(scaled.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PageCanvasView::updateAll()
{
    dropMovingLayers();
    update();
}

CanvasElementView::Callbacks PageCanvasView::elementCallbacks(const QUuid& id)
{
    const QPointer<PageCanvasView> canvas(this);
    CanvasElementView::Callbacks callbacks;
    callbacks.onSelect = [canvas, id] {
        if (!canvas)
            return;
        DeferredReload::Scope scope(canvas->m_reloads);
        canvas->selection().select(id, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    };
    callbacks.onDrag = [canvas, id](QSizeF translation, bool ended) {
        if (canvas)
            canvas->moveSelection(id, translation, ended);
    };
    callbacks.onBeginEditing = [canvas](const QString& label) {
        if (canvas)
            canvas->beginEditing(label);
    };
    callbacks.onEndEditing = [canvas] {
        if (canvas)
            canvas->endEditing();
    };
    return callbacks;
}

void PageCanvasView::beginEditing(const QString& label)
{
    DeferredReload::Scope scope(m_reloads);
    if (m_inputs.onBeginEditing)
        m_inputs.onBeginEditing(label);
}

void PageCanvasView::endEditing()
{
    DeferredReload::Scope scope(m_reloads);
    if (m_inputs.onEndEditing)
        m_inputs.onEndEditing();
}

bool PageCanvasView::syncGuideViews()
{
    QList<ComicGuide> previousGuides;
    for (const CanvasGuideView* view : std::as_const(m_guideViews))
        previousGuides.append(view->guide());
    const bool sameSwitches = m_guidesShown == m_inputs.showsGuides && m_guidesInteractive == m_inputs.isInteractive;
    m_guidesShown = m_inputs.showsGuides;
    m_guidesInteractive = m_inputs.isInteractive;
    QHash<QUuid, CanvasGuideView*> previous;
    for (CanvasGuideView* view : std::as_const(m_guideViews))
        previous.insert(view->guide().id, view);
    m_guideViews.clear();
    const CanvasSize size{m_page.width, m_page.height};
    const QList<ComicGuide> guides = m_inputs.showsGuides ? m_page.guides.value_or(QList<ComicGuide>()) : QList<ComicGuide>();
    for (const ComicGuide& guide : guides) {
        CanvasGuideView* view = previous.take(guide.id);
        if (!view) {
            // A guide's id never changes, so its callback is given once.
            const QPointer<PageCanvasView> canvas(this);
            const QUuid id = guide.id;
            view = new CanvasGuideView(guide, size, m_inputs.isInteractive,
                                       [canvas, id](std::optional<double> position, bool finished) {
                                           if (canvas)
                                               canvas->guideChanged(id, position, finished);
                                       },
                                       this);
        }
        view->setGuide(guide);
        view->setCanvasSize(size);
        view->setInteractive(m_inputs.isInteractive);
        m_guideViews.append(view);
    }
    for (CanvasGuideView* gone : std::as_const(previous))
        gone->deleteLater();
    if (m_focusedGuideID && !guideView(*m_focusedGuideID))
        m_focusedGuideID.reset();
    if (m_hoveredGuideID && !guideView(*m_hoveredGuideID))
        m_hoveredGuideID.reset();
    return !sameSwitches || previousGuides != guides;
}

void PageCanvasView::announcePrimarySelection(const std::optional<QUuid>& previous)
{
    if (!m_primary || m_primary == previous)
        return;
    for (qsizetype index = 0; index < m_elementViews.size(); ++index) {
        if (m_elementViews[index]->element().id == *m_primary) {
            announcePageCanvasChildFocus(this, int(index));
            emit primaryElementAnnounced(*m_primary, int(index));
            return;
        }
    }
}

CanvasElementView* PageCanvasView::elementView(const QUuid& id) const
{
    for (CanvasElementView* view : m_elementViews)
        if (view->element().id == id)
            return view;
    return nullptr;
}

CanvasGuideView* PageCanvasView::guideView(const QUuid& id) const
{
    for (CanvasGuideView* view : m_guideViews)
        if (view->guide().id == id)
            return view;
    return nullptr;
}

CanvasGuideView* PageCanvasView::guideAt(CanvasPoint point) const
{
    for (auto view = m_guideViews.crbegin(); view != m_guideViews.crend(); ++view)
        if ((*view)->stripContains(point))
            return *view;
    return nullptr;
}

CanvasGuideView* PageCanvasView::focusedGuide() const
{
    return m_focusedGuideID ? guideView(*m_focusedGuideID) : nullptr;
}

void PageCanvasView::setSnapLines(const QList<double>& vertical, const QList<double>& horizontal)
{
    if (vertical == m_verticalSnapLines && horizontal == m_horizontalSnapLines)
        return;
    // The lines that go and the lines that come.
    const auto updateLines = [this] {
        for (const double x : std::as_const(m_verticalSnapLines))
            updatePageRect(QRectF(x - 0.5, 0, 1, m_page.height));
        for (const double y : std::as_const(m_horizontalSnapLines))
            updatePageRect(QRectF(0, y - 0.5, m_page.width, 1));
    };
    updateLines();
    m_verticalSnapLines = vertical;
    m_horizontalSnapLines = horizontal;
    updateLines();
}

void PageCanvasView::setMarqueeRect(const std::optional<QRectF>& rect)
{
    if (rect == m_marqueeRect)
        return;
    // Its dashed outline is 1 point wide, centred on the rectangle's edge.
    if (m_marqueeRect)
        updatePageRect(m_marqueeRect->adjusted(-1, -1, 1, 1));
    m_marqueeRect = rect;
    if (m_marqueeRect)
        updatePageRect(m_marqueeRect->adjusted(-1, -1, 1, 1));
}

void PageCanvasView::setMovingElements(const QSet<QUuid>& ids)
{
    if (ids == m_movingIDs)
        return;
    m_movingIDs = ids;
    dropMovingLayers();
}

void PageCanvasView::clearMovingElements()
{
    // The page looks the same without the bitmaps: nothing to repaint.
    m_movingIDs.clear();
    dropMovingLayers();
}

void PageCanvasView::dropMovingLayers()
{
    m_movingLayers.reset();
}

// ---- Painting ----

void PageCanvasView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const PageCanvasPainting canvas = painting();
    const QRectF exposed = canvas.exposedPageRect(event->rect());
    if (!m_movingIDs.isEmpty()) {
        if (m_movingLayers && m_movingLayers->below.size() != size() * devicePixelRatioF())
            dropMovingLayers();
        if (!m_movingLayers)
            m_movingLayers = canvas.makeMovingLayers(m_movingIDs);
        if (m_movingLayers) {
            canvas.paintMovingFrame(painter, *m_movingLayers, exposed);
            return;
        }
    }
    canvas.paint(painter, exposed);
}

PageCanvasPainting PageCanvasView::painting() const
{
    return PageCanvasPainting{.page = m_page,
                              .zoom = m_zoom,
                              .palette = palette(),
                              .widgetRect = rect(),
                              .pixelRatio = devicePixelRatioF(),
                              .masterViews = m_masterViews,
                              .elementViews = m_elementViews,
                              .guideViews = m_guideViews,
                              .verticalSnapLines = m_verticalSnapLines,
                              .horizontalSnapLines = m_horizontalSnapLines,
                              .marqueeRect = m_marqueeRect};
}

// ---- Pointer ----

void PageCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press while a gesture still runs: its release was lost.
    if (m_press)
        endGestures();
    const CanvasPoint point = canvasPoint(event->position());
    m_press = pressAt(event->position(), point);
    m_focusedGuideID = m_press->guideID;
    event->accept();
}

void PageCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const CanvasPoint point = canvasPoint(event->position());
    if (m_press && !event->buttons().testFlag(Qt::LeftButton)) {
        // The button is up but no release came (another window took it): end as released.
        endGestures();
    }
    if (!m_press) {
        updateHover(point);
        return;
    }
    if (!m_press->dragging) {
        const QPointF moved = (event->position() - m_press->widgetPosition) / m_zoom;
        m_press->dragging = std::hypot(moved.x(), moved.y()) >= minimumDragDistance;
    }
    if (m_press->dragging)
        dragChanged(*m_press, point);
}

void PageCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press) {
        event->ignore();
        return;
    }
    const PageCanvasPress press = *m_press;
    m_press.reset();
    const CanvasPoint point = canvasPoint(event->position());
    if (press.dragging) {
        dragEnded(press, point);
    } else {
        // A click selects wherever it lands, on guides and elements alike.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        selection().tap(point, modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
    }
    updateHover(point);
    updateAll();
}

void PageCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (CanvasGuideView* guide = m_inputs.isInteractive ? guideAt(canvasPoint(event->position())) : nullptr)
        guide->doubleClicked();
}

void PageCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    CanvasGuideView* guide = m_inputs.isInteractive ? guideAt(canvasPoint(event->pos())) : nullptr;
    if (!guide) {
        event->ignore();
        return;
    }
    QMenu* menu = guide->makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void PageCanvasView::updateHover(CanvasPoint point)
{
    CanvasGuideView* hovered = m_inputs.isInteractive ? guideAt(point) : nullptr;
    const QCursor shape = cursorAt(point);
    if (shape.shape() == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(shape);
    const std::optional<QUuid> id = hovered ? std::optional<QUuid>(hovered->guide().id) : std::nullopt;
    if (id == m_hoveredGuideID)
        return;
    m_hoveredGuideID = id;
    for (CanvasGuideView* guide : std::as_const(m_guideViews))
        guide->setHovered(guide == hovered);
    updateAll();
}

void PageCanvasView::leaveEvent(QEvent* event)
{
    if (!m_press)
        updateHover({-1e9, -1e9});
    QWidget::leaveEvent(event);
}

// ---- Keys ----

bool PageCanvasView::event(QEvent* event)
{
    // Deleting the canvas must not end in a scope that reads it afterwards.
    if (event->type() == QEvent::DeferredDelete)
        return QWidget::event(event);
    // Every handler runs in one scope: the reloads its writes ask for come once it has returned.
    DeferredReload::Scope scope(m_reloads);
    // Keys a focused guide takes must reach it before the window's shortcuts do.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (CanvasGuideView* guide = focusedGuide(); guide && guide->handlesKey(key->key())) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PageCanvasView::keyPressEvent(QKeyEvent* event)
{
    CanvasGuideView* guide = focusedGuide();
    if (guide && guide->keyPressed(event->key())) {
        event->accept();
        return;
    }
    // The canvas handles no keys itself: the window's key handling gets them.
    event->ignore();
}

void PageCanvasView::hideEvent(QHideEvent* event)
{
    // No release reaches a hidden canvas.
    endGestures();
    QWidget::hideEvent(event);
}

void PageCanvasView::changeEvent(QEvent* event)
{
    // What was drawn in the theme's colours is drawn again.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        for (CanvasElementView* view : std::as_const(m_masterViews))
            view->invalidateContent();
        for (CanvasElementView* view : std::as_const(m_elementViews))
            view->invalidateContent();
        updateAll();
    }
    QWidget::changeEvent(event);
}

void PageCanvasView::focusOutEvent(QFocusEvent* event)
{
    // A context menu takes focus for a moment; the guide stays focused for when it returns.
    if (event->reason() != Qt::PopupFocusReason)
        m_focusedGuideID.reset();
    QWidget::focusOutEvent(event);
}
