#pragma once

#include <QList>
#include <QString>

// A found piece of text: its start and length in UTF-16 units.
struct ComicTextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    bool operator==(const ComicTextRange&) const = default;
};

// Finding and replacing a plain query in element texts. Finding and replacing share one
// matching rule, so that a count shown beside a "Replace All" always equals what it replaces:
// - the query is plain text, never a pattern; an empty query finds nothing;
// - matches are taken left to right and never overlap ("aa" occurs twice in "aaaa");
// - case is ignored unless `matchesCase` is set; accents are never ignored;
// - both sides are compared in Unicode normalisation form C, so a precomposed letter matches
//   the same letter written with a combining mark;
// - a match never ends between a letter and a combining mark that belongs to it.
namespace ComicTextSearch {

// The matches of `query` in `text`. The ranges index the text in normalisation form C, which is
// the text itself for nearly all input (everything typed on a usual keyboard).
QList<ComicTextRange> occurrences(const QString& text, const QString& query, bool matchesCase);

// `text` with every match of `query` replaced literally by `replacement`. A text without a match
// comes back unchanged, also when it is not in normalisation form C.
QString replacingOccurrences(const QString& text, const QString& query, const QString& replacement,
                             bool matchesCase);

}
