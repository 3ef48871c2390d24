#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

#include "ComicError.h"
#include "EnumTable.h"

// Strict JSON coding for the model. Qt's JSON classes do the syntax; everything about types is
// checked here, because QJsonValue quietly turns a wrong type into a default (toDouble() of a
// string is 0) and writes NaN as null. The rules:
//   - a required member must be present and not null; an optional member that is missing or
//     null is absent, and an absent optional is not written at all;
//   - a wrong JSON type is an error, never a default; members nobody asked for are ignored;
//   - numbers: a float must be finite (encoding NaN or an infinity fails); an integer must be a
//     whole number in the 64-bit range (2 and 2.0 are read alike, 2.5 fails);
//   - UUIDs: 36 characters, hex groups of 8-4-4-4-12, no braces; written upper case, read in
//     either case;
//   - dates: "YYYY-MM-DDTHH:MM:SSZ", UTC to the whole second (a fraction is dropped when
//     writing). Reading takes exactly that form or the same with a numeric offset "+hh:mm" /
//     "-hh:mm" (the internet date-time form), converted to UTC; fractional seconds, lower-case
//     't'/'z', a leap second 60, year 0000 and numbers are refused;
//   - bytes: standard Base64 with its padding, no line breaks or other characters;
//   - enumerations: the exact, case-sensitive raw value.
// Every failure is a ComicJSONError naming the member path where it happened.

class ComicJSONError : public ComicError {
public:
    enum class Direction { reading, writing };

    ComicJSONError(Direction direction, QString detail, QString path = {});

    Direction direction() const noexcept { return m_direction; }
    // What was wrong, without the subject: "is missing", "must be a number".
    const QString& detail() const noexcept { return m_detail; }
    // Where: "pages[2].elements[0].frame.origin.x"; empty for the top-level value.
    const QString& path() const noexcept { return m_path; }

    // The same error one level further out: `segment` is a member name or "[index]".
    ComicJSONError withPathPrefix(const QString& segment) const;

private:
    Direction m_direction;
    QString m_detail;
    QString m_path;
};

// How a type is coded: `static T decode(const QJsonValue&)` and `static QJsonValue encode(const T&)`.
// Specialised here for the scalar forms, enumerations, lists and maps, and in ComicProjectJSON.h
// for every record of the model.
template <typename T>
struct ComicJSONCoder;

namespace ComicJSON {

[[noreturn]] void failReading(const QString& detail);
[[noreturn]] void failWriting(const QString& detail);

// Value readers: the JSON type must match exactly.
QJsonObject toObject(const QJsonValue& value);
QJsonArray toArray(const QJsonValue& value);
QString toString(const QJsonValue& value);
bool toBool(const QJsonValue& value);
double toDouble(const QJsonValue& value);
qint64 toInteger(const QJsonValue& value);
QUuid toUuid(const QJsonValue& value);
QDateTime toDate(const QJsonValue& value);
QByteArray toBytes(const QJsonValue& value);

// The text forms on their own (for keys, payloads and tests).
std::optional<QUuid> parseUuid(QStringView text);
QString formatUuid(const QUuid& id);                       // upper case, no braces
std::optional<QDateTime> parseDate(QStringView text);      // UTC
QString formatDate(const QDateTime& date);                 // empty when the year is outside 1...9999
std::optional<QByteArray> parseBase64(QStringView text);

// Value writers. encodeDouble fails on NaN and infinities; encodeDate on an invalid date or a
// year outside 1...9999.
QJsonValue encodeDouble(double value);
QJsonValue encodeUuid(const QUuid& id);
QJsonValue encodeDate(const QDateTime& date);
QJsonValue encodeBytes(const QByteArray& bytes);

template <typename T>
T decodeValue(const QJsonValue& value)
{
    return ComicJSONCoder<T>::decode(value);
}

template <typename T>
QJsonValue encodeValue(const T& value)
{
    return ComicJSONCoder<T>::encode(value);
}

// Member readers. A failure inside the member is reported under the member's name.
template <typename T>
T required(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        const ComicJSONError error(ComicJSONError::Direction::reading,
                                   value.isNull() ? QStringLiteral("must not be null")
                                                  : QStringLiteral("is missing"));
        throw error.withPathPrefix(key.toString());
    }
    try {
        return ComicJSONCoder<T>::decode(value);
    } catch (const ComicJSONError& error) {
        throw error.withPathPrefix(key.toString());
    }
}

template <typename T>
std::optional<T> optional(const QJsonObject& object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    try {
        return ComicJSONCoder<T>::decode(value);
    } catch (const ComicJSONError& error) {
        throw error.withPathPrefix(key.toString());
    }
}

