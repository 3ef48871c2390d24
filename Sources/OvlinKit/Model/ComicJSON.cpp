/*
 * Reads and writes the model's JSON. Reading goes through parse(), which first walks the raw bytes
 * with SyntaxChecker and then lets Qt build its tree; the converters such as toUuid() turn single
 * tree values into model types and throw on a mismatch. Writing needs no tree: ComicJSONWriter
 * appends text as its calls arrive, so the caller has to open, name and close things in document
 * order and take the result with finish(). Failures are thrown as ComicJSONError, whose path
 * withPathPrefix() extends from the inside out.
 */
#include "ComicJSON.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QDate>
#include <QTime>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// The detail is a phrase that follows the subject and has no full stop: pages[2].name with "must
// be text" ends as "pages[2].name must be text."
QString sentence(ComicJSONError::Direction direction, const QString& detail, const QString& path)
{
    const QString subject = path.isEmpty() ? QStringLiteral("the document") : path;
    const QString lead = direction == ComicJSONError::Direction::reading
        ? QStringLiteral("The data could not be read because it is not in the correct format: ")
        : QStringLiteral("The data could not be written: ");
    return lead + subject + QLatin1Char(' ') + detail + QLatin1Char('.');
}

// Digits at [from, from + count) as a decimal number, or -1 when any is not an ASCII digit.
int decimal(QStringView text, qsizetype from, qsizetype count)
{
    // No bounds check here: the caller has tested the length first. Four digits are the most it
    // asks for, so the sum cannot overflow.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return -1;
        value = value * 10 + (u - '0');
    }
    return value;
}

// The standard alphabet, without the - and _ of the URL form. The = is left out because
// parseBase64() accepts it only as padding at the end.
bool isBase64Letter(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+'
        || u == '/';
}

// Upper-case hex groups 8-4-4-4-12, written into 36 characters.
void formatUuidInto(const QUuid& id, char* out)
{
    // The caller supplies room for all 36 characters; no ending zero is written.
    static constexpr char digits[] = "0123456789ABCDEF";
    // Highest digit first: 0x1A2B with four digits is shifted by 12, 8, 4 and 0, giving 1, A, 2,
    // B.
    const auto put = [&](uint value, int hexDigits) {
        for (int shift = (hexDigits - 1) * 4; shift >= 0; shift -= 4)
            *out++ = digits[(value >> shift) & 15];
    };
    put(id.data1, 8);
    *out++ = '-';
    put(id.data2, 4);
    *out++ = '-';
    put(id.data3, 4);
    *out++ = '-';
    // The fourth group is stored as two single bytes, so they are joined first: 0x80 and 0x3F give
    // 803F.
    put(uint(id.data4[0]) << 8 | id.data4[1], 4);
    *out++ = '-';
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 2);
}

// JSON text escapes for the characters below U+0020, the quote and the backslash; everything
// else, the slash included, is written as it is.
void appendEscapedAscii(QByteArray& out, char16_t c)
{
    switch (c) {
    case '"': out.append("\\\"", 2); return;
    case '\\': out.append("\\\\", 2); return;
    case '\b': out.append("\\b", 2); return;
    case '\f': out.append("\\f", 2); return;
    case '\n': out.append("\\n", 2); return;
    case '\r': out.append("\\r", 2); return;
    case '\t': out.append("\\t", 2); return;
    default:
        if (c < 0x20) {
            static constexpr char digits[] = "0123456789abcdef";
            const char escape[6] = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 15]};
            out.append(escape, 6);
        } else {
            out.append(char(c));
        }
    }
}

