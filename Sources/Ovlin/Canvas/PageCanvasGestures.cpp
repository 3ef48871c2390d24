/*
 * Turns presses and drags on the page canvas into page edits, selection changes and the marquee.
 * pressAt() finds what lies under the pointer, and the press it returns goes through dragChanged()
 * and dragEnded(), which forward to the guide or element view it names or run the marquee here.
 * moveSelection() and updateGuide() open an edit with their first change and close it with the
 * ended one. Page writes pass through writePage(), which puts off the ending of cut-off gestures
 * until the outermost write has returned.
 */
#include "PageCanvasView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <cmath>
#include <utility>

#include "Canvas/CanvasGuideView.h"
#include "Design/SymbolIcon.h"

namespace {

// Measured in page points, the unit of translation(), so the distance on the screen grows with the
// zoom.
constexpr double marqueeMinimumDistance = 5;
constexpr int rotateCursorSize = 24;

// Edges that only meet count as touching, and a band without width or height can still hit. A
// frame from x 10 to 30 and a band from 30 to 50 touch, since 10 <= 50 and 30 <= 30.
bool touches(const CanvasRect& frame, const QRectF& rect)
{
    return frame.minX() <= rect.x() + rect.width() && rect.x() <= frame.minX() + frame.width()
        && frame.minY() <= rect.y() + rect.height() && rect.y() <= frame.minY() + frame.height();
}

}

// ---- Moving the selection ----

void PageCanvasView::moveSelection(const QUuid& draggedID, QSizeF translation, bool ended)
{
    // The first call of a drag builds the move from the page and selection as they are then; later
    // calls go on with the same m_move. Without a page binding no move starts.
    if (!m_move && m_inputs.page) {
        const QSet<QUuid> selected = m_inputs.selectedElementIDs ? m_inputs.selectedElementIDs.get() : QSet<QUuid>();
        m_move.emplace(m_inputs.page.get(), selected, draggedID);
        if (m_move->replacesSelection()) {
            if (m_inputs.selectedElementIDs)
                m_inputs.selectedElementIDs.set(m_move->selection());
            if (m_inputs.selectedElementID)
                m_inputs.selectedElementID.set(draggedID);
        }
        // The rest of the page stands still: each frame paints only what moves over it.
        const QList<QUuid> movingIDs = m_move->origins().keys();
        setMovingElements(QSet<QUuid>(movingIDs.cbegin(), movingIDs.cend()));
        // Opened before the first page write below, so that the whole drag falls into one edit.
        beginEditing(QStringLiteral("Move Elements"));
    }
    if (m_move && m_inputs.page) {
        const CanvasPoint moved{translation.width(), translation.height()};
        if (const std::optional<ComicMoveStep> step = m_move->step(m_inputs.page.get(), moved, m_inputs.snapToGuides, ended)) {
            // Lines the page did not take (the edit was refused) would show a snap that is not there.
            if (writePage(step->page).outcome != EditResult::Outcome::refused)
                setSnapLines(step->verticalSnapLines, step->horizontalSnapLines);
        }
    }
    // A move whose element went away still closes the edit its first change opened.
    if (ended && m_move) {
        // The move is dropped before the edit is closed, so whatever endEditing() sets off finds
        // no move running.
        clearMoveState();
        endEditing();
    }
}

// Empty while no move runs.
QHash<QUuid, CanvasPoint> PageCanvasView::dragOrigins() const
{
    return m_move ? m_move->origins() : QHash<QUuid, CanvasPoint>();
}

// Does not close the edit: endGestures() and the last step of moveSelection() call endEditing()
// after it, interruptGestures() does not.
void PageCanvasView::clearMoveState()
{
    m_move.reset();
    clearMovingElements();
    setSnapLines({}, {});
}

// ---- Marquee ----

void PageCanvasView::marqueeChanged(CanvasPoint start, CanvasPoint current)
{
    // Asked about the start of the drag, not the current point, so a band that began on the bare
    // page may pass over elements.
    const bool startsOnElement = !m_page.elementIDs(start).isEmpty();
    const std::optional<CanvasRect> band = m_marqueeSession.update(start, current, startsOnElement);
    setMarqueeRect(band ? std::optional<QRectF>(QRectF(band->minX(), band->minY(), band->width(), band->height()))
                        : std::nullopt);
}

