#include "ComicTextDrawing.h"

#include "Export/ComicPathStore.h"
#include "Export/ComicPictureScaling.h"
#include "Export/ComicShapeGeometry.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextLine>
#include <cmath>
#include <limits>

#include "Editing/ComicTextLayout.h"

namespace ComicTextDrawing {

namespace {

// Mitred joins as a page's drawing model makes them: mitred while the miter is at most 10 line
// widths long, bevelled beyond. Qt's SvgMiterJoin has this meaning; its plain MiterJoin would
// instead cut every sharper corner off at the limit, which grows spikes on rough display faces.
constexpr double miterLimit = 10;

struct GlyphKey {
    QString face;
    quint32 glyph = 0;
    double pixelSize = 0;

    bool operator==(const GlyphKey&) const = default;
};

size_t qHash(const GlyphKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.face, key.glyph, key.pixelSize);
}

// Outlines of glyphs at their pixel size. Display faces with rough edges hold thousands of
// contours a glyph, which the font engine would otherwise decompose on every drawing. Bounded
// by the number of path elements held.
QPainterPath glyphPath(const QRawFont& font, const QString& face, quint32 glyph)
{
    static ComicPathStore<GlyphKey> paths(2'000'000);
    return paths.path(GlyphKey{face, glyph, font.pixelSize()}, [&] { return font.pathForGlyph(glyph); });
}

// Names one face file: family and style may repeat between files, their header tables hardly.
QString faceKey(const QRawFont& font)
{
    return font.familyName() + u'|' + font.styleName() + u'|'
        + QString::number(qHash(font.fontTable("head")));
}

// Every glyph of one laid-out line as its outline, positioned in the box's coordinates.
QList<QPainterPath> lineGlyphs(const QTextLine& line, const QPointF& origin)
{
    QList<QPainterPath> paths;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        if (!font.isValid())
            continue;
        const QString face = faceKey(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPainterPath glyph = glyphPath(font, face, glyphs.at(i));
            if (!glyph.isEmpty())
                paths.append(glyph.translated(origin + positions.at(i)));
        }
    }
    return paths;
}

// Leans everything above `baseline` to the right (and below it to the left).
QTransform shearAbout(double baseline, double obliqueness)
{
    return QTransform(1, 0, -obliqueness, 1, obliqueness * baseline, 0);
}

QRectF strikethroughBar(const QTextLine& line, const QPointF& origin, double baseline,
                        const QFontMetricsF& metrics)
{
    const QRectF text = line.naturalTextRect();
    const double thickness = std::max(metrics.lineWidth(), 0.5);
    return {origin.x() + text.left(), baseline - metrics.strikeOutPos() - thickness / 2,
            text.width(), thickness};
}

QPainterPath outlineArea(const QPainterPath& glyphs, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::SvgMiterJoin);
    stroker.setMiterLimit(miterLimit);
    stroker.setCapStyle(Qt::FlatCap);
    QPainterPath area = stroker.createStroke(glyphs);
    area.setFillRule(Qt::WindingFill);
    return area;
}

bool hasOutline(const ComicTextStyle& style)
{
    return style.outline && style.outline->width > 0 && std::isfinite(style.outline->width);
}

// Outlines are kept glyph by glyph and contour by contour. Stroking a whole line as one path
// makes the rasteriser weigh every edge against every other, which on display faces of
// thousands of contours a glyph takes seconds. An opaque colour fills each contour's outline on
// its own (the union covers the same area); a translucent one fills a glyph's outline at once,
// as text drawing strokes glyph by glyph, so that no spot of one glyph is covered twice.
struct GlyphOutline {
    QList<QPainterPath> contours;

    QPainterPath whole() const
    {
        QPainterPath path;
        for (const QPainterPath& contour : contours)
            path.addPath(contour);
        path.setFillRule(Qt::WindingFill);
        return path;
    }
};

struct Drawing {
    QList<QPainterPath> glyphs;
    QPainterPath fill; // all glyphs, nonzero rule
    QPainterPath bars;
    QList<GlyphOutline> outlines; // when there is an outline

    bool isEmpty() const { return fill.isEmpty() && bars.isEmpty(); }
};

