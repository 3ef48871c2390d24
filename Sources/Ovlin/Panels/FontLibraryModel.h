#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "Document/ComicFontCatalog.h"

// Where the font library takes its faces from: the shipped faces and, read once per opening of
// the sheet, the installed ones. Tests hand in lists of their own.
struct FontLibrarySources {
    std::function<QList<ComicFontFace>()> bundledFaces;
    std::function<QList<ComicFontFace>()> installedFaces;

    // The application's font catalog.
    static FontLibrarySources catalog();
};

// One section of the font list: its heading and its faces in order.
struct FontLibrarySection {
    QString title;
    QList<ComicFontFace> faces;

    bool operator==(const FontLibrarySection&) const = default;
};

// What the font library shows for a search text: the featured faces, and the sections of the
// list. It holds the faces read when the sheet opened, so that every search looks at the same
// lists.
class FontLibraryModel {
public:
    explicit FontLibraryModel(const FontLibrarySources& sources);

    // The system font, offered as "Default": no PostScript name.
    static ComicFontFace defaultFace();
    // The PostScript names of the featured cards, and the order of the shipped categories.
    static const QStringList& featuredNames();
    static const QStringList& categoryOrder();
    static const QString& installedSectionTitle();

    // A face matches an empty search, or one that its display, family or style name contains,
    // ignoring case; the text is taken as typed (a lone space is a query).
    static bool matchesSearch(const ComicFontFace& face, const QString& searchText);
    // Whether the face is the one named by `selection` (no name for the system font), compared
    // exactly.
    static bool isSelected(const ComicFontFace& face, const std::optional<QString>& selection);

    // The shipped faces of the featured names, in that order; names without a face are skipped.
    QList<ComicFontFace> featuredFaces() const;
    // "Default", then a section per shipped category with a matching face (the ordered ones
    // first, then the others by code point), then the installed faces that match, when any do.
    QList<FontLibrarySection> sections(const QString& searchText) const;

private:
    QList<ComicFontFace> m_bundled;
    QList<ComicFontFace> m_installed;
};
