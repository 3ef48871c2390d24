/*
 * Registers the shipped font files and finds a usable face for a font name stored in a project.
 * Registration goes through the manifest, finds each file on disk and hands it to the registry.
 * Later questions ask that registry by name, and a name it lacks goes to portableFallback. Fonts
 * should be registered first, since most fallback candidates are shipped faces and count only once
 * the registry has them.
 */
#include "ComicFontResources.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "Model/ComicProject.h"

using namespace Qt::StringLiterals;

namespace ComicFontResources {

namespace {

// Fragments must be written in lower case, because the name they are searched in has been
// lower-cased.
struct FallbackClass {
    QStringList nameFragments; // tested in order on the lower-cased name
    QStringList candidates;    // tried in order
};

// The candidates are faces that ship with the application or that the set-up installs from
// Debian (fonts-dejavu-core), so that a missing face is replaced by one of the same kind.
const QList<FallbackClass>& fallbackClasses()
{
    // The order of the classes decides when a name fits several: one with both "mono" and "serif"
    // in it is treated as monospaced. The last class has no fragments and so never matches; it is
    // the default and must stay last.
    static const QList<FallbackClass> classes = {
        {{u"mono"_s, u"typewriter"_s}, {u"RobotoMono-Regular"_s, u"DejaVuSansMono"_s}},
        {{u"serif"_s, u"crimson"_s, u"georgia"_s}, {u"CrimsonText-Regular"_s, u"DejaVuSerif"_s}},
        {{u"condensed"_s, u"bebas"_s, u"anton"_s}, {u"Oswald-Regular"_s, u"BebasNeue-Regular"_s}},
        {{}, {u"RedHatText-Regular"_s, u"DejaVuSans-Bold"_s}},
    };
    return classes;
}

// Returned without asking the registry, so a caller gets a name even when no candidate is
// available.
const QString lastResort = u"Helvetica"_s;

std::optional<QString> resourcePath(const ComicBundledFont& font, const QString& resourcesDirectory)
{
    const QDir root(resourcesDirectory);
    // The empty entry stands for the resources directory itself. The first folder that holds a
    // regular file of that name wins, and a directory of the same name is passed over.
    for (const QString& folder : {u"Fonts"_s, u"Fonts/Open"_s, QString()}) {
        const QString path = folder.isEmpty() ? root.filePath(font.resourceName)
                                              : root.filePath(folder + u'/' + font.resourceName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

// Orders by Unicode scalar value; QString's own order compares UTF-16 units, which puts
// characters above the Basic Multilingual Plane before U+E000...U+FFFF.
bool scalarLess(const QString& a, const QString& b)
{
    // For U+E000 and U+10000, QString compares the units E000 and D800 and puts the second first;
    // as whole code points the first comes first.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

// The caller passes the same set for every page, so a font used on several pages or masters is
// listed once.
void collectFontNames(const ComicElementList& elements, QStringList& names, QSet<QString>& seen)
{
    for (const ComicElement& element : elements) {
        if (element.fontName && !seen.contains(*element.fontName)) {
            seen.insert(*element.fontName);
            names.append(*element.fontName);
        }
    }
}

}

QList<ComicFontResourceIssue> registerBundledFonts(const QString& resourcesDirectory,
                                                   FontRegistry& registry)
{
    QList<ComicFontResourceIssue> issues;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // Fonts that are already available are skipped, so a repeated call only tries again those
        // that failed or were missing.
        if (isAvailable(font.postScriptName, registry))
            continue;
        const std::optional<QString> path = resourcePath(font, resourcesDirectory);
        if (!path) {
            issues.append({font.postScriptName,
                           u"Missing bundled font resource: "_s + font.resourceName});
            continue;
        }
        // The row's name is passed on so that a file whose face is spelt differently inside
        // still answers to the name the manifest (and every project) uses for it.
        const FontRegistry::Registration registration =
            registry.registerFontFile(*path, font.postScriptName);
        // A failed registration is no issue if the name can be used anyway, for instance because
        // the face became available by another route.
        if (registration.succeeded() || isAvailable(font.postScriptName, registry))
            continue;
        const QString reason = registration.errorDescription.isEmpty()
                                   ? u"Unknown font registration error"_s
                                   : registration.errorDescription;
        issues.append({font.postScriptName,
                       u"Could not register "_s + font.displayName + u": "_s + reason});
    }
    return issues;
}

bool isAvailable(const QString& postScriptName, const FontRegistry& registry)
{
    return registry.contains(postScriptName);
}

std::optional<QString> resolvedPostScriptName(const std::optional<QString>& fontName,
                                              const FontRegistry& registry)
{
    if (!fontName || fontName->isEmpty())
        return std::nullopt;
    // The registry ignores letter case, but the name goes back in the caller's spelling.
    if (isAvailable(*fontName, registry))
        return *fontName;
    return portableFallback(*fontName, registry);
}

QStringList unavailableFontNames(const ComicProject& project, const FontRegistry& registry)
{
    QStringList names;
    QSet<QString> seen;
    for (const ComicPage& page : project.pages)
        collectFontNames(page.elements, names, seen);
    // Master pages are optional in a project, so their absence is not the same as an empty list
    // and has to be tested before the loop.
    if (project.masterPages) {
        for (const ComicMasterPage& master : *project.masterPages)
            collectFontNames(master.elements, names, seen);
    }
    QStringList unavailable;
    for (const QString& name : names) {
        if (!isAvailable(name, registry))
            unavailable.append(name);
    }
    std::sort(unavailable.begin(), unavailable.end(), scalarLess);
    return unavailable;
}

QString portableFallback(const QString& fontName, const FontRegistry& registry)
{
    const QString lowered = fontName.toLower();
    const QList<FallbackClass>& classes = fallbackClasses();
    // Starts at the default class, which stands if the loop finds no match.
    const FallbackClass* chosen = &classes.last();
    for (const FallbackClass& fallbackClass : classes) {
        const bool matches = std::any_of(
            fallbackClass.nameFragments.cbegin(), fallbackClass.nameFragments.cend(),
            [&](const QString& fragment) { return lowered.contains(fragment); });
        if (matches) {
            chosen = &fallbackClass;
            break;
        }
    }
    // Only the chosen class is searched. A missing "Anton-Regular" contains "anton", so
    // Oswald-Regular is tried, then BebasNeue-Regular, then the last resort; the sans serif
    // candidates are not considered.
    for (const QString& candidate : chosen->candidates) {
        if (isAvailable(candidate, registry))
            return candidate;
    }
    return lastResort;
}

}