// Has to agree with the cases of appendEscapedAscii(); a character missed here would be written
// raw and break the text.
bool needsEscape(char16_t c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

// What Qt's JSON tree costs, measured on Qt 6.4: a value or a member name takes a 16-byte
// element; a non-empty object or array a container of about 240 bytes more.
constexpr qint64 treeBytesPerValue = 16;
constexpr qint64 treeBytesPerContainer = 240;
constexpr qint64 treeAllowanceBytes = qint64(160) * 1024 * 1024;

// One pass over a JSON text by the grammar of RFC 8259, counting what the tree would hold.
class SyntaxChecker {
public:
    // Keeps a view, not a copy, so the text must outlive the checker. Unsigned bytes let the UTF-8
    // ranges above 0x7F be compared directly.
    SyntaxChecker(QByteArrayView text, const ComicJSON::ParseLimits& limits)
        : m_text(reinterpret_cast<const uchar*>(text.data())), m_size(text.size()), m_limits(limits)
    {
    }

    void check()
    {
        skipWhitespace();
        value(0);
        skipWhitespace();
        if (m_at != m_size)
            fail("unexpected text after the value");
        // A non-empty container costs 16 + 240 = 256 bytes, so the fixed 160 MiB cover 655,360 of
        // them before the size of the text matters. Tested at the end of the pass, which itself
        // builds nothing.
        const qint64 treeBytes = m_values * treeBytesPerValue + m_containers * treeBytesPerContainer;
        if (treeBytes > 2 * m_size + treeAllowanceBytes)
            ComicJSON::failReading(QStringLiteral("holds more values than its size allows"));
    }

private:
    // Reports the current offset, so callers must leave m_at on the spot that is wrong.
    [[noreturn]] void fail(const char* what) const
    {
        ComicJSON::failReading(QStringLiteral("is not valid JSON (%1 at offset %2)")
                                   .arg(QLatin1StringView(what))
                                   .arg(m_at));
    }

    bool atEnd() const { return m_at >= m_size; }
    // Zero stands for the end; no grammar rule accepts that byte, so callers can compare without
    // testing for the end first.
    uchar peek() const { return atEnd() ? 0 : m_text[m_at]; }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const uchar c = m_text[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    // Member names count as well: {"a":1} makes three, the object, the name and the number.
    void count()
    {
        if (++m_values > m_limits.maximumValues)
            fail("more values than a document may hold");
    }

    // object() and array() call back into this, so the depth is what bounds the recursion and with
    // it the stack.
    void value(int depth)
    {
        if (atEnd())
            fail("unexpected end of text");
        count();
        switch (m_text[m_at]) {
        case '{': object(depth + 1); return;
        case '[': array(depth + 1); return;
        case '"': string(); return;
        case 't': literal("true"); return;
        case 'f': literal("false"); return;
        case 'n': literal("null"); return;
        default: number(); return;
        }
    }

    // The outermost bracket is depth 1: with a maximum of 2, [[1]] passes and [[[1]]] fails. The
    // test comes before the descent goes any further.
    void enter(int depth)
    {
        if (depth > m_limits.maximumDepth)
            fail("objects and lists nested too deeply");
        ++m_at; // the opening bracket
        skipWhitespace();
    }

    void object(int depth)
    {
        enter(depth);
        // An empty object returns before it is counted as a container, matching the cost figures
        // above.
        if (peek() == '}') {
            ++m_at;
            return;
        }
        ++m_containers;
        for (;;) {
            if (peek() != '"')
                fail("a member name expected");
            count();
            string();
            skipWhitespace();
            if (peek() != ':')
                fail("a colon expected");
            ++m_at;
            skipWhitespace();
            value(depth);
            skipWhitespace();
            const uchar c = peek();
            // Stepped over before it is tested; on a wrong character the position goes back by one
            // so that the error names the right offset.
            ++m_at;
            if (c == '}')
                return;
            if (c != ',') {
                --m_at;
                fail("a comma or a closing brace expected");
            }
            // After a comma the loop demands a quote again, so a trailing comma is an error.
            skipWhitespace();
        }
    }

    void array(int depth)
    {
        enter(depth);
        if (peek() == ']') {
            ++m_at;
            return;
        }
        ++m_containers;
        for (;;) {
            value(depth);
            skipWhitespace();
            const uchar c = peek();
            ++m_at;
            if (c == ']')
                return;
            if (c != ',') {
                --m_at;
                fail("a comma or a closing bracket expected");
            }
            skipWhitespace();
        }
    }

    void literal(const char* word)
    {
        const qsizetype length = qsizetype(std::strlen(word));
        // The remaining length is tested first so that the comparison never reads past the end.
        if (m_size - m_at < length || std::memcmp(m_text + m_at, word, size_t(length)) != 0)
            fail("an unknown word");
        m_at += length;
    }

    bool isDigit() const { return !atEnd() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; }

    void digits()
    {
        if (!isDigit())
            fail("a digit expected");
        while (isDigit())
            ++m_at;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    void number()
    {
        if (peek() == '-')
            ++m_at;
        // A leading zero stands alone: for 012 the number ends after the 0 and the caller rejects
        // the 1.
        if (peek() == '0')
            ++m_at;
        else if (isDigit())
            digits();
        else
            fail("an unexpected character");
        if (peek() == '.') {
            ++m_at;
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            digits();
        }
    }

    int hexQuad()
    {
        if (m_size - m_at < 4)
            fail("an incomplete escape");
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = ComicJSON::hexDigit(QChar(m_text[m_at + i]));
            if (digit < 0)
                fail("an incomplete escape");
            // Most significant digit first: 00e9 gives 14 * 16 + 9 = 233.
            value = value * 16 + digit;
        }
        m_at += 4;
        return value;
    }

    // After the backslash.
    void escape()
    {
        if (atEnd())
            fail("unexpected end of text");
        const uchar c = m_text[m_at];
        if (c != 'u') {
            // strchr() also finds the zero that ends its text, so a zero byte needs its own test.
            if (!std::strchr("\"\\/bfnrt", c) || c == 0)
                fail("an escape JSON does not have");
            ++m_at;
            return;
        }
        ++m_at;
        const int unit = hexQuad();
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            fail("a surrogate escape without its pair");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (m_size - m_at < 2 || m_text[m_at] != '\\' || m_text[m_at + 1] != 'u')
                fail("a surrogate escape without its pair");
            m_at += 2;
            const int low = hexQuad();
            if (low < 0xDC00 || low > 0xDFFF)
                fail("a surrogate escape without its pair");
        }
    }

    // One UTF-8 sequence of two to four bytes, shortest form, no surrogates, at most U+10FFFF.
    void utf8Sequence()
    {
        const uchar lead = m_text[m_at];
        int length;
        uchar low = 0x80, high = 0xBF; // the range of the second byte
        // C0 and C1 could only start a two-byte form of an ASCII character, so leads begin at C2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // The narrower second byte shuts out what the lead alone would let through: E0 80
            // encodes below U+0800, ED A0 a surrogate, F0 80 below U+10000, and F4 90 lies above
            // U+10FFFF.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            fail("bytes that are not UTF-8");
        }
        // Tested before any later byte is read, since the text may end inside the sequence.
        if (m_size - m_at < length)
            fail("bytes that are not UTF-8");
        if (m_text[m_at + 1] < low || m_text[m_at + 1] > high)
            fail("bytes that are not UTF-8");
        for (int i = 2; i < length; ++i) {
            if ((m_text[m_at + i] & 0xC0) != 0x80)
                fail("bytes that are not UTF-8");
        }
        m_at += length;
    }

    void string()
    {
        ++m_at; // the opening quote
        for (;;) {
            if (atEnd())
                fail("an unterminated string");
            const uchar c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return;
            }
            if (c == '\\') {
                ++m_at;
                escape();
            } else if (c < 0x20) {
                fail("a control character in a string");
            } else if (c >= 0x80) {
                utf8Sequence();
            } else {
                ++m_at;
            }
        }
    }

    const uchar* m_text;
    qsizetype m_size;
    qsizetype m_at = 0;
    ComicJSON::ParseLimits m_limits;
    qint64 m_values = 0;
    qint64 m_containers = 0;
};
}

