/*
 * Checks when two edited versions of a project clash, and how the copy kept after a clash is named
 * and identified. Both tests build projects with one helper, which gives them the same id unless a
 * test passes another. The copy's date is passed in rather than read from a clock, so it can be
 * compared exactly.
 */
#include <gtest/gtest.h>

#include "Model/ComicProjectConflictResolver.h"

namespace {

ComicProject project(const QString& title, QUuid id = QUuid(QStringLiteral("{0F0E0D0C-0000-4000-8000-000000000001}")))
{
    const QDateTime date(QDate(2025, 5, 6), QTime(7, 8, 9), Qt::UTC);
    return ComicProject(2, id, title, date, date, {ComicPage::blank(1)});
}

TEST(ComicProjectConflictResolver, ConflictOnlyWhenBothSidesChangedDifferently)
{
    const ComicProject observed = project("A");
    const ComicProject changedHere = project("B");
    const ComicProject changedThere = project("C");
    struct Row {
        const char* name;
        ComicProject local, existing, lastObserved;
        bool conflict;
    };
    // A conflict needs one project id, two versions that both differ from the last observed one,
    // and a difference between the two. The four rows after the first drop one condition at a
    // time.
    const std::vector<Row> rows = {
        {"both changed differently", changedHere, changedThere, observed, true},
        {"other project", changedHere, project("C", QUuid::createUuid()), observed, false},
        {"storage unchanged", changedHere, observed, observed, false},
        {"local unchanged", observed, changedThere, observed, false},
        {"same change on both sides", changedHere, changedHere, observed, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ComicProjectConflictResolver::hasConcurrentChanges(row.local, row.existing, row.lastObserved),
                  row.conflict);
    }
}

TEST(ComicProjectConflictResolver, ConflictCopyTitleAndIdentity)
{
    const QDateTime date(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // Whitespace is trimmed at both ends, a slash becomes a hyphen, and a name with nothing left
    // gets a fallback label.
    const struct {
        QString deviceName;
        QString label;
    } rows[] = {
        {"Studio Mac", "Studio Mac"},
        {"  Laptop\n", "Laptop"},
        {"Team/Studio", "Team-Studio"},
        {"", "Another Device"},
        {" \n\t ", "Another Device"},
    };
    const ComicProject original = project("Moon");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deviceName.toStdString());
        const ComicProject copy = ComicProjectConflictResolver::conflictCopy(original, row.deviceName, date);
        EXPECT_EQ(copy.title, "Moon \u2014 Conflict Copy (" + row.label + ")");
    }

    const ComicProject first = ComicProjectConflictResolver::conflictCopy(original, "X", date);
    const ComicProject second = ComicProjectConflictResolver::conflictCopy(original, "X", date);
    EXPECT_NE(first.id, original.id);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.title, second.title);
    EXPECT_EQ(first.createdAt, date);
    EXPECT_EQ(first.modifiedAt, date);
    // Four fields are set back to the original's values, so comparing whole projects fails if the
    // copy altered anything else.
    ComicProject sameContent = first;
    sameContent.id = original.id;
    sameContent.title = original.title;
    sameContent.createdAt = original.createdAt;
    sameContent.modifiedAt = original.modifiedAt;
    EXPECT_EQ(sameContent, original) << "pages, element ids and everything else are kept";

    // An empty title gets no substitute: the result starts with the space before the dash.
    EXPECT_TRUE(ComicProjectConflictResolver::conflictCopy(project(""), "X", date).title.startsWith(" \u2014"));
}

}
