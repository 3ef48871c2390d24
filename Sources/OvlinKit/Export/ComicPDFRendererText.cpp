#include "ComicPDFRenderer.h"

#include <QHash>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "Editing/ComicTextLayout.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"
#include "Editing/ComicGraphemes.h"

namespace {

constexpr double minimumFontSize = 4;
constexpr double maximumFontSize = 512;
constexpr double decorativeCapitalScale = 1.7;
constexpr double italicObliqueness = 0.2;
constexpr double defaultLetteringWarp = 0.45;

double clampedFontSize(double size)
{
    if (!(size >= minimumFontSize)) // also catches NaN
        return minimumFontSize;
    return std::min(size, maximumFontSize);
}

// The font of the decorative first character: the element's own face as stored (no substitute),
// else the black system font.
QFont decorativeCapitalFont(const ComicElement& element, double size, const FontRegistry& registry)
{
    if (element.fontName && !element.fontName->isEmpty()) {
        if (const std::optional<QFont> named = registry.font(*element.fontName))
            return ComicTextLayout::sizedFont(*named, size);
    }
    return ComicTextLayout::systemFont(size, QFont::Black);
}

QList<QPointF> letteringPoints(const ComicElement& element, const QRectF& rect)
{
    QList<QPointF> points;
    if (element.letteringPath && element.letteringPath->size() > 1) {
        for (const CanvasPoint& p : *element.letteringPath)
            points.append(QPointF(rect.left() + p.x * rect.width(), rect.top() + p.y * rect.height()));
        return points;
    }
    double warp = element.letteringWarp.value_or(defaultLetteringWarp);
    if (!std::isfinite(warp))
        warp = defaultLetteringWarp;
    return ComicShapeGeometry::defaultLetteringArc(rect, warp);
}

// One character of path lettering, laid out once however often it repeats.
struct PlacedCharacter {
    QSizeF size;
    ComicTextDrawing::Shapes shapes;
};

}

QFont ComicPDFRenderer::resolvedFont(const ComicElement& element, double defaultSize,
                                     QFont::Weight weight, const FontRegistry& registry,
                                     ComicTextLayout::MissingFace missing)
{
    const double size = clampedFontSize(element.fontSize.value_or(defaultSize));
    return ComicTextLayout::fontFor(element.fontName, size, weight, registry, missing);
}

void ComicPDFRenderer::drawCaptionText(const ComicElement& element, const QRectF& box,
                                       QPainter& painter, const FontRegistry& registry)
{
    ComicTextStyle style;
    style.font = resolvedFont(element, 17, QFont::DemiBold, registry);
    style.alignment = ComicTextAlignment::left;
    style.fill = Qt::white;
    style.strikethrough = element.isTextStrikethrough();
    if (element.isTextItalic())
        style.obliqueness = italicObliqueness;
    if (element.decorativeCapEnabled.value_or(false) && !element.text.isEmpty())
        style.firstCharacterFont = decorativeCapitalFont(
            element, style.font.pointSizeF() * decorativeCapitalScale, registry);
    ComicTextDrawing::draw(painter, element.text, box, style);
}

std::pair<QPointF, double> ComicPDFRenderer::samplePath(const QList<QPointF>& points, double fraction)
{
    return ComicShapeGeometry::samplePath(points, fraction);
}

void ComicPDFRenderer::drawPathLettering(const ComicElement& element, const QRectF& rect,
                                         double fontSize, const QColor& fill, const QColor& stroke,
                                         QPainter& painter, const FontRegistry& registry)
{
    const QStringList characters = ComicGraphemes::clusters(element.text);
    if (characters.isEmpty())
        return;
    ComicTextStyle style;
    style.font = resolvedFont(element, fontSize, QFont::Black, registry);
    style.fill = fill;
    if (element.strokeWidth > 0)
        style.outline = ComicTextOutline{stroke, element.strokeWidth};

    // Each character measured and shaped alone, in the font only.
    QHash<QString, PlacedCharacter> placed;
    QList<double> widths;
    for (const QString& character : characters) {
        auto found = placed.find(character);
        if (found == placed.end()) {
            const QSizeF size = ComicTextDrawing::measure(character, style.font);
            const QRectF unbounded(0, 0, 1e6, 1e6);
            found = placed.insert(character, {size, ComicTextDrawing::shapes(character, unbounded, style)});
        }
        widths.append(found->size.width());
    }
    // Character centres spread over the middle 88 % of the path, whatever its length.
    const QList<double> fractions = ComicShapeGeometry::glyphFractions(widths);

    const ComicShapeGeometry::PathSampler sampler(letteringPoints(element, rect));
    double tilt = element.glyphTiltDegrees.value_or(0);
    if (!std::isfinite(tilt))
        tilt = 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const PlacedCharacter& glyph = placed.value(characters.at(i));
        const auto [point, angle] = sampler.sample(fractions.at(i));
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(angle))
            continue;
        painter.save();
        painter.translate(point);
        painter.rotate((angle * 180 / std::numbers::pi) + tilt);
        painter.translate(-glyph.size.width() / 2, -glyph.size.height() / 2);
        if (!glyph.shapes.fill.isEmpty())
            painter.fillPath(glyph.shapes.fill, fill);
        if (!glyph.shapes.outline.isEmpty())
            painter.fillPath(glyph.shapes.outline, stroke);
        painter.restore();
    }
    painter.restore();
}
