/*
 * Checks the value behaviour of the comic project, page and element records: what their
 * constructors and factories fill in, and which differences equality notices. The records are
 * built in memory, and the usual pattern is to copy one, change a single field and compare it with
 * its source. The last test looks below equality, at whether two copies still share memory.
 */
#include <gtest/gtest.h>

#include "Model/ComicProject.h"

namespace {

TEST(ComicProject, EmptyPageListBecomesOneBlankPage)
{
    const ComicProject project(2, QUuid::createUuid(), QStringLiteral("T"), {}, {}, {});
    ASSERT_EQ(project.pages.size(), 1);
    EXPECT_EQ(project.pages[0].name, QStringLiteral("Page 1"));
    EXPECT_EQ(project.pages[0].width, 612);
    EXPECT_EQ(project.pages[0].height, 792);

    // Passed as b, a, page 2 comes first, so a constructor that sorted pages or added a blank one
    // would fail here.
    const ComicPage a = ComicPage::blank(1), b = ComicPage::blank(2);
    const ComicProject kept(2, QUuid::createUuid(), QStringLiteral("T"), {}, {}, {b, a});
    EXPECT_EQ(kept.pages, (QList<ComicPage>{b, a}));
}

TEST(ComicPage, BlankPageFields)
{
    for (auto [number, name] : {std::pair{12, "Page 12"}, {0, "Page 0"}, {-1, "Page -1"}})
        EXPECT_EQ(ComicPage::blank(number).name, QString::fromLatin1(name));
    ComicPage a = ComicPage::blank(3);
    ComicPage b = ComicPage::blank(3);
    EXPECT_NE(a.id, b.id);
    // Equality includes the id, and blank() makes a new one per call, so the ids must match before
    // the other fields can be compared.
    b.id = a.id;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.bleed, std::optional<double>(0));
    EXPECT_EQ(a.safeAreaInset, std::optional<double>(18));
    ASSERT_TRUE(a.guides.has_value());
    EXPECT_TRUE(a.guides->isEmpty());
    EXPECT_EQ(a.backgroundHex, QStringLiteral("#FFFFFF"));
}

TEST(ComicRecords, AbsentDiffersFromEmptyOrFalse)
{
    ComicElement base = ComicElement::make(ComicElementKind::balloon, {0, 0});
    ComicElement pinnedFalse = base, noPin = base;
    pinnedFalse.isPinned = false;
    noPin.isPinned.reset();
    EXPECT_NE(pinnedFalse, noPin);

    ComicElement emptyTails = base;
    emptyTails.balloonTails = QList<ComicBalloonTail>();
    EXPECT_NE(emptyTails, base);

    ComicPage page = ComicPage::blank(1), noGuides = page;
    noGuides.guides.reset();
    EXPECT_NE(page, noGuides);

    ComicProject project(2, QUuid::createUuid(), QStringLiteral("T"), {}, {}, {page});
    ComicProject copy = project;
    EXPECT_EQ(copy, project);
    // The change is made two levels down, inside a page of the copy, and must not reach the
    // project it was copied from.
    copy.pages[0].elements.append(base);
    EXPECT_NE(copy, project);
}

TEST(ComicProject, TouchStoresAnyDate)
{
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1'000'000, Qt::UTC);
    ComicProject project(2, QUuid::createUuid(), QStringLiteral("T"), created, created, {});
    // Three days before creation, so clamping to createdAt or to the previous modifiedAt would be
    // caught.
    const QDateTime earlier = created.addDays(-3);
    const ComicProject before = project;
    project.touch(earlier);
    EXPECT_EQ(project.modifiedAt, earlier);
    // With the date put back, full equality shows that touch() changed no other field.
    project.modifiedAt = before.modifiedAt;
    EXPECT_EQ(project, before);
}
}

namespace {
TEST(ComicProject, CopyAndEditSharesUntouchedImageBytes)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement photo = ComicElement::make(ComicElementKind::panel, {100, 100});
    photo.imageData = QByteArray(1 << 20, 'x');
    page.elements = {photo, ComicElement::make(ComicElementKind::balloon, {50, 50})};
    const ComicProject original(2, QUuid::createUuid(), QStringLiteral("T"), {}, {}, {page});

    ComicProject edited = original;
    edited.pages[0].elements.writable(1).text = QStringLiteral("changed");
    // These are pointers, so the check compares addresses and not bytes. A deep copy would hold
    // equal bytes at another address and fail.
    EXPECT_EQ(edited.pages[0].elements[0].imageData->constData(),
              original.pages[0].elements[0].imageData->constData());
    EXPECT_NE(edited, original);
}
}
