/*
 * Mirrors a page, read through bindings, as element and guide views, and turns mouse and key
 * events into selection changes, drags and guide edits. A whole read matches all the views to the
 * page again; a named change or a selection change touches fewer views, and a named change falls
 * back on the whole read when views and page no longer line up. The sync steps collect what must
 * be repainted, which is applied once the views are in place, and gestures whose target is gone
 * are ended last. While elements move, the still page is held in bitmaps, which have to be dropped
 * as soon as anything else on the page changes.
 */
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

// The page a canvas is made with; a blank page of no size without one.
ComicPage pageOf(const PageCanvasInputs& inputs)
{
    if (inputs.page)
        return inputs.page.get();
    ComicPage blank;
    blank.width = 0;
    blank.height = 0;
    return blank;
}

// Whether the page's own look (what the whole canvas is painted on) differs.
bool sameBackdrop(const ComicPage& a, const ComicPage& b)
{
    return a.id == b.id && a.width == b.width && a.height == b.height && a.backgroundHex == b.backgroundHex
        && a.texture == b.texture;
}

}

// What a reload changed on screen: page rectangles to repaint, whether everything is, and
// whether anything but the moving elements changed (the still page's bitmaps are then stale).
struct PageCanvasView::Repaint {
    // In page points; updatePageRect() scales them to widget pixels.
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
    // Hovering over guides needs move events while no button is down.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the widget before a paint, so each paint has to cover the whole exposed
    // area itself, including what lies behind the page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    reload();
}

PageCanvasView::~PageCanvasView() = default;

void PageCanvasView::setInputs(PageCanvasInputs inputs)
{
    ++m_readCounts.inputs;
    m_inputs = std::move(inputs);
    reload();
}

void PageCanvasView::setZoom(double zoom)
{
    // The negated comparison also rejects NaN, and isfinite() rejects infinity; either would spoil
    // the size worked out from the zoom.
    if (!(zoom > 0) || !std::isfinite(zoom) || zoom == m_zoom)
        return;
    m_zoom = zoom;
    setFixedSize(sizeHint());
    updateAll();
}

QSize PageCanvasView::sizeHint() const
{
    // Rounded up so that a partly covered last pixel is kept: a width of 595.3 at zoom 1.5 is
    // 892.95, so the widget is 893 pixels wide.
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
    ++m_readCounts.wholeReads;
    // The old page is kept to compare backdrops and to tell whether another page is now shown. The
    // order below matters: page and selection are read before the views are synced, because the
    // sync steps read them from the members, and gestures are ended last, when look-ups by id
    // already answer for the new page.
    const ComicPage previousPage = m_page;
    m_page = pageOf(m_inputs);
    const std::optional<QUuid> previousPrimary = m_primary;
    m_primary = m_inputs.selectedElementID ? m_inputs.selectedElementID.get() : std::nullopt;
    m_selected = m_inputs.selectedElementIDs ? m_inputs.selectedElementIDs.get() : QSet<QUuid>();
    Repaint repaint;
    repaint.everything = !sameBackdrop(previousPage, m_page);
    // The sync stands on the right of |=, so it runs whatever the flag already holds; with || a
    // changed backdrop would skip it and leave stale views.
    repaint.everything |= syncMasterViews();
    const QList<QPointer<CanvasElementView>> cutOff = syncElementViews(repaint);
    repaint.everything |= syncGuideViews();
    setFixedSize(sizeHint());
    announcePrimarySelection(previousPrimary);
    applyRepaint(repaint);
    endGesturesCutOff(previousPage.id != m_page.id, cutOff);
}

