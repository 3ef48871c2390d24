/*
 * Draws a ring of spokes whose brightest one steps round on a timer. Each tick advances the phase
 * and requests a repaint, and paintEvent passes that phase to the static paint, which keeps no
 * state and needs no widget.
 */
#include "ComicProgressIndicator.h"

#include <QPainter>
#include <QtMath>

ComicProgressIndicator::ComicProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(tr("Processing image"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make one turn in 0.96 seconds.
        m_phase = (m_phase + 1) % spokeCount;
        update();
    });
}

void ComicProgressIndicator::setAnimating(bool animating)
{
    // Starting a running QTimer restarts its interval, so repeated calls could hold the spokes
    // still.
    if (animating == isAnimating())
        return;
    if (animating)
        m_timer.start();
    else
        m_timer.stop();
}

void ComicProgressIndicator::paint(QPainter& painter, const QRectF& rect, int phase,
                                   const QColor& color)
{
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const QPointF center = rect.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int spoke = 0; spoke < spokeCount; ++spoke) {
        // The spoke at `phase` is opaque; those behind it fade out.
        const int age = (phase - spoke + spokeCount) % spokeCount;
        QColor spokeColor = color;
        // At phase 3, spoke 3 has age 0 and full alpha, spoke 2 has age 1 and about 0.93, and
        // spoke 4 has age 11 and 0.25.
        spokeColor.setAlphaF(color.alphaF() * (1.0 - 0.75 * age / (spokeCount - 1)));
        QPen pen(spokeColor, std::max(1.0, radius / 4), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // The quarter turn back puts spoke 0 at the top; as y grows downwards, the spokes run
        // clockwise.
        const double angle = 2 * M_PI * spoke / spokeCount - M_PI / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(center + direction * radius * 0.45, center + direction * radius * 0.9);
    }
    painter.restore();
}

void ComicProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), m_phase, palette().color(QPalette::WindowText));
}
