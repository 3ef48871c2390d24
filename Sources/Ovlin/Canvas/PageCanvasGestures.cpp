#include "PageCanvasView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <cmath>

#include "Canvas/CanvasGuideView.h"
#include "Design/SymbolIcon.h"
#include "Editing/ComicDragEngine.h"
#include "Editing/ComicSnapEngine.h"

namespace {

constexpr double snapThreshold = 6;
// A snap line shows only while the clamp left the snapped offset alone on its axis.
constexpr double snapLineTolerance = 0.001;
constexpr double marqueeMinimumDistance = 5;
constexpr int rotateCursorSize = 24;

bool touches(const CanvasRect& frame, const QRectF& rect)
{
    return frame.minX() <= rect.x() + rect.width() && rect.x() <= frame.minX() + frame.width()
        && frame.minY() <= rect.y() + rect.height() && rect.y() <= frame.minY() + frame.height();
}

}

// ---- Moving the selection ----

void PageCanvasView::moveSelection(const QUuid& draggedID, QSizeF translation, bool ended)
{
    if (!m_moveEditOpen && m_inputs.page) {
        ComicPage page = m_inputs.page.get();
        QSet<QUuid> moving = m_inputs.selectedElementIDs ? m_inputs.selectedElementIDs.get() : QSet<QUuid>();
        if (!moving.contains(draggedID)) {
            moving = PageCanvasSelection::groupMembers(page, draggedID);
            if (m_inputs.selectedElementIDs)
                m_inputs.selectedElementIDs.set(moving);
            if (m_inputs.selectedElementID)
                m_inputs.selectedElementID.set(draggedID);
            page = m_inputs.page.get();
        }
        const QSet<QUuid> widened = page.elementIDsMovingWithSelection(moving);
        // Locked elements are left where they are, even when selected or grouped.
        for (const ComicElement& element : std::as_const(page.elements))
            if (widened.contains(element.id) && !element.isLocked)
                m_dragOrigins.insert(element.id, element.frame.origin);
        m_moveEditOpen = true;
        // The rest of the page stands still: each frame paints only what moves over it.
        const QList<QUuid> movingIDs = m_dragOrigins.keys();
        setMovingElements(QSet<QUuid>(movingIDs.cbegin(), movingIDs.cend()));
        if (m_inputs.onBeginEditing)
            m_inputs.onBeginEditing(QStringLiteral("Move Elements"));
    }

    if (m_inputs.page) {
        ComicPage page = m_inputs.page.get();
        const ComicElement* dragged = PageCanvasSelection::findElement(page, draggedID);
        if (dragged && m_dragOrigins.contains(draggedID)) {
            // Always from the recorded origins plus the whole translation, so nothing builds up.
            const CanvasPoint o = m_dragOrigins.value(draggedID);
            const CanvasRect proposed({o.x + translation.width(), o.y + translation.height()}, dragged->frame.size);
            const QList<QUuid> keys = m_dragOrigins.keys();
            const QSet<QUuid> excluding(keys.cbegin(), keys.cend());
            const ComicSnapResult snapped =
                ComicSnapEngine::snap(proposed, page, excluding, snapThreshold, m_inputs.snapToGuides);
            const CanvasPoint s{snapped.frame.origin.x - o.x, snapped.frame.origin.y - o.y};

            QList<CanvasRect> movingFrames;
            for (const ComicElement& element : std::as_const(page.elements))
                if (m_dragOrigins.contains(element.id))
                    movingFrames.append(CanvasRect(m_dragOrigins.value(element.id), element.frame.size));
            const CanvasPoint d = ComicDragEngine::constrainedDelta(s, movingFrames, {page.width, page.height});

            for (ComicElement& element : page.elements) {
                if (!m_dragOrigins.contains(element.id))
                    continue;
                const CanvasPoint r = m_dragOrigins.value(element.id);
                element.frame.origin = {r.x + d.x, r.y + d.y};
            }
            writePage(page);

            if (ended) {
                page = m_inputs.page.get();
                for (ComicElement& element : page.elements)
                    if (m_dragOrigins.contains(element.id) && element.kind == ComicElementKind::balloon)
                        element.attachedPanelID = page.panelID(element.frame.center(), element.id);
                writePage(page);
            }
            setSnapLines(std::abs(d.x - s.x) < snapLineTolerance ? snapped.verticalGuides : QList<double>(),
                         std::abs(d.y - s.y) < snapLineTolerance ? snapped.horizontalGuides : QList<double>());
        }
    }

    if (ended && m_moveEditOpen) {
        clearMoveState();
        if (m_inputs.onEndEditing)
            m_inputs.onEndEditing();
    }
}

