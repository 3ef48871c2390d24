/*
 * Carries a script line through drag text and turns it into a page element. Encoding refuses
 * malformed text, then writes compact JSON, Base64 and the prefix; decoding undoes those steps in
 * reverse and returns nothing at the first one that fails. Both directions share the same
 * surrogate check, so neither passes on a string that UTF-8 can't represent. Building the element
 * needs no encoding: it works from the payload's fields alone.
 */
#include "ComicScriptDragPayload.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include "Model/ComicJSON.h"

namespace {

// QString may hold unpaired surrogates, which have no UTF-8 form: such a text cannot travel.
bool isWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            // The bounds test comes first, so a high surrogate at the very end is rejected without
            // reading past the text.
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            // Steps over the low half just checked; otherwise the next pass would take it for an
            // unpaired one. For D83D DE00, i moves from 0 to 1 here and the loop goes on at 2.
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// A required member: present, not null, a string.
std::optional<QString> requiredString(const QJsonObject& object, const QString& key)
{
    // A missing key yields an undefined value, so the single isString() test covers missing, null
    // and wrongly typed members.
    const QJsonValue value = object.value(key);
    if (!value.isString() || !isWellFormed(value.toString()))
        return std::nullopt;
    return value.toString();
}

// An optional member: missing or null is absent (an empty optional inside); a value of another
// type is an error (no outer value).
std::optional<std::optional<QString>> optionalString(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString() || !isWellFormed(value.toString()))
        return std::nullopt;
    return std::optional<QString>(value.toString());
}

std::optional<ComicScriptDragPayload> payloadFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const auto kindText = requiredString(object, QStringLiteral("kind"));
    const auto text = requiredString(object, QStringLiteral("text"));
    const auto speaker = optionalString(object, QStringLiteral("speaker"));
    const auto sourceText = optionalString(object, QStringLiteral("sourceElementID"));
    // For speaker and sourceText this tests the outer optional: a missing or null member passes,
    // while a number or malformed text fails the whole payload.
    if (!kindText || !text || !speaker || !sourceText)
        return std::nullopt;
    const auto kind = enumFromRaw<ComicScriptElementKind>(*kindText);
    if (!kind)
        return std::nullopt;
    std::optional<QUuid> source;
    if (*sourceText) {
        // The first * reaches the inner optional, the second its string. An id that doesn't parse
        // rejects the payload instead of quietly dropping the link to the script line.
        source = ComicJSON::parseUuid(**sourceText);
        if (!source)
            return std::nullopt;
    }
    return ComicScriptDragPayload(*kind, *speaker, *text, source);
}

// Absent optionals leave their key out instead of writing null; the decoder reads both forms as
// absent.
QByteArray payloadJson(const ComicScriptDragPayload& payload)
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), rawValue(payload.kind));
    if (payload.speaker)
        object.insert(QStringLiteral("speaker"), *payload.speaker);
    object.insert(QStringLiteral("text"), payload.text);
    if (payload.sourceElementID)
        object.insert(QStringLiteral("sourceElementID"),
                      payload.sourceElementID->toString(QUuid::WithoutBraces).toUpper());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}

ComicScriptDragPayload::ComicScriptDragPayload(ComicScriptElementKind kind, std::optional<QString> speaker,
                                               QString text, std::optional<QUuid> sourceElementID)
    : kind(kind), speaker(std::move(speaker)), text(std::move(text)), sourceElementID(sourceElementID)
{
}

ComicScriptDragPayload::ComicScriptDragPayload(const ComicScriptElement& element)
    : ComicScriptDragPayload(element.kind, element.speaker, element.text, element.id)
{
}

std::optional<QString> ComicScriptDragPayload::encodedString() const
{
    // Only these two fields hold free text; the id is written as hexadecimal digits and hyphens.
    if (!isWellFormed(text) || (speaker && !isWellFormed(*speaker)))
        return std::nullopt;
    // Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
    return prefix + QString::fromLatin1(payloadJson(*this).toBase64());
}

std::optional<ComicScriptDragPayload> ComicScriptDragPayload::decode(const QString& text)
{
    if (!text.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    // The prefix test above guarantees that this slice stays within the text.
    const QStringView body = QStringView(text).sliced(prefix.size());
    // Standard Base64 with its padding and nothing else, as the project format reads bytes.
    const auto bytes = ComicJSON::parseBase64(body);
    if (!bytes)
        return std::nullopt;
    return payloadFromJson(*bytes);
}

ComicElement ComicScriptDragPayload::makeCanvasElement(CanvasPoint point) const
{
    ComicElement element;
    switch (kind) {
    case ComicScriptElementKind::panel:
        // The panel keeps its own default text: a panel description is not page text.
        element = ComicElement::make(ComicElementKind::panel, point);
        break;
    case ComicScriptElementKind::dialogue:
        element = ComicElement::make(ComicElementKind::balloon, point);
        element.text = text;
        break;
    case ComicScriptElementKind::thought:
        // A thought cloud: pale fill, heavier outline, a trail of three bubbles instead of a tail.
        element = ComicElement::make(ComicElementKind::balloon, point);
        element.text = text;
        element.fillHex = QStringLiteral("#F5F7FA");
        element.strokeWidth = 3;
        element.balloonTails = QList<ComicBalloonTail>();
        element.balloonBubbleCount = 3;
        break;
    // A scene heading has no element kind of its own here, so it is placed as a caption.
    case ComicScriptElementKind::scene:
    case ComicScriptElementKind::caption:
        element = ComicElement::make(ComicElementKind::caption, point);
        element.text = text;
        break;
    case ComicScriptElementKind::lettering:
        element = ComicElement::make(ComicElementKind::lettering, point);
        element.text = text;
        break;
    }
    // Set after the switch because each case assigns a whole new element, which would overwrite an
    // earlier link. ComicProject::synchronizeScriptLinks() uses this id to copy edited text back
    // to the script line, except for panels.
    element.scriptElementID = sourceElementID;
    return element;
}
