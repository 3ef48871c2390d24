#include "ComicTextSearch.h"

namespace {

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// The code point that starts at `position`: a surrogate pair read as one, a lone surrogate as
// itself. Decoding only here keeps every check constant in time, whatever the text's length.
char32_t codePointAt(QStringView text, qsizetype position)
{
    const QChar unit = text[position];
    if (unit.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(unit, text[position + 1]);
    return unit.unicode();
}

// A combining mark joins the character before it into one visible character: a match that ends
// right before one would take the letter without its accent.
bool isCombiningMark(QStringView text, qsizetype position)
{
    if (position < 0 || position >= text.size())
        return false;
    switch (QChar::category(codePointAt(text, position))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

QList<ComicTextRange> occurrencesInComposed(QStringView text, QStringView query, bool matchesCase)
{
    QList<ComicTextRange> ranges;
    if (query.isEmpty())
        return ranges;
    const Qt::CaseSensitivity sensitivity = matchesCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = text.indexOf(query, from, sensitivity);
        if (found < 0)
            break;
        const qsizetype end = found + query.size();
        if (isCombiningMark(text, end) && !isCombiningMark(query, query.size() - 1)) {
            from = found + 1;
            continue;
        }
        ranges.append({found, query.size()});
        from = end;
    }
    return ranges;
}

}

namespace ComicTextSearch {

QList<ComicTextRange> occurrences(const QString& text, const QString& query, bool matchesCase)
{
    if (query.isEmpty())
        return {};
    return occurrencesInComposed(composed(text), composed(query), matchesCase);
}

QString replacingOccurrences(const QString& text, const QString& query, const QString& replacement,
                             bool matchesCase)
{
    if (query.isEmpty())
        return text;
    const QString source = composed(text);
    const QList<ComicTextRange> ranges = occurrencesInComposed(source, composed(query), matchesCase);
    if (ranges.isEmpty())
        return text;
    QString result;
    result.reserve(source.size());
    qsizetype copiedUpTo = 0;
    for (const ComicTextRange& range : ranges) {
        result.append(QStringView(source).mid(copiedUpTo, range.location - copiedUpTo));
        result.append(replacement);
        copiedUpTo = range.location + range.length;
    }
    result.append(QStringView(source).mid(copiedUpTo));
    return result;
}

}