void PageCanvasView::clearMoveState()
{
    m_moveEditOpen = false;
    m_dragOrigins.clear();
    clearMovingElements();
    setSnapLines({}, {});
}

// ---- Marquee ----

void PageCanvasView::marqueeChanged(CanvasPoint start, CanvasPoint current)
{
    const bool startsOnElement = !m_page.elementIDs(start).isEmpty();
    const std::optional<CanvasRect> band = m_marqueeSession.update(start, current, startsOnElement);
    setMarqueeRect(band ? std::optional<QRectF>(QRectF(band->minX(), band->minY(), band->width(), band->height()))
                        : std::nullopt);
}

void PageCanvasView::marqueeEnded()
{
    if (m_marqueeRect && m_inputs.page) {
        // Every kind counts, locked and hidden ones too; frames are taken unrotated.
        QSet<QUuid> taken;
        std::optional<QUuid> frontmost;
        for (const ComicElement& element : m_inputs.page.get().elements) {
            if (touches(element.frame, *m_marqueeRect)) {
                taken.insert(element.id);
                frontmost = element.id;
            }
        }
        m_deferringReload = true;
        if (m_inputs.selectedElementIDs)
            m_inputs.selectedElementIDs.set(taken);
        if (m_inputs.selectedElementID)
            m_inputs.selectedElementID.set(frontmost);
        m_deferringReload = false;
        if (std::exchange(m_reloadPending, false))
            reload();
    }
    resetMarquee();
}

void PageCanvasView::resetMarquee()
{
    m_marqueeSession.finish();
    setMarqueeRect(std::nullopt);
}

// ---- Guides ----

void PageCanvasView::updateGuide(const ComicGuide& guide, std::optional<double> position, bool ended)
{
    if (!m_activeGuideID) {
        m_activeGuideID = guide.id;
        if (m_inputs.onBeginEditing)
            m_inputs.onBeginEditing(position ? QStringLiteral("Move Guide") : QStringLiteral("Delete Guide"));
    }
    if (m_inputs.page) {
        ComicPage page = m_inputs.page.get();
        if (position)
            page.moveGuide(guide.id, *position);
        else
            page.removeGuide(guide.id);
        m_writingGuide = true;
        writePage(page);
        m_writingGuide = false;
    }
    if (ended && m_activeGuideID) {
        m_activeGuideID.reset();
        if (m_inputs.onEndEditing)
            m_inputs.onEndEditing();
    }
}

void PageCanvasView::endGuideEditOfMissingGuide()
{
    if (!m_activeGuideID || m_writingGuide)
        return;
    const QList<ComicGuide> guides = m_page.guides.value_or(QList<ComicGuide>());
    for (const ComicGuide& guide : guides)
        if (guide.id == *m_activeGuideID)
            return;
    m_activeGuideID.reset();
    if (m_inputs.onEndEditing)
        m_inputs.onEndEditing();
}

// ---- Writing ----

void PageCanvasView::writePage(const ComicPage& page)
{
    if (!m_inputs.page)
        return;
    const quint64 reloads = m_reloadCount;
    m_inputs.page.set(page);
    // An owner that does not reload on its own still sees the canvas follow its writes.
    if (m_reloadCount == reloads)
        reload();
}

void PageCanvasView::writeElement(const ComicElement& element)
{
    if (!m_inputs.page)
        return;
    ComicPage page = m_inputs.page.get();
    for (ComicElement& stored : page.elements) {
        if (stored.id == element.id) {
            stored = element;
            writePage(page);
            return;
        }
    }
}

// ---- Routing the pointer ----

PageCanvasView::Press PageCanvasView::pressAt(const QPointF& widgetPosition, CanvasPoint point) const
{
    Press press;
    press.widgetPosition = widgetPosition;
    // A canvas that is not interactive (the page shown beside the current one) is only looked
    // at: its writes would bypass the undo steps of the current page.
    if (!m_inputs.isInteractive)
        return press;
    if (CanvasGuideView* guide = guideAt(point)) {
        press.target = Target::guide;
        press.guideID = guide->guide().id;
        return press;
    }
    // The frontmost element view whose handles or body hold the point.
    for (auto view = m_elementViews.crbegin(); view != m_elementViews.crend(); ++view) {
        if (const std::optional<TransformControl> control = (*view)->transformControlAt(point)) {
            press.elementID = (*view)->element().id;
            press.target = control->kind == TransformControl::Kind::rotation ? Target::rotationKnob
                                                                              : Target::resizeHandle;
            press.handle = control->handle;
            return press;
        }
        if (const std::optional<int> pathPoint = (*view)->pathPointAt(point)) {
            press.elementID = (*view)->element().id;
            press.target = Target::pathPoint;
            press.pathPoint = *pathPoint;
            return press;
        }
        if ((*view)->bodyContains(point)) {
            press.elementID = (*view)->element().id;
            press.target = Target::elementBody;
            return press;
        }
    }
    return press;
}

