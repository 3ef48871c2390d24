/*
 * Draws a strip of ticks and numbers along one side of a page and turns a drag that starts on it
 * into a guide position. paintEvent asks ticks for the marks in page points, and paintTick scales
 * them to pixels. The mouse handlers share m_pressPosition and m_dragging: a press records where
 * the drag began, moves past a small distance send previews, and the release commits.
 * guidePosition converts the pointer for both callbacks.
 */
#include "CanvasRulerView.h"

#include <QMouseEvent>
#include <array>
#include <QPainter>
#include <cmath>

#include "Design/OVColors.h"

namespace {

constexpr double tickOpacity = 0.72;
constexpr double numberOffset = 3;
constexpr int numberPixelSize = 9;
constexpr std::array<double, 5> majorStepCandidates = {25, 50, 100, 200, 500};
constexpr double largestMajorStep = 1000;

bool liesOnStep(double value, double step)
{
    return std::abs(std::fmod(value, step)) < CanvasRulerView::stepTolerance;
}

QFont numberFont()
{
    QFont font;
    font.setPixelSize(numberPixelSize);
    font.setWeight(QFont::Medium);
    return font;
}

}

CanvasRulerView::CanvasRulerView(CanvasRulerOrientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    const bool horizontal = orientation == CanvasRulerOrientation::horizontal;
    setObjectName(horizontal ? QStringLiteral("canvas-ruler-horizontal") : QStringLiteral("canvas-ruler-vertical"));
    setAccessibleName(horizontal ? tr("Horizontal ruler") : tr("Vertical ruler"));
    setAccessibleDescription(tr("Drag from the ruler onto the page to add a guide."));
    setToolTip(tr("Drag from the ruler onto the page to add a guide"));
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void CanvasRulerView::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    // A ruler that does not react lets presses through to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_inputs.isInteractive);
    // Turning interaction off in the middle of a drag forgets it, so the release that follows
    // commits nothing. No callback runs here.
    if (!m_inputs.isInteractive) {
        m_pressPosition.reset();
        m_dragging = false;
    }
    update();
}

// Takes the smallest step that leaves enough room between numbers. At zoom 1, 25 and 50 fall short
// of 56, so 100 is taken; at zoom 2, 50 covers 100 pixels and is enough; at zoom 0.1 even 500
// covers only 50, which leaves 1000.
double CanvasRulerView::resolvedMajorStep(double zoom)
{
    for (const double step : majorStepCandidates) {
        if (step * zoom >= smallestMajorStepOnScreen)
            return step;
    }
    return largestMajorStep;
}

QList<CanvasRulerTick> CanvasRulerView::ticks(double pageLength, double zoom, double drawnLength)
{
    QList<CanvasRulerTick> result;
    // Written as a negation so that NaN is turned away along with zero and negative zooms, before
    // the zoom is used as a divisor.
    if (!(zoom > 0) || !std::isfinite(zoom))
        return result;
    const double major = resolvedMajorStep(zoom);
    const double minor = major / 10;
    const double half = major * 0.5;
    // The drawn length is in pixels, so it is divided by the zoom before it is compared with the
    // page. With a 600-pixel ruler at zoom 2 and a 250-point page, 300 against 250 gives 250, and
    // the tolerance keeps a tick at exactly 250.
    const double limit = std::min(drawnLength / zoom, pageLength) + stepTolerance;
    if (!(limit >= 0))
        return result;
    // Repeated addition, as the ruler is drawn: the tolerance absorbs the drift.
    for (double v = 0; v <= limit; v += minor) {
        if (liesOnStep(v, major))
            result.append({v, majorTickLength, QString::number(std::lround(v))});
        else
            result.append({v, liesOnStep(v, half) ? halfTickLength : minorTickLength, std::nullopt});
    }
    return result;
}

double CanvasRulerView::drawnLength() const
{
    return m_orientation == CanvasRulerOrientation::horizontal ? width() : height();
}

