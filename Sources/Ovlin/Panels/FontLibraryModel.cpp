/*
 * Turns two lists of faces, read once in the constructor, into the featured cards and the
 * searchable sections of the font list. Each call filters the stored lists afresh and changes
 * nothing in the model, so calls can come in any order. The system font is not part of either
 * list: sections puts it in front by itself, and isSelected recognises it by its lack of a
 * PostScript name.
 */
#include "Panels/FontLibraryModel.h"

#include <algorithm>

FontLibrarySources FontLibrarySources::catalog()
{
    return {[] { return ComicFontCatalog::bundledFaces(); }, [] { return ComicFontCatalog::systemFaces(); }};
}

// A source without a function gives an empty list instead of the exception that calling an empty
// std::function would raise.
FontLibraryModel::FontLibraryModel(const FontLibrarySources& sources)
    : m_bundled(sources.bundledFaces ? sources.bundledFaces() : QList<ComicFontFace>()),
      m_installed(sources.installedFaces ? sources.installedFaces() : QList<ComicFontFace>())
{
}

ComicFontFace FontLibraryModel::defaultFace()
{
    return ComicFontFace{QStringLiteral("System Font"), QStringLiteral("System Font"), QStringLiteral("Regular"),
                         std::nullopt, false, QStringLiteral("System")};
}

const QStringList& FontLibraryModel::featuredNames()
{
    static const QStringList names{
        QStringLiteral("Bangers-Regular"),      QStringLiteral("BungeeShade-Regular"),
        QStringLiteral("BlackOpsOne-Regular"),  QStringLiteral("Pacifico-Regular"),
        QStringLiteral("PressStart2P-Regular"), QStringLiteral("RubikSprayPaint-Regular"),
    };
    return names;
}

const QStringList& FontLibraryModel::categoryOrder()
{
    static const QStringList order{
        QStringLiteral("Display"),    QStringLiteral("Handwriting"), QStringLiteral("Editorial"),
        QStringLiteral("Sans Serif"), QStringLiteral("Monospace"),   QStringLiteral("Creative"),
    };
    return order;
}

const QString& FontLibraryModel::installedSectionTitle()
{
    static const QString title = QStringLiteral("Installed on This Computer");
    return title;
}

bool FontLibraryModel::matchesSearch(const ComicFontFace& face, const QString& searchText)
{
    if (searchText.isEmpty())
        return true;
    // Category and PostScript name are not looked at, so searching for "Handwriting" finds only
    // faces with that word in one of these three names.
    for (const QString& name : {face.displayName, face.familyName, face.styleName}) {
        if (name.contains(searchText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool FontLibraryModel::isSelected(const ComicFontFace& face, const std::optional<QString>& selection)
{
    // Two empty optionals are equal, which marks the system font when nothing is selected. An
    // empty string that is present counts as a name and does not match it.
    return face.postScriptName == selection;
}

QList<ComicFontFace> FontLibraryModel::featuredFaces() const
{
    QList<ComicFontFace> featured;
    // Looping over the names, not the faces, gives the cards their order.
    for (const QString& name : featuredNames()) {
        const auto face = std::find_if(m_bundled.cbegin(), m_bundled.cend(),
                                       [&name](const ComicFontFace& f) { return f.postScriptName == name; });
        if (face != m_bundled.cend())
            featured.append(*face);
    }
    return featured;
}

QList<FontLibrarySection> FontLibraryModel::sections(const QString& searchText) const
{
    // Added before any filtering, so the way back to the system font stays in the list even when a
    // search matches nothing.
    QList<FontLibrarySection> sections{{QStringLiteral("Default"), {defaultFace()}}};

    QList<ComicFontFace> bundled;
    QStringList others;
    for (const ComicFontFace& face : m_bundled) {
        if (!matchesSearch(face, searchText))
            continue;
        bundled.append(face);
        if (!categoryOrder().contains(face.category) && !others.contains(face.category))
            others.append(face.category);
    }
    // Plain code-point order: capitals before small letters, whatever the locale.
    std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    QStringList categories;
    for (const QString& category : categoryOrder()) {
        // Categories are kept only if a face passed the search, so no heading stands alone. With
        // matches in "Retro", "Display" and "Arcade" the order becomes Display, Arcade, Retro.
        if (std::any_of(bundled.cbegin(), bundled.cend(),
                        [&category](const ComicFontFace& face) { return face.category == category; }))
            categories.append(category);
    }
    categories.append(others);
    for (const QString& category : categories) {
        FontLibrarySection section{category, {}};
        // Within a section the faces keep the order of the bundled list.
        for (const ComicFontFace& face : bundled) {
            if (face.category == category)
                section.faces.append(face);
        }
        sections.append(section);
    }

    FontLibrarySection installed{installedSectionTitle(), {}};
    for (const ComicFontFace& face : m_installed) {
        if (matchesSearch(face, searchText))
            installed.faces.append(face);
    }
    if (!installed.faces.isEmpty())
        sections.append(installed);
    return sections;
}