QSizeF PageCanvasView::translation(const Press& press, CanvasPoint point) const
{
    const QPointF start = pagePoint(press.widgetPosition);
    return {point.x - start.x(), point.y - start.y()};
}

void PageCanvasView::dragChanged(Press& press, CanvasPoint point)
{
    const QSizeF moved = translation(press, point);
    CanvasElementView* view = press.elementID ? elementView(*press.elementID) : nullptr;
    switch (press.target) {
    case Target::guide:
        if (CanvasGuideView* guide = guideView(*press.guideID))
            guide->dragChanged(point);
        break;
    case Target::elementBody:
        if (view)
            view->moveDragChanged(moved);
        break;
    case Target::resizeHandle:
        if (view)
            view->resizeChanged(press.handle, moved);
        break;
    case Target::rotationKnob:
        if (view)
            view->rotationChanged(moved);
        break;
    case Target::pathPoint:
        if (view)
            view->pathPointChanged(press.pathPoint, moved);
        break;
    case Target::page:
        if (!m_inputs.isInteractive)
            break;
        press.marqueeStarted = press.marqueeStarted || std::hypot(moved.width(), moved.height()) >= marqueeMinimumDistance;
        if (press.marqueeStarted) {
            const QPointF start = pagePoint(press.widgetPosition);
            marqueeChanged({start.x(), start.y()}, point);
        }
        break;
    }
    // Moves, resizes, turns and path edits repaint what their writes change, the marquee its
    // rectangle; a guide's drag shows on the guide itself.
    if (press.target == Target::guide)
        updateAll();
}

void PageCanvasView::dragEnded(const Press& press, CanvasPoint point)
{
    CanvasElementView* view = press.elementID ? elementView(*press.elementID) : nullptr;
    switch (press.target) {
    case Target::guide:
        if (CanvasGuideView* guide = guideView(*press.guideID))
            guide->dragEnded(point);
        break;
    case Target::elementBody:
        if (view)
            view->moveDragEnded(translation(press, point));
        break;
    case Target::resizeHandle:
        if (view)
            view->resizeEnded();
        break;
    case Target::rotationKnob:
        if (view)
            view->rotationEnded();
        break;
    case Target::pathPoint:
        if (view)
            view->pathPointEnded();
        break;
    case Target::page:
        if (press.marqueeStarted)
            marqueeEnded();
        else
            resetMarquee();
        break;
    }
}

// ---- Cut off and interrupted ----

void PageCanvasView::endGestures()
{
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (press && press->target == Target::guide)
        if (CanvasGuideView* guide = guideView(*press->guideID))
            guide->cancelDrag();
    const QList<CanvasElementView*> views = m_elementViews;
    for (CanvasElementView* view : views)
        if (view->hasActiveGesture())
            view->endGestures();
    // A move whose element went away: nothing more to write, but its edit is closed.
    if (m_moveEditOpen) {
        clearMoveState();
        if (m_inputs.onEndEditing)
            m_inputs.onEndEditing();
    }
    if (m_activeGuideID) {
        m_activeGuideID.reset();
        if (m_inputs.onEndEditing)
            m_inputs.onEndEditing();
    }
    resetMarquee();
    updateAll();
}

void PageCanvasView::interruptGestures()
{
    for (CanvasGuideView* guide : std::as_const(m_guideViews))
        guide->cancelDrag();
    for (CanvasElementView* view : std::as_const(m_elementViews))
        view->abandonGestures();
    m_press.reset();
    m_activeGuideID.reset();
    clearMoveState();
    resetMarquee();
    updateAll();
}

// ---- Cursor ----

QCursor PageCanvasView::cursorAt(CanvasPoint point) const
{
    const Press press = pressAt({}, point);
    switch (press.target) {
    case Target::guide:
        return guideView(*press.guideID)->cursorShape();
    case Target::resizeHandle:
        return ResizeHandles::cursorShape(press.handle);
    case Target::rotationKnob: {
        const QPixmap symbol = SymbolIcon::icon(QStringLiteral("rotate.right"))
                                   .pixmap(rotateCursorSize, rotateCursorSize);
        return symbol.isNull() ? QCursor(Qt::CrossCursor) : QCursor(symbol);
    }
    case Target::pathPoint:
        return Qt::SizeAllCursor;
    case Target::elementBody:
        if (CanvasElementView* view = elementView(*press.elementID); view && !view->element().isLocked)
            return Qt::SizeAllCursor;
        return Qt::ArrowCursor;
    case Target::page:
        return Qt::ArrowCursor;
    }
    return Qt::ArrowCursor;
}
