#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "Catalogs/ComicResourceLocator.h"
#include "TestPaths.h"

// The symbol icons that the set-up step installs and the build copies into Resources/Icons. A
// machine without that step has none: the tests that draw them then skip and say why.
namespace SymbolIcons {

struct TableRow {
    QString icon;
    QString weight;
};

inline QString directory()
{
    return QDir(ComicResourceLocator::resourcesDirectory()).filePath(QStringLiteral("Icons"));
}

// The build copies the licence text only from an installed icon set.
inline QString unavailableReason()
{
    if (QFileInfo(QDir(directory()).filePath(QStringLiteral("LICENSE.txt"))).isFile())
        return {};
    return QStringLiteral("no symbol icons in %1; run scripts/setup.d/30-icons.sh and build")
        .arg(directory());
}

// tools/icons/symbols.tsv by symbol name.
inline QMap<QString, TableRow> table()
{
    QMap<QString, TableRow> rows;
    QFile file(QStringLiteral(OVLIN_SOURCE_DIR "/tools/icons/symbols.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 3 && fields[0] != QLatin1String("symbol"))
            rows.insert(fields[0], TableRow{fields[1], fields[2]});
    }
    return rows;
}

}

#define SKIP_WITHOUT_SYMBOL_ICONS()                                                              \
    do {                                                                                         \
        const QString reason = SymbolIcons::unavailableReason();                                 \
        if (!reason.isEmpty())                                                                   \
            GTEST_SKIP() << reason.toStdString();                                                \
    } while (false)
