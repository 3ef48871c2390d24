#include "ComicTextDrawing.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMutex>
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
class GlyphPathCache {
public:
    QPainterPath path(const QRawFont& font, const QString& face, quint32 glyph)
    {
        const GlyphKey key{face, glyph, font.pixelSize()};
        {
            const QMutexLocker locker(&m_mutex);
            if (const QPainterPath* cached = m_paths.object(key))
                return *cached;
        }
        const QPainterPath outline = font.pathForGlyph(glyph);
        const QMutexLocker locker(&m_mutex);
        m_paths.insert(key, new QPainterPath(outline), std::max(1, outline.elementCount()));
        return outline;
    }

private:
    QMutex m_mutex;
    QCache<GlyphKey, QPainterPath> m_paths{2'000'000};
};

GlyphPathCache& glyphPathCache()
{
    static GlyphPathCache cache;
    return cache;
}

// Names one face file: family and style may repeat between files, their header tables hardly.
QString faceKey(const QRawFont& font)
{
    return font.familyName() + u'|' + font.styleName() + u'|'
        + QString::number(qHash(font.fontTable("head")));
}

// Every glyph of one laid-out line as outlines, positioned in the box's coordinates.
QPainterPath lineGlyphs(const QTextLine& line, const QPointF& origin)
{
    QPainterPath path;
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont font = run.rawFont();
        if (!font.isValid())
            continue;
        const QString face = faceKey(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPainterPath glyph = glyphPathCache().path(font, face, glyphs.at(i));
            if (!glyph.isEmpty())
                path.addPath(glyph.translated(origin + positions.at(i)));
        }
    }
    return path;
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

struct Drawing {
    QPainterPath glyphs;
    QPainterPath bars;
    QPainterPath outline;
};

Drawing drawingOf(const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    Drawing drawing;
    drawing.glyphs.setFillRule(Qt::WindingFill);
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
            QPainterPath glyphs = lineGlyphs(laidOut.line, origin);
            if (obliqueness != 0)
                glyphs = shearAbout(baseline, obliqueness).map(glyphs);
            drawing.glyphs.addPath(glyphs);
            if (style.strikethrough && laidOut.line.textLength() > 0)
                drawing.bars.addRect(strikethroughBar(laidOut.line, origin, baseline, metrics));
        });
    drawing.glyphs.setFillRule(Qt::WindingFill);
    if (hasOutline(style))
        drawing.outline = outlineArea(drawing.glyphs, style.outline->width);
    return drawing;
}

void fill(QPainter& painter, const Drawing& drawing, const QColor& glyphColor,
          const std::optional<QColor>& outlineColor)
{
    if (!drawing.glyphs.isEmpty())
        painter.fillPath(drawing.glyphs, glyphColor);
    if (!drawing.bars.isEmpty())
        painter.fillPath(drawing.bars, glyphColor);
    if (outlineColor && !drawing.outline.isEmpty())
        painter.fillPath(drawing.outline, *outlineColor);
}

}

Shapes shapes(const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    Drawing drawing = drawingOf(text, box, style);
    Shapes result;
    result.fill = drawing.glyphs;
    result.fill.addPath(drawing.bars);
    result.fill.setFillRule(Qt::WindingFill);
    result.outline = drawing.outline;
    return result;
}

void draw(QPainter& painter, const QString& text, const QRectF& box, const ComicTextStyle& style)
{
    const Drawing drawing = drawingOf(text, box, style);
    if (drawing.glyphs.isEmpty() && drawing.bars.isEmpty())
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
