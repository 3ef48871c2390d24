/*
 * Joins two sources of fonts, the manifest of shipped faces and the faces a FontRegistry reports,
 * into the lists and names shown to the user. registerBundledFonts comes first in use: it brings
 * the shipped files into the registry, and the faces it adds can then be found there by PostScript
 * name. Installed faces reach the lists through a ComicFontFamilyProvider, whose two functions
 * hand out families and their members; one member stands for each family, and those the manifest
 * ships are dropped. The PostScript name ties manifest, registry and stored names together.
 */
#include "ComicFontCatalog.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "Catalogs/ComicFontManifest.h"

using namespace Qt::StringLiterals;

QString ComicFontFace::id() const
{
    return postScriptName.value_or(u"__system__"_s);
}

// Both functions hold the registry by reference and read its faces on each call, so the registry
// must outlive the provider, and faces registered later show up without building a new one.
ComicFontFamilyProvider ComicFontFamilyProvider::fromRegistry(const FontRegistry& registry)
{
    ComicFontFamilyProvider provider;
    provider.families = [&registry] {
        QStringList families;
        // The registry lists faces, not families, so a family with four styles turns up four
        // times. The set lets the first through and keeps the order of first appearance.
        QSet<QString> seen;
        for (const FontRegistry::Face& face : registry.faces()) {
            if (!face.family.isEmpty() && !seen.contains(face.family)) {
                seen.insert(face.family);
                families.append(face.family);
            }
        }
        return families;
    };
    provider.members = [&registry](const QString& family) -> std::optional<QList<QStringList>> {
        QList<FontRegistry::Face> faces;
        for (const FontRegistry::Face& face : registry.faces()) {
            if (face.family == family)
                faces.append(face);
        }
        if (faces.isEmpty())
            return std::nullopt;
        // The registry keeps no order; Qt's font database lists a family's styles in a stable
        // one (by weight and slant), which the ties fall back on by name.
        const QStringList styles = QFontDatabase::styles(family);
        // A style that Qt does not list ranks behind the listed ones. With the styles Regular and
        // Bold, Regular gets 0, Bold 1 and an unlisted "Display" 2.
        const auto rank = [&styles](const FontRegistry::Face& face) {
            const qsizetype index = styles.indexOf(face.styleName);
            return index < 0 ? styles.size() : index;
        };
        std::stable_sort(faces.begin(), faces.end(),
                         [&rank](const FontRegistry::Face& a, const FontRegistry::Face& b) {
                             // Faces of equal rank, such as two unlisted styles, are ordered by
                             // PostScript name, so the result does not hang on the registry's
                             // order.
                             const auto ra = rank(a), rb = rank(b);
                             return ra != rb ? ra < rb : a.postScriptName < b.postScriptName;
                         });
        QList<QStringList> members;
        for (const FontRegistry::Face& face : faces)
            members.append({face.postScriptName, face.styleName});
        return members;
    };
    return provider;
}

namespace ComicFontCatalog {

namespace {

// The first candidate that is a regular file wins, so a copy under Fonts hides one in the folder
// itself, and a directory of that name is passed over.
std::optional<QString> resourcePath(const ComicBundledFont& font, const QString& resourcesDirectory)
{
    const QDir root(resourcesDirectory);
    for (const QString& path : {root.filePath(u"Fonts/"_s + font.resourceName),
                                root.filePath(font.resourceName)}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

// The user's locale; English where it is the C locale, whose collation compares code points and
// ignores the numeric mode.
QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

// Gives nothing for an unknown family, an empty member list or a preferred member without a
// PostScript name. Only the preferred member is checked against the shipped names: if it is
// shipped, the whole family is left out, even when other styles of it are installed.
std::optional<ComicFontFace> systemFace(const QString& family, const ComicFontFamilyProvider& provider,
                                        const QSet<QString>& bundledNames)
{
    const std::optional<QList<QStringList>> members = provider.members(family);
    if (!members)
        return std::nullopt;
    const std::optional<QStringList> member = preferredMember(*members);
    if (!member || member->isEmpty() || member->first().isEmpty())
        return std::nullopt;
    const QString postScriptName = member->first();
    if (bundledNames.contains(postScriptName))
        return std::nullopt;
    const QString style = member->size() > 1 ? member->at(1) : u"Regular"_s;
    return ComicFontFace{family, family, style, postScriptName, false, u"System"_s};
}

}

QStringList registerBundledFonts(const QString& resourcesDirectory, FontRegistry& registry)
{
    QStringList messages;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // An installed or already registered face is never registered a second time.
        if (registry.contains(font.postScriptName))
            continue;
        const std::optional<QString> path = resourcePath(font, resourcesDirectory);
        if (!path) {
            messages.append(u"Missing bundled font resource: "_s + font.resourceName);
            continue;
        }
        const FontRegistry::Registration registration =
            registry.registerFontFile(*path, font.postScriptName);
        // The registry is asked again because what counts is whether the face is available now,
        // not whether this attempt made it so.
        if (registration.succeeded() || registry.contains(font.postScriptName))
            continue;
        const QString reason = registration.errorDescription.isEmpty()
                                   ? u"Unknown font registration error"_s
                                   : registration.errorDescription;
        messages.append(u"Could not register "_s + font.displayName + u": "_s + reason);
    }
    return messages;
}

QList<ComicFontFace> bundledFaces()
{
    QList<ComicFontFace> faces;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        faces.append({font.displayName, font.familyName, font.styleName, font.postScriptName,
                      true, font.category});
    return faces;
}

QList<ComicFontFace> systemFaces(const ComicFontFamilyProvider& provider)
{
    QSet<QString> bundledNames;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        bundledNames.insert(font.postScriptName);

    QList<ComicFontFace> faces;
    for (const QString& family : provider.families()) {
        if (auto face = systemFace(family, provider, bundledNames))
            faces.append(*face);
    }
    // Numeric mode puts "Comic 2" before "Comic 10". Names that differ only in case compare equal,
    // and the stable sort then leaves them in the provider's order.
    QCollator collator(collationLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(faces.begin(), faces.end(),
                     [&collator](const ComicFontFace& a, const ComicFontFace& b) {
                         return collator.compare(a.displayName, b.displayName) < 0;
                     });
    return faces;
}

QList<ComicFontFace> systemFaces()
{
    return systemFaces(ComicFontFamilyProvider::fromRegistry(FontRegistry::shared()));
}

QString displayName(const std::optional<QString>& fontName, const FontRegistry& registry)
{
    if (!fontName)
        return u"System Font"_s;
    // The manifest goes before the registry, so a shipped face keeps its display name even where
    // the registry knows its family by another.
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        if (font.postScriptName == *fontName)
            return font.displayName;
    }
    if (const auto face = registry.face(*fontName); face && !face->family.isEmpty())
        return face->family;
    return *fontName;
}

std::optional<QStringList> preferredMember(const QList<QStringList>& members)
{
    if (members.isEmpty())
        return std::nullopt;
    static const QStringList preferredStyles = {u"regular"_s, u"roman"_s, u"book"_s, u"normal"_s};
    // The order of the members decides, not that of the preferred styles: Book followed by Regular
    // gives Book. The whole style name must match, so "Regular Italic" does not count.
    for (const QStringList& member : members) {
        if (member.size() > 1 && preferredStyles.contains(member.at(1).toLower()))
            return member;
    }
    return members.first();
}

}
