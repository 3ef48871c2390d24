#include "TemplatePreviewText.h"

#include <QColor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "Editing/ComicTextLayout.h"

namespace {

// Room for rounding when a measured extent is compared with the box.
constexpr double fitTolerance = 0.001;
// Halvings of the range between the smallest and the full size when looking for the largest size
// that fits: the result is within 1/4096 of the range.
constexpr int shrinkSteps = 12;

struct MeasuredLine {
    qsizetype start = 0; // in the whole text
    qsizetype end = 0;
    double width = 0;
    double extent = 0; // ascent, descent and leading
};

struct Measure {
    QList<MeasuredLine> lines;
    double height = 0;
    double widest = 0;
};

QTextLayout* newLayout(const QString& text, const QFont& font, QTextOption::WrapMode wrap)
{
    auto* layout = new QTextLayout(text, font, const_cast<QPaintDevice*>(&ComicTextLayout::pagePointDevice()));
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(wrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    return layout;
}

// Every line break ends a line: Qt's layout keeps a plain "\n" inside its line.
Measure measure(const QString& text, const QFont& font, double width, QTextOption::WrapMode wrap)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\n\r\u2028\u2029]"));
    Measure result;
    qsizetype start = 0;
    while (start <= text.size()) {
        const QRegularExpressionMatch next = breaks.match(text, start);
        const qsizetype end = next.hasMatch() ? next.capturedStart() : text.size();
        std::unique_ptr<QTextLayout> layout(newLayout(text.mid(start, end - start), font, wrap));
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            const double extent = line.ascent() + line.descent() + line.leading();
            result.lines.append({start + line.textStart(), start + line.textStart() + line.textLength(),
                                 line.naturalTextWidth(), extent});
            result.height += extent;
            result.widest = std::max(result.widest, line.naturalTextWidth());
        }
        layout->endLayout();
        if (!next.hasMatch())
            break;
        start = next.capturedEnd();
    }
    return result;
}

bool fits(const Measure& measured, const QSizeF& box, const std::optional<int>& maximumLines)
{
    return (!maximumLines || measured.lines.size() <= *maximumLines)
        && measured.height <= box.height() + fitTolerance && measured.widest <= box.width() + fitTolerance;
}

QFont resized(QFont font, double size)
{
    font.setPointSizeF(size);
    return font;
}

}

TemplatePreviewText::TemplatePreviewText(const QString& text, const QSizeF& box, const Settings& settings)
    : m_font(settings.font), m_centredLines(settings.centredLines)
{
    if (text.isEmpty() || !(box.width() > 0) || !(box.height() > 0))
        return;
    const double fullSize = settings.font.pointSizeF();
    const double minimumScale = std::clamp(settings.minimumScale, 0.0, 1.0);
    const auto measureAt = [&](double scale) {
        return measure(text, resized(settings.font, fullSize * scale), box.width(), QTextOption::WordWrap);
    };

    double scale = 1;
    Measure measured = measureAt(1);
    if (!fits(measured, box, settings.maximumLines)) {
        double low = minimumScale;
        double high = 1;
        measured = measureAt(low);
        const bool fitsAtSmallest = fits(measured, box, settings.maximumLines);
        for (int step = 0; fitsAtSmallest && step < shrinkSteps; ++step) {
            const double middle = (low + high) / 2;
            if (Measure attempt = measureAt(middle); fits(attempt, box, settings.maximumLines)) {
                low = middle;
                measured = std::move(attempt);
            } else {
                high = middle;
            }
        }
        scale = low;
        m_cut = !fitsAtSmallest;
    }
    m_font = resized(settings.font, fullSize * scale);

    if (m_cut) // words may now break anywhere, as the cut text is laid out for the last time
        measured = measure(text, m_font, box.width(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The lines that show: while they fit the height and the line limit, and the first always,
    // even in a box lower than it.
    qsizetype shownCount = 0;
    double height = 0;
    for (const MeasuredLine& line : measured.lines) {
        const bool roomForMore = !settings.maximumLines || shownCount < *settings.maximumLines;
        if (shownCount > 0 && (!roomForMore || height + line.extent > box.height() + fitTolerance))
            break;
        height += line.extent;
        ++shownCount;
    }
    const QFontMetricsF metrics(m_font, &ComicTextLayout::pagePointDevice());
    double top = 0;
    for (qsizetype i = 0; i < shownCount; ++i) {
        const MeasuredLine& line = measured.lines[i];
        QString shown = text.mid(line.start, line.end - line.start);
        double width = line.width;
        if (i + 1 == shownCount && shownCount < measured.lines.size()) {
            // The rest of the text runs on in the last line shown and ends in an ellipsis; when
            // it would fit only because its line breaks were joined, the line itself ends in one.
            const QString rest = text.mid(line.start).simplified();
            shown = metrics.elidedText(rest, Qt::ElideRight, box.width());
            if (shown == rest) {
                const QString own = text.mid(line.start, line.end - line.start).trimmed();
                shown = metrics.elidedText(own + QChar(0x2026), Qt::ElideRight, box.width());
            }
            width = metrics.horizontalAdvance(shown);
            m_cut = true;
        }
        m_lines.append({shown.trimmed(), std::min(width, box.width()), top});
        top += line.extent;
    }
    double widest = 0;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    m_size = QSizeF(widest, top);
}

QStringList TemplatePreviewText::lines() const
{
    QStringList texts;
    for (const Line& line : m_lines)
        texts.append(line.text);
    return texts;
}

void TemplatePreviewText::draw(QPainter& painter, const QPointF& origin, const QColor& color) const
{
    painter.save();
    painter.setPen(color);
    for (const Line& line : m_lines) {
        std::unique_ptr<QTextLayout> layout(newLayout(line.text, m_font, QTextOption::NoWrap));
        layout->beginLayout();
        QTextLine laidOut = layout->createLine();
        if (laidOut.isValid())
            laidOut.setPosition(QPointF(0, 0));
        layout->endLayout();
        const double x = m_centredLines ? (m_size.width() - line.width) / 2 : 0;
        // Glyph runs carry the face at its size in points: drawn through the painter's transform,
        // the text keeps its size whatever the device's resolution.
        for (const QGlyphRun& run : layout->glyphRuns())
            painter.drawGlyphRun(origin + QPointF(x, line.top), run);
    }
    painter.restore();
}
