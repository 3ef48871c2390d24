#include "RulerPageCanvasView.h"

#include <QEvent>

#include "Canvas/PageCanvasView.h"

RulerPageCanvasView::RulerPageCanvasView(QWidget* parent)
    : QWidget(parent), m_canvas(new PageCanvasView({}, this))
{
    setObjectName(QStringLiteral("ruler-page-canvas"));
    m_canvas->installEventFilter(this);
    layOut();
}

void RulerPageCanvasView::setInputs(RulerPageCanvasInputs inputs)
{
    m_inputs = std::move(inputs);
    PageCanvasInputs canvas;
    canvas.page = m_inputs.page;
    canvas.selectedElementID = m_inputs.selectedElementID;
    canvas.selectedElementIDs = m_inputs.selectedElementIDs;
    canvas.masterElements = m_inputs.masterElements;
    canvas.showsGuides = m_inputs.showRulers;
    canvas.snapToGuides = m_inputs.snapToGuides;
    canvas.isInteractive = m_inputs.isInteractive;
    canvas.onBeginEditing = m_inputs.onBeginEditing;
    canvas.onEndEditing = m_inputs.onEndEditing;
    m_canvas->setZoom(m_inputs.zoom);
    m_canvas->setInputs(std::move(canvas));
    layOut();
}

QRect RulerPageCanvasView::scaledCanvasGeometry() const
{
    return m_canvas->geometry();
}

void RulerPageCanvasView::layOut()
{
    m_canvas->move(0, 0);
    setFixedSize(m_canvas->size());
}

bool RulerPageCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_canvas && event->type() == QEvent::Resize)
        layOut();
    return QWidget::eventFilter(watched, event);
}
