#pragma once

#include <QImage>
#include <QWidget>

class PageCanvasView;

// The space around the page canvas: it holds the canvas with a margin on every side and paints,
// beneath it, the page's shadow (black at 0.14, blurred over 18 points, 8 points down) and the
// outer half of its border; both scale with the zoom. The shadow is blurred once per page size
// and zoom, not on every repaint.
class PageCanvasFrame : public QWidget {
    Q_OBJECT

public:
    explicit PageCanvasFrame(PageCanvasView* canvas, QWidget* parent = nullptr);

    PageCanvasView* canvas() const { return m_canvas; }
    // The margin around the page, in widget pixels, at the canvas's zoom.
    int margin() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();
    const QImage& shadow();

    PageCanvasView* m_canvas;
    QImage m_shadow;
    QSize m_shadowPageSize;
};