// The base is initialised first, so sentence() still sees detail and path before they are moved
// into the members.
ComicJSONError::ComicJSONError(Direction direction, QString detail, QString path)
    : ComicError(sentence(direction, detail, path))
    , m_direction(direction)
    , m_detail(std::move(detail))
    , m_path(std::move(path))
{
}

// The path name with the prefix [2] gives [2].name, and that with the prefix pages gives
// pages[2].name; an index gets no dot before it.
ComicJSONError ComicJSONError::withPathPrefix(const QString& segment) const
{
    QString joined = segment;
    if (!m_path.isEmpty()) {
        if (!m_path.startsWith(QLatin1Char('[')))
            joined += QLatin1Char('.');
        joined += m_path;
    }
    return ComicJSONError(m_direction, m_detail, joined);
}

ComicJSONWriter::ComicJSONWriter(ComicJSON::Layout layout)
    : m_pretty(layout == ComicJSON::Layout::pretty)
{
}

void ComicJSONWriter::newLine()
{
    m_text.append('\n');
    m_text.append(qsizetype(4) * m_depth, ' ');
}

// Separates an array item from the one before; a member's value follows its key directly.
void ComicJSONWriter::beforeValue()
{
    // The key already wrote the comma and the indent for this member, so its value adds none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_depth > 0) {
        if (!m_firstInContainer)
            m_text.append(',');
        if (m_pretty)
            newLine();
    }
    m_firstInContainer = false;
}

