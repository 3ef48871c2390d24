#pragma once

// A deterministic picture with what photographs have: smooth gradients, saturated and muted
// colours, soft and hard edges, fine texture and noise, shadows and highlights. The filters'
// benchmark and contact sheet draw it at any size.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace OvlinTest {

inline QImage photoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Antialiased edges of the first fills blend with what lies beneath: start from a defined
    // colour, not from whatever memory the image was given.
    image.fill(Qt::black);
    const double w = width;
    const double h = height;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Sky to ground.
        QLinearGradient sky(0, 0, 0, h * 0.62);
        sky.setColorAt(0, QColor(38, 84, 160));
        sky.setColorAt(0.7, QColor(236, 170, 120));
        sky.setColorAt(1, QColor(250, 226, 180));
        painter.fillRect(QRectF(0, 0, w, h * 0.62), sky);
        QLinearGradient ground(0, h * 0.62, 0, h);
        ground.setColorAt(0, QColor(70, 96, 52));
        ground.setColorAt(1, QColor(22, 30, 18));
        painter.fillRect(QRectF(0, h * 0.62, w, h * 0.38), ground);
        // Sun with a soft halo.
        QRadialGradient halo(QPointF(w * 0.72, h * 0.3), w * 0.16);
        halo.setColorAt(0, QColor(255, 255, 240));
        halo.setColorAt(0.35, QColor(255, 244, 200));
        halo.setColorAt(1, QColor(255, 220, 160, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(QPointF(w * 0.72, h * 0.3), w * 0.16, w * 0.16);
        // Hills and a dark building with lit windows: hard edges.
        QPainterPath hills;
        hills.moveTo(0, h * 0.66);
        hills.cubicTo(w * 0.2, h * 0.5, w * 0.35, h * 0.58, w * 0.5, h * 0.62);
        hills.cubicTo(w * 0.7, h * 0.66, w * 0.85, h * 0.52, w, h * 0.6);
        hills.lineTo(w, h * 0.7);
        hills.lineTo(0, h * 0.7);
        painter.setBrush(QColor(96, 120, 140));
        painter.drawPath(hills);
        painter.setBrush(QColor(34, 30, 40));
        painter.drawRect(QRectF(w * 0.08, h * 0.38, w * 0.18, h * 0.42));
        painter.setBrush(QColor(255, 214, 90));
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                painter.drawRect(QRectF(w * (0.1 + 0.055 * column), h * (0.41 + 0.07 * row), w * 0.03, h * 0.035));
        // Saturated and muted round things: a red ball, a muted teal pot, skin-like tones.
        const struct { double x, y, r; QColor colour; } balls[] = {
            {0.45, 0.8, 0.09, QColor(214, 40, 46)},
            {0.62, 0.84, 0.07, QColor(92, 140, 136)},
            {0.82, 0.78, 0.08, QColor(226, 182, 150)},
            {0.34, 0.9, 0.04, QColor(250, 250, 250)},
        };
        for (const auto& ball : balls) {
            QRadialGradient shade(QPointF(w * (ball.x - ball.r * 0.4), h * ball.y - w * ball.r * 0.4), w * ball.r * 1.4);
            shade.setColorAt(0, ball.colour.lighter(150));
            shade.setColorAt(0.6, ball.colour);
            shade.setColorAt(1, ball.colour.darker(260));
            painter.setBrush(shade);
            painter.drawEllipse(QPointF(w * ball.x, h * ball.y), w * ball.r, w * ball.r);
        }
        // Fine texture: thin grass strokes.
        painter.setPen(QPen(QColor(140, 170, 80), std::max(1.0, w / 800.0)));
        for (int blade = 0; blade < 160; ++blade) {
            const double x = w * ((blade * 37 % 160) / 160.0);
            painter.drawLine(QPointF(x, h * 0.97), QPointF(x + w * 0.004 * ((blade % 5) - 2), h * 0.9));
        }
    }
    // Grain: a small hash noise on every pixel, as a sensor leaves.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t hash = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
            hash ^= hash >> 13;
            hash *= 0x5bd1e995u;
            hash ^= hash >> 15;
            const int grain = int(hash % 13) - 6;
            const QRgb p = line[x];
            line[x] = qRgba(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                            std::clamp(qBlue(p) + grain, 0, 255), 255);
        }
    }
    return image;
}

}
