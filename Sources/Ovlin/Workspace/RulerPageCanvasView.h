#pragma once

#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "App/Binding.h"
#include "Model/ComicElement.h"
#include "Model/ComicPage.h"

class PageCanvasView;

// What one page of the canvas area is made with.
struct RulerPageCanvasInputs {
    Binding<ComicPage> page;
    Binding<std::optional<QUuid>> selectedElementID;
    Binding<QSet<QUuid>> selectedElementIDs;
    QList<ComicElement> masterElements;
    double zoom = 1;
    // Rulers, and with them the page's guides, are shown.
    bool showRulers = false;
    bool snapToGuides = true;
    // False for the companion page: it takes no gestures.
    bool isInteractive = true;
    std::function<void(const QString& label)> onBeginEditing;
    std::function<void()> onEndEditing;
};

// One page of the canvas area: the page canvas at the zoom, in a frame of page width x zoom by
// page height x zoom whose content is aligned to its top-left corner, so the row and the scroll
// area lay out the zoomed size. The page's guides show only while the rulers do; snapping is
// passed on as given.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    RulerPageCanvasInputs m_inputs;
    PageCanvasView* m_canvas;
};
