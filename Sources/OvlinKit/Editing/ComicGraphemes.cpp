/*
 * Splits or counts text by walking Qt's grapheme boundaries, which are offsets in UTF-16 units.
 */
#include "ComicGraphemes.h"

#include <QTextBoundaryFinder>

namespace ComicGraphemes {

QStringList clusters(QStringView text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // For "e", a combining accent and "x" the boundaries are 2 and 3; the -1 after the last one
    // ends the loop.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        result.append(text.sliced(start, end - start).toString());
        start = end;
    }
    return result;
}

qsizetype count(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype total = 0;
    while (finder.toNextBoundary() > 0)
        ++total;
    return total;
}

}