void ComicJSONWriter::beginObject()
{
    beforeValue();
    m_text.append('{');
    ++m_depth;
    m_firstInContainer = true;
}

void ComicJSONWriter::endObject()
{
    --m_depth;
    // The depth has gone down already, so the brace lines up with the line that opened it; an
    // empty object stays {}.
    if (m_pretty && !m_firstInContainer)
        newLine();
    m_text.append('}');
    // One flag serves all levels: once a container is closed, its parent holds at least this one
    // item.
    m_firstInContainer = false;
}

void ComicJSONWriter::beginArray()
{
    beforeValue();
    m_text.append('[');
    ++m_depth;
    m_firstInContainer = true;
}

void ComicJSONWriter::endArray()
{
    --m_depth;
    if (m_pretty && !m_firstInContainer)
        newLine();
    m_text.append(']');
    m_firstInContainer = false;
}

// Writes the name unescaped, so it must be plain ASCII without quotes, backslashes or control
// characters; other names need the QStringView form.
void ComicJSONWriter::key(QLatin1StringView name)
{
    if (!m_firstInContainer)
        m_text.append(',');
    if (m_pretty)
        newLine();
    m_firstInContainer = false;
    m_text.append('"');
    m_text.append(name.data(), name.size());
    m_text.append(m_pretty ? QByteArrayView("\": ") : QByteArrayView("\":"));
    m_afterKey = true;
}

void ComicJSONWriter::key(QStringView name)
{
    if (!m_firstInContainer)
        m_text.append(',');
    if (m_pretty)
        newLine();
    m_firstInContainer = false;
    appendQuoted(name);
    m_text.append(m_pretty ? QByteArrayView(": ") : QByteArrayView(":"));
    m_afterKey = true;
}

void ComicJSONWriter::string(QStringView text)
{
    beforeValue();
    appendQuoted(text);
}

void ComicJSONWriter::appendQuoted(QStringView text)
{
    m_text.append('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // The rest as UTF-8, whose bytes above 0x7F never need an escape.
            const QByteArray utf8 = text.sliced(i).toUtf8();
            // ASCII can follow in the tail, so quotes and control characters still need their
            // escapes; converting the tail in one go keeps surrogate pairs whole.
            for (const char byte : utf8) {
                if (needsEscape(uchar(byte)))
                    appendEscapedAscii(m_text, uchar(byte));
                else
                    m_text.append(byte);
            }
            break;
        }
        if (needsEscape(c))
            appendEscapedAscii(m_text, c);
        else
            m_text.append(char(c));
    }
    m_text.append('"');
}

void ComicJSONWriter::plainString(QLatin1StringView text)
{
    beforeValue();
    m_text.append('"');
    m_text.append(text.data(), text.size());
    m_text.append('"');
}

