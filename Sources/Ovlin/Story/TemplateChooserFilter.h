#pragma once

#include <QList>
#include <QString>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPage.h"

// What the template chooser shows for a sidebar row and a search text: the cards, the detail
// title and the sidebar's rows with their counts. Plain functions of their inputs, recomputed
// whenever the chooser redraws; the lists are at most 65 built-in and 40 saved templates.
namespace TemplateChooserFilter {

// The sidebar ids besides the categories' raw values.
inline const QString allID = QStringLiteral("all");
inline const QString mineID = QStringLiteral("mine");

// The search text with white space and line breaks removed at both ends, lower-cased without
// regard to the user's locale. It is matched as one piece, never split into words.
QString query(const QString& searchText);

// The built-in templates shown, in catalogue order: none under "mine"; otherwise those of the
// row's category (every category for "all" or any id that names none) whose searchableText
// contains the query.
QList<ComicPageTemplate> filteredTemplates(const QString& categoryID, const QString& searchText);

// The saved templates shown, in the given order: only under "all" and "mine", those whose
// lower-cased name contains the query (their pages are not searched).
QList<ComicCustomPageTemplate> filteredCustomTemplates(const QList<ComicCustomPageTemplate>& customTemplates,
                                                       const QString& categoryID, const QString& searchText);

// "My Templates", a category's display name, "65 Original Templates", or for saved templates
// "65 Original + 3 Saved": counts of the whole lists, not of the filtered ones.
QString navigationTitle(const QString& categoryID, qsizetype customCount);

// One row of the sidebar. A count of 0 shows no badge.
struct SidebarRow {
    QString id;
    QString label;
    QString symbol;
    qsizetype count = 0;
    bool isCategory = false; // the rows under the "Themes" header

    bool operator==(const SidebarRow&) const = default;
};

// "All Templates", "My Templates", then each category in catalogue order.
QList<SidebarRow> sidebarRows(qsizetype customCount);

}