void PageCanvasView::showChange(const ProjectChange& change)
{
    if (!m_inputs.page || !change.touchesPage(m_page.id))
        return;
    const ComicPage previousPage = m_page;
    const ComicPage page = m_inputs.page.get();
    // Elements that came, went or changed places, and a new size (every view's canvas size),
    // are read whole; so is a page that is not the one read before.
    if (change.elementOrder.contains(m_page.id) || page.id != previousPage.id || page.width != previousPage.width
        || page.height != previousPage.height || page.elements.size() != m_elementViews.size()) {
        reload();
        return;
    }
    // Past the checks above, the id, the size and the number of elements are unchanged, so an
    // index into the views is also valid in the new element list.
    m_page = page;
    Repaint repaint;
    repaint.everything = !sameBackdrop(previousPage, m_page);
    if (!syncNamedElementViews(change.elements, repaint)) {
        // The views no longer stand in the page's order (a change this canvas did not hear).
        reload();
        return;
    }
    // Guides are compared again only when the change names the page's own fields.
    if (change.pageFields.contains(m_page.id))
        repaint.everything |= syncGuideViews();
    applyRepaint(repaint);
    // No element view is removed on this path, so the list is empty, but a guide held by the press
    // may have gone.
    endGesturesCutOff(false, {});
}

void PageCanvasView::reloadSelection()
{
    const std::optional<QUuid> previousPrimary = m_primary;
    QSet<QUuid> shown = m_selected;
    m_primary = m_inputs.selectedElementID ? m_inputs.selectedElementID.get() : std::nullopt;
    m_selected = m_inputs.selectedElementIDs ? m_inputs.selectedElementIDs.get() : QSet<QUuid>();
    // The views that showed the selection and those that show it now.
    shown.unite(m_selected);
    for (const std::optional<QUuid>& primary : {previousPrimary, m_primary})
        if (primary)
            shown.insert(*primary);
    Repaint repaint;
    // Selected ids with no view on this page are passed over.
    for (const QUuid& id : std::as_const(shown))
        if (CanvasElementView* view = elementView(id))
            showSelection(view, repaint);
    announcePrimarySelection(previousPrimary);
    applyRepaint(repaint);
}

void PageCanvasView::endGesturesCutOff(bool pageSwitched, const QList<QPointer<CanvasElementView>>& removedViews)
{
    // Ending a gesture closes its edit: inside the canvas's own write that would close it before
    // the write is recorded, so it waits for the write to return (writePage()).
    if (m_cutOff.writes > 0) {
        m_cutOff.pending = true;
        // Added to what is already waiting, not put in its place: more than one reload can come
        // before the count of writes is back at zero.
        m_cutOff.pageSwitched |= pageSwitched;
        m_cutOff.views.append(removedViews);
        return;
    }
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
    // Without its element the press has nothing left to drag. Once it is dropped, further moves
    // count as hovering and the release is ignored.
    if (m_press && m_press->elementID && !elementView(*m_press->elementID))
        m_press.reset();
    if (m_press && m_press->guideID && !guideView(*m_press->guideID))
        m_press.reset();
    endGuideEditOfMissingGuide();
}

// Keeps the master views if their count and each element in order are the same, else rebuilds them
// all. The size is set in both cases, since the page can be resized while its master elements stay
// as they are. The result says only whether views were rebuilt; a new page size already repaints
// everything through the backdrop comparison.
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
            auto* view = new CanvasElementView(element, m_elementViewParent);
            watchElementView(view);
            m_masterViews.append(view);
        }
    }
    for (CanvasElementView* view : std::as_const(m_masterViews))
        view->setCanvasSize(size);
    return !same;
}

// Element views are children of m_elementViewParent, not of the canvas itself, so the canvas is
// looked for two levels up. The result is null for a view with no parent, or when the object two
// levels up is not a page canvas.
PageCanvasView* PageCanvasView::canvasOf(const CanvasElementView* view)
{
    return view && view->parent() ? qobject_cast<PageCanvasView*>(view->parent()->parent()) : nullptr;
}

void PageCanvasView::watchElementView(CanvasElementView* view)
{
    connect(view, &CanvasElementView::changed, this, [this, view] {
        // The id alone does not settle it: a master view is part of the still page even if its
        // element shares an id with a moving one, so its change makes the bitmaps stale as well.
        if (!m_movingIDs.contains(view->element().id) || m_masterViews.contains(view))
            dropMovingLayers();
        updatePageRect(view->paintedBounds());
    });
}

