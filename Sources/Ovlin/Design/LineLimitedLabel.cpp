/*
 * Wraps a text to a width, stops at the line limit and draws the result. Measuring and painting
 * both go through visibleLines, which lays the text out afresh with the current font, so the
 * height asked for matches the lines drawn at the same width. No layout is kept, so a new text or
 * font only has to announce the changed geometry.
 */
#include "LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {
// What the label asks for before it knows its width.
constexpr int preferredWidth = 240;
}

// A limit below 1 becomes 1: with 0 the count test in visibleLines would never match and the text
// would run on uncut.
LineLimitedLabel::LineLimitedLabel(int maximumLineCount, QWidget* parent)
    : QWidget(parent), m_maximumLineCount(std::max(1, maximumLineCount))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QStringList LineLimitedLabel::visibleLines(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QString text = m_text;
    // QTextLayout breaks a line at a line separator, not at a newline. The swap is one character
    // for one, so positions stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        if (lines.size() + 1 == m_maximumLineCount) {
            // The last line takes everything left, elided to fit when it does not.
            const QString rest = text.mid(start).replace(QChar::LineSeparator, QLatin1Char(' '));
            // With 30 characters and a last line that starts at 12 and holds 10, 22 < 30, so the
            // rest is elided.
            const bool cut = start + line.textLength() < text.size();
            lines.append(cut ? fontMetrics().elidedText(rest, Qt::ElideRight, width)
                             : text.mid(start, line.textLength()));
            break;
        }
        lines.append(text.mid(start, line.textLength()));
    }
    layout.endLayout();
    // A line's text can include the spaces or separator it broke at. A blank line becomes an empty
    // string but still counts.
    for (QString& line : lines)
        while (!line.isEmpty() && (line.back() == QChar::LineSeparator || line.back().isSpace()))
            line.chop(1);
    return lines;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    // An empty text has no lines but keeps the height of one.
    return int(std::max<qsizetype>(1, visibleLines(width).size())) * fontMetrics().lineSpacing();
}

QSize LineLimitedLabel::sizeHint() const
{
    // A text 100 pixels wide asks for 101; one of 500 asks for 240 and the height it wraps to
    // there.
    const int width = std::min(preferredWidth, fontMetrics().horizontalAdvance(m_text) + 1);
    return {std::max(width, 1), heightForWidth(std::max(width, 1))};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().lineSpacing()};
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QFontMetrics metrics = fontMetrics();
    int y = 0;
    for (const QString& line : visibleLines(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