void ComicJSONWriter::number(double value)
{
    // Fails before beforeValue(), so no comma is left in the text. JSON has no form for infinity
    // or NaN.
    if (!std::isfinite(value))
        ComicJSON::failWriting(QStringLiteral("is not a finite number"));
    beforeValue();
    // Minus zero is written as zero: Qt reads "-0" as the integer 0, so writing it as it is
    // would give another text on the next save.
    if (value == 0) {
        m_text.append('0');
        return;
    }
    // The shortest text that reads back as the same double; 612.0 is written "612".
    char buffer[32];
    // to_chars() writes no ending zero, so the length comes from result.ptr; the shortest form of
    // a double takes at most 24 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr - buffer);
}

void ComicJSONWriter::integer(qint64 value)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_text.append(buffer, result.ptr - buffer);
}

void ComicJSONWriter::boolean(bool value)
{
    beforeValue();
    m_text.append(value ? QByteArrayView("true") : QByteArrayView("false"));
}

// Moves the text out, so the writer is spent afterwards.
QByteArray ComicJSONWriter::finish()
{
    if (m_pretty)
        m_text.append('\n');
    return std::move(m_text);
}

namespace ComicJSON {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void failReading(const QString& detail)
{
    throw ComicJSONError(ComicJSONError::Direction::reading, detail);
}

void failWriting(const QString& detail)
{
    throw ComicJSONError(ComicJSONError::Direction::writing, detail);
}

QJsonObject toObject(const QJsonValue& value)
{
    // Qt's conversion gives an empty object for a wrong type instead of an error, so the type is
    // tested first; the converters below do the same for theirs.
    if (!value.isObject())
        failReading(QStringLiteral("must be an object"));
    return value.toObject();
}

QJsonArray toArray(const QJsonValue& value)
{
    if (!value.isArray())
        failReading(QStringLiteral("must be a list"));
    return value.toArray();
}

QString toString(const QJsonValue& value)
{
    if (!value.isString())
        failReading(QStringLiteral("must be text"));
    return value.toString();
}

bool toBool(const QJsonValue& value)
{
    if (!value.isBool())
        failReading(QStringLiteral("must be true or false"));
    return value.toBool();
}

double toDouble(const QJsonValue& value)
{
    if (!value.isDouble())
        failReading(QStringLiteral("must be a number"));
    const double number = value.toDouble();
    if (!std::isfinite(number))
        failReading(QStringLiteral("must be a finite number"));
    return number;
}

qint64 toInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        failReading(QStringLiteral("must be a number"));
    // toInteger() gives the default for a fraction or a value beyond 64 bits: try two defaults.
    const qint64 integer = value.toInteger(0);
    // For 2.5 the two defaults come back as 0 and 1, which gives the fraction away; a true 0
    // answers 0 both times.
    if (integer == 0 && value.toInteger(1) != 0)
        failReading(QStringLiteral("must be a whole number"));
    return integer;
}

QUuid toUuid(const QJsonValue& value)
{
    const auto id = parseUuid(toString(value));
    if (!id)
        failReading(QStringLiteral("is not an identifier of the form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"));
    return *id;
}

QDateTime toDate(const QJsonValue& value)
{
    if (!value.isString())
        failReading(QStringLiteral("must be a date written as text"));
    const auto date = parseDate(value.toString());
    if (!date)
        failReading(QStringLiteral("is not a date of the form 2024-01-31T12:00:00Z"));
    return *date;
}

QByteArray toBytes(const QJsonValue& value)
{
    const auto bytes = parseBase64(toString(value));
    if (!bytes)
        failReading(QStringLiteral("is not valid Base64"));
    return *bytes;
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    char bytes[16];
    int count = 0;
    // The groups between hyphens have even lengths, so a pair never straddles a hyphen and text[i
    // + 1] stays within the 36 characters.
    for (qsizetype i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != QLatin1Char('-'))
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[count++] = char(high * 16 + low);
        i += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
}

// Writes upper case, while parseUuid() takes either, so an id read in lower case is spelled
// differently when written.
QString formatUuid(const QUuid& id)
{
    char text[36];
    formatUuidInto(id, text);
    return QString::fromLatin1(text, 36);
}

