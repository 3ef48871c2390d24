#include "PathLetteringView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Design/ColorHex.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"
#include "Editing/ComicGraphemes.h"

namespace {

constexpr double defaultWarp = 0.45;
constexpr double defaultDepth = 4;
constexpr double maximumDepth = 40;
constexpr double frameShareOfSize = 0.45;
constexpr double largestFrameSize = 72;

// Qt's font database loads faces at whole pixel sizes only, so a 40.5-point face would be set
// at 41. Glyphs are therefore shaped at the next whole size and drawn scaled down to the
// fractional one; without hinting, outlines and advances scale exactly.
struct WholeSizedFont {
    QFont font;
    double scale = 1; // the size asked for over the whole size shaped at
};

WholeSizedFont wholeSized(const QFont& font)
{
    const double size = font.pointSizeF();
    const double whole = std::max(1.0, std::ceil(size));
    return {ComicTextLayout::sizedFont(font, whole), size / whole};
}

}

PathLetteringView PathLetteringView::forElement(const ComicElement& element, const QSizeF& frameSize,
                                                const FontRegistry& registry)
{
    PathLetteringView view;
    view.text = element.text;
    view.fontName = element.fontName;
    // The export's font resolution, with the canvas's default size; it clamps to 4...512.
    const double fallbackSize = std::min(frameShareOfSize * frameSize.height(), largestFrameSize);
    view.fontSize = ComicPDFRenderer::resolvedFont(element, fallbackSize, QFont::Black, registry).pointSizeF();
    view.fill = colorFromHex(element.fillHex);
    view.stroke = colorFromHex(element.strokeHex);
    view.normalizedPath = element.letteringPath;
    view.warp = element.letteringWarp.value_or(defaultWarp);
    view.glyphTilt = element.glyphTiltDegrees.value_or(0);
    const double depth = element.letteringDepth.value_or(defaultDepth);
    view.depth = std::isnan(depth) ? 0 : std::clamp(depth, 0.0, maximumDepth);
    view.registry = &registry;
    return view;
}

QStringList PathLetteringView::characters() const
{
    return ComicGraphemes::clusters(text);
}

QList<QPointF> PathLetteringView::pathPoints(const QSizeF& size) const
{
    if (normalizedPath && normalizedPath->size() >= 2) {
        QList<QPointF> points;
        for (const CanvasPoint& p : *normalizedPath)
            points.append(QPointF(p.x * size.width(), p.y * size.height()));
        return points;
    }
    return ComicShapeGeometry::defaultLetteringArc(QRectF(QPointF(0, 0), size), warp);
}

QFont PathLetteringView::measuringFont() const
{
    // A name this machine lacks shows as the system font, not as a stand-in face.
    return ComicTextLayout::fontFor(fontName, fontSize, QFont::Black, *registry,
                                    ComicTextLayout::MissingFace::systemFont);
}

QFont PathLetteringView::glyphFont() const
{
    // The heaviest real face of the family, never a lighter one emboldened by Qt.
    return ComicTextLayout::nearestWeightMember(measuringFont(), QFont::Black);
}

QList<double> PathLetteringView::glyphFractions(const QStringList& characters) const
{
    const WholeSizedFont font = wholeSized(measuringFont());
    QList<double> widths;
    for (const QString& character : characters)
        widths.append(ComicTextDrawing::measure(character, font.font).width() * font.scale);
    return ComicShapeGeometry::glyphFractions(widths);
}

std::pair<QPointF, double> PathLetteringView::samplePath(const QList<QPointF>& points, double fraction)
{
    return ComicShapeGeometry::samplePath(points, fraction);
}

void PathLetteringView::paint(QPainter& painter, const QSizeF& size) const
{
    const QStringList glyphs = characters();
    if (glyphs.isEmpty() || !(fontSize > 0) || !std::isfinite(fontSize))
        return;
    const QList<double> fractions = glyphFractions(glyphs);
    const ComicShapeGeometry::PathSampler sampler(pathPoints(size));
    const WholeSizedFont font = wholeSized(glyphFont());
    ComicTextStyle style;
    style.font = font.font;
    const QRectF unbounded(0, 0, 1e6, 1e6);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const auto [point, angle] = sampler.sample(fractions.at(i));
        const double turn = angle * 180 / std::numbers::pi + glyphTilt;
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(turn))
            continue;
        const QSizeF glyphSize = ComicTextDrawing::measure(glyphs.at(i), style.font);
        const QPainterPath outline = ComicTextDrawing::shapes(glyphs.at(i), unbounded, style).fill;
        painter.save();
        // The glyph turns about its centre, placed on the line; its hard copy turns with it.
        painter.translate(point);
        painter.rotate(turn);
        painter.scale(font.scale, font.scale);
        painter.translate(-glyphSize.width() / 2, -glyphSize.height() / 2);
        painter.fillPath(outline.translated(depth / font.scale, depth / font.scale), stroke);
        painter.fillPath(outline, fill);
        painter.restore();
    }
    painter.restore();
}