// A band that touches nothing writes an empty set and no single element, which clears the
// selection. Without a band the selection stays as it was.
void PageCanvasView::marqueeEnded()
{
    if (m_marqueeRect && m_inputs.page) {
        // Every kind counts, locked and hidden ones too; frames are taken unrotated.
        QSet<QUuid> taken;
        std::optional<QUuid> frontmost;
        // The elements run from back to front, so each hit replaces the one before: hits at
        // indexes 1 and 4 leave the element at 4 as the frontmost.
        for (const ComicElement& element : m_inputs.page.get().elements) {
            if (touches(element.frame, *m_marqueeRect)) {
                taken.insert(element.id);
                frontmost = element.id;
            }
        }
        if (m_inputs.selectedElementIDs)
            m_inputs.selectedElementIDs.set(taken);
        if (m_inputs.selectedElementID)
            m_inputs.selectedElementID.set(frontmost);
    }
    resetMarquee();
}

// Leaves the selection alone, so it also serves presses that never became a marquee and gestures
// that are cut off.
void PageCanvasView::resetMarquee()
{
    m_marqueeSession.finish();
    setMarqueeRect(std::nullopt);
}

// ---- Guides ----

void PageCanvasView::guideChanged(const QUuid& guideID, std::optional<double> position, bool finished)
{
    const CanvasGuideView* view = guideView(guideID);
    if (!view)
        return;
    // A copy, because the write that follows may do away with the view it came from.
    const ComicGuide guide = view->guide();
    // A handler takes the place of updateGuide() altogether: no edit is opened and no page written
    // here.
    if (m_guideHandler)
        m_guideHandler(guide, position, finished);
    else
        updateGuide(guide, position, finished);
}

// No position means that the guide is removed. The label comes from the first call alone: a drag
// that starts as a move and ends in a removal stays "Move Guide".
void PageCanvasView::updateGuide(const ComicGuide& guide, std::optional<double> position, bool ended)
{
    if (!m_activeGuideID) {
        m_activeGuideID = guide.id;
        beginEditing(position ? QStringLiteral("Move Guide") : QStringLiteral("Delete Guide"));
    }
    if (m_inputs.page) {
        ComicPage page = m_inputs.page.get();
        if (position)
            page.moveGuide(guide.id, *position);
        else
            page.removeGuide(guide.id);
        writePage(page);
    }
    // The id is tested again because the write above may have cleared it on the way; the edit is
    // then not closed a second time.
    if (ended && m_activeGuideID) {
        m_activeGuideID.reset();
        endEditing();
    }
}

// A guide that has left the page can no longer send its last change, so the edit it opened is
// closed here. A page without a guide list counts as having no guides.
void PageCanvasView::endGuideEditOfMissingGuide()
{
    if (!m_activeGuideID)
        return;
    const QList<ComicGuide> guides = m_page.guides.value_or(QList<ComicGuide>());
    for (const ComicGuide& guide : guides)
        if (guide.id == *m_activeGuideID)
            return;
    m_activeGuideID.reset();
    endEditing();
}

// ---- Writing ----

EditResult PageCanvasView::writePage(const ComicPage& page)
{
    if (!m_inputs.page)
        return {};
    // The owner shows the canvas what a write to its project changed (showChange()); a page
    // held outside a project says nothing of it, and is read back whole.
    ++m_cutOff.writes;
    const EditResult result = m_inputs.page.set(page);
    if (result.written() && result.change.isEmpty())
        reload();
    // Only the outermost write gets to zero. A write made during another raises the count to 2,
    // returns it to 1 and leaves the pending cut-off to the outer one.
    if (--m_cutOff.writes == 0 && m_cutOff.pending) {
        // The record is emptied first, so writes made while the gestures end find nothing pending
        // and do not end them again.
        const CutOff cutOff = std::exchange(m_cutOff, CutOff());
        endGesturesCutOff(cutOff.pageSwitched, cutOff.views);
    }
    return result;
}

// Reads the page anew and replaces this one element, which keeps other changes made to the page
// meanwhile. An element no longer on the page is not written.
void PageCanvasView::writeElement(const ComicElement& element)
{
    if (!m_inputs.page)
        return;
    ComicPage page = m_inputs.page.get();
    if (ComicElement* stored = page.elements.writableElement(element.id)) {
        *stored = element;
        writePage(page);
    }
}

// ---- Routing the pointer ----

