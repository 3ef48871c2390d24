/*
 * Works out what the chooser displays from a sidebar id, a search text and the number of saved
 * templates. It keeps no state: results come from the arguments and the enum catalogue. Both list
 * filters pass the search text through query(), so saved and built-in templates are matched
 * against the same normalised piece.
 */
#include "TemplateChooserFilter.h"

#include "Model/ComicLocalization.h"

namespace TemplateChooserFilter {

namespace {

// The symbol of each category's row; the sidebar's own table, not the templates' symbols.
QString categorySymbol(ComicTemplateCategory category)
{
    switch (category) {
    case ComicTemplateCategory::essentials:
        return QStringLiteral("rectangle.grid.2x2");
    case ComicTemplateCategory::story:
        return QStringLiteral("book.pages");
    case ComicTemplateCategory::photos:
        return QStringLiteral("photo.stack");
    case ComicTemplateCategory::action:
        return QStringLiteral("bolt.fill");
    case ComicTemplateCategory::editorial:
        return QStringLiteral("text.rectangle.page");
    }
    // Reached when the value is none of the enumerators above. Leaving out a default case lets
    // compilers warn when a new category has no symbol.
    return {};
}

qsizetype templateCount(ComicTemplateCategory category)
{
    qsizetype count = 0;
    // The leading colons are needed because the parameter hides the free function of the same
    // name.
    for (const ComicPageTemplate tmpl : allCases<ComicPageTemplate>())
        count += ::category(tmpl) == category ? 1 : 0;
    return count;
}

}

QString query(const QString& searchText)
{
    // QString::trimmed removes the Unicode separators and the control characters tab, line feed,
    // vertical tab, form feed, carriage return and next line: white space and line breaks.
    return searchText.trimmed().toLower();
}

QList<ComicPageTemplate> filteredTemplates(const QString& categoryID, const QString& searchText)
{
    if (categoryID == mineID)
        return {};
    // An empty optional switches the category test off, which is how "all" gets through without a
    // check of its own.
    const std::optional<ComicTemplateCategory> category = enumFromRaw<ComicTemplateCategory>(categoryID);
    const QString piece = query(searchText);
    QList<ComicPageTemplate> shown;
    for (const ComicPageTemplate tmpl : allCases<ComicPageTemplate>()) {
        if (category && ::category(tmpl) != *category)
            continue;
        if (piece.isEmpty() || searchableText(tmpl).contains(piece))
            shown.append(tmpl);
    }
    return shown;
}

QList<ComicCustomPageTemplate> filteredCustomTemplates(const QList<ComicCustomPageTemplate>& customTemplates,
                                                       const QString& categoryID, const QString& searchText)
{
    if (categoryID != allID && categoryID != mineID)
        return {};
    const QString piece = query(searchText);
    QList<ComicCustomPageTemplate> shown;
    // The name is lower-cased to match the query: " Noir " becomes "noir" and finds "My Noir
    // Page".
    for (const ComicCustomPageTemplate& saved : customTemplates)
        if (piece.isEmpty() || saved.name.toLower().contains(piece))
            shown.append(saved);
    return shown;
}

QString navigationTitle(const QString& categoryID, qsizetype customCount)
{
    if (categoryID == mineID)
        return ComicLocalization::text(QStringLiteral("My Templates"));
    // The "all" id names no category and goes on to the counts below.
    if (const auto category = enumFromRaw<ComicTemplateCategory>(categoryID))
        return displayName(*category);
    const qsizetype builtIn = allCases<ComicPageTemplate>().size();
    if (customCount == 0)
        return QString::number(builtIn) + QStringLiteral(" Original Templates");
    return QString::number(builtIn) + QStringLiteral(" Original + ") + QString::number(customCount)
        + QStringLiteral(" Saved");
}

QList<SidebarRow> sidebarRows(qsizetype customCount)
{
    // The first count covers both kinds, so 65 built-in and 3 saved templates give 68, while the
    // second counts saved ones alone. Neither row is marked as a category, which keeps both above
    // the header that the view inserts.
    QList<SidebarRow> rows{
        {allID, ComicLocalization::text(QStringLiteral("All Templates")), QStringLiteral("square.grid.3x3.fill"),
         allCases<ComicPageTemplate>().size() + customCount, false},
        {mineID, ComicLocalization::text(QStringLiteral("My Templates")),
         QStringLiteral("person.crop.square.filled.and.at.rectangle"), customCount, false},
    };
    for (const ComicTemplateCategory category : allCases<ComicTemplateCategory>())
        rows.append({rawValue(category), displayName(category), categorySymbol(category), templateCount(category), true});
    return rows;
}

}
