/*
 * Describes the page canvas to assistive technology as a tree: the canvas holds elements and then
 * guides, and an element holds the grips drawn over it. Qt asks the factory for an interface when
 * it first needs one for a canvas, element or guide, and keeps it. Grips have no QObject, so the
 * element's interface makes and registers them on demand and deletes them with itself. Answers are
 * read from the live views at each call, so child counts and indices shift with selection and
 * edits. The factory must be installed before these views can be described this way.
 */
#include "PageCanvasAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

#include "Canvas/CanvasElementView.h"
#include "Canvas/CanvasGuideView.h"
#include "Canvas/CanvasTransformHandles.h"
#include "Canvas/LetteringPathEditor.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicLocalization.h"

namespace {

// This order defines the canvas's child indices. With 3 elements and 2 guides, 0 to 2 are
// elements, 3 and 4 are guides, and anything else gives null. Adding an element therefore shifts
// the index of every guide.
QObject* childObject(const PageCanvasView* canvas, int index)
{
    const qsizetype elements = canvas->elementViews().size();
    if (index >= 0 && index < elements)
        return canvas->elementViews().at(index);
    if (index >= elements && index < elements + canvas->guideViews().size())
        return canvas->guideViews().at(index - elements);
    return nullptr;
}

// A page rectangle of the canvas on the screen.
QRect screenRect(const PageCanvasView* canvas, const QRectF& pageRect)
{
    // Page points times the zoom are canvas pixels: (10, 20) at zoom 2 lies at (20, 40) in the
    // canvas. Position and size are rounded separately, so the far edge can be a pixel away from
    // the rounded true edge.
    const QRectF scaled(pageRect.topLeft() * canvas->zoom(), pageRect.size() * canvas->zoom());
    return QRect(canvas->mapToGlobal(scaled.topLeft().toPoint()), scaled.size().toSize());
}

class PageCanvasAccessible : public QAccessibleWidget {
public:
    explicit PageCanvasAccessible(PageCanvasView* canvas) : QAccessibleWidget(canvas, QAccessible::Canvas) { }

    PageCanvasView* canvas() const { return static_cast<PageCanvasView*>(widget()); }

    int childCount() const override
    {
        return int(canvas()->elementViews().size() + canvas()->guideViews().size());
    }

    QAccessibleInterface* child(int index) const override
    {
        QObject* object = childObject(canvas(), index);
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares the objects behind the interfaces, so that a search does not create an
        // interface for every child it passes.
        if (!child)
            return -1;
        for (int index = 0; index < childCount(); ++index)
            if (childObject(canvas(), index) == child->object())
                return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Runs backwards through the child order, so a guide wins over an element, and a later
        // element over an earlier one, where their rectangles overlap. The coordinates are screen
        // pixels, as rect() returns them.
        for (int index = childCount() - 1; index >= 0; --index) {
            QAccessibleInterface* found = child(index);
            if (found && found->rect().contains(x, y))
                return found;
        }
        return nullptr;
    }
};

// The knob after the eight resize handles.
constexpr int transformControlCount = int(ResizeHandles::all.size()) + 1;

// A grip drawn over an element (a resize handle, the knob or a path point): a child of the
// element with no object of its own, made by the element's interface and registered while it
// lives. Subclasses say whether it shows now, its name and where it is.
class ElementGripAccessible : public QAccessibleInterface {
public:
    ElementGripAccessible(CanvasElementView* view, int index) : m_view(view), m_index(index) { }

    bool isValid() const override { return !m_view.isNull(); }
    // With no object, Qt cannot look a grip up or drop it when an object dies; it is reached
    // through its registered id alone.
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override { }
    QAccessible::Role role() const override { return QAccessible::Grip; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // The null test must come first, because isShown needs a live view. A grip stays
        // registered while hidden, so a client still holding it learns here that it is out of
        // sight.
        state.invisible = !m_view || !isShown(*m_view);
        return state;
    }

protected:
    virtual bool isShown(const CanvasElementView& view) const = 0;
    PageCanvasView* canvas() const { return PageCanvasView::canvasOf(m_view); }

    // A QPointer becomes null by itself when the view is destroyed, which is what isValid reports.
    QPointer<CanvasElementView> m_view;
    int m_index;
};

// One resize handle or the knob of the primary selection.
class TransformControlAccessible : public ElementGripAccessible {
public:
    using ElementGripAccessible::ElementGripAccessible;

