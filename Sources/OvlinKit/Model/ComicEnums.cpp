/*
 * Derives the shown name of a stroke style from its stored raw value, so doubleLine becomes Double
 * Line without a name table.
 */
#include "ComicEnums.h"

#include <QRegularExpression>
#include <QStringList>

template <>
QString displayName<ComicStrokeStyle>(ComicStrokeStyle value)
{
    // Static, so later calls reuse the pattern.
    static const QRegularExpression boundary(QStringLiteral("([a-z])([A-Z])"));
    QString spaced = rawValue(value);
    spaced.replace(boundary, QStringLiteral("\\1 \\2"));
    QStringList words = spaced.split(QLatin1Char(' '));
    for (QString& word : words)
        if (!word.isEmpty())
            word = word.left(1).toUpper() + word.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}
