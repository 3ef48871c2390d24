#pragma once

#include <QStringList>
#include <QStringView>

// User-perceived characters (grapheme clusters): a letter with its combining accents, an emoji
// sequence or a surrogate pair each count as one, as a reader sees them.
namespace ComicGraphemes {

// The clusters of `text` in order; empty for an empty text.
QStringList clusters(QStringView text);

// How many clusters `text` holds.
qsizetype count(QStringView text);

}
