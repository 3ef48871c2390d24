/*
 * Surrounds a page canvas with two rulers and lets a guide be dragged out of either onto the page.
 * The canvas decides the size: layOut reads it, places the parts around it and fixes this view's
 * own size to the sum. Inputs flow down from setInputs through updateRulers to the rulers, whose
 * callbacks come back as setPendingGuide while dragging and commitGuide at the end. The pending
 * guide lives here and not in the overlay, which asks for its line each time it paints. Geometry
 * must follow the canvas, so a canvas resize repeats updateRulers and layOut.
 */
#include "RulerPageCanvasView.h"

#include <QEvent>
#include <QPainter>

#include "Canvas/PageCanvasView.h"
#include "Design/OVColors.h"

// The square where the two rulers meet, with the two border lines at its inner edges.
class RulerPageCanvasView::Corner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), OVColors::surfaceBase(palette()));
        const QColor border = OVColors::border(palette());
        painter.fillRect(QRect(width() - 1, 0, 1, height()), border);
        painter.fillRect(QRect(0, height() - 1, width(), 1), border);
    }
};

// The preview of a guide being dragged out of a ruler, above the rulers and the page; it takes
// no pointer events.
class RulerPageCanvasView::PendingGuideOverlay : public QWidget {
public:
    explicit PendingGuideOverlay(RulerPageCanvasView* view) : QWidget(view), m_view(view)
    {
        // The overlay covers the whole view, so without this it would take the presses meant for
        // the canvas and the rulers.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Already in the overlay's coordinates, since layOut gives it the view's full rectangle.
        const QRectF line = m_view->pendingGuideLine();
        if (line.isEmpty())
            return;
        QPainter painter(this);
        painter.fillRect(line, OVColors::accent());
    }

private:
    RulerPageCanvasView* m_view;
};

RulerPageCanvasView::RulerPageCanvasView(QWidget* parent)
    : QWidget(parent),
      m_canvas(new PageCanvasView({}, this)),
      m_corner(new Corner(this)),
      m_topRuler(new CanvasRulerView(CanvasRulerOrientation::horizontal, this)),
      m_leftRuler(new CanvasRulerView(CanvasRulerOrientation::vertical, this)),
      m_overlay(new PendingGuideOverlay(this))
{
    setObjectName(QStringLiteral("ruler-page-canvas"));
    m_corner->setObjectName(QStringLiteral("canvas-ruler-corner"));
    m_corner->setFixedSize(rulerThickness, rulerThickness);
    // Installed once the parts exist, because the filter lays all of them out.
    m_canvas->installEventFilter(this);
    layOut();
}

void RulerPageCanvasView::setInputs(RulerPageCanvasInputs inputs)
{
    // Stored before the canvas is touched: a resize that this causes comes back through
    // eventFilter, which reads m_inputs.
    m_inputs = std::move(inputs);
    m_canvas->setZoom(m_inputs.zoom);
    m_canvas->setInputs(m_inputs.canvas);
    if (!showsRulers() || !m_inputs.canvas.isInteractive)
        m_pendingGuide.reset();
    // After the canvas has its inputs, since the rulers take their lengths from its page size and
    // layOut its widget size.
    updateRulers();
    layOut();
}

QRect RulerPageCanvasView::scaledCanvasGeometry() const
{
    // In this view's coordinates, so it starts at rulerThickness on both axes while the rulers
    // show.
    return m_canvas->geometry();
}

CanvasRulerView::Inputs RulerPageCanvasView::rulerInputs(ComicGuideAxis axis, double pageLength)
{
    CanvasRulerView::Inputs inputs;
    inputs.pageLength = pageLength;
    inputs.zoom = m_inputs.zoom;
    inputs.isInteractive = m_inputs.canvas.isInteractive;
    inputs.thickness = rulerThickness;
    // A ruler reports only a position along its length; the captured axis makes a guide of it. No
    // position clears the preview.
    inputs.onPreview = [this, axis](std::optional<double> position) {
        setPendingGuide(position ? std::optional<PendingCanvasGuide>({axis, *position}) : std::nullopt);
    };
    inputs.onCommit = [this, axis](std::optional<double> position) { commitGuide(axis, position); };
    return inputs;
}

