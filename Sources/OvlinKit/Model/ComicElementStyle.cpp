/*
 * Builds two fixed lists, the ready-made element styles and the numbered fill presets, and copies
 * a style's look onto an element. A helper in the unnamed namespace makes each list on the first
 * call of its public getter; the list is then kept for the life of the process, so later calls
 * return the same values, names included. Applying a style writes its values into the element once
 * and leaves the id behind as a record.
 */
#include "ComicElement.h"
#include "ComicRecords.h"

namespace {
struct BuiltInStyleRow {
    const char* id;
    const char* name;
    const char* fillHex;
    const char* strokeHex;
    double strokeWidth;
    ComicStrokeStyle strokeStyle;
};

// The last group of each id is the row number in decimal, so the tenth style ends in ...010.
constexpr BuiltInStyleRow kBuiltInStyles[] = {
    {"00000000-0000-4000-8000-000000000001", "Classic Ink", "#FFFFFF", "#1F2328", 3, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000002", "Manga", "#FFFFFF", "#111111", 2, ComicStrokeStyle::rough},
    {"00000000-0000-4000-8000-000000000003", "Hero Blue", "#DCEBFF", "#155BD0", 4, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000004", "Pulp Red", "#FFE0DA", "#C62F2F", 4, ComicStrokeStyle::rough},
    {"00000000-0000-4000-8000-000000000005", "Golden Age", "#FFF0A8", "#8A5200", 4, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000006", "Mint Pop", "#DFF7EC", "#147A64", 3, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000007", "Electric Violet", "#EEE5FF", "#6C43C0", 4, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000008", "Rose Punch", "#FFE2F0", "#B52A69", 3, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000009", "Newsprint", "#F7F0DF", "#594A3A", 2, ComicStrokeStyle::ink},
    {"00000000-0000-4000-8000-000000000010", "Skyline", "#DDF7FF", "#176B87", 3, ComicStrokeStyle::clean},
    {"00000000-0000-4000-8000-000000000011", "Orange Burst", "#FFE5BF", "#B64900", 4, ComicStrokeStyle::rough},
    {"00000000-0000-4000-8000-000000000012", "Soft Graphite", "#F0F1F3", "#555B66", 2, ComicStrokeStyle::pencil},
};

QList<ComicElementStyle> makeBuiltInStyles()
{
    QList<ComicElementStyle> styles;
    for (const auto& row : kBuiltInStyles) {
        ComicElementStyle style;
        // QUuid gives a null id for text it cannot parse, without an error, so a mistyped id in
        // the table would go unnoticed here.
        style.id = QUuid::fromString(QLatin1String(row.id));
        style.name = QString::fromLatin1(row.name); // stored as written, never localized
        style.fillHex = QString::fromLatin1(row.fillHex);
        style.strokeHex = QString::fromLatin1(row.strokeHex);
        style.strokeWidth = row.strokeWidth;
        // Square corners for every built-in style; apply() copies this too and so removes rounding
        // the element had.
        style.cornerRadius = 0;
        style.strokeStyle = row.strokeStyle;
        styles.append(style);
    }
    return styles;
}

constexpr int kFillPresetCount = 191;
constexpr const char* kPresetForegrounds[] = {"#111111", "#155BD0", "#F04444", "#F4B400",
                                              "#26734D", "#6C47A6", "#FFFFFF"};
constexpr const char* kPresetBackgrounds[] = {"#FFFFFF", "#F7E7CE", "#E9EEF5",
                                              "#FFF2A8", "#DDEFE5", "#ECE4F7"};

QList<ComicFillPreset> makeFillPresets()
{
    const QList<ComicFillPattern> patterns = allCases<ComicFillPattern>();
    QList<ComicFillPreset> presets;
    presets.reserve(kFillPresetCount);
    // The columns cycle at different lengths. For i = 190, the last, the foreground is 190 % 7 =
    // 1, the background 27 % 6 = 3, and the scale takes 190 % 8 = 6 steps, giving 0.9 + 0.65,
    // about 1.55.
    for (int i = 0; i < kFillPresetCount; ++i) {
        const int number = i + 1;
        ComicFillPreset preset;
        // Zero-padded to three digits, so ids run from fill-001 to fill-191 and sort as text in
        // number order.
        preset.id = QStringLiteral("fill-%1").arg(number, 3, 10, QLatin1Char('0'));
        preset.pattern = patterns[i % patterns.size()];
        preset.name = displayName(preset.pattern) + QLatin1Char(' ') + QString::number(number);
        preset.foregroundHex = QString::fromLatin1(kPresetForegrounds[i % 7]);
        // The background moves on after a full round of seven foregrounds, so a colour pair comes
        // back after 42 presets.
        preset.backgroundHex = QString::fromLatin1(kPresetBackgrounds[(i / 7) % 6]);
        // Product first, then the sum, without fusing: fill-007 is 1.5499999999999998.
        const double step = 0.15 * double(i % 8);
        preset.scale = step + 0.65;
        presets.append(preset);
    }
    return presets;
}
}

QList<ComicElementStyle> ComicElementStyle::builtInStyles()
{
    // Function-local statics are built once, safely under concurrent first use.
    static const QList<ComicElementStyle> styles = makeBuiltInStyles();
    return styles;
}

QList<ComicFillPreset> ComicFillPreset::catalog()
{
    static const QList<ComicFillPreset> presets = makeFillPresets();
    return presets;
}

void ComicElement::apply(const ComicElementStyle& style)
{
    styleID = style.id;
    fillHex = style.fillHex;
    strokeHex = style.strokeHex;
    strokeWidth = style.strokeWidth;
    cornerRadius = style.cornerRadius;
    // A font is taken over only when the style has one, so otherwise the element's own font
    // survives; fillPresetID below is assigned regardless, so a style without a preset clears it.
    if (style.fontName)
        fontName = style.fontName;
    if (style.fontSize)
        fontSize = style.fontSize;
    fillPresetID = style.fillPresetID;
    strokeStyle = style.strokeStyle;
}
