#include "ComicScriptParser.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>

#include "Model/ComicEnvironment.h"

// The parser reads whole user-perceived characters (extended grapheme clusters): a character
// belongs to a class when its first code point does, and a label, a colon or a heading mark is
// only recognised as a whole character, so "#" or ":" carrying a combining mark is plain text.
// The classes are exact Unicode sets; QChar::isSpace and QString::trimmed use a different one.

namespace {

char32_t firstScalar(QStringView character)
{
    if (character.isEmpty())
        return 0;
    const QChar first = character.front();
    if (first.isHighSurrogate() && character.size() > 1 && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, character[1]);
    return first.unicode();
}

// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// General category Z, plus U+0009 to U+000D and U+0085.
bool isSpaceOrLineBreak(char32_t c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// General category Zs, plus the tab.
bool isHorizontalSpace(char32_t c)
{
    return c == 0x09 || QChar::category(c) == QChar::Separator_Space;
}

// The code points with the Unicode White_Space property.
bool isBlank(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

// Offsets of the character boundaries of `text`, 0 and its length included.
QList<qsizetype> characterBoundaries(const QString& text)
{
    QList<qsizetype> bounds{0};
    if (text.isEmpty())
        return bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        bounds.append(at);
    if (bounds.last() != text.size())
        bounds.append(text.size());
    return bounds;
}

QStringView character(const QString& text, const QList<qsizetype>& bounds, qsizetype index)
{
    return QStringView(text).sliced(bounds[index], bounds[index + 1] - bounds[index]);
}

QString trimmed(const QString& text, bool (*inClass)(char32_t))
{
    const QList<qsizetype> bounds = characterBoundaries(text);
    qsizetype first = 0;
    qsizetype last = bounds.size() - 1; // one past the last character
    while (first < last && inClass(firstScalar(character(text, bounds, first))))
        ++first;
    while (last > first && inClass(firstScalar(character(text, bounds, last - 1))))
        --last;
    return text.mid(bounds[first], bounds[last] - bounds[first]);
}

QList<QString> splitLines(const QString& text)
{
    QList<QString> pieces;
    const QList<qsizetype> bounds = characterBoundaries(text);
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        if (!isLineBreak(firstScalar(character(text, bounds, i))))
            continue;
        if (bounds[i] > pieceStart)
            pieces.append(text.mid(pieceStart, bounds[i] - pieceStart));
        pieceStart = bounds[i + 1];
    }
    if (text.size() > pieceStart)
        pieces.append(text.mid(pieceStart));
    return pieces;
}

bool startsWithCharacter(const QString& text, QStringView wanted)
{
    const QList<qsizetype> bounds = characterBoundaries(text);
    return bounds.size() > 1 && character(text, bounds, 0) == wanted;
}

// The offset of the first character that is exactly `wanted`, or -1.
qsizetype indexOfCharacter(const QString& text, QStringView wanted)
{
    const QList<qsizetype> bounds = characterBoundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        if (character(text, bounds, i) == wanted)
            return bounds[i];
    return -1;
}

// The boundaries are sorted: a binary search keeps a long label full of markers from taking
// quadratic time (the script panel parses on every keystroke, pasted text included).
bool isBoundary(const QList<qsizetype>& bounds, qsizetype offset)
{
    return std::binary_search(bounds.cbegin(), bounds.cend(), offset);
}

// Occurrences of `needle` that start and end on character boundaries, left to right and
// without overlap.
QList<qsizetype> wholeMatches(const QString& text, QStringView needle, Qt::CaseSensitivity cs)
{
    QList<qsizetype> matches;
    const QList<qsizetype> bounds = characterBoundaries(text);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = QStringView(text).indexOf(needle, from, cs);
        if (at < 0)
            break;
        if (isBoundary(bounds, at) && isBoundary(bounds, at + needle.size())) {
            matches.append(at);
            from = at + needle.size();
        } else {
            from = at + 1;
        }
    }
    return matches;
}

QString removingMatches(const QString& text, QStringView needle)
{
    const QList<qsizetype> matches = wholeMatches(text, needle, Qt::CaseInsensitive);
    QString result;
    qsizetype kept = 0;
    for (qsizetype at : matches) {
        result += QStringView(text).sliced(kept, at - kept);
        kept = at + needle.size();
    }
    result += QStringView(text).sliced(kept);
    return result;
}

constexpr std::array<const char16_t*, 3> kThoughtMarkers = {u"(think)", u"(thought)", u"[think]"};

struct LabelRow {
    std::array<const char16_t*, 3> words;
    ComicScriptElementKind kind;
};

// Label words, tested in this order; any other label names a speaker.
constexpr std::array<LabelRow, 4> kLabels = {{
    {{u"scene", u"setting", nullptr}, ComicScriptElementKind::scene},
    {{u"panel", u"shot", nullptr}, ComicScriptElementKind::panel},
    {{u"caption", u"narration", u"narrator"}, ComicScriptElementKind::caption},
    {{u"sfx", u"sound", u"lettering"}, ComicScriptElementKind::lettering},
}};

std::optional<ComicScriptElementKind> labelKind(const QString& key)
{
    for (const LabelRow& row : kLabels)
        for (const char16_t* word : row.words)
            if (word && key == QStringView(word))
                return row.kind;
    return std::nullopt;
}

bool namesThought(const QString& key)
{
    for (const char16_t* marker : kThoughtMarkers)
        if (!wholeMatches(key, QStringView(marker), Qt::CaseSensitive).isEmpty())
            return true;
    return false;
}

std::optional<QString> speakerFromLabel(const QString& label)
{
    QString speaker = label;
    for (const char16_t* marker : kThoughtMarkers)
        speaker = removingMatches(speaker, QStringView(marker));
    speaker = trimmed(speaker, isHorizontalSpace);
    if (speaker.isEmpty())
        return std::nullopt;
    return speaker;
}

ComicScriptElement element(ComicScriptElementKind kind, QString text,
                           std::optional<QString> speaker = std::nullopt)
{
    return ComicScriptElement{ComicIdentifiers::make(), kind, std::move(speaker), std::move(text)};
}

// Drops the heading's leading run of "#" and blank characters.
QString headingText(const QString& line)
{
    const QList<qsizetype> bounds = characterBoundaries(line);
    qsizetype i = 0;
    while (i + 1 < bounds.size()) {
        const QStringView c = character(line, bounds, i);
        if (c != u"#" && !isBlank(firstScalar(c)))
            break;
        ++i;
    }
    return line.mid(bounds[i]);
}

std::optional<ComicScriptElement> parseLine(const QString& rawLine)
{
    const QString line = trimmed(rawLine, isSpaceOrLineBreak);
    if (line.isEmpty())
        return std::nullopt;

    if (startsWithCharacter(line, u"#"))
        return element(ComicScriptElementKind::scene, headingText(line));

    const qsizetype colon = indexOfCharacter(line, u":");
    if (colon < 0)
        return element(ComicScriptElementKind::caption, line);

    const QString label = trimmed(line.left(colon), isHorizontalSpace);
    const QString body = trimmed(line.mid(colon + 1), isHorizontalSpace);
    const QString key = label.toLower();
    if (const auto kind = labelKind(key))
        return element(*kind, body);
    const auto kind = namesThought(key) ? ComicScriptElementKind::thought : ComicScriptElementKind::dialogue;
    return element(kind, body, speakerFromLabel(label));
}

}

namespace ComicScriptParser {

QList<ComicScriptElement> parse(const QString& text)
{
    QList<ComicScriptElement> elements;
    for (const QString& piece : splitLines(text))
        if (auto parsed = parseLine(piece))
            elements.append(std::move(*parsed));
    return elements;
}

}