void RulerPageCanvasView::updateRulers()
{
    const QSizeF page = m_canvas->pageSize();
    // The top ruler measures along x and makes vertical guides; the left one the other way.
    m_topRuler->setInputs(rulerInputs(ComicGuideAxis::vertical, page.width()));
    m_leftRuler->setInputs(rulerInputs(ComicGuideAxis::horizontal, page.height()));
    for (QWidget* part : {m_corner, static_cast<QWidget*>(m_topRuler),
                          static_cast<QWidget*>(m_leftRuler), m_overlay})
        part->setVisible(showsRulers());
}

void RulerPageCanvasView::layOut()
{
    // Moving the canvas below sends it no resize event, so layOut does not set itself off again
    // through eventFilter.
    const QSize canvas = m_canvas->size();
    if (!showsRulers()) {
        m_canvas->move(0, 0);
        setFixedSize(canvas);
        return;
    }
    m_corner->move(0, 0);
    m_topRuler->setGeometry(rulerThickness, 0, canvas.width(), rulerThickness);
    m_leftRuler->setGeometry(0, rulerThickness, rulerThickness, canvas.height());
    m_canvas->move(rulerThickness, rulerThickness);
    setFixedSize(canvas + QSize(rulerThickness, rulerThickness));
    // Must follow setFixedSize, which resizes the view at once; earlier, rect() would still be the
    // old size.
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

QRectF RulerPageCanvasView::pendingGuideLine() const
{
    // The empty rectangle tells the overlay to paint nothing.
    if (!m_pendingGuide || !showsRulers())
        return {};
    const double zoom = m_inputs.zoom;
    const QSizeF page = m_canvas->pageSize() * zoom;
    // Guide positions are in unscaled page units: position 100 at zoom 2 lies 200 pixels past the
    // ruler. The line itself stays 1 pixel thick at any zoom.
    const double offset = rulerThickness + m_pendingGuide->position * zoom;
    if (m_pendingGuide->axis == ComicGuideAxis::vertical)
        return QRectF(offset, rulerThickness, 1, page.height());
    return QRectF(rulerThickness, offset, page.width(), 1);
}

void RulerPageCanvasView::setPendingGuide(std::optional<PendingCanvasGuide> guide)
{
    // Two empty values compare equal too, so clearing twice costs no repaint.
    if (guide == m_pendingGuide)
        return;
    m_pendingGuide = guide;
    m_overlay->update();
}

void RulerPageCanvasView::commitGuide(ComicGuideAxis axis, std::optional<double> position)
{
    if (position && m_inputs.canvas.isInteractive && m_inputs.canvas.page) {
        const QString label = axis == ComicGuideAxis::vertical ? QStringLiteral("Add Vertical Guide")
                                                               : QStringLiteral("Add Horizontal Guide");
        const PageCanvasInputs& canvas = m_inputs.canvas;
        if (canvas.onBeginEditing)
            canvas.onBeginEditing(label);
        // The guide is added to a copy, and the page changes only through set, between the begin
        // and end callbacks, so that the edit is bracketed as one under its label.
        ComicPage edited = canvas.page.get();
        edited.addGuide(axis, *position);
        canvas.page.set(edited);
        if (canvas.onEndEditing)
            canvas.onEndEditing();
    }
    // Reached on every path, so the preview line also goes when no guide was added.
    setPendingGuide(std::nullopt);
}

bool RulerPageCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt has applied the new size before it sends this event, so layOut already reads the new one.
    // The event is passed on, and the canvas still handles it.
    if (watched == m_canvas && event->type() == QEvent::Resize) {
        updateRulers();
        layOut();
    }
    return QWidget::eventFilter(watched, event);
}