std::optional<QDateTime> parseDate(QStringView text)
{
    // YYYY-MM-DDTHH:MM:SS followed by Z (20 characters) or by +hh:mm / -hh:mm (25).
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    const auto at = [&](qsizetype i, char c) { return text[i] == QLatin1Char(c); };
    if (!at(4, '-') || !at(7, '-') || !at(10, 'T') || !at(13, ':') || !at(16, ':'))
        return std::nullopt;
    const int year = decimal(text, 0, 4), month = decimal(text, 5, 2), day = decimal(text, 8, 2);
    const int hour = decimal(text, 11, 2), minute = decimal(text, 14, 2), second = decimal(text, 17, 2);
    // decimal() gives -1 for a non-digit, caught by the lower bounds. Month and day have no upper
    // bound here because QDate checks them, leap years included; second 60 is refused.
    if (year < 1 || month < 0 || day < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;

    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (!at(19, 'Z'))
            return std::nullopt;
    } else {
        const bool plus = at(19, '+');
        if ((!plus && !at(19, '-')) || !at(22, ':'))
            return std::nullopt;
        const int offsetHours = decimal(text, 20, 2), offsetMinutes = decimal(text, 23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        // East of UTC is ahead, so the offset is taken off below: 12:00:00+02:00 has an offset of
        // 7200 seconds and becomes 10:00:00 UTC.
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (plus ? 1 : -1);
    }
    QDateTime result(date, QTime(hour, minute, second), Qt::UTC);
    if (offsetSeconds != 0)
        result = result.addSecs(-offsetSeconds);
    // An offset can carry the instant out of the years that can be written back.
    if (result.date().year() < 1 || result.date().year() > 9999)
        return std::nullopt;
    return result;
}

// Gives an empty text for a date it cannot write, which writeDate() turns into an error. Fractions
// of a second are dropped.
QString formatDate(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    if (day.year() < 1 || day.year() > 9999)
        return {};
    char buffer[21];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", day.year(), day.month(),
                  day.day(), time.hour(), time.minute(), time.second());
    return QString::fromLatin1(buffer, 20);
}

std::optional<QByteArray> parseBase64(QStringView text)
{
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    // AA== has a padding of 2 and AAA= of 1. Any other = falls into the loop below and is refused.
    if (size > 0 && text[size - 1] == QLatin1Char('='))
        padding = (size > 1 && text[size - 2] == QLatin1Char('=')) ? 2 : 1;
    for (qsizetype i = 0; i < size - padding; ++i)
        if (!isBase64Letter(text[i].unicode()))
            return std::nullopt;
    // Qt skips characters outside the alphabet by default, so it is the checks above that make bad
    // text fail.
    return QByteArray::fromBase64(text.toLatin1());
}

void writeUuid(ComicJSONWriter& writer, const QUuid& id)
{
    char text[36];
    formatUuidInto(id, text);
    writer.plainString(QLatin1StringView(text, 36));
}

void writeDate(ComicJSONWriter& writer, const QDateTime& date)
{
    const QString text = formatDate(date);
    if (text.isEmpty())
        failWriting(QStringLiteral("is not a date between the years 1 and 9999"));
    writer.string(text);
}

void writeBytes(ComicJSONWriter& writer, const QByteArray& bytes)
{
    const QByteArray base64 = bytes.toBase64();
    writer.plainString(QLatin1StringView(base64));
}

void checkSyntax(QByteArrayView utf8, const ParseLimits& limits)
{
    SyntaxChecker(utf8, limits).check();
}

QJsonValue parse(const QByteArray& utf8, const ParseLimits& limits)
{
    // Comes first so that a text over the limits is refused before Qt spends memory on its tree.
    checkSyntax(utf8, limits);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError)
        failReading(QStringLiteral("is not valid JSON (%1 at offset %2)")
                        .arg(error.errorString())
                        .arg(error.offset));
    // Qt's document is a list or an object, so after this test only the object is left; a lone
    // number has already failed in Qt's reader.
    if (document.isArray())
        return document.array();
    return document.object();
}

}
