#pragma once

#include <QString>
#include <QUuid>
#include <optional>

#include "Model/ComicElement.h"

// A script line on its way to a page: dragged from the script panel as the text
// "ovlin-script:" followed by the Base64 of the payload's compact JSON, or inserted directly.
// Drag text comes from any program, so decoding is strict and never throws.
struct ComicScriptDragPayload {
    static inline const QString prefix = QStringLiteral("ovlin-script:");

    ComicScriptElementKind kind = ComicScriptElementKind::dialogue;
    std::optional<QString> speaker; // carried along; never used when the element is made
    QString text;
    std::optional<QUuid> sourceElementID; // becomes the new element's scriptElementID

    ComicScriptDragPayload() = default;
    ComicScriptDragPayload(ComicScriptElementKind kind, std::optional<QString> speaker, QString text,
                           std::optional<QUuid> sourceElementID = std::nullopt);
    // The line's kind, speaker and text, with its id as the source.
    explicit ComicScriptDragPayload(const ComicScriptElement& element);

    bool operator==(const ComicScriptDragPayload&) const = default;

    // The drag text, or nothing when the payload cannot be encoded.
    std::optional<QString> encodedString() const;
    // The payload of a drag text of exactly this format, or nothing for any other text.
    static std::optional<ComicScriptDragPayload> decode(const QString& text);

    // A new page element for the line, centred on `point` (page coordinates).
    ComicElement makeCanvasElement(CanvasPoint point) const;
};
