/*
 * Rebuilds the label's text whenever the parts, the width or the font change, always from the
 * stored originals, so a part cut short in a narrow label grows back when there is room.
 */
#include "Design/ElidedPartLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

ElidedPartLabel::ElidedPartLabel(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(false);
    // Typed text that looks like markup is shown as it is.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedPartLabel::setParts(const QString& before, const QString& part, const QString& after)
{
    m_before = before;
    m_part = part;
    m_after = after;
    showFitting();
}

void ElidedPartLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void ElidedPartLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showFitting();
}

void ElidedPartLabel::showFitting()
{
    const QFontMetrics metrics = fontMetrics();
    // With 200 pixels inside the margins and 120 taken by the fixed words, the part gets 80. A
    // negative result is raised to 0 below.
    const int room = contentsRect().width() - 2 * margin() - metrics.horizontalAdvance(m_before + m_after);
    // A line break typed into the part would start a second line: it shows as a space.
    QString part = m_part;
    part.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QLabel::setText(m_before + metrics.elidedText(part, Qt::ElideRight, std::max(room, 0)) + m_after);
}
