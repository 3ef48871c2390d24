/*
 * Turns pointer, key and menu input on one ruler guide into reports of a wanted position or
 * removal, and draws the guide's line. The gesture, key and delete methods check m_isInteractive
 * and then go through report(), which calls the owner's callback; m_guide stays as it was until
 * the owner calls setGuide(). A drag runs through dragChanged() and closes with dragEnded() or
 * cancelDrag(). m_isDragging carries it between them and, together with hover, picks the heavier
 * line.
 */
#include "CanvasGuideView.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr double restingLineWidth = 1;
constexpr double activeLineWidth = 2;
constexpr double restingOpacity = 0.76;

}

CanvasGuideView::CanvasGuideView(const ComicGuide& guide, CanvasSize canvasSize, bool isInteractive,
                                 OnChange onChange, QObject* parent)
    : QObject(parent),
      m_canvasSize(canvasSize),
      m_isInteractive(isInteractive),
      m_onChange(std::move(onChange))
{
    setGuide(guide);
}

void CanvasGuideView::setGuide(const ComicGuide& guide)
{
    m_guide = guide;
    // The name is built from m_guide, so the new guide has to be stored first.
    setObjectName(accessibilityIdentifier());
}

double CanvasGuideView::extent() const
{
    return m_guide.axis == ComicGuideAxis::vertical ? m_canvasSize.width : m_canvasSize.height;
}

// ---- Drawing ----

QRectF CanvasGuideView::strip() const
{
    // Half the strip lies on either side of the line: a vertical guide at 100 takes x from 94 to
    // 106.
    const double half = stripThickness / 2;
    if (m_guide.axis == ComicGuideAxis::vertical)
        return {m_guide.position - half, 0, stripThickness, m_canvasSize.height};
    return {0, m_guide.position - half, m_canvasSize.width, stripThickness};
}

bool CanvasGuideView::stripContains(CanvasPoint point) const
{
    const QRectF area = strip();
    // The edges count as inside, so 94 and 106 both hit a guide at 100. A NaN coordinate fails the
    // comparisons and misses.
    return point.x >= area.left() && point.x <= area.right() && point.y >= area.top() && point.y <= area.bottom();
}

double CanvasGuideView::lineWidth() const
{
    return m_isHovered || m_isDragging ? activeLineWidth : restingLineWidth;
}

QColor CanvasGuideView::lineColor() const
{
    QColor color = OVColors::accent();
    if (!m_isHovered && !m_isDragging)
        color.setAlphaF(restingOpacity);
    return color;
}

QRectF CanvasGuideView::lineRect() const
{
    // The width is split evenly about the position, so the line thickens to both sides: at 100 it
    // covers 99.5 to 100.5 at rest and 99 to 101 when active.
    const double width = lineWidth();
    if (m_guide.axis == ComicGuideAxis::vertical)
        return {m_guide.position - width / 2, 0, width, m_canvasSize.height};
    return {0, m_guide.position - width / 2, m_canvasSize.width, width};
}

void CanvasGuideView::paint(QPainter& painter) const
{
    // Saved and restored so that the render hint does not carry over into what the canvas draws
    // next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(lineRect(), lineColor());
    painter.restore();
}

Qt::CursorShape CanvasGuideView::cursorShape() const
{
    return m_guide.axis == ComicGuideAxis::vertical ? Qt::SplitHCursor : Qt::SplitVCursor;
}

// ---- Gestures ----

double CanvasGuideView::coordinate(CanvasPoint location) const
{
    return m_guide.axis == ComicGuideAxis::vertical ? location.x : location.y;
}

double CanvasGuideView::clamped(double position) const
{
    // std::clamp needs an upper bound no lower than the lower one, so a negative extent counts as
    // 0. On a page 800 wide, 805 becomes 800.
    return std::clamp(position, 0.0, std::max(extent(), 0.0));
}

void CanvasGuideView::report(std::optional<double> position, bool finished) const
{
    // Calling an empty std::function throws, so a guide without a callback stays silent.
    if (m_onChange)
        m_onChange(position, finished);
}

void CanvasGuideView::dragChanged(CanvasPoint location)
{
    // NaN would pass through std::clamp unchanged, so it is dropped before the drag state is
    // touched.
    const double position = coordinate(location);
    if (!m_isInteractive || std::isnan(position))
        return;
    m_isDragging = true;
    // The guide follows the pointer itself, not the pointer's way from where the drag began.
    report(clamped(position), false);
}

