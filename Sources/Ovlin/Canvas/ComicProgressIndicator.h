#pragma once

#include <QTimer>
#include <QWidget>

// The small spinning indicator an element shows while its image is being prepared. It turns
// only while animating; stopped, it stands still where it is.
class ComicProgressIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int spokeCount = 12;

    explicit ComicProgressIndicator(QWidget* parent = nullptr);

    void setAnimating(bool animating);
    bool isAnimating() const { return m_timer.isActive(); }
    // Which spoke is brightest now, 0 ..< spokeCount.
    int phase() const { return m_phase; }

    QSize sizeHint() const override { return QSize(16, 16); }

    // Draws the indicator into `rect`, so that an element drawing can show it in place.
    static void paint(QPainter& painter, const QRectF& rect, int phase, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_phase = 0;
};