// Across the ruler only the near side is bounded, so the pointer may be anywhere beyond the strip.
// At zoom 2 with thickness 24, a pointer at (300, 40) on the horizontal ruler gives 150, provided
// the page is at least 150 points long.
std::optional<double> CanvasRulerView::guidePosition(const QPointF& location) const
{
    if (!m_inputs.isInteractive || !(m_inputs.zoom > 0))
        return std::nullopt;
    const bool horizontal = m_orientation == CanvasRulerOrientation::horizontal;
    const double across = horizontal ? location.y() : location.x();
    const double along = horizontal ? location.x() : location.y();
    if (across < m_inputs.thickness)
        return std::nullopt;
    if (along < 0 || along > m_inputs.pageLength * m_inputs.zoom)
        return std::nullopt;
    return along / m_inputs.zoom;
}

void CanvasRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), OVColors::surfaceBase(palette()));
    painter.setFont(numberFont());
    for (const CanvasRulerTick& tick : ticks(m_inputs.pageLength, m_inputs.zoom, drawnLength()))
        paintTick(painter, tick);
    // Drawn after the ticks, so the border lies over their ends; half a pixel inwards centres the
    // line on the last pixel row or column.
    painter.setPen(QPen(OVColors::border(palette()), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const double w = width();
    const double h = height();
    if (m_orientation == CanvasRulerOrientation::horizontal)
        painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    else
        painter.drawLine(QPointF(w - 0.5, 0), QPointF(w - 0.5, h));
}

void CanvasRulerView::paintTick(QPainter& painter, const CanvasRulerTick& tick) const
{
    QColor tickColor = OVColors::textSecondary(palette());
    tickColor.setAlphaF(float(tickColor.alphaF() * tickOpacity));
    painter.setPen(QPen(tickColor, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const double p = tick.position * m_inputs.zoom;
    const double w = width();
    const double h = height();
    const bool horizontal = m_orientation == CanvasRulerOrientation::horizontal;
    if (horizontal)
        painter.drawLine(QPointF(p, h), QPointF(p, h - tick.length));
    else
        painter.drawLine(QPointF(w, p), QPointF(w - tick.length, p));
    if (!tick.label)
        return;
    painter.setPen(OVColors::textSecondary(palette()));
    // A number stands after its tick; one that would run past the ruler's end (the page's last
    // number) stands before it instead, so it shows whole.
    const QSizeF size = painter.fontMetrics().boundingRect(*tick.label).size();
    const double extent = horizontal ? size.width() : size.height();
    // On a 400-pixel ruler, a number 16 wide for a tick at pixel 400 would end at 419, so it
    // starts at 381 instead.
    const double along = p + numberOffset + extent <= drawnLength() ? p + numberOffset : p - numberOffset - extent;
    const QPointF topLeft = horizontal ? QPointF(along, numberOffset) : QPointF(numberOffset, along);
    painter.drawText(QRectF(topLeft, QSizeF(1000, 1000)), Qt::AlignLeft | Qt::AlignTop, *tick.label);
}

void CanvasRulerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_inputs.isInteractive) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPosition = event->position();
    m_dragging = false;
}

void CanvasRulerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPosition || !m_inputs.isInteractive)
        return;
    // The distance is tested only until the drag starts; after that, coming back to the press
    // point still counts as dragging.
    if (!m_dragging) {
        const QPointF moved = event->position() - *m_pressPosition;
        if (std::hypot(moved.x(), moved.y()) < minimumDragDistance)
            return;
        m_dragging = true;
    }
    if (m_inputs.onPreview)
        m_inputs.onPreview(guidePosition(event->position()));
}

void CanvasRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressPosition || !m_inputs.isInteractive)
        return;
    // A release away from the press is a drag even when no move was reported in between.
    const QPointF moved = event->position() - *m_pressPosition;
    const bool dragged = m_dragging || std::hypot(moved.x(), moved.y()) >= minimumDragDistance;
    // Cleared before the callbacks run, so that they find no drag under way. A release over the
    // strip still reaches onCommit, with no position.
    m_pressPosition.reset();
    m_dragging = false;
    if (!dragged)
        return;
    // The callbacks may replace this ruler's inputs: take copies first.
    const auto onCommit = m_inputs.onCommit;
    const auto onPreview = m_inputs.onPreview;
    if (onCommit)
        onCommit(guidePosition(event->position()));
    if (onPreview)
        onPreview(std::nullopt);
}
