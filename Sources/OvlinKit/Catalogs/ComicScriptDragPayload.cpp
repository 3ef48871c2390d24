#include "ComicScriptDragPayload.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

// QString may hold unpaired surrogates, which have no UTF-8 form: such a text cannot travel.
bool isWellFormed(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// Standard Base64 as written by QByteArray::toBase64: the RFC 4648 alphabet, "=" padding to a
// multiple of four, nothing else (no blanks, no line breaks, no URL alphabet, no missing pad).
bool isStrictBase64(QStringView body)
{
    if (body.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t c = body[i].unicode();
        if (c == u'=') {
            ++padding;
            continue;
        }
        const bool inAlphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
        if (!inAlphabet || padding > 0)
            return false;
    }
    return padding <= 2;
}

// The 8-4-4-4-12 hexadecimal form, either case, nothing around it (QUuid would also take braces).
std::optional<QUuid> strictUuid(const QString& text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        const char16_t c = text[i].unicode();
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphenPlace ? c != u'-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// A required member: present, not null, a string.
std::optional<QString> requiredString(const QJsonObject& object, const QString& key)
{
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
    if (!kindText || !text || !speaker || !sourceText)
        return std::nullopt;
    const auto kind = enumFromRaw<ComicScriptElementKind>(*kindText);
    if (!kind)
        return std::nullopt;
    std::optional<QUuid> source;
    if (*sourceText) {
        source = strictUuid(**sourceText);
        if (!source)
            return std::nullopt;
    }
    return ComicScriptDragPayload(*kind, *speaker, *text, source);
}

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
    if (!isWellFormed(text) || (speaker && !isWellFormed(*speaker)))
        return std::nullopt;
    return prefix + QString::fromLatin1(payloadJson(*this).toBase64());
}

std::optional<ComicScriptDragPayload> ComicScriptDragPayload::decode(const QString& text)
{
    if (!text.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    const QStringView body = QStringView(text).sliced(prefix.size());
    if (!isStrictBase64(body))
        return std::nullopt;
    const auto bytes = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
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
    element.scriptElementID = sourceElementID;
    return element;
}
