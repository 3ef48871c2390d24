#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

// One font file that ships in the application's resources folder "Fonts". Projects store a font
// only as its PostScript name, so `postScriptName` is the key by which a shipped face is chosen.
struct ComicBundledFont {
    QString displayName;       // shown to the user, e.g. "Bangers Regular"
    QString familyName;        // e.g. "Bangers"
    QString styleName;         // "Regular", "Bold" or "Variable"
    QString postScriptName;    // the face's name in the font registry; also the identifier
    QString resourceName;      // file name with extension, looked up as it stands
    QString licenseIdentifier; // SPDX: "OFL-1.1" or "Apache-2.0"
    QString category;          // "Display", "Editorial", "Handwriting", "Monospace", "Sans Serif"

    const QString& id() const { return postScriptName; }

    bool operator==(const ComicBundledFont&) const = default;

    // A keyed object of seven required text members named like the fields. fromJson throws
    // ComicJSONError for a missing member or a member that is not text.
    QJsonObject toJson() const;
    static ComicBundledFont fromJson(const QJsonValue& value);
};

// The fonts that ship with the application. Every table is built once, safely under concurrent
// first use, and never changes.
namespace ComicBundledFontManifest {
// The five company fonts.
const QList<ComicBundledFont>& companyFonts();
// The company fonts followed by the open-licence fonts: 76 rows.
const QList<ComicBundledFont>& all();
// Font files deliberately not shipped: file name -> reason.
const QMap<QString, QString>& excludedCompanyFiles();
}

// The open-licence fonts, generated (ComicOpenFontManifest.generated.cpp) by
// tools/fonts/generate-open-font-manifest.py.
namespace ComicOpenFontManifest {
// 71 rows in ascending byte order of family name.
const QList<ComicBundledFont>& all();
// 40 lower-case hex digits identifying the exact set of font packages the files come from:
// SHA-1 of "<name>@<version> <integrity>\n" for every package of tools/fonts/package-lock.json,
// sorted by name.
extern const char upstreamCommit[];
}
