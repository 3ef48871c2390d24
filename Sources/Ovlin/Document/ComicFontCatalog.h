#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "Catalogs/FontRegistry.h"

// One face offered to the user in the font lists.
struct ComicFontFace {
    QString displayName;
    QString familyName;
    QString styleName;
    std::optional<QString> postScriptName; // none stands for the system font
    bool isBundled = false;                // true for the fonts that ship with Ovlin
    QString category;                      // the manifest's category, or "System"

    // The identity in lists: the PostScript name, or "__system__" for the system font.
    QString id() const;

    bool operator==(const ComicFontFace&) const = default;
};

// Where the installed font families come from. A member is a list whose first entry is the
// PostScript name and whose second, when present, the style name.
struct ComicFontFamilyProvider {
    std::function<QStringList()> families;
    // Nothing when the family is unknown.
    std::function<std::optional<QList<QStringList>>(const QString& family)> members;

    // The families and faces of the font registry, members in the order of Qt's font database.
    static ComicFontFamilyProvider fromRegistry(const FontRegistry& registry);
};

// The application's view of fonts: it makes the shipped fonts available at launch, lists the
// shipped and the installed faces, and turns a stored font name into the name shown. It keeps no
// state: every list is built anew on each call.
namespace ComicFontCatalog {

// Registers every manifest font that is not available yet with the registry, looking for its
// file in <resourcesDirectory>/Fonts and then in <resourcesDirectory> itself. Returns one
// message per font that stays unavailable, in manifest order: "Missing bundled font resource:
// <file>" or "Could not register <display name>: <reason>".
QStringList registerBundledFonts(const QString& resourcesDirectory,
                                 FontRegistry& registry = FontRegistry::shared());

// The manifest's fonts, in manifest order.
QList<ComicFontFace> bundledFaces();

// One face per installed family that the manifest does not supply, by the family's preferred
// member, sorted by name as a file manager does (numbers by value, case ignored), stably.
QList<ComicFontFace> systemFaces(const ComicFontFamilyProvider& provider);
QList<ComicFontFace> systemFaces();

// "System Font" for no name; the manifest's display name for a shipped face; the family of an
// available face; otherwise the name itself.
QString displayName(const std::optional<QString>& fontName,
                    const FontRegistry& registry = FontRegistry::shared());

// The first member whose style is "regular", "roman", "book" or "normal" (any case), else the
// first member; nothing for an empty list.
std::optional<QStringList> preferredMember(const QList<QStringList>& members);

}
