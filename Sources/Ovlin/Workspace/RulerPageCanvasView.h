#pragma once

#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicElement.h"
#include "Model/ComicPage.h"
#include "Canvas/PageCanvasView.h"
#include "Workspace/CanvasRulerView.h"

// What one page of the canvas area is made with: the page canvas's own inputs, handed on as
// they are, and the zoom. The canvas's `showsGuides` is also whether the rulers show, since the
// guides show only with them.
struct RulerPageCanvasInputs {
    PageCanvasInputs canvas;
    double zoom = 1;
};

// One page of the canvas area: the page canvas at the zoom, in a frame of page width x zoom by
// page height x zoom whose content is aligned to its top-left corner, so the row and the scroll
// area lay out the zoomed size. The page's guides show only while the rulers do; snapping is
// passed on as given.
//
// While rulers are shown the page is framed by a 24-point corner, a ruler along its top edge
// and one along its left edge, each exactly as long as the zoomed page. Dragging from the top
// ruler onto the page previews a vertical guide as a 1-point accent line and adds it on release;
// the left ruler does the same for horizontal guides.
class RulerPageCanvasView : public QWidget {
    Q_OBJECT

public:
    static constexpr int rulerThickness = 24;

    explicit RulerPageCanvasView(QWidget* parent = nullptr);

    const RulerPageCanvasInputs& inputs() const { return m_inputs; }
    // New inputs; the canvas reads the page and the selection again.
    void setInputs(RulerPageCanvasInputs inputs);

    // The scaled page.
    PageCanvasView* scaledCanvas() const { return m_canvas; }
    // Where the scaled page lies in this view.
    QRect scaledCanvasGeometry() const;

    // The rulers and their corner; hidden while rulers are off.
    CanvasRulerView* horizontalRuler() const { return m_topRuler; }
    CanvasRulerView* verticalRuler() const { return m_leftRuler; }
    QWidget* rulerCorner() const { return m_corner; }

    // The guide a ruler drag is previewing.
    const std::optional<PendingCanvasGuide>& pendingGuide() const { return m_pendingGuide; }
    // Where the preview line lies in this view; empty without a pending guide.
    QRectF pendingGuideLine() const;

    // Adds a guide at `position` to the page as one continuous edit, "Add Vertical Guide" or
    // "Add Horizontal Guide", when there is a position and the view is interactive; the page is
    // written back even when the guide is refused, which leaves no undo step. Then the preview
    // ends.
    void commitGuide(ComicGuideAxis axis, std::optional<double> position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Corner;
    class PendingGuideOverlay;

    bool showsRulers() const { return m_inputs.canvas.showsGuides; }
    void layOut();
    void updateRulers();
    void setPendingGuide(std::optional<PendingCanvasGuide> guide);
    CanvasRulerView::Inputs rulerInputs(ComicGuideAxis axis, double pageLength);

    RulerPageCanvasInputs m_inputs;
    PageCanvasView* m_canvas;
    QWidget* m_corner;
    CanvasRulerView* m_topRuler;
    CanvasRulerView* m_leftRuler;
    QWidget* m_overlay;
    std::optional<PendingCanvasGuide> m_pendingGuide;
};