PageCanvasPress PageCanvasView::pressAt(const QPointF& widgetPosition, CanvasPoint point) const
{
    PageCanvasPress press;
    press.widgetPosition = widgetPosition;
    // A canvas that is not interactive (the page shown beside the current one) is only looked
    // at: its writes would bypass the undo steps of the current page.
    if (!m_inputs.isInteractive)
        return press;
    // Guides are asked before the elements because they are painted over them.
    if (CanvasGuideView* guide = guideAt(point)) {
        press.target = Target::guide;
        press.guideID = guide->guide().id;
        return press;
    }
    // The frontmost element view whose handles or body hold the point.
    for (auto view = m_elementViews.crbegin(); view != m_elementViews.crend(); ++view) {
        // Handles come before path points and both before the body, which would otherwise take
        // presses meant for them. All three are asked of one view before the next, so the body of
        // an element in front covers the handles of one behind.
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
    // Nothing was hit: the press names neither a guide nor an element.
    return press;
}

// The whole way from the press to the point, not the way since the last event. The start is kept
// in widget pixels and converted on each call.
QSizeF PageCanvasView::translation(const PageCanvasPress& press, CanvasPoint point) const
{
    const QPointF start = pagePoint(press.widgetPosition);
    return {point.x - start.x(), point.y - start.y()};
}

void PageCanvasView::dragChanged(PageCanvasPress& press, CanvasPoint point)
{
    const QSizeF moved = translation(press, point);
    // Looked up by id on each event, since the element may have gone during the drag; the change
    // is then passed to no view.
    CanvasElementView* view = press.elementID ? elementView(*press.elementID) : nullptr;
    // What the change writes is shown at once, and may end the press (its guide went away).
    const Target target = press.target;
    switch (target) {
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
        // pressAt() gives this target to a canvas that is not interactive too, so the marquee has
        // to be held back here.
        if (!m_inputs.isInteractive)
            break;
        // Once started, the marquee stays on even if the pointer comes back. A way of (3, 4)
        // measures 5 and starts it; (3, 3) measures about 4.2 and does not.
        press.marqueeStarted = press.marqueeStarted || std::hypot(moved.width(), moved.height()) >= marqueeMinimumDistance;
        if (press.marqueeStarted) {
            const QPointF start = pagePoint(press.widgetPosition);
            marqueeChanged({start.x(), start.y()}, point);
        }
        break;
    }
    // Moves, resizes, turns and path edits repaint what their writes change, the marquee its
    // rectangle; a guide's drag shows on the guide itself.
    if (target == Target::guide)
        updateAll();
}

// Guides and element moves take the final point; resizes, turns and path edits are ended without
// one, so what the last dragChanged() gave them stands.
void PageCanvasView::dragEnded(const PageCanvasPress& press, CanvasPoint point)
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
    // The press is emptied first, so whatever cancelDrag() sets off finds none running.
    const std::optional<PageCanvasPress> press = std::exchange(m_press, std::nullopt);
    if (press && press->target == Target::guide)
        if (CanvasGuideView* guide = guideView(*press->guideID))
            guide->cancelDrag();
    // Walks a copy of the list, because ending a gesture may write the page and change
    // m_elementViews during the loop.
    const QList<CanvasElementView*> views = m_elementViews;
    for (CanvasElementView* view : views)
        if (view->hasActiveGesture())
            view->endGestures();
    // A move whose element went away: nothing more to write, but its edit is closed.
    if (m_move) {
        clearMoveState();
        endEditing();
    }
    if (m_activeGuideID) {
        m_activeGuideID.reset();
        endEditing();
    }
    resetMarquee();
    updateAll();
}

// Drops all gesture state. Unlike endGestures() it does not call endEditing(), so an edit that a
// move or guide drag opened is not closed here.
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
    // The same search as for a press, so the cursor shows what a press here would take hold of.
    // The widget position plays no part in that search.
    const PageCanvasPress press = pressAt({}, point);
    switch (press.target) {
    case Target::guide:
        return guideView(*press.guideID)->cursorShape();
    case Target::resizeHandle:
        return ResizeHandles::cursorShape(press.handle);
    case Target::rotationKnob: {
        const QPixmap symbol = SymbolIcon::icon(QStringLiteral("rotate.right"))
                                   .pixmap(rotateCursorSize, rotateCursorSize);
        // Given no hot spot, Qt uses the pixmap's centre. A symbol that yields no pixmap falls
        // back to the cross.
        return symbol.isNull() ? QCursor(Qt::CrossCursor) : QCursor(symbol);
    }
    case Target::pathPoint:
        return Qt::SizeAllCursor;
    case Target::elementBody:
        // A locked element is still found by pressAt(), but gets the arrow, not the move cursor.
        if (CanvasElementView* view = elementView(*press.elementID); view && !view->element().isLocked)
            return Qt::SizeAllCursor;
        return Qt::ArrowCursor;
    case Target::page:
        return Qt::ArrowCursor;
    }
    return Qt::ArrowCursor;
}
