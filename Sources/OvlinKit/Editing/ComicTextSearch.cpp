#include "ComicTextSearch.h"

namespace {

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// A combining mark joins the character before it into one visible character: a match that ends
// right before one would take the letter without its accent.
bool isCombiningMark(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return false;
    const char32_t codePoint = QStringView(text.mid(position)).toUcs4().value(0);
    switch (QChar::category(codePoint)) {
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
    const QString source = composed(text);
    const QList<ComicTextRange> ranges = occurrences(text, query, matchesCase);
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
