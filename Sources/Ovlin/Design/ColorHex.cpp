/*
 * Converts between the model's hexadecimal colour strings and `QColor`. Reading trims the text,
 * scans it into one 64-bit number and cuts that number into channels, with the character count
 * deciding whether the lowest byte is alpha. Writing goes the other way from the colour's float
 * components and leaves alpha out. No input makes reading fail: text without digits becomes 0,
 * which is black.
 */
#include "ColorHex.h"

#include <cmath>
#include <limits>
#include "Editing/ComicGraphemes.h"
#include "Model/ComicJSON.h"

namespace {

// Letters, marks and digits of any script.
bool isAlphanumeric(QChar::Category category)
{
    switch (category) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Trims by code point, so that a letter outside the Basic Multilingual Plane is kept whole.
QString trimmedToAlphanumerics(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = scalars.size();
    // If nothing is alphanumeric, `first` reaches `last`, the second loop does not run and the
    // result is empty.
    while (first < last && !isAlphanumeric(QChar::category(char32_t(scalars[first]))))
        ++first;
    while (last > first && !isAlphanumeric(QChar::category(char32_t(scalars[last - 1]))))
        --last;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData() + first),
                             last - first);
}

// An unsigned hexadecimal scan: an optional 0x/0X prefix, then digits up to the first other
// character. A value too large for 64 bits saturates.
quint64 scanHex(const QString& text)
{
    qsizetype i = 0;
    // The prefix is skipped only when a hex digit follows it. The size test comes first because
    // `text[2]` is read.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')
        && ComicJSON::hexDigit(text[2]) >= 0)
        i = 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = ComicJSON::hexDigit(text[i]);
        if (digit < 0)
            break;
        // Above this limit the top four bits are in use and the next shift would push them out.
        // Sixteen F digits still fit; a seventeenth saturates.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | quint64(digit);
    }
    return value;
}

}

QColor colorFromHex(const QString& hex)
{
    const QString trimmed = trimmedToAlphanumerics(hex);
    const quint64 value = scanHex(trimmed);
    quint64 red, green, blue, alpha;
    // "#FF800080" trims to eight characters: red 255, green 128, blue 0, alpha 128.
    if (ComicGraphemes::count(trimmed) == 8) {
        red = value >> 24;
        green = (value >> 16) & 0xFF;
        blue = (value >> 8) & 0xFF;
        alpha = value & 0xFF;
    } else {
        // Red is not masked: "1FF0000" gives 511, a component of about 2.
        red = value >> 16;
        green = (value >> 8) & 0xFF;
        blue = value & 0xFF;
        alpha = 255;
    }
    return QColor::fromRgbF(float(double(red) / 255.0), float(double(green) / 255.0),
                            float(double(blue) / 255.0), float(double(alpha) / 255.0));
}

std::optional<QString> ovHexRGB(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // Plain RGB cannot hold components above 1, so an extended colour is read unconverted. The
    // width of 2 below is a minimum: a red of 2.0 becomes 510 and prints as three digits, 1FE.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    const auto channel = [](float component) {
        return qlonglong(std::round(double(component) * 255.0));
    };
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}