    // Indices 0 to 7 are the resize handles in the order of ResizeHandles::all, and 8 is the knob.
    // The knob must be ruled out before the index is used on that array.
    bool isKnob() const { return m_index == transformControlCount - 1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return {};
        if (isKnob())
            return ComicLocalization::text(QStringLiteral("Rotate element"));
        return ComicLocalization::text(QStringLiteral("Resize from "))
            + ResizeHandles::accessibilityName(ResizeHandles::all[size_t(m_index)]);
    }

    QRect rect() const override
    {
        PageCanvasView* canvas = this->canvas();
        if (!canvas)
            return {};
        const QRectF box = m_view->selectionBox();
        return screenRect(canvas, isKnob() ? CanvasTransformHandles::knobCircleRect(box)
                                           : CanvasTransformHandles::handleRect(ResizeHandles::all[size_t(m_index)], box));
    }

private:
    bool isShown(const CanvasElementView& view) const override { return view.showsTransformHandles(); }
};

// One handle of the lettering path editor, by its index in the path.
class PathPointAccessible : public ElementGripAccessible {
public:
    using ElementGripAccessible::ElementGripAccessible;

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? LetteringPathEditor::handleLabel(m_index) : QString();
    }

    QRect rect() const override
    {
        PageCanvasView* canvas = this->canvas();
        if (!canvas)
            return {};
        const QList<QPointF> centres = LetteringPathEditor::handleCentres(m_view->element());
        // Interfaces are not removed when the path loses points, so an index can lie past the end;
        // such a grip gets an empty rectangle.
        if (m_index >= centres.size())
            return {};
        const double d = LetteringPathEditor::handleDiameter;
        return screenRect(canvas, QRectF(centres[m_index].x() - d / 2, centres[m_index].y() - d / 2, d, d));
    }

private:
    bool isShown(const CanvasElementView& view) const override { return view.showsLetteringPathEditor(); }
};

// Describes one element and owns the grips shown over it. They are made when first asked for and
// then kept, hidden or not, until this interface goes, so showing the handles again hands out the
// same interfaces. The two id lists therefore say what has been made, while childCount says what
// is shown now.
class CanvasElementAccessible : public QAccessibleObject {
public:
    explicit CanvasElementAccessible(CanvasElementView* view) : QAccessibleObject(view) { }

    ~CanvasElementAccessible() override
    {
        // Registering gave the grips to Qt's cache, and no object's destruction would remove them,
        // so they have to be deleted by id here.
        for (const QAccessible::Id id : std::as_const(m_controlIDs))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(m_pathPointIDs))
            QAccessible::deleteAccessibleInterface(id);
    }

    CanvasElementView* view() const { return static_cast<CanvasElementView*>(object()); }
    PageCanvasView* canvas() const { return PageCanvasView::canvasOf(view()); }

    QAccessibleInterface* parent() const override
    {
        return canvas() ? QAccessible::queryAccessibleInterface(canvas()) : nullptr;
    }
    // The transform handles and the knob, while they are shown, then the path points of the
    // lettering path editor, while it is shown.
    int transformChildCount() const { return view()->showsTransformHandles() ? transformControlCount : 0; }
    int pathPointCount() const
    {
        return view()->showsLetteringPathEditor() ? int(ComicLetteringPathGestureSession::editorPoints(view()->element()).size()) : 0;
    }
    int childCount() const override { return transformChildCount() + pathPointCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // The bound is the count shown now, not the number of grips made, so a hidden grip cannot
        // be fetched by index.
        if (index < 0 || index >= childCount())
            return nullptr;
        const int transforms = transformChildCount();
        if (index < transforms) {
            // All nine are made in one go, so the list is either empty or complete and any index
            // below nine is valid in it.
            if (m_controlIDs.isEmpty())
                for (int made = 0; made < transformControlCount; ++made)
                    m_controlIDs.append(QAccessible::registerAccessibleInterface(new TransformControlAccessible(view(), made)));
            return QAccessible::accessibleInterface(m_controlIDs[index]);
        }
        // With the transform handles shown, index 10 is path point 1; with them hidden, index 1
        // is.
        const int point = index - transforms;
        // Fills the list without gaps, so that a grip's place in it equals its point index. With 2
        // made and point 4 wanted, points 2, 3 and 4 are added.
        while (m_pathPointIDs.size() <= point)
            m_pathPointIDs.append(QAccessible::registerAccessibleInterface(
                new PathPointAccessible(view(), int(m_pathPointIDs.size()))));
        return QAccessible::accessibleInterface(m_pathPointIDs[point]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches only grips already made, since no other can be passed in as a child. One that
        // is made but not shown now gives -1, which keeps this the inverse of child().
        for (int index = 0; index < m_controlIDs.size(); ++index)
            if (QAccessible::accessibleInterface(m_controlIDs[index]) == child)
                return index < transformChildCount() ? index : -1;
        for (int point = 0; point < m_pathPointIDs.size(); ++point)
            if (QAccessible::accessibleInterface(m_pathPointIDs[point]) == child)
                return point < pathPointCount() ? transformChildCount() + point : -1;
        return -1;
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = view()->isSelected();
        // Focus here follows the primary selection, not the widget's keyboard focus.
        state.focused = view()->isPrimarySelection();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? view()->accessibilityLabel() : QString();
    }

    QRect rect() const override
    {
        if (!canvas())
            return {};
        // The frame is taken as stored, so a turned element reports its unturned rectangle.
        const CanvasRect& frame = view()->element().frame;
        return screenRect(canvas(), QRectF(frame.minX(), frame.minY(), frame.width(), frame.height()));
    }

private:
    // Mutable because child() is const in Qt's interface and yet fills these on first use.
    mutable QList<QAccessible::Id> m_controlIDs;
    mutable QList<QAccessible::Id> m_pathPointIDs;
};

