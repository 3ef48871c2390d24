/*
 * Builds each interface font from a fresh copy of the application font, so a change of that font
 * shows from the next call on.
 */
#include "OVTypography.h"

#include <QGuiApplication>
#include <optional>

namespace OVTypography {

namespace {

QFont systemFont(int pixelSize, std::optional<QFont::Weight> weight = std::nullopt)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    // Without a weight the application font keeps its own.
    if (weight)
        font.setWeight(*weight);
    return font;
}

}

QFont caption() { return systemFont(10); }
QFont toolbarLabel() { return systemFont(10, QFont::Medium); }
QFont label() { return systemFont(11); }
QFont body() { return systemFont(12); }
QFont heading() { return systemFont(14, QFont::DemiBold); }
QFont title() { return systemFont(20, QFont::Bold); }

}
