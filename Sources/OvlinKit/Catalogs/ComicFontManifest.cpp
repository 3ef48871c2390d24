/*
 * Holds the table of company fonts, joins it with the open-licence table and converts single rows
 * to and from JSON. Each table is a function-local static filled on first use, so all() can call
 * companyFonts() and the open-licence table without depending on the order in which source files
 * are initialised.
 */
#include "ComicFontManifest.h"

#include "Model/ComicJSON.h"

using namespace Qt::StringLiterals;

QJsonObject ComicBundledFont::toJson() const
{
    // The member names must stay the same as those read in fromJson, or a row that was written
    // could not be read back.
    return QJsonObject{
        {u"displayName"_s, displayName},
        {u"familyName"_s, familyName},
        {u"styleName"_s, styleName},
        {u"postScriptName"_s, postScriptName},
        {u"resourceName"_s, resourceName},
        {u"licenseIdentifier"_s, licenseIdentifier},
        {u"category"_s, category},
    };
}

ComicBundledFont ComicBundledFont::fromJson(const QJsonValue& value)
{
    const QJsonObject object = ComicJSON::toObject(value);
    using ComicJSON::required;
    // The values are matched to fields by position, so they must stand in the order in which the
    // struct declares its fields. They are all text, and a swap would compile without complaint.
    // Braces evaluate from left to right, so when several members are missing the first one listed
    // is the one reported.
    return ComicBundledFont{
        required<QString>(object, "displayName"_L1),
        required<QString>(object, "familyName"_L1),
        required<QString>(object, "styleName"_L1),
        required<QString>(object, "postScriptName"_L1),
        required<QString>(object, "resourceName"_L1),
        required<QString>(object, "licenseIdentifier"_L1),
        required<QString>(object, "category"_L1),
    };
}

namespace ComicBundledFontManifest {

const QList<ComicBundledFont>& companyFonts()
{
    // The PostScript name must differ from row to row because it is the identifier. The family
    // name need not: Crimson Text appears with a regular and a bold face.
    static const QList<ComicBundledFont> rows = {
        {u"Autour One"_s, u"Autour One"_s, u"Regular"_s, u"AutourOne-Regular"_s,
         u"AutourOne-Regular.ttf"_s, u"OFL-1.1"_s, u"Display"_s},
        {u"Crimson Text"_s, u"Crimson Text"_s, u"Regular"_s, u"CrimsonText-Regular"_s,
         u"CrimsonText-Regular.ttf"_s, u"OFL-1.1"_s, u"Editorial"_s},
        {u"Crimson Text Bold"_s, u"Crimson Text"_s, u"Bold"_s, u"CrimsonText-Bold"_s,
         u"CrimsonText-Bold.ttf"_s, u"OFL-1.1"_s, u"Editorial"_s},
        {u"Red Hat Text"_s, u"Red Hat Text"_s, u"Variable"_s, u"RedHatText-Regular"_s,
         u"RedHatText-VariableFont_wght.ttf"_s, u"OFL-1.1"_s, u"Sans Serif"_s},
        {u"Roboto Mono"_s, u"Roboto Mono"_s, u"Regular"_s, u"RobotoMono-Regular"_s,
         u"RobotoMono-Regular.ttf"_s, u"Apache-2.0"_s, u"Monospace"_s},
    };
    return rows;
}

const QList<ComicBundledFont>& all()
{
    static const QList<ComicBundledFont> rows = companyFonts() + ComicOpenFontManifest::all();
    return rows;
}

const QMap<QString, QString>& excludedCompanyFiles()
{
    static const QMap<QString, QString> files = {
        {u"courier_new.ttf"_s,
         u"Monotype copyright; no redistribution grant is stored with the source file."_s},
        {u"monospace.ttf"_s,
         u"The source and redistribution license cannot be established from its metadata."_s},
    };
    return files;
}

}