// Member writers: an absent optional writes nothing.
template <typename T>
void put(QJsonObject& object, QLatin1StringView key, const T& value)
{
    try {
        object.insert(key, ComicJSONCoder<T>::encode(value));
    } catch (const ComicJSONError& error) {
        throw error.withPathPrefix(key.toString());
    }
}

template <typename T>
void put(QJsonObject& object, QLatin1StringView key, const std::optional<T>& value)
{
    if (value)
        put(object, key, *value);
}

// Whole texts. parse() takes UTF-8 JSON whose top level is an object or an array.
QJsonValue parse(const QByteArray& utf8);
enum class Layout { pretty, compact };
// Pretty output is indented by four spaces; member names are sorted by UTF-16 code unit in both
// layouts, and slashes are never escaped.
QByteArray serialize(const QJsonValue& topLevel, Layout layout);

template <typename T>
T decode(const QByteArray& utf8)
{
    return ComicJSONCoder<T>::decode(parse(utf8));
}

template <typename T>
QByteArray encode(const T& value, Layout layout = Layout::compact)
{
    return serialize(ComicJSONCoder<T>::encode(value), layout);
}

}

// --- Coders for the value forms -----------------------------------------------------------

template <>
struct ComicJSONCoder<bool> {
    static bool decode(const QJsonValue& v) { return ComicJSON::toBool(v); }
    static QJsonValue encode(bool value) { return QJsonValue(value); }
};

template <>
struct ComicJSONCoder<double> {
    static double decode(const QJsonValue& v) { return ComicJSON::toDouble(v); }
    static QJsonValue encode(double value) { return ComicJSON::encodeDouble(value); }
};

template <>
struct ComicJSONCoder<qint64> {
    static qint64 decode(const QJsonValue& v) { return ComicJSON::toInteger(v); }
    static QJsonValue encode(qint64 value) { return QJsonValue(value); }
};

template <>
struct ComicJSONCoder<QString> {
    static QString decode(const QJsonValue& v) { return ComicJSON::toString(v); }
    static QJsonValue encode(const QString& value) { return QJsonValue(value); }
};

template <>
struct ComicJSONCoder<QUuid> {
    static QUuid decode(const QJsonValue& v) { return ComicJSON::toUuid(v); }
    static QJsonValue encode(const QUuid& value) { return ComicJSON::encodeUuid(value); }
};

template <>
struct ComicJSONCoder<QDateTime> {
    static QDateTime decode(const QJsonValue& v) { return ComicJSON::toDate(v); }
    static QJsonValue encode(const QDateTime& value) { return ComicJSON::encodeDate(value); }
};

template <>
struct ComicJSONCoder<QByteArray> {
    static QByteArray decode(const QJsonValue& v) { return ComicJSON::toBytes(v); }
    static QJsonValue encode(const QByteArray& value) { return ComicJSON::encodeBytes(value); }
};

// Every enumeration with a raw-value table (EnumTable.h) is coded as its raw value.
template <typename E>
concept ComicRawValueEnum = std::is_enum_v<E> && requires { EnumTraits<E>::rows; };

template <ComicRawValueEnum E>
struct ComicJSONCoder<E> {
    static E decode(const QJsonValue& v)
    {
        const QString raw = ComicJSON::toString(v);
        if (const auto value = enumFromRaw<E>(raw))
            return *value;
        ComicJSON::failReading(QStringLiteral("has the unknown value \"%1\"").arg(raw));
    }
    static QJsonValue encode(E value) { return QJsonValue(rawValue(value)); }
};

template <typename T>
struct ComicJSONCoder<QList<T>> {
    static QList<T> decode(const QJsonValue& v)
    {
        const QJsonArray array = ComicJSON::toArray(v);
        QList<T> list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            try {
                list.append(ComicJSONCoder<T>::decode(array.at(i)));
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
            }
        }
        return list;
    }
    static QJsonValue encode(const QList<T>& list)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < list.size(); ++i) {
            try {
                array.append(ComicJSONCoder<T>::encode(list.at(i)));
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
            }
        }
        return array;
    }
};

// A map from text: one member per entry, the key as the member name.
template <typename T>
struct ComicJSONCoder<QMap<QString, T>> {
    static QMap<QString, T> decode(const QJsonValue& v)
    {
        const QJsonObject object = ComicJSON::toObject(v);
        QMap<QString, T> map;
        for (auto it = object.begin(); it != object.end(); ++it) {
            try {
                map.insert(it.key(), ComicJSONCoder<T>::decode(it.value()));
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(it.key());
            }
        }
        return map;
    }
    static QJsonValue encode(const QMap<QString, T>& map)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it) {
            try {
                object.insert(it.key(), ComicJSONCoder<T>::encode(it.value()));
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(it.key());
            }
        }
        return object;
    }
};
