#pragma once

#include <QColor>
#include <QString>
#include <optional>

// The model stores colours as "#RRGGBB" or "#RRGGBBAA" (alpha last). QColor(QString) reads eight
// digits as alpha first, so the views read and write model colours with these two helpers only.

// Always gives a colour. Characters that are not letters or digits are trimmed from both ends;
// the rest is scanned as a hexadecimal number (an optional "0x", then digits up to the first
// character that is not one; 0 when there are none). Exactly eight characters read as RRGGBBAA,
// any other count as RRGGBB with everything above the low 16 bits in red, which can then exceed
// 1 (the colour then uses QColor's extended RGB model). There is no three-digit shorthand.
QColor colorFromHex(const QString& hex);

// "#RRGGBB" in upper case, each component times 255 rounded half away from zero; alpha is
// dropped. Nothing for an invalid colour.
std::optional<QString> ovHexRGB(const QColor& color);