// Matches views to elements by id, so a view, with any gesture running on it, outlives edits and
// changes of order. Matched views are taken out of `previous`, and what remains there has left the
// page. Returns the removed views that were in the middle of a gesture, for the caller to end.
QList<QPointer<CanvasElementView>> PageCanvasView::syncElementViews(Repaint& repaint)
{
    QHash<QUuid, CanvasElementView*> previous;
    QList<QUuid> previousOrder;
    for (CanvasElementView* view : std::as_const(m_elementViews)) {
        previous.insert(view->element().id, view);
        previousOrder.append(view->element().id);
    }
    m_elementViews.clear();
    m_elementViewIndex.clear();
    QList<QUuid> keptOrder;
    for (const ComicElement& element : std::as_const(m_page.elements)) {
        CanvasElementView* view = previous.take(element.id);
        if (view) {
            keptOrder.append(element.id);
        } else {
            // Its QObject name is its accessibility identifier; canvasOf() finds the canvas.
            view = new CanvasElementView(element, m_elementViewParent);
            view->setObjectName(view->accessibilityIdentifier());
            view->setCanvasSize({m_page.width, m_page.height});
            watchElementView(view);
            // The guarded pointer reads null once the canvas is destroyed, so a late call from the
            // view does nothing.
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
            repaint.pageRects.append(view->paintedBounds());
            repaint.stillPageChanged |= !m_movingIDs.contains(element.id);
        }
        // If two elements share an id, look-ups settle on the first of them.
        if (!m_elementViewIndex.contains(element.id))
            m_elementViewIndex.insert(element.id, m_elementViews.size());
        m_elementViews.append(view);
        syncElementView(view, element, repaint);
    }
    // A view that goes away mid-gesture is ended by the caller once the views are in place.
    QList<QPointer<CanvasElementView>> cutOff;
    for (CanvasElementView* gone : std::as_const(previous)) {
        if (gone->hasActiveGesture())
            cutOff.append(gone);
        // The area the view covered is noted while the view still exists, so that what lay beneath
        // it is drawn again.
        repaint.pageRects.append(gone->paintedBounds());
        repaint.stillPageChanged = true;
        // Removed elements leave the old order, and new ones never enter the kept order, so only a
        // true change of places counts. A B C becoming A C compares A C with A C and repaints just
        // the areas concerned; becoming C A compares A C with C A and repaints everything.
        previousOrder.removeOne(gone->element().id);
        // Deferred, since the write that led here may have come from this very view, and the views
        // in the cut-off list still have to be told to end their gestures.
        gone->deleteLater();
    }
    // Elements that changed places in the stack change what covers what wherever they overlap.
    if (previousOrder != keptOrder)
        repaint.everything = true;
    return cutOff;
}

// Brings one view in line with its element, the page size, its clip frame and the selection. The
// clip frame depends on other elements, the panels, so m_page must already be the new page when
// this runs.
void PageCanvasView::syncElementView(CanvasElementView* view, const ComicElement& element, Repaint& repaint)
{
    ++m_readCounts.elementViewSyncs;
    // Taken before anything is set: the repainted area has to cover the place the element leaves
    // as well as the one it takes.
    const QRectF before = view->paintedBounds();
    const CanvasSize size{m_page.width, m_page.height};
    const std::optional<CanvasRect> clip = PageCanvasSelection::clipPanelFrame(element, m_page);
    bool changed = view->canvasSize() != size || view->panelClipFrame() != clip;
    if (!CanvasElementView::sameElement(view->element(), element)) {
        const bool renamed = view->element().kind != element.kind;
        view->setElement(element);
        if (renamed)
            view->setObjectName(view->accessibilityIdentifier());
        changed = true;
    }
    view->setCanvasSize(size);
    view->setPanelClipFrame(clip);
    if (changed) {
        repaint.pageRects.append(before.united(view->paintedBounds()));
        // A change to a moving element leaves the bitmaps valid, because moving elements are
        // painted live between them.
        repaint.stillPageChanged |= !m_movingIDs.contains(element.id);
    }
    showSelection(view, repaint);
}

