#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include "Catalogs/ComicFontManifest.h"
#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Catalogs/FontRegistry.h"

// The fonts that the set-up script installs into the build's Resources/Fonts. A machine without
// that step has none of them: the tests that need them then skip and say why, never pass.
namespace BundledFonts {

inline QString directory()
{
    return QDir(ComicResourceLocator::resourcesDirectory()).filePath(QStringLiteral("Fonts"));
}

inline QString pathOf(const QString& resourceName)
{
    return QDir(directory()).filePath(resourceName);
}

// The manifest files absent from directory().
inline QStringList missingFiles()
{
    QStringList missing;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        if (!QFileInfo(pathOf(font.resourceName)).isFile())
            missing.append(font.resourceName);
    }
    return missing;
}

// Empty when every bundled font file is in place; otherwise why the fonts cannot be used here.
inline QString unavailableReason()
{
    const QStringList missing = missingFiles();
    if (missing.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 bundled font files are missing from %3 (first: %4); run "
                          "scripts/setup to install them")
        .arg(missing.size())
        .arg(ComicBundledFontManifest::all().size())
        .arg(directory(), missing.first());
}

// A registry of the bundled fonts and nothing else, whatever the machine has installed, so that
// no installed font changes a measurement.
inline const FontRegistry& registry()
{
    static FontRegistry fonts(FontRegistry::InstalledFonts::exclude);
    static const bool registered = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory(), fonts);
        return true;
    }();
    Q_UNUSED(registered);
    return fonts;
}

}

// Skips the current test, with the reason, when the bundled fonts are not installed.
#define SKIP_WITHOUT_BUNDLED_FONTS()                                                             \
    do {                                                                                         \
        const QString reason = BundledFonts::unavailableReason();                                \
        if (!reason.isEmpty())                                                                   \
            GTEST_SKIP() << reason.toStdString();                                                \
    } while (false)