// Presents a guide as a slider whose value runs from 0 to the view's extent. Clients read the
// position through the value interface and move it by steps through the increase and decrease
// actions, which call the guide view itself.
class CanvasGuideAccessible : public QAccessibleObject,
                              public QAccessibleValueInterface,
                              public QAccessibleActionInterface {
public:
    explicit CanvasGuideAccessible(CanvasGuideView* view) : QAccessibleObject(view) { }

    CanvasGuideView* view() const { return static_cast<CanvasGuideView*>(object()); }
    // Works only while the guide view is a direct child of the canvas; otherwise this is null, and
    // the parent and rectangle come back empty.
    PageCanvasView* canvas() const { return qobject_cast<PageCanvasView*>(view()->parent()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the exact base matters: with several bases each has its own address inside
        // the object, and the caller turns the returned void pointer straight back into the
        // requested type.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return canvas() ? QAccessible::queryAccessibleInterface(canvas()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Slider; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = view()->isInteractive();
        state.disabled = !view()->isInteractive();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return view()->accessibilityLabel();
        case QAccessible::Description:
        case QAccessible::Help: return view()->accessibilityHint();
        default: return {};
        }
    }

    QRect rect() const override { return canvas() ? screenRect(canvas(), view()->strip()) : QRect(); }

    // The value is the guide's position; it changes through the actions only.
    QVariant currentValue() const override { return view()->guide().position; }
    void setCurrentValue(const QVariant&) override { }
    QVariant maximumValue() const override { return view()->extent(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 1.0; }

    QStringList actionNames() const override
    {
        // A guide that is not interactive offers no actions, in line with the disabled state
        // above.
        if (!view()->isInteractive())
            return {};
        return {increaseAction(), decreaseAction()};
    }

    void doAction(const QString& name) override
    {
        // These are Qt's standard action names, the same ones actionNames hands out; any other
        // name does nothing.
        if (name == increaseAction())
            view()->increment();
        else if (name == decreaseAction())
            view()->decrement();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// Qt tries an object's own class name and then those of its base classes, so a subclass is served
// too and the casts hold. The names are compared as text: renaming a class without changing its
// string here silently drops its interface. Null leaves the object to other factories.
QAccessibleInterface* pageCanvasFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("PageCanvasView"))
        return new PageCanvasAccessible(static_cast<PageCanvasView*>(object));
    if (className == QLatin1String("CanvasElementView"))
        return new CanvasElementAccessible(static_cast<CanvasElementView*>(object));
    if (className == QLatin1String("CanvasGuideView"))
        return new CanvasGuideAccessible(static_cast<CanvasGuideView*>(object));
    return nullptr;
}

}

void installPageCanvasAccessibility()
{
    // The static initialiser runs once, so the function may be called from several places.
    static const bool installed = [] {
        QAccessible::installFactory(pageCanvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void announcePageCanvasChildFocus(PageCanvasView* canvas, int childIndex)
{
    // The index counts as in childObject, elements before guides: with 5 elements the first guide
    // is 5. It must be taken from the current lists, since clients resolve it through child().
    QAccessibleEvent event(canvas, QAccessible::Focus);
    event.setChild(childIndex);
    QAccessible::updateAccessibility(&event);
}
