#include "PageCanvasAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

#include "Canvas/CanvasElementView.h"
#include "Canvas/CanvasGuideView.h"
#include "Canvas/PageCanvasView.h"

namespace {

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
        if (!child)
            return -1;
        for (int index = 0; index < childCount(); ++index)
            if (childObject(canvas(), index) == child->object())
                return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int index = childCount() - 1; index >= 0; --index) {
            QAccessibleInterface* found = child(index);
            if (found && found->rect().contains(x, y))
                return found;
        }
        return nullptr;
    }
};

class CanvasElementAccessible : public QAccessibleObject {
public:
    explicit CanvasElementAccessible(CanvasElementView* view) : QAccessibleObject(view) { }

    CanvasElementView* view() const { return static_cast<CanvasElementView*>(object()); }
    PageCanvasView* canvas() const { return qobject_cast<PageCanvasView*>(view()->parent()); }

    QAccessibleInterface* parent() const override
    {
        return canvas() ? QAccessible::queryAccessibleInterface(canvas()) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Graphic; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = view()->isSelected();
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
        const CanvasRect& frame = view()->element().frame;
        return screenRect(canvas(), QRectF(frame.minX(), frame.minY(), frame.width(), frame.height()));
    }
};

class CanvasGuideAccessible : public QAccessibleObject,
                              public QAccessibleValueInterface,
                              public QAccessibleActionInterface {
public:
    explicit CanvasGuideAccessible(CanvasGuideView* view) : QAccessibleObject(view) { }

    CanvasGuideView* view() const { return static_cast<CanvasGuideView*>(object()); }
    PageCanvasView* canvas() const { return qobject_cast<PageCanvasView*>(view()->parent()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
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
        if (!view()->isInteractive())
            return {};
        return {increaseAction(), decreaseAction()};
    }

    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            view()->increment();
        else if (name == decreaseAction())
            view()->decrement();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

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
    static const bool installed = [] {
        QAccessible::installFactory(pageCanvasFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void announcePageCanvasChildFocus(PageCanvasView* canvas, int childIndex)
{
    QAccessibleEvent event(canvas, QAccessible::Focus);
    event.setChild(childIndex);
    QAccessible::updateAccessibility(&event);
}
