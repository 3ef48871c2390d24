#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

#include "Model/CanvasGeometry.h"

class QMenu;
class QPainter;
class QWidget;

// One ruler guide on the page canvas: a line across the whole page and a strip 12 points thick
// around it that takes the pointer. It is no widget: the canvas draws it, finds it under the
// pointer and forwards the gestures, keys and accessibility actions to it. It changes nothing
// itself; every change is reported through `onChange` with the new position (nothing: remove
// the guide) and whether the change is finished (false while a drag goes on).
//
// A guide that is not interactive is only drawn: every gesture, key, menu and adjustment is
// ignored. Its QObject name is its accessibility identifier. GUI thread only.
class CanvasGuideView : public QObject {
    Q_OBJECT

public:
    using OnChange = std::function<void(std::optional<double> position, bool finished)>;

    static constexpr double stripThickness = 12;

    CanvasGuideView(const ComicGuide& guide, CanvasSize canvasSize, bool isInteractive, OnChange onChange,
                    QObject* parent = nullptr);

    const ComicGuide& guide() const { return m_guide; }
    void setGuide(const ComicGuide& guide);
    CanvasSize canvasSize() const { return m_canvasSize; }
    void setCanvasSize(CanvasSize size) { m_canvasSize = size; }
    bool isInteractive() const { return m_isInteractive; }
    void setInteractive(bool interactive) { m_isInteractive = interactive; }

    bool isDragging() const { return m_isDragging; }
    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered) { m_isHovered = hovered; }

    // ---- Drawing, in page points ----
    QRectF strip() const;
    bool stripContains(CanvasPoint point) const;
    // 2 points while hovered or dragged, else 1.
    double lineWidth() const;
    // The accent, fully opaque while hovered or dragged, else at 0.76.
    QColor lineColor() const;
    QRectF lineRect() const;
    void paint(QPainter& painter) const;
    // The split cursor of the guide's axis: a vertical guide moves left and right.
    Qt::CursorShape cursorShape() const;

    // ---- Gestures; locations in page points ----
    // A drag moved: reports the pointer's coordinate on the guide's axis, held to the page.
    void dragChanged(CanvasPoint location);
    // The drag ended: reports where it ended when that is on the page (edges included), else
    // the guide's removal.
    void dragEnded(CanvasPoint location);
    // Ends a drag without reporting (the gesture was called off).
    void cancelDrag() { m_isDragging = false; }
    void doubleClicked();
    // What the context menu's "Delete Guide" does.
    void deleteGuide();
    // The context menu, one destructive "Delete Guide" item with the trash symbol; the caller
    // shows it and owns it.
    QMenu* makeContextMenu(QWidget* parent);

    // ---- Keys ----
    // Whether a focused guide takes the key: Backspace and Delete, and the arrows of its axis
    // (left and right for a vertical guide, up and down for a horizontal one), when interactive.
    bool handlesKey(int key) const;
    // Acts on the key; false when it is ignored and should pass on.
    bool keyPressed(int key);
    // Moves the guide by `delta` points when `axis` is its own and it is interactive.
    bool nudgeIfPossible(ComicGuideAxis axis, double delta);

    // ---- Accessibility ----
    // "Vertical guide at 101 points": the position rounded half away from zero.
    QString accessibilityLabel() const;
    // "canvas-guide-<axis>-<upper-case UUID>".
    QString accessibilityIdentifier() const;
    QString accessibilityHint() const;
    void increment() { nudgeIfPossible(m_guide.axis, 1); }
    void decrement() { nudgeIfPossible(m_guide.axis, -1); }
    // The page extent along the guide's axis: the width for a vertical guide.
    double extent() const;

private:
    double coordinate(CanvasPoint location) const;
    double clamped(double position) const;
    void report(std::optional<double> position, bool finished) const;

    ComicGuide m_guide;
    CanvasSize m_canvasSize;
    bool m_isInteractive = true;
    OnChange m_onChange;
    bool m_isDragging = false;
    bool m_isHovered = false;
};
