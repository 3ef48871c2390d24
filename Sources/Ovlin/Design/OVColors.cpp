/*
 * Maps each interface purpose to a palette role; the accent, its two soft tints and the
 * separator's opacity are the values fixed here.
 */
#include "OVColors.h"

#include "ColorHex.h"

namespace OVColors {

QColor surfaceBase(const QPalette& palette)
{
    return palette.color(QPalette::Window);
}

QColor canvas(const QPalette& palette)
{
    return palette.color(QPalette::Mid);
}

QColor surfaceSubtle(const QPalette& palette)
{
    return palette.color(QPalette::Base);
}

QColor textPrimary(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor textSecondary(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

QColor border(const QPalette& palette)
{
    // A separator is the text colour at low opacity, so that it reads on any surface.
    QColor line = palette.color(QPalette::WindowText);
    // This replaces the alpha of the text colour and does not multiply it.
    line.setAlphaF(0.16f);
    return line;
}

QColor accent()
{
    return colorFromHex(QStringLiteral("#155BD0"));
}

bool isDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so 127 counts as dark and 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor accentSoft(const QPalette& palette)
{
    return isDark(palette) ? QColor::fromRgbF(0.10f, 0.23f, 0.42f, 1.0f)
                           : QColor::fromRgbF(0.91f, 0.94f, 0.99f, 1.0f);
}

}
