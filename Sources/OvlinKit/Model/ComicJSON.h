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

// Strict JSON coding for the model. A text is first checked here against the JSON grammar and
// the value limits (checkSyntax; Qt's parser takes texts that are not JSON, and builds trees many
// times a text's size), then Qt's JSON classes build the tree; everything about types is
// checked here, because QJsonValue quietly turns a wrong type into a default (toDouble() of a
// string is 0) and writes NaN as null. The rules:
//   - a required member must be present and not null; an optional member that is missing or
//     null is absent, and an absent optional is not written at all;
//   - a wrong JSON type is an error, never a default; members nobody asked for are ignored;
//   - numbers: a float must be finite (encoding NaN or an infinity fails); an integer must be a
//     whole number in the 64-bit range (2 and 2.0 are read alike, 2.5 fails); minus zero is
//     written "0", as Qt reads it back;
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

namespace ComicJSON {
enum class Layout { pretty, compact };
}

// Writes JSON text straight from the values, without building a QJsonDocument first: the model
// is large and writing it through a document tree costs more than the text itself. Members are
// written in the order they are given, so callers give them sorted. Pretty output is indented by
// four spaces; slashes are never escaped; text is UTF-8.
class ComicJSONWriter {
public:
    explicit ComicJSONWriter(ComicJSON::Layout layout);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A member name made of characters that need no escaping (the model's field names).
    void key(QLatin1StringView name);
    // Any member name (the keys of a map).
    void key(QStringView name);

    void string(QStringView text);
    // A text that needs no escaping: raw values, identifiers, dates, Base64.
    void plainString(QLatin1StringView text);
    // Fails on NaN and infinities, which JSON cannot hold.
    void number(double value);
    void integer(qint64 value);
    void boolean(bool value);

    // The text written so far; the pretty layout ends it with a line break.
    QByteArray finish();

private:
    void beforeValue();
    void newLine();
    void appendQuoted(QStringView text);

    QByteArray m_text;
    bool m_pretty;
    int m_depth = 0;
    bool m_firstInContainer = true;
    bool m_afterKey = false;
};

// How a type is coded: `static T decode(const QJsonValue&)` and
// `static void write(ComicJSONWriter&, const T&)`. Specialised here for the scalar forms,
// enumerations, lists and maps, and in ComicProjectJSON.h for every record of the model.
template <typename T>
struct ComicJSONCoder;

namespace ComicJSON {

// The value of one hexadecimal digit, in either case; -1 for any other character.
int hexDigit(QChar c);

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

// Value writers. writeDate fails on an invalid date or a year outside 1...9999.
void writeUuid(ComicJSONWriter& writer, const QUuid& id);
void writeDate(ComicJSONWriter& writer, const QDateTime& date);
void writeBytes(ComicJSONWriter& writer, const QByteArray& bytes);

// The value as Qt's JSON value, for callers that work with QJsonObject (written, then parsed).
template <typename T>
QJsonValue encodeValue(const T& value);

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

// Member writers: an absent optional writes nothing. A failure inside the member is reported
// under the member's name.
template <typename T>
void writeMember(ComicJSONWriter& writer, QLatin1StringView key, const T& value)
{
    writer.key(key);
    try {
        ComicJSONCoder<T>::write(writer, value);
    } catch (const ComicJSONError& error) {
        throw error.withPathPrefix(key.toString());
    }
}

template <typename T>
void writeMember(ComicJSONWriter& writer, QLatin1StringView key, const std::optional<T>& value)
{
    if (value)
        writeMember(writer, key, *value);
}

// What one JSON text may hold before it is refused. Both are checked while the text is scanned,
// before any tree is built: Qt's JSON tree costs 16 bytes for a value and about 240 for a
// non-empty object or array, so a text of tiny values would otherwise take many times its own
// size in memory.
struct ParseLimits {
    // Values and member names together. The default is above what any project within the load
    // limits holds (see ComicProjectJSON.cpp).
    qint64 maximumValues = qint64(1) << 25;
    // Objects and arrays nested in each other; Qt's own parser stops at 1024.
    int maximumDepth = 512;
};

// Refuses, as a ComicJSONError naming the byte offset, every text that is not one JSON text as
// RFC 8259 defines it: bytes that are not UTF-8, a byte order mark, numbers such as "1." or
// ".5", escapes other than the nine JSON ones, raw control characters in a string, a surrogate
// escape that is not one half of a pair, anything after the value. Also refuses a text beyond
// `limits`, and one whose tree would take more than twice its own size plus 160 MB.
void checkSyntax(QByteArrayView utf8, const ParseLimits& limits = {});

// Whole texts. parse() takes UTF-8 JSON whose top level is an object or an array, checked by
// checkSyntax first.
QJsonValue parse(const QByteArray& utf8, const ParseLimits& limits = {});

template <typename T>
T decode(const QByteArray& utf8)
{
    return ComicJSONCoder<T>::decode(parse(utf8));
}

template <typename T>
QByteArray encode(const T& value, Layout layout = Layout::compact)
{
    ComicJSONWriter writer(layout);
    ComicJSONCoder<T>::write(writer, value);
    return writer.finish();
}

template <typename T>
QJsonValue encodeValue(const T& value)
{
    // Wrapped in a list, because a document's top level cannot be a bare value.
    ComicJSONWriter writer(Layout::compact);
    writer.beginArray();
    ComicJSONCoder<T>::write(writer, value);
    writer.endArray();
    return parse(writer.finish()).toArray().at(0);
}

}

// --- Coders for the value forms -----------------------------------------------------------

template <>
struct ComicJSONCoder<bool> {
    static bool decode(const QJsonValue& v) { return ComicJSON::toBool(v); }
    static void write(ComicJSONWriter& w, bool value) { w.boolean(value); }
};

template <>
struct ComicJSONCoder<double> {
    static double decode(const QJsonValue& v) { return ComicJSON::toDouble(v); }
    static void write(ComicJSONWriter& w, double value) { w.number(value); }
};

template <>
struct ComicJSONCoder<qint64> {
    static qint64 decode(const QJsonValue& v) { return ComicJSON::toInteger(v); }
    static void write(ComicJSONWriter& w, qint64 value) { w.integer(value); }
};

template <>
struct ComicJSONCoder<QString> {
    static QString decode(const QJsonValue& v) { return ComicJSON::toString(v); }
    static void write(ComicJSONWriter& w, const QString& value) { w.string(value); }
};

template <>
struct ComicJSONCoder<QUuid> {
    static QUuid decode(const QJsonValue& v) { return ComicJSON::toUuid(v); }
    static void write(ComicJSONWriter& w, const QUuid& value) { ComicJSON::writeUuid(w, value); }
};

template <>
struct ComicJSONCoder<QDateTime> {
    static QDateTime decode(const QJsonValue& v) { return ComicJSON::toDate(v); }
    static void write(ComicJSONWriter& w, const QDateTime& value) { ComicJSON::writeDate(w, value); }
};

template <>
struct ComicJSONCoder<QByteArray> {
    static QByteArray decode(const QJsonValue& v) { return ComicJSON::toBytes(v); }
    static void write(ComicJSONWriter& w, const QByteArray& value) { ComicJSON::writeBytes(w, value); }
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
    static void write(ComicJSONWriter& w, E value)
    {
        const auto* row = enumRow(value);
        if (!row)
            ComicJSON::failWriting(QStringLiteral("is not a value of its enumeration"));
        w.plainString(QLatin1StringView(row->raw));
    }
};

// An array: any list type with reserve, append, size and at, of values coded as T.
template <typename List, typename T>
struct ComicJSONListCoder {
    static List decode(const QJsonValue& v)
    {
        const QJsonArray array = ComicJSON::toArray(v);
        List list;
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
    static void write(ComicJSONWriter& w, const List& list)
    {
        w.beginArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            try {
                ComicJSONCoder<T>::write(w, list.at(i));
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
            }
        }
        w.endArray();
    }
};

template <typename T>
struct ComicJSONCoder<QList<T>> : ComicJSONListCoder<QList<T>, T> {};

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
    // QMap keeps its keys in UTF-16 code unit order, so the members come out sorted.
    static void write(ComicJSONWriter& w, const QMap<QString, T>& map)
    {
        w.beginObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            w.key(it.key());
            try {
                ComicJSONCoder<T>::write(w, it.value());
            } catch (const ComicJSONError& error) {
                throw error.withPathPrefix(it.key());
            }
        }
        w.endObject();
    }
};
