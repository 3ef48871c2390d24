#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

#include "CanvasGeometry.h"
#include "ComicEnums.h"

// The small records that pages, elements and projects hold. Absent optional fields are
// std::optional: absent is a state of its own, never the same as false, zero or empty.

struct ComicBalloonTail {
    QUuid id;
    double anchor = 0;
    double length = 0;
    double width = 0;
    bool isReversed = false;
    double bend = 0;

    bool operator==(const ComicBalloonTail&) const = default;
};

struct ComicTextRun {
    QUuid id;
    qint64 rangeLocation = 0;
    qint64 rangeLength = 0;
    bool isBold = false;
    bool isItalic = false;
    bool isStrikethrough = false;
    std::optional<QString> fillHex;
    std::optional<QString> fontName;

    bool operator==(const ComicTextRun&) const = default;
};

// A default-constructed value is the default settings of a new document (note that its reading
// direction is present: leftToRight). Companion pages: Model/ComicDocumentSettings.h.
struct ComicDocumentSettings {
    ComicPageDisplayMode displayMode = ComicPageDisplayMode::single;
    QString languageCode = currentLanguageCode();
    std::optional<QString> author;
    std::optional<QString> publisher;
    std::optional<ComicReadingDirection> readingDirection = ComicReadingDirection::leftToRight;
    double defaultBleed = 0;
    bool snapToGuides = true;
    bool showRulers = true;

    bool operator==(const ComicDocumentSettings&) const = default;

    // The language part of the current locale (QLocale()), "en" when it has none (the C locale).
    static QString currentLanguageCode();
};

struct ComicElementStyle {
    QUuid id;
    QString name;
    QString fillHex;
    QString strokeHex;
    double strokeWidth = 0;
    double cornerRadius = 0;
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<QString> fillPresetID;
    ComicStrokeStyle strokeStyle = ComicStrokeStyle::clean;

    bool operator==(const ComicElementStyle&) const = default;

    // The twelve styles every new document starts with, in menu order, with fixed ids.
    static QList<ComicElementStyle> builtInStyles();
};

struct ComicFillPreset {
    QString id;
    QString name;
    ComicFillPattern pattern = ComicFillPattern::none;
    QString foregroundHex;
    QString backgroundHex;
    double scale = 1;

    bool operator==(const ComicFillPreset&) const = default;

    // The 191 generated presets, fill-001 to fill-191; names localized when first built.
    static QList<ComicFillPreset> catalog();
};

enum class ComicScriptElementKind { scene, panel, dialogue, thought, caption, lettering };

template <>
struct EnumTraits<ComicScriptElementKind> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicScriptElementKind>, 6> rows = {{
        {ComicScriptElementKind::scene, "scene", "Scene", "film"},
        {ComicScriptElementKind::panel, "panel", "Panel", "rectangle.split.3x1"},
        {ComicScriptElementKind::dialogue, "dialogue", "Dialogue", "bubble.left"},
        {ComicScriptElementKind::thought, "thought", "Thought", "cloud"},
        {ComicScriptElementKind::caption, "caption", "Caption", "text.bubble"},
        {ComicScriptElementKind::lettering, "lettering", "Lettering", "bolt.fill"},
    }};
};

// Whether a script line of this kind becomes a balloon on the page (dialogue and thought).
bool createsBalloon(ComicScriptElementKind kind);

struct ComicScriptElement {
    QUuid id;
    ComicScriptElementKind kind = ComicScriptElementKind::dialogue;
    std::optional<QString> speaker;
    QString text;

    bool operator==(const ComicScriptElement&) const = default;
};

struct ComicScript {
    QString rawText;
    QList<ComicScriptElement> elements;
    std::optional<QMap<QString, QUuid>> styleIDsByKind;

    bool operator==(const ComicScript&) const = default;

    // The elements written back one per line in the canonical label format (Catalogs/).
    QString formattedText() const;
    // The element style chosen for a kind; setting none removes the choice, and the map is
    // never left empty (absent instead).
    std::optional<QUuid> styleID(ComicScriptElementKind kind) const;
    void setStyleID(std::optional<QUuid> id, ComicScriptElementKind kind);
};
