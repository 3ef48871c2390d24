#include <QPalette>
#include <gtest/gtest.h>

#include "Design/ColorHex.h"
#include "Design/OVColors.h"

namespace {

struct HexCase {
    const char* hex;
    double red, green, blue, alpha;
    const char* formatted;
};

void expectComponents(const QColor& color, const HexCase& expected)
{
    SCOPED_TRACE(expected.hex);
    // QColor keeps 16 bits a channel: exact to far below a 255th.
    EXPECT_NEAR(color.redF(), expected.red, 1e-4);
    EXPECT_NEAR(color.greenF(), expected.green, 1e-4);
    EXPECT_NEAR(color.blueF(), expected.blue, 1e-4);
    EXPECT_NEAR(color.alphaF(), expected.alpha, 1e-4);
    EXPECT_EQ(ovHexRGB(color), QString::fromLatin1(expected.formatted));
}

}

TEST(ColorHex, ReadsModelColoursAlphaLast)
{
    const char* accent = "#155BD0";
    const HexCase cases[] = {
        {"#155BD0", 21 / 255.0, 91 / 255.0, 208 / 255.0, 1, accent},
        {"155BD0", 21 / 255.0, 91 / 255.0, 208 / 255.0, 1, accent},
        {" #155bd0 ", 21 / 255.0, 91 / 255.0, 208 / 255.0, 1, accent},
        {"#FF000080", 1, 0, 0, 128 / 255.0, "#FF0000"},
        // No three-digit shorthand: FFF is the number 0x000FFF.
        {"#FFF", 0, 15 / 255.0, 1, 1, "#000FFF"},
        {"", 0, 0, 0, 1, "#000000"},
        {"#", 0, 0, 0, 1, "#000000"},
        {"zz", 0, 0, 0, 1, "#000000"},
        // Eight characters read as RRGGBBAA even when nothing scans: clear black.
        {"zzzzzzzz", 0, 0, 0, 0, "#000000"},
        // Digits after the first other character are not read.
        {"12zz34", 0, 0, 0x12 / 255.0, 1, "#000012"},
        {"0x00FF00", 0, 0, 1, 0, "#0000FF"},
    };
    for (const HexCase& c : cases)
        expectComponents(colorFromHex(QString::fromUtf8(c.hex)), c);
}

TEST(ColorHex, SevenDigitsGiveAnExtendedRedAboveOne)
{
    // Everything above the low 16 bits goes into red; Qt keeps it as a half float.
    const QColor color = colorFromHex(QStringLiteral("1234567"));
    EXPECT_EQ(color.spec(), QColor::ExtendedRgb);
    EXPECT_GT(color.redF(), 1.0f);
    EXPECT_NEAR(color.greenF(), 0x45 / 255.0, 1e-3);
    EXPECT_NEAR(color.blueF(), 0x67 / 255.0, 1e-3);
    EXPECT_EQ(color.alphaF(), 1.0f);
}

TEST(ColorHex, FormatsRoundingHalfAwayFromZero)
{
    EXPECT_EQ(ovHexRGB(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("#808080"));
    EXPECT_EQ(ovHexRGB(QColor::fromRgbF(1.0f, 0.0f, 0.25f, 0.3f)), QStringLiteral("#FF0040"));
    EXPECT_EQ(ovHexRGB(QColor::fromHsvF(0, 1, 1)), QStringLiteral("#FF0000"));
    EXPECT_EQ(ovHexRGB(QColor()), std::nullopt);
}

TEST(OVColors, AccentIsFixedAndAccentSoftFollowsThePalette)
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2A, 0x2A, 0x2A));

    EXPECT_EQ(OVColors::accent(), QColor(21, 91, 208));
    const QColor lightSoft = OVColors::accentSoft(light);
    const QColor darkSoft = OVColors::accentSoft(dark);
    EXPECT_NEAR(lightSoft.redF(), 0.91, 1e-4);
    EXPECT_NEAR(lightSoft.greenF(), 0.94, 1e-4);
    EXPECT_NEAR(lightSoft.blueF(), 0.99, 1e-4);
    EXPECT_NEAR(darkSoft.redF(), 0.10, 1e-4);
    EXPECT_NEAR(darkSoft.greenF(), 0.23, 1e-4);
    EXPECT_NEAR(darkSoft.blueF(), 0.42, 1e-4);
    EXPECT_EQ(lightSoft.alphaF(), 1.0f);
    EXPECT_EQ(darkSoft.alphaF(), 1.0f);

    // The system colours are read from the palette on each call.
    EXPECT_EQ(OVColors::surfaceBase(dark), QColor(0x2A, 0x2A, 0x2A));
    EXPECT_EQ(OVColors::surfaceBase(light), QColor(0xEF, 0xEF, 0xEF));
}
