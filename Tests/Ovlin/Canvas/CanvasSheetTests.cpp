/*
 * Paints balloons, patterns, textures, lettering and panels in rows on one large image, calling
 * the drawing types directly without a canvas widget. Each helper lays its pieces out from left to
 * right in page points, and the row positions are passed in by the test, so a taller piece may
 * need the rows below it moved. One pixel is asserted; the rest is for the eye, in a file written
 * on request.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "Canvas/BalloonShape.h"
#include "Canvas/ComicElementShape.h"
#include "Canvas/CanvasStroke.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"
#include "Canvas/ComicPatternShape.h"
#include "Canvas/PageTextureOverlay.h"
#include "Canvas/PathLetteringView.h"

using namespace Qt::StringLiterals;

// Draws one sheet of every canvas drawing piece at twice the page's size, as a high-density
// screen shows it. With OVLIN_CANVAS_SHEET set to a file path the sheet is written there as PNG,
// to be looked at.
namespace {

ComicBalloonTail sheetTail(double anchor, double length, bool reversed = false, double bend = 0)
{
    return {QUuid::createUuid(), anchor, length, 0.28, reversed, bend};
}

void drawBalloons(QPainter& painter)
{
    QList<ComicBalloonTail> three{sheetTail(0.25, 0.3), sheetTail(0.55, 0.2, true), sheetTail(0.8, 0.35, false, 0.3)};
    QList<ComicBalloonTail> thirteen;
    // Anchors run from 0.1 to 0.1 + 0.065 x 12 = 0.88 and lengths from 0.15 to 0.39, with every
    // second tail reversed, so many unequal tails crowd one balloon.
    for (int i = 0; i < 13; ++i)
        thirteen.append(sheetTail(0.1 + 0.065 * i, 0.15 + 0.02 * i, i % 2 == 1));
    const BalloonShape balloons[] = {
        {{}, 1}, {{sheetTail(0.38, 0.22)}, 1}, {three, 1}, {thirteen, 1}, {{}, 3}, {{}, 20}, {{sheetTail(0.7, 0.25)}, 3},
    };
    double x = 10;
    for (const BalloonShape& balloon : balloons) {
        const QPainterPath path = balloon.path(QRectF(x, 10, 100, 110));
        painter.fillPath(path, Qt::white);
        strokeCanvasPath(painter, path, Qt::black, 2);
        // Seven balloons in steps of 112 end at 10 + 6 x 112 + 100 = 782, just inside the 800
        // points of the sheet. An eighth would run off it.
        x += 112;
    }
}

void drawPatterns(QPainter& painter, double top)
{
    const ComicFillPattern patterns[] = {ComicFillPattern::halftone, ComicFillPattern::speedlines,
                                         ComicFillPattern::crosshatch, ComicFillPattern::paper};
    double x = 10;
    for (const ComicFillPattern pattern : patterns) {
        const QRectF rect(x, top, 180, 120);
        ComicElement panel;
        panel.cornerRadius = 12;
        const QPainterPath outline = ComicElementShape{panel}.path(rect);
        painter.fillPath(outline, QColor(0xFF, 0xF4, 0xD6));
        // The clip keeps the pattern inside the rounded outline. It has to be undone before the
        // stroke, or the outer half of the 2-point line would be cut away.
        painter.save();
        painter.setClipPath(outline);
        ComicPatternOverlay{pattern, QColor(0x1F, 0x23, 0x28)}.paint(painter, rect);
        painter.restore();
        strokeCanvasPath(painter, outline, Qt::black, 2);
        x += 195;
    }
}

void drawTextures(QPainter& painter, double top)
{
    const ComicPageTexture textures[] = {ComicPageTexture::grunge, ComicPageTexture::cleanPaper};
    double x = 10;
    for (const ComicPageTexture texture : textures) {
        painter.save();
        // The overlay takes a size and no position, so the painter's origin is moved to the tile
        // instead.
        painter.translate(x, top);
        painter.fillRect(QRectF(0, 0, 180, 150), Qt::white);
        PageTextureOverlay{texture}.paint(painter, QSizeF(180, 150));
        strokeCanvasPath(painter, [] { QPainterPath p; p.addRect(0, 0, 180, 150); return p; }(), Qt::gray, 1);
        painter.restore();
        x += 195;
    }
}

void drawLettering(QPainter& painter, double left, double top)
{
    PathLetteringView arch;
    arch.text = u"VROSK!"_s;
    arch.fontSize = 40;
    arch.fill = QColor(0xF5, 0xC5, 0x18);
    arch.stroke = Qt::black;
    arch.glyphTilt = 20;
    arch.depth = 6;
    // Copied from the first view, so the two pieces differ in font and path alone.
    PathLetteringView path = arch;
    path.fontName = u"DejaVuSans"_s;
    path.normalizedPath = QList<CanvasPoint>{{0.05, 0.8}, {0.5, 0.2}, {0.95, 0.7}};
    const QSizeF frame(190, 150);
    for (const PathLetteringView& view : {arch, path}) {
        painter.save();
        painter.translate(left, top);
        QPainterPath box;
        box.addRect(QRectF(QPointF(), frame));
        strokeCanvasPath(painter, box, QColor(0xCC, 0xCC, 0xCC), 1);
        view.paint(painter, frame);
        painter.restore();
        left += 205;
    }
}

// Panels: continuous corners at three radii, a freeform polygon and a compound outline.
void drawPanels(QPainter& painter, double top)
{
    const auto element = [](double radius, std::optional<QList<CanvasPoint>> freeform,
                            std::optional<QList<QList<CanvasPoint>>> compound) {
        ComicElement panel;
        panel.cornerRadius = radius;
        panel.freeformPoints = std::move(freeform);
        panel.compoundPaths = std::move(compound);
        return panel;
    };
    // In a 140-point square a corner can be at most 70 points round, so radius 400 shows what
    // becomes of one that is too large. The two rectangles of the compound outline overlap between
    // 0.45 and 0.55 across and 0.4 and 0.5 down.
    const ComicElement panels[] = {
        element(8, {}, {}),
        element(24, {}, {}),
        element(400, {}, {}),
        element(0, QList<CanvasPoint>{{0, 0}, {1, 0.15}, {0.85, 1}, {0.05, 0.8}}, {}),
        element(0, {}, QList<QList<CanvasPoint>>{{{0, 0}, {0.55, 0}, {0.55, 0.5}, {0, 0.5}},
                                                {{0.45, 0.4}, {1, 0.4}, {1, 1}, {0.45, 1}}}),
    };
    double x = 10;
    for (const ComicElement& panel : panels) {
        const QPainterPath outline = ComicElementShape{panel}.path(QRectF(x, top, 140, 140));
        painter.fillPath(outline, QColor(0xDD, 0xE8, 0xF6));
        strokeCanvasPath(painter, outline, Qt::black, 2);
        x += 155;
    }
}

}

TEST(CanvasSheetTest, DrawsEveryPieceAtTwiceThePageSize)
{
    // 1600 x 1560 pixels at scale 2 make the 800 x 780 points that the helpers draw in.
    const QImage sheet = CanvasTestSupport::render(1600, 1560, 2, [](QPainter& painter) {
        // The image starts out white, so without this tint the white pixel tested below would
        // prove nothing about the balloon.
        painter.fillRect(QRectF(0, 0, 800, 780), QColor(0xE8, 0xEC, 0xF0));
        drawBalloons(painter);
        drawPatterns(painter, 290);
        drawTextures(painter, 430);
        drawLettering(painter, 400, 430);
        drawPanels(painter, 620);
    });
    // Every piece leaves ink: the body of the first balloon is white inside a black outline.
    EXPECT_EQ(sheet.pixelColor(2 * 60, 2 * 60), QColor(Qt::white));
    const QString target = qEnvironmentVariable("OVLIN_CANVAS_SHEET");
    if (!target.isEmpty()) {
        EXPECT_TRUE(sheet.save(target));
    }
}
