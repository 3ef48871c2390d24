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

struct ComicDocumentSettings {
    ComicPageDisplayMode displayMode = ComicPageDisplayMode::single;
    QString languageCode;
    std::optional<QString> author;
    std::optional<QString> publisher;
    std::optional<ComicReadingDirection> readingDirection;
    double defaultBleed = 0;
    bool snapToGuides = true;
    bool showRulers = true;

    bool operator==(const ComicDocumentSettings&) const = default;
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
};

struct ComicFillPreset {
    QString id;
    QString name;
    ComicFillPattern pattern = ComicFillPattern::none;
    QString foregroundHex;
    QString backgroundHex;
    double scale = 1;

    bool operator==(const ComicFillPreset&) const = default;
};

enum class ComicScriptElementKind { scene, panel, dialogue, thought, caption, lettering };

template <>
struct EnumTraits<ComicScriptElementKind> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicScriptElementKind>, 6> rows = {{
        {ComicScriptElementKind::scene, "scene"},
        {ComicScriptElementKind::panel, "panel"},
        {ComicScriptElementKind::dialogue, "dialogue"},
        {ComicScriptElementKind::thought, "thought"},
        {ComicScriptElementKind::caption, "caption"},
        {ComicScriptElementKind::lettering, "lettering"},
    }};
};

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
};
