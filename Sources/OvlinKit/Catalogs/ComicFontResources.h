#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ComicFontManifest.h"
#include "FontRegistry.h"

struct ComicProject;

// One problem met while registering the shipped fonts.
struct ComicFontResourceIssue {
    QString postScriptName; // of the manifest row concerned
    QString message;        // one sentence for the user

    bool operator==(const ComicFontResourceIssue&) const = default;
};

// Makes the shipped fonts usable by PostScript name and turns the font names stored in a
// project into faces that exist here. Holds no state of its own: every answer comes from the
// font registry (the process's shared one unless a test passes another).
namespace ComicFontResources {

// Registers every manifest font that is not available yet. A row's file is looked up in
// <resourcesDirectory>/Fonts, then <resourcesDirectory>/Fonts/Open, then <resourcesDirectory>.
// Returns the issues in manifest order, at most one a row: "Missing bundled font resource: <file>"
// or "Could not register <display name>: <reason>".
QList<ComicFontResourceIssue> registerBundledFonts(const QString& resourcesDirectory,
                                                   FontRegistry& registry = FontRegistry::shared());

// Whether a face of exactly this PostScript name, ignoring letter case, is available.
bool isAvailable(const QString& postScriptName,
                 const FontRegistry& registry = FontRegistry::shared());

// The name to draw with: absent for an absent or empty name, the name itself (as given) when it
// is available, otherwise its portable fallback. Never empty for a non-empty name.
std::optional<QString> resolvedPostScriptName(const std::optional<QString>& fontName,
                                              const FontRegistry& registry = FontRegistry::shared());

// The distinct element font names of the project's pages and master pages that are not
// available, sorted by Unicode scalar value. Styles and text runs are not looked at.
QStringList unavailableFontNames(const ComicProject& project,
                                 const FontRegistry& registry = FontRegistry::shared());

// For the framework's text layout: a face of the same kind as a missing one. The lower-cased
// name picks a class ("mono"/"typewriter": monospaced; "serif"/"crimson"/"georgia": serif;
// "condensed"/"bebas"/"anton": condensed; otherwise the default sans serif), and the first
// available candidate of that class is returned, or "Helvetica" when none is.
QString portableFallback(const QString& fontName,
                         const FontRegistry& registry = FontRegistry::shared());

}