// Syncs only the named elements, and then the clipped balloons if a panel was among them. All ids
// are checked against their places before any view is touched, so returning false leaves the views
// as they were. The caller must have made sure that there are as many views as elements, because
// the indices of the views are used on the element list.
bool PageCanvasView::syncNamedElementViews(const QSet<QUuid>& ids, Repaint& repaint)
{
    // Read only: the list stays shared with the project's page instead of being copied.
    const ComicElementList& elements = m_page.elements;
    // The views stand in the page's order: each named element is where its view is.
    for (const QUuid& id : ids) {
        const qsizetype index = m_elementViewIndex.value(id, -1);
        if (index >= 0 && elements[index].id != id)
            return false;
    }
    bool panelChanged = false;
    for (const QUuid& id : ids) {
        const qsizetype index = m_elementViewIndex.value(id, -1);
        if (index < 0)
            continue;
        CanvasElementView* view = m_elementViews[index];
        // Both the old and the new kind count, and the old one must be read before the sync
        // replaces it: an element that stops being a panel affects its balloons as much as one
        // that becomes a panel.
        panelChanged |= view->element().kind == ComicElementKind::panel
            || elements[index].kind == ComicElementKind::panel;
        syncElementView(view, elements[index], repaint);
    }
    if (!panelChanged)
        return true;
    // A panel that moved or changed shape clips the balloons over it anew.
    for (qsizetype index = 0; index < elements.size(); ++index) {
        const ComicElement& element = elements[index];
        // Balloons among the named ids are left out here; they were already clipped against the
        // new page in the loop above.
        if (element.kind == ComicElementKind::balloon && element.clipsToPanel.value_or(false) && !ids.contains(element.id))
            syncElementView(m_elementViews[index], element, repaint);
    }
    return true;
}

void PageCanvasView::showSelection(CanvasElementView* view, Repaint& repaint)
{
    const QUuid& id = view->element().id;
    const bool selected = m_selected.contains(id);
    const bool primary = m_primary == id;
    // Leaving early keeps views whose selection state is unchanged out of the repaint, so reading
    // the same selection again costs no painting and keeps the bitmaps.
    if (selected == view->isSelected() && primary == view->isPrimarySelection())
        return;
    const QRectF before = view->paintedBounds();
    view->setSelected(selected);
    view->setPrimarySelection(primary);
    repaint.pageRects.append(before.united(view->paintedBounds()));
    repaint.stillPageChanged |= !m_movingIDs.contains(id);
}

