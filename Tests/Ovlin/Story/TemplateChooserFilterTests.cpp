/*
 * Checks the chooser's filtering, titles and sidebar rows as plain functions, without widgets.
 * Built-in and saved templates pass through separate filters that take the same category id and
 * search text. Several expected lists come from the filter itself with a simpler query, so those
 * cases prove that two queries are equal, while fixed sizes and first entries anchor the results.
 */
#include <gtest/gtest.h>

#include "Story/TemplateChooserFilter.h"

namespace F = TemplateChooserFilter;

namespace {

ComicCustomPageTemplate saved(const QString& name)
{
    return {QUuid::createUuid(), name, ComicPage::blank(1)};
}

// Keeps order and duplicates, so comparing two results also compares the order of their templates.
QStringList rawValues(const QList<ComicPageTemplate>& templates)
{
    QStringList raws;
    for (const ComicPageTemplate tmpl : templates)
        raws.append(rawValue(tmpl));
    return raws;
}

QStringList templateNames(const QList<ComicCustomPageTemplate>& templates)
{
    QStringList result;
    for (const ComicCustomPageTemplate& t : templates)
        result.append(t.name);
    return result;
}

}

TEST(TemplateChooserFilter, QueriesAreTrimmedLowerCasedAndMatchedAsOnePiece)
{
    const QList<ComicPageTemplate> everything = F::filteredTemplates(F::allID, QString());
    ASSERT_EQ(everything.size(), 65);
    // Sections count from 0, so this is the second word of the summary. Its case below expects the
    // whole action category and holds only while the word is found for each template there.
    const QString summaryWord = summary(ComicPageTemplate::leftRail).section(QLatin1Char(' '), 1, 1).toLower();
    // Blanks are trimmed at the ends alone: " STORY \n" becomes "story", while the doubled blank
    // inside "four-panel  grid" stays and finds nothing.
    const struct {
        const char* name;
        QString categoryID;
        QString search;
        QList<ComicPageTemplate> expected;
    } cases[] = {
        {"blanks and line breaks equal the empty query", F::allID, QStringLiteral(" \t\n\r\u2028 "), everything},
        {"capitals and blanks around a word", F::allID, QStringLiteral(" STORY \n"),
         F::filteredTemplates(F::allID, QStringLiteral("story"))},
        {"two contiguous words of a name", F::allID, QStringLiteral("four-panel grid"), {ComicPageTemplate::fourPanelGrid}},
        {"the same words apart", F::allID, QStringLiteral("grid four-panel"), {}},
        {"the same words with two blanks", F::allID, QStringLiteral("four-panel  grid"), {}},
        {"a category's name finds its templates", F::allID, QStringLiteral("editorial"),
         F::filteredTemplates(QStringLiteral("editorial"), QString())},
        {"a summary word within a category row", QStringLiteral("action"), summaryWord,
         F::filteredTemplates(QStringLiteral("action"), QString())},
        {"under My Templates no built-in shows", F::mineID, QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawValues(F::filteredTemplates(c.categoryID, c.search)), rawValues(c.expected)) << c.name;

    EXPECT_EQ(F::filteredTemplates(QStringLiteral("story"), QString()).size(), 13);
    EXPECT_EQ(F::filteredTemplates(QStringLiteral("story"), QString()).first(), ComicPageTemplate::topSplash);
    // Without this, the case that compares " STORY \n" with "story" would also pass if both found
    // nothing.
    EXPECT_FALSE(F::filteredTemplates(F::allID, QStringLiteral("story")).isEmpty());
}

TEST(TemplateChooserFilter, SavedTemplatesShowOnlyUnderAllAndMineByTheirName)
{
    const QList<ComicCustomPageTemplate> list{saved(QStringLiteral("Cover Story")), saved(QStringLiteral("Diary")),
                                              saved(QStringLiteral("Grid"))};
    // A built-in category hides saved templates even when the search fits: "grid" finds "Grid"
    // under all but not under essentials. The category id "story" is no search either, so "Cover
    // Story" stays out.
    const struct {
        QString categoryID;
        QString search;
        QStringList expected;
    } cases[] = {
        {F::allID, QString(), {"Cover Story", "Diary", "Grid"}},
        {F::mineID, QStringLiteral("  STORY"), {"Cover Story"}},
        {F::allID, QStringLiteral("grid"), {"Grid"}},
        {QStringLiteral("story"), QString(), {}},
        {QStringLiteral("essentials"), QStringLiteral("grid"), {}},
        {F::mineID, QStringLiteral("nothing"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(templateNames(F::filteredCustomTemplates(list, c.categoryID, c.search)), c.expected)
            << c.categoryID.toStdString() << " / " << c.search.toStdString();
}

TEST(TemplateChooserFilter, TitlesAndBadgesCountTheWholeLists)
{
    // With nothing saved the title drops its second half instead of saying "+ 0 Saved".
    EXPECT_EQ(F::navigationTitle(F::allID, 0), QStringLiteral("65 Original Templates"));
    EXPECT_EQ(F::navigationTitle(F::allID, 3), QStringLiteral("65 Original + 3 Saved"));
    EXPECT_EQ(F::navigationTitle(F::mineID, 3), QStringLiteral("My Templates"));
    EXPECT_EQ(F::navigationTitle(QStringLiteral("photos"), 3), QStringLiteral("Photos"));

    const QList<F::SidebarRow> none = F::sidebarRows(0);
    ASSERT_EQ(none.size(), 7);
    EXPECT_EQ(none[0], (F::SidebarRow{F::allID, "All Templates", "square.grid.3x3.fill", 65, false}));
    // The row for saved templates stays in the list at a count of zero, so the positions of the
    // rows below it do not shift.
    EXPECT_EQ(none[1].count, 0);
    EXPECT_EQ(none[1].symbol, QStringLiteral("person.crop.square.filled.and.at.rectangle"));
    EXPECT_EQ(none[6], (F::SidebarRow{"editorial", "Editorial", "text.rectangle.page", 13, true}));
    const QList<F::SidebarRow> three = F::sidebarRows(3);
    // 65 built-in and 3 saved templates make 68. The row at index 4 keeps its 13, since saved
    // templates do not count towards a built-in category.
    EXPECT_EQ(three[0].count, 68);
    EXPECT_EQ(three[1].count, 3);
    EXPECT_EQ(three[4].count, 13);
}