void CanvasGuideView::dragEnded(CanvasPoint location)
{
    // A release with no dragChanged() before it, or one after cancelDrag(), reports nothing.
    if (!m_isInteractive || !m_isDragging)
        return;
    // The raw coordinate is tested, not the clamped one: on a page 800 wide, a drag to 805 is
    // reported as 800 while it goes on, but letting go there removes the guide.
    const double position = coordinate(location);
    // Dragged off the page: the guide goes.
    if (position >= 0 && position <= extent())
        report(position, true);
    else
        report(std::nullopt, true);
    m_isDragging = false;
}

void CanvasGuideView::doubleClicked()
{
    if (m_isInteractive)
        report(std::nullopt, true);
}

void CanvasGuideView::deleteGuide()
{
    // Checked when the action fires, so a menu built earlier does nothing once the guide has
    // stopped being interactive.
    if (m_isInteractive)
        report(std::nullopt, true);
}

QMenu* CanvasGuideView::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* remove = menu->addAction(SymbolIcon::icon(QStringLiteral("trash")),
                                      ComicLocalization::text(QStringLiteral("Delete Guide")));
    remove->setObjectName(QStringLiteral("delete-guide"));
    // With the guide as receiver, Qt drops the connection when the guide is destroyed, so a menu
    // that outlives it triggers nothing.
    connect(remove, &QAction::triggered, this, &CanvasGuideView::deleteGuide);
    return menu;
}

// ---- Keys ----

bool CanvasGuideView::handlesKey(int key) const
{
    // Answers for the same keys as keyPressed() without acting on them; a key added to one has to
    // be added to the other.
    if (!m_isInteractive)
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    case Qt::Key_Left:
    case Qt::Key_Right: return m_guide.axis == ComicGuideAxis::vertical;
    case Qt::Key_Up:
    case Qt::Key_Down: return m_guide.axis == ComicGuideAxis::horizontal;
    default: return false;
    }
}

bool CanvasGuideView::keyPressed(int key)
{
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!m_isInteractive)
            return false;
        report(std::nullopt, true);
        return true;
    // The step is always 1 point; modifiers are not looked at.
    case Qt::Key_Left: return nudgeIfPossible(ComicGuideAxis::vertical, -1);
    case Qt::Key_Right: return nudgeIfPossible(ComicGuideAxis::vertical, 1);
    case Qt::Key_Up: return nudgeIfPossible(ComicGuideAxis::horizontal, -1);
    case Qt::Key_Down: return nudgeIfPossible(ComicGuideAxis::horizontal, 1);
    default: return false;
    }
}

bool CanvasGuideView::nudgeIfPossible(ComicGuideAxis axis, double delta)
{
    if (!m_isInteractive || axis != m_guide.axis)
        return false;
    // Counts from the stored position, so repeated steps add up only if the owner passes the
    // result back through setGuide(). A step at the edge is still reported and taken: Left at 0
    // reports 0 and returns true.
    report(clamped(m_guide.position + delta), true);
    return true;
}

// ---- Accessibility ----

QString CanvasGuideView::accessibilityLabel() const
{
    const QString axis = m_guide.axis == ComicGuideAxis::vertical ? ComicLocalization::text(QStringLiteral("Vertical"))
                                                                  : ComicLocalization::text(QStringLiteral("Horizontal"));
    // std::llround has no defined result for NaN or infinity, so those read as 0.
    const double position = std::isfinite(m_guide.position) ? m_guide.position : 0;
    return ComicLocalization::text(QStringLiteral("%1 guide at %2 points"))
        .arg(axis, QString::number(std::llround(position)));
}

QString CanvasGuideView::accessibilityIdentifier() const
{
    // Made from the axis and the id, not the position, so moving a guide keeps its name. QUuid
    // writes lower-case digits, hence toUpper().
    return QStringLiteral("canvas-guide-") + rawValue(m_guide.axis).toLower() + QLatin1Char('-')
        + m_guide.id.toString(QUuid::WithoutBraces).toUpper();
}

QString CanvasGuideView::accessibilityHint() const
{
    return ComicLocalization::text(QStringLiteral("Drag to move. Double-click or press Delete to remove."));
}