void PageCanvasView::applyRepaint(const Repaint& repaint)
{
    // updateAll() drops the bitmaps itself, so the other two members need no look here.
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
    // For example, a rectangle from x 10.2 to 20.6 at zoom 2 covers 20.4 to 41.2. Aligning rounds
    // outwards to 20 and 42, and the extra pixel makes it 19 to 43.
    const QRectF scaled(rect.topLeft() * m_zoom, rect.size() * m_zoom);
    // A pixel more on every side for antialiased edges that reach into the next pixel.
    update(scaled.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PageCanvasView::updateAll()
{
    // Must go along with a full repaint: during a move the next paint would otherwise show the old
    // still page from the bitmaps.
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
        // The callback carries no event, so Shift is read from the keyboard state at the time of
        // the call.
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
    if (m_inputs.onBeginEditing)
        m_inputs.onBeginEditing(label);
}

void PageCanvasView::endEditing()
{
    if (m_inputs.onEndEditing)
        m_inputs.onEndEditing();
}

// Reuses guide views by id, as for elements, and returns whether the guides or the two switches
// differ from what was shown before, which the callers turn into a full repaint. The old guides
// are copied first because setGuide() overwrites what the final comparison needs.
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
    // With guides switched off the list is empty, so the existing views all go, and the focused
    // and hovered guide are cleared with them.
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
    // Announces only a new primary element, so reading the same selection again stays silent. The
    // element views must be synced before this runs, because the index looked up next is the
    // element's place in the page's order and serves as the child number for accessibility.
    if (!m_primary || m_primary == previous)
        return;
    const qsizetype index = m_elementViewIndex.value(*m_primary, -1);
    if (index < 0)
        return;
    announcePageCanvasChildFocus(this, int(index));
    emit primaryElementAnnounced(*m_primary, int(index));
}

CanvasElementView* PageCanvasView::elementView(const QUuid& id) const
{
    const qsizetype index = m_elementViewIndex.value(id, -1);
    return index >= 0 ? m_elementViews[index] : nullptr;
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
    // Searched from the end, so the later guide wins where strips overlap. Whether guides can be
    // used at all is for the caller to test first.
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
    // The lambda reads the members, so it has to run on both sides of the assignment. Each line
    // marks a strip one point wide around it: x = 100 marks 99.5 to 100.5. The moving bitmaps are
    // left alone, since snap lines are not part of them.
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
    // New bitmaps are not made here but by the next paint that finds elements moving.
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
        // The bitmaps are measured in device pixels: a widget of 400 by 600 at a ratio of 1.5
        // needs 600 by 900. A resize, or a screen of another density, breaks the match and they
        // are made anew.
        if (m_movingLayers && m_movingLayers->below.size() != size() * devicePixelRatioF())
            dropMovingLayers();
        if (!m_movingLayers)
            m_movingLayers = canvas.makeMovingLayers(m_movingIDs);
        // Making the bitmaps yields nothing when no moving element is on the page; the frame is
        // then painted in full and the next paint tries again.
        if (m_movingLayers) {
            canvas.paintMovingFrame(painter, *m_movingLayers, exposed);
            return;
        }
    }
    canvas.paint(painter, exposed);
}

PageCanvasPainting PageCanvasView::painting() const
{
    // The result refers to the canvas's own lists and page instead of copying them, so it is meant
    // for use within one paint. The initialisers must stay in the order in which the struct
    // declares its fields.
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
    // A press that holds no guide clears the guide focus, so keys stop going to the guide pressed
    // before.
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
        // Divided by the zoom to compare in page points: at zoom 2 the pointer has to travel 2
        // pixels. Once set, the flag stays set, so coming back to the starting point does not turn
        // the drag into a click.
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
    // Cleared before the drag is ended or the click is handled, since either can change the
    // selection or the page and bring a reload, which must not find a press that is already over.
    // The copy above carries on in its place.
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
    // Qt sends this event in place of the second press, so no press is recorded and the release
    // that follows is ignored instead of counting as another click.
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
    // popup() returns at once, so the menu has to delete itself when it closes.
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
    // The cursor is set before this return because it can change while the hovered guide stays the
    // same.
    if (id == m_hoveredGuideID)
        return;
    m_hoveredGuideID = id;
    for (CanvasGuideView* guide : std::as_const(m_guideViews))
        guide->setHovered(guide == hovered);
    // Guides can be part of the upper bitmap, so a new hover look needs the bitmaps dropped as
    // well as a repaint.
    updateAll();
}

void PageCanvasView::leaveEvent(QEvent* event)
{
    // The point lies so far off the page that it stands for no position and ends the hover. During
    // a press this is skipped, since a drag may leave the widget and come back.
    if (!m_press)
        updateHover({-1e9, -1e9});
    QWidget::leaveEvent(event);
}

// ---- Keys ----

bool PageCanvasView::event(QEvent* event)
{
    // Keys a focused guide takes must reach it before the window's shortcuts do.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as an ordinary key press, which
        // keyPressEvent() hands to the guide, instead of triggering a shortcut.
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
        // This also drops the moving bitmaps, which still hold the old colours.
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