Drawing drawingOf(const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    Drawing drawing;
    drawing.fill.setFillRule(Qt::WindingFill);
    if (text.isEmpty() || !box.isValid())
        return drawing;
    const QFont font = ComicTextLayout::sizedFont(style.font, style.font.pointSizeF());
    ComicTextLayout::LineSettings settings;
    settings.width = box.width();
    settings.alignment = style.alignment == ComicTextAlignment::center ? Qt::AlignHCenter : Qt::AlignLeft;
    settings.extraSpacing = style.lineSpacing;
    if (style.firstCharacterFont)
        settings.firstCharacterFont = ComicTextLayout::sizedFont(*style.firstCharacterFont,
                                                                 style.firstCharacterFont->pointSizeF());
    const QFontMetricsF metrics(font, &ComicTextLayout::pagePointDevice());
    const double obliqueness = std::isfinite(style.obliqueness) ? style.obliqueness : 0;
    const QPointF origin = box.topLeft();

    ComicTextLayout::layOutLines(
        text, font, settings, box.height(), ComicTextLayout::LineStop::beforeFirstLineBelow,
        [&](const ComicTextLayout::LaidOutLine& laidOut) {
            const double baseline = origin.y() + laidOut.top + laidOut.line.ascent();
            const QTransform shear = shearAbout(baseline, obliqueness);
            for (const QPainterPath& glyph : lineGlyphs(laidOut.line, origin))
                drawing.glyphs.append(obliqueness != 0 ? shear.map(glyph) : glyph);
            if (style.strikethrough && laidOut.line.textLength() > 0)
                drawing.bars.addRect(strikethroughBar(laidOut.line, origin, baseline, metrics));
        });
    for (const QPainterPath& glyph : std::as_const(drawing.glyphs)) {
        drawing.fill.addPath(glyph);
        if (hasOutline(style)) {
            GlyphOutline outline;
            for (const QPainterPath& contour : ComicShapeGeometry::contoursOf(glyph))
                outline.contours.append(outlineArea(contour, style.outline->width));
            drawing.outlines.append(outline);
        }
    }
    drawing.fill.setFillRule(Qt::WindingFill);
    return drawing;
}

void fill(QPainter& painter, const Drawing& drawing, const QColor& glyphColor,
          const std::optional<QColor>& outlineColor)
{
    if (!drawing.fill.isEmpty())
        fillGlyphs(painter, drawing.fill, glyphColor);
    if (!drawing.bars.isEmpty())
        painter.fillPath(drawing.bars, glyphColor);
    if (!outlineColor)
        return;
    const bool opaque = outlineColor->alpha() == 255;
    for (const GlyphOutline& outline : drawing.outlines) {
        if (opaque) {
            for (const QPainterPath& contour : outline.contours)
                painter.fillPath(contour, *outlineColor);
        } else {
            painter.fillPath(outline.whole(), *outlineColor);
        }
    }
}

}

QList<QPainterPath> glyphParts(const QPainter& painter, const QPainterPath& glyphs)
{
    return ComicPictureScaling::drawsIntoPixels(painter) ? ComicShapeGeometry::overlappingParts(glyphs)
                                                         : QList<QPainterPath>{glyphs};
}

void fillGlyphs(QPainter& painter, const QPainterPath& glyphs, const QColor& color)
{
    for (const QPainterPath& part : glyphParts(painter, glyphs))
        painter.fillPath(part, color);
}

Shapes shapes(const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    const Drawing drawing = drawingOf(text, box, style);
    Shapes result;
    result.fill = drawing.fill;
    result.fill.addPath(drawing.bars);
    result.fill.setFillRule(Qt::WindingFill);
    for (const GlyphOutline& outline : drawing.outlines)
        result.outline.addPath(outline.whole());
    result.outline.setFillRule(Qt::WindingFill);
    return result;
}

void draw(QPainter& painter, const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    const Drawing drawing = drawingOf(text, box, style);
    if (drawing.isEmpty())
        return;
    const std::optional<QColor> outlineColor =
        hasOutline(style) ? std::optional<QColor>(style.outline->color) : std::nullopt;
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (style.shadow && std::isfinite(style.shadow->offset.x()) && std::isfinite(style.shadow->offset.y())) {
        painter.save();
        painter.translate(style.shadow->offset);
        fill(painter, drawing, style.shadow->color,
             outlineColor ? std::optional<QColor>(style.shadow->color) : std::nullopt);
        painter.restore();
    }
    fill(painter, drawing, style.fill, outlineColor);
    painter.restore();
}

QSizeF measure(const QString& text, const QFont& font)
{
    ComicTextLayout::LineSettings settings;
    settings.width = 1e6; // no wrapping (and within the layout's fixed-point range)
    const QFont sized = ComicTextLayout::sizedFont(font, font.pointSizeF());
    double width = 0;
    double height = 0;
    ComicTextLayout::layOutLines(text, sized, settings, std::numeric_limits<double>::infinity(),
                                 ComicTextLayout::LineStop::beforeFirstLineBelow,
                                 [&](const ComicTextLayout::LaidOutLine& laidOut) {
                                     width = std::max(width, laidOut.line.naturalTextWidth());
                                     height = laidOut.top + laidOut.line.ascent() + laidOut.line.descent();
                                 });
    return {width, height};
}

}
