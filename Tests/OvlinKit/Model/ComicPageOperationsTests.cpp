/*
 * Tests how a comic project adds, removes, duplicates and moves its pages, and how pages and whole
 * projects replace identifiers. The page operation tests build a small project from a list of
 * names, run an operation and then compare the order of names, the order of ids and the
 * modification time. Names show whether renumbering ran, while ids show which page really ended up
 * where. Projects start with an old modification time and the fixture fixes the clock at a later
 * one, so a changed stamp is proof that an operation recorded itself. The identifier tests need no
 * clock; they copy the page or project first and compare against that copy afterwards.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicElementIdentifiers.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicProject.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::allIDs;

// Must differ from kNow: projects are built with this time, so a modifiedAt equal to kNow can only
// come from the operation under test.
const QDateTime kCreated = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1'720'000'000, Qt::UTC);

// Replaces just the name of a blank page, so the name may disagree with the position the page
// later gets in a project. Many tests depend on that mismatch to see renumbering.
ComicPage namedPage(const QString& name)
{
    ComicPage page = ComicPage::blank(1);
    page.name = name;
    return page;
}

// Builds pages in the order of the names without renumbering them, so wrong or repeated numbers
// survive until an operation runs. Creation and modification time both start at kCreated.
ComicProject projectOf(const QStringList& names)
{
    QList<ComicPage> pages;
    for (const QString& name : names)
        pages.append(namedPage(name));
    return ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Test"),
                        kCreated, kCreated, pages);
}

QStringList namesOf(const ComicProject& project)
{
    QStringList names;
    for (const ComicPage& page : project.pages)
        names.append(page.name);
    return names;
}

// Ids stay with a page through renumbering, so this list tells the real order even where the names
// have been rewritten.
QList<QUuid> idsOf(const ComicProject& project)
{
    QList<QUuid> ids;
    for (const ComicPage& page : project.pages)
        ids.append(page.id);
    return ids;
}

// The operations stamp modifiedAt with the clock; a fixed clock makes the stamp visible.
class ComicPageOperations : public ::testing::Test {
protected:
    // The clock source is shared by the whole process, so it is set before each test of this
    // fixture.
    void SetUp() override { ComicClock::setSource([] { return kNow; }); }
    // Clears the source again, so that the fixed time does not leak into tests that run later in
    // the same process.
    void TearDown() override { ComicClock::setSource({}); }
};

TEST_F(ComicPageOperations, AutomaticNamesAreRenumberedByPosition)
{
    const QString arabicIndicThree = QStringLiteral("Page ") + QChar(0x0663);
    // Each case gives a name, whether it counts as automatic, and what it becomes in third
    // position. Leading zeros are accepted, but extra spaces, other letter case and trailing text
    // make the name the user's own. The newline case is easy to get wrong: a QRegularExpression
    // pattern that ends in $ also matches just before a final newline.
    const struct {
        QString name;
        bool automatic;
        QString atThirdPosition;
    } cases[] = {
        {QStringLiteral("Page 7"), true, QStringLiteral("Page 3")},
        {QStringLiteral("Page 07"), true, QStringLiteral("Page 3")},
        {arabicIndicThree, true, QStringLiteral("Page 3")}, // any decimal digit counts
        {QStringLiteral("Page 3 "), false, QStringLiteral("Page 3 ")},
        {QStringLiteral("Page 3\n"), false, QStringLiteral("Page 3\n")},
        {QStringLiteral(" Page 3"), false, QStringLiteral(" Page 3")},
        {QStringLiteral("Page  3"), false, QStringLiteral("Page  3")},
        {QStringLiteral("page 3"), false, QStringLiteral("page 3")},
        {QStringLiteral("Page 3a"), false, QStringLiteral("Page 3a")},
        {QStringLiteral("Page 3 Copy"), false, QStringLiteral("Page 3 Copy")},
        {QStringLiteral("Page "), false, QStringLiteral("Page ")},
        {QStringLiteral("Cover"), false, QStringLiteral("Cover")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namedPage(c.name).usesAutomaticName(), c.automatic) << c.name.toStdString();
        // The tested name is put third, behind a page with a name of its own. "Cover" is not
        // renamed but still takes up a number, so "Page 7" must become "Page 3" and not "Page 2".
        ComicProject project = projectOf({QStringLiteral("Page 1"), QStringLiteral("Cover"), c.name});
        project.movePages({}, 0); // moves nothing, renumbers
        EXPECT_EQ(namesOf(project), (QStringList{QStringLiteral("Page 1"), QStringLiteral("Cover"), c.atThirdPosition}))
            << c.name.toStdString();
        // The stamp is expected even for cases such as "Cover", where neither the order nor a name
        // changed.
        EXPECT_EQ(project.modifiedAt, kNow);
    }
}

TEST_F(ComicPageOperations, AppendingAtTheEndLeavesNamesWhileInsertingRenumbers)
{
    // Both names are wrong for their positions, so they stay swapped if an operation does not
    // renumber and come out as 1, 2 if it does.
    const QStringList swapped{QStringLiteral("Page 2"), QStringLiteral("Page 1")};

    ComicProject appended = projectOf(swapped);
    // The new page is named after its own position: two pages exist, so it becomes "Page 3", and
    // the swapped names before it are left alone.
    const auto blankID = appended.appendPage();
    ASSERT_TRUE(blankID);
    EXPECT_EQ(namesOf(appended), (QStringList{"Page 2", "Page 1", "Page 3"}));
    EXPECT_EQ(appended.pages.last().id, *blankID);
    EXPECT_TRUE(appended.pages.last().elements.isEmpty());
    EXPECT_EQ(appended.modifiedAt, kNow);

    // An `after` id that no page has also means the end, without renumbering.
    const auto unknownAfter = appended.appendPage(QUuid::createUuid());
    ASSERT_TRUE(unknownAfter);
    EXPECT_EQ(namesOf(appended), (QStringList{"Page 2", "Page 1", "Page 3", "Page 4"}));

    ComicProject inserted = projectOf(swapped);
    // Without an `after` id the page goes to the end as well, but insertPage renumbers the whole
    // list: "Page 2", "Page 1", "Page 9" turn into 1, 2, 3.
    const auto insertedID = inserted.insertPage(namedPage(QStringLiteral("Page 9")));
    ASSERT_TRUE(insertedID);
    EXPECT_EQ(namesOf(inserted), (QStringList{"Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(inserted.pages.last().id, *insertedID);
    EXPECT_EQ(inserted.modifiedAt, kNow);
}

TEST_F(ComicPageOperations, AppendingFromATemplateAfterAPage)
{
    ComicProject project = projectOf({QStringLiteral("Page 1"), QStringLiteral("Page 2")});
    const QUuid first = project.pages[0].id;
    const QUuid second = project.pages[1].id;
    const auto added = project.appendPage(ComicPageTemplate::sixPanelGrid, first);
    ASSERT_TRUE(added);
    // An assertion rather than an expectation, because the index below needs the pages to be
    // there.
    ASSERT_EQ(project.pages.size(), 3);
    const ComicPage& page = project.pages[1];
    EXPECT_EQ(page.id, *added);
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.height, 792);
    EXPECT_FALSE(page.elements.isEmpty());
    // Made as page 3, then renumbered into its place.
    EXPECT_EQ(namesOf(project), (QStringList{"Page 1", "Page 2", "Page 3"}));
    // The names alone could not show where the new page went, since renumbering gives 1, 2, 3 for
    // every order. The ids show that the old second page moved to third place.
    EXPECT_EQ(idsOf(project), (QList<QUuid>{first, *added, second}));
    EXPECT_EQ(project.modifiedAt, kNow);
}

TEST_F(ComicPageOperations, InsertedCopiesGetIdentitiesOfTheirOwn)
{
    ComicProject project = projectOf({QStringLiteral("Cover")});
    ComicPage source = namedPage(QStringLiteral("Page 5"));
    source.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 100}};
    source.elements = {ComicElement::make(ComicElementKind::panel, {100, 100}),
                       ComicElement::make(ComicElementKind::balloon, {100, 100})};
    // A copy by value, to prove that insertPage gives new ids to its own copy and leaves the
    // caller's page as it was.
    const ComicPage untouched = source;

    // The same source is inserted twice after the same page, so ids must be fresh for each
    // insertion and not just different from the source.
    const auto firstID = project.insertPage(source, project.pages[0].id);
    const auto secondID = project.insertPage(source, project.pages[0].id);
    ASSERT_TRUE(firstID && secondID);
    EXPECT_EQ(source, untouched);
    // The second copy went directly after the first page, ahead of the first copy.
    EXPECT_EQ(idsOf(project), (QList<QUuid>{project.pages[0].id, *secondID, *firstID}));
    EXPECT_EQ(namesOf(project), (QStringList{"Cover", "Page 2", "Page 3"}));

    const QSet<QUuid> sourceIDs = allIDs(source);
    const QSet<QUuid> a = allIDs(project.pages[1]);
    const QSet<QUuid> b = allIDs(project.pages[2]);
    // Four ids are one page, one guide and two elements. The sets drop duplicates, so a smaller
    // size would mean that two parts of a copy share an id.
    EXPECT_EQ(a.size(), 4);
    EXPECT_EQ(b.size(), 4);
    EXPECT_FALSE(a.intersects(b));
    EXPECT_FALSE(a.intersects(sourceIDs));
    EXPECT_FALSE(b.intersects(sourceIDs));
}

TEST_F(ComicPageOperations, RemovingPages)
{
    // The name does not fit the first position on purpose: if the refused removal still
    // renumbered, "Page 4" would become "Page 1" and the comparison would fail.
    ComicProject single = projectOf({QStringLiteral("Page 4")});
    const ComicProject before = single;
    single.removePage(single.pages[0].id);
    EXPECT_EQ(single, before); // the last page stays, and nothing is stamped

    ComicProject two = projectOf({QStringLiteral("Page 1"), QStringLiteral("Page 2")});
    two.removePage(two.pages[0].id);
    // The survivor was "Page 2" and has been renumbered into first place.
    EXPECT_EQ(namesOf(two), QStringList{"Page 1"});
    EXPECT_EQ(two.modifiedAt, kNow);

    // An unknown id removes nothing but still renumbers and stamps.
    ComicProject unknown = projectOf({QStringLiteral("Page 3"), QStringLiteral("Page 3")});
    unknown.removePage(QUuid::createUuid());
    EXPECT_EQ(namesOf(unknown), (QStringList{"Page 1", "Page 2"}));
    EXPECT_EQ(unknown.modifiedAt, kNow);
}

TEST_F(ComicPageOperations, DuplicatingAPage)
{
    ComicProject project = projectOf({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")});
    project.pages[1].elements = {ComicElement::make(ComicElementKind::caption, {50, 50})};
    const auto copyID = project.duplicatePage(project.pages[1].id);
    ASSERT_TRUE(copyID);
    // The copy goes directly after its original and takes position 3. "Page 2 Copy" is not an
    // automatic name, so it is kept, while the old "Page 3" is now fourth and becomes "Page 4".
    EXPECT_EQ(namesOf(project), (QStringList{"Page 1", "Page 2", "Page 2 Copy", "Page 4"}));
    EXPECT_EQ(project.pages[2].id, *copyID);
    // The copied element needs an id of its own but keeps its content.
    EXPECT_NE(project.pages[2].elements[0].id, project.pages[1].elements[0].id);
    EXPECT_EQ(project.pages[2].elements[0].text, project.pages[1].elements[0].text);
    EXPECT_EQ(project.modifiedAt, kNow);

    // An unknown id makes duplicatePage do nothing at all, unlike removePage, which still
    // renumbers and stamps. "Page 7" in first position would reveal a stray renumbering.
    ComicProject unchanged = projectOf({QStringLiteral("Page 7")});
    const ComicProject before = unchanged;
    EXPECT_EQ(unchanged.duplicatePage(QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(unchanged, before);
}

TEST_F(ComicPageOperations, MovingPagesLikeAListEditor)
{
    // Moved pages keep their relative order and land together as a block. A destination beyond the
    // list counts as its end and a negative one as its start, so 99 acts like 4 and -1 like 0 in a
    // list of four.
    const struct {
        const char* name;
        int pageCount;
        QSet<qint64> from;
        // An insertion point in the list as it was before the move, so the end of three pages is
        // 3, not 2. Sources ahead of it shift it back once they are taken out: moving page 0 to 2
        // inserts at 1 and gives 1, 0, 2, 3. Were the invalid -1 counted too, it would insert at 0
        // and nothing would move.
        qint64 to;
        QList<int> order; // positions in the list before the move
    } cases[] = {
        {"first to the end", 3, {0}, 3, {1, 2, 0}},
        {"two pages as a block", 4, {0, 2}, 4, {1, 3, 0, 2}},
        {"last forward", 4, {3}, 1, {0, 3, 1, 2}},
        {"onto itself", 4, {1}, 1, {0, 1, 2, 3}},
        {"just after itself", 4, {1}, 2, {0, 1, 2, 3}},
        {"far past the end", 4, {0, 1}, 99, {2, 3, 0, 1}},
        {"negative destination", 4, {2, 3}, -1, {2, 3, 0, 1}},
        {"nothing to move", 4, {}, 2, {0, 1, 2, 3}},
        // Positions outside the list are ignored; the others still move.
        {"sources outside the list", 4, {-1, 3, 4, 99}, 0, {3, 0, 1, 2}},
        {"only sources outside the list", 2, {2, -5}, 0, {0, 1}},
        {"an ignored source does not shift the destination", 4, {-1, 0}, 2, {1, 0, 2, 3}},
    };
    for (const auto& c : cases) {
        QStringList names;
        // Names count down from "Page 9", so four pages are called 9, 8, 7, 6. None fits its
        // position, which makes renumbering visible even in the cases that keep the order.
        for (int i = 0; i < c.pageCount; ++i)
            names.append(QStringLiteral("Page ") + QString::number(9 - i));
        ComicProject project = projectOf(names);
        const QList<QUuid> before = idsOf(project);
        project.movePages(c.from, c.to);

        QList<QUuid> expected;
        QStringList renumbered;
        // Translates the old positions into the ids found there before the move. For order 1, 2, 0
        // the expected ids are those of the second, third and first page.
        for (int position : c.order) {
            expected.append(before[position]);
            // The size is read before the append, so the first name gets number 1.
            renumbered.append(QStringLiteral("Page ") + QString::number(renumbered.size() + 1));
        }
        EXPECT_EQ(idsOf(project), expected) << c.name;
        EXPECT_EQ(namesOf(project), renumbered) << c.name;
        // A move that changes nothing, or has no valid source, is stamped like any other.
        EXPECT_EQ(project.modifiedAt, kNow) << c.name;
    }
}

TEST_F(ComicPageOperations, AddingStopsAtThePageLimit)
{
    QStringList names;
    // Fills the project to exactly the limit, with names that already fit their positions.
    for (qint64 i = 0; i < ComicProject::maximumPageCount; ++i)
        names.append(QStringLiteral("Page ") + QString::number(i + 1));
    ComicProject full = projectOf(names);
    const ComicProject before = full;
    const QUuid first = full.pages[0].id;

    // Each way of adding a page must refuse with nullopt, whether the page is blank, made from a
    // template, passed in or duplicated.
    EXPECT_EQ(full.appendPage(), std::nullopt);
    EXPECT_EQ(full.appendPage(ComicPageTemplate::fourPanelGrid, first), std::nullopt);
    EXPECT_EQ(full.insertPage(namedPage(QStringLiteral("Extra")), first), std::nullopt);
    EXPECT_EQ(full.duplicatePage(first), std::nullopt);
    // Equality also covers modifiedAt, so a refused addition must not stamp the project.
    EXPECT_EQ(full, before);

    // One page fewer, and there is room for exactly one more.
    full.removePage(first);
    // The page with the id `first` has just been removed, so the id is read again from the page
    // that is now in front.
    EXPECT_TRUE(full.duplicatePage(full.pages[0].id));
    EXPECT_EQ(full.pages.size(), ComicProject::maximumPageCount);
    EXPECT_EQ(full.appendPage(), std::nullopt);
}

TEST_F(ComicPageOperations, AddingStopsAtTheElementLimit)
{
    ComicProject project = projectOf({QStringLiteral("Page 1")});
    const ComicElement panel = ComicElement::make(ComicElementKind::panel, {100, 100});
    // The list repeats one panel, id included, up to the limit. That is enough here, because the
    // limit counts elements and not distinct ids.
    project.pages[0].elements = ComicElementList(ComicProject::maximumElementCount, panel);
    const ComicProject before = project;

    EXPECT_EQ(project.duplicatePage(project.pages[0].id), std::nullopt);
    // A single element is one too many. It would sit on a new page of its own, so the limit
    // applies to the project as a whole and not to each page.
    ComicPage onePanel = namedPage(QStringLiteral("Page 2"));
    onePanel.elements = {panel};
    EXPECT_EQ(project.insertPage(onePanel), std::nullopt);
    EXPECT_EQ(project.appendPage(ComicPageTemplate::fourPanelGrid), std::nullopt);
    EXPECT_EQ(project, before);
    // A page without elements still fits.
    EXPECT_TRUE(project.appendPage());
}

// Regeneration gives the page, its guides and its elements new ids and must carry links between
// elements along. Links that lead outside the page's own elements are either kept or, for
// attachments to panels, dropped.
TEST(ComicPageIdentifiers, RegenerationKeepsReferencesConsistent)
{
    ComicPage page = ComicPage::blank(1);
    // The master page and the spread are not part of this page, so both references must survive;
    // the comparison at the end checks them.
    page.masterPageID = QUuid::createUuid();
    page.spreadIdentifier = QUuid::createUuid();
    page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 10},
                                    {QUuid::createUuid(), ComicGuideAxis::horizontal, 20}};

    ComicElement panel = ComicElement::make(ComicElementKind::panel, {100, 100});
    ComicElement attached = ComicElement::make(ComicElementKind::balloon, {100, 100});
    attached.attachedPanelID = panel.id;
    ComicElement stray = ComicElement::make(ComicElementKind::balloon, {300, 100});
    stray.attachedPanelID = QUuid::createUuid(); // a panel on another page
    // The style and script references, like the ids of the balloon tail and the text run below,
    // are not put back before the final comparison, so they have to come through unchanged.
    stray.styleID = QUuid::createUuid();
    stray.scriptElementID = QUuid::createUuid();
    stray.balloonTails = QList<ComicBalloonTail>{{QUuid::createUuid(), 0.4, 0.2, 0.3, false, 0}};
    ComicElement caption = ComicElement::make(ComicElementKind::caption, {100, 300});
    caption.textRuns = QList<ComicTextRun>{{QUuid::createUuid(), 0, 3, true, false, false, QStringLiteral("#FF0000"), std::nullopt}};
    ComicElement secondCaption = ComicElement::make(ComicElementKind::caption, {100, 400});

    // Group A has three members and group B one, which tests both that members stay together and
    // that separate groups do not merge.
    const QUuid groupA = QUuid::createUuid();
    const QUuid groupB = QUuid::createUuid();
    const QUuid thread = QUuid::createUuid();
    panel.groupID = groupA;
    attached.groupID = groupA;
    stray.groupID = groupA;
    caption.groupID = groupB;
    caption.captionThreadID = thread;
    caption.captionThreadOrder = 0;
    secondCaption.captionThreadID = thread;
    secondCaption.captionThreadOrder = 1;
    // The list receives copies, so the group and thread ids have to be set on the elements before
    // this line. The checks below rely on this order: panel 0, attached 1, stray 2, caption 3,
    // second caption 4.
    page.elements = {panel, attached, stray, caption, secondCaption};
    const ComicPage before = page;

    page.regenerateIdentifiers();
    const ComicElementList& e = page.elements;

    EXPECT_FALSE(allIDs(page).intersects(allIDs(before)));
    // Eight ids are one page, two guides and five elements. Group, thread, tail and text run ids
    // are not part of this count.
    EXPECT_EQ(allIDs(page).size(), 8);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ((*page.guides)[i].axis, (*before.guides)[i].axis);
        EXPECT_EQ((*page.guides)[i].position, (*before.guides)[i].position);
    }

    // The balloon must name the panel's new id; keeping the old one would leave it attached to
    // nothing.
    EXPECT_EQ(e[1].attachedPanelID, std::optional(e[0].id));
    // The panel it named is not on this page, so there is no new id to translate to and the
    // attachment is cleared.
    EXPECT_EQ(e[2].attachedPanelID, std::nullopt);

    // Both group ids are dereferenced below, so they must be present first.
    ASSERT_TRUE(e[0].groupID && e[3].groupID);
    EXPECT_NE(*e[0].groupID, groupA);
    // Every old group id maps to one new id, shared by all members of the group.
    EXPECT_EQ(e[1].groupID, e[0].groupID);
    EXPECT_EQ(e[2].groupID, e[0].groupID);
    EXPECT_NE(e[3].groupID, e[0].groupID);
    EXPECT_NE(*e[3].groupID, groupB);

    ASSERT_TRUE(e[3].captionThreadID);
    EXPECT_NE(*e[3].captionThreadID, thread);
    EXPECT_EQ(e[4].captionThreadID, e[3].captionThreadID);
    // The thread id is replaced, but the caption's place within the thread is not an identity and
    // stays.
    EXPECT_EQ(e[4].captionThreadOrder, std::optional<qint64>(1));

    // Everything that is not an identity of this page stays as it was.
    ComicPage restored = page;
    restored.id = before.id;
    restored.guides = before.guides;
    // Puts back the old value of each field that regeneration may change. Whatever else had been
    // altered would still differ and fail the comparison.
    for (qsizetype i = 0; i < e.size(); ++i) {
        ComicElement& r = restored.elements.writable(i);
        r.id = before.elements[i].id;
        r.attachedPanelID = before.elements[i].attachedPanelID;
        r.groupID = before.elements[i].groupID;
        r.captionThreadID = before.elements[i].captionThreadID;
    }
    EXPECT_EQ(restored, before);
}

TEST(ComicPageIdentifiers, GuideListsAndRepeatedIds)
{
    ComicPage noGuides = ComicPage::blank(1);
    // No guide list and an empty guide list are different states, and regeneration must not turn
    // one into the other. A blank page starts with an empty list, so it has to be removed here.
    noGuides.guides.reset();
    noGuides.regenerateIdentifiers();
    EXPECT_FALSE(noGuides.guides.has_value());

    ComicPage emptyGuides = ComicPage::blank(1);
    emptyGuides.regenerateIdentifiers();
    EXPECT_EQ(emptyGuides.guides, std::optional(QList<ComicGuide>()));

    // Two elements that (wrongly) share an id come out told apart, and an attachment to that id
    // follows the first of them.
    ComicPage page = ComicPage::blank(1);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {100, 100});
    // A plain copy, so it has the same id as the panel.
    ComicElement twin = panel;
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {100, 100});
    balloon.attachedPanelID = panel.id;
    page.elements = {panel, twin, balloon};
    page.regenerateIdentifiers();
    EXPECT_NE(page.elements[0].id, page.elements[1].id);
    EXPECT_EQ(page.elements[2].attachedPanelID, std::optional(page.elements[0].id));
}

}

// A page from elsewhere may repeat element ids: the first holder of each keeps its id, every
// later one gets a fresh id, attachments keep naming the first holder (and go where that is no
// panel, which loading refuses), and nothing else is written.
TEST(ComicPageIdentifiers, RepeatedIdsGetFreshOnesAndReferencesKeepTheFirstHolder)
{
    // Replaces the id that make assigned, so a test can place the same id on several elements.
    const auto make = [](ComicElementKind kind, const QUuid& id) {
        ComicElement element = ComicElement::make(kind, {200, 200});
        element.id = id;
        return element;
    };
    const QUuid panelID = QUuid::createUuid();
    const QUuid captionID = QUuid::createUuid();
    ComicElement grouped = make(ComicElementKind::panel, panelID);
    // Unlike regenerateIdentifiers, the repair leaves group ids alone. Both repeats of this
    // element must keep this one.
    grouped.groupID = QUuid::createUuid();
    ComicElement attached = make(ComicElementKind::balloon, QUuid::createUuid());
    attached.attachedPanelID = panelID;
    // Attached to the panel that repeats the caption's id: that id now names the caption alone.
    ComicElement orphaned = make(ComicElementKind::balloon, QUuid::createUuid());
    orphaned.attachedPanelID = captionID;

    ComicPage page = ComicPage::blank(1);
    // By index, panelID is held by 0, 1 and 4 and captionID by 2 and 3. The first holders 0 and 2
    // keep their ids, while 1, 3 and 4 get new ones. Element 5 is attached to panelID and 6 to
    // captionID.
    page.elements = {make(ComicElementKind::panel, panelID), grouped,
                     make(ComicElementKind::caption, captionID), make(ComicElementKind::panel, captionID),
                     grouped, attached, orphaned};
    const ComicPage before = page;

    ASSERT_TRUE(ComicElementIdentifiers::giveRepeatsFreshIDs(page));
    const ComicElementList& e = page.elements;
    QSet<QUuid> ids;
    for (const ComicElement& element : e)
        ids.insert(element.id);
    // The set drops duplicates, so equal sizes mean that all seven elements now have different
    // ids.
    EXPECT_EQ(ids.size(), e.size());
    EXPECT_EQ(e[0].id, panelID);
    EXPECT_EQ(e[2].id, captionID);
    EXPECT_EQ(e[5].attachedPanelID, std::optional(panelID));
    // The first holder of captionID is a caption, which a balloon cannot be attached to, so the
    // attachment is cleared rather than moved to the panel at index 3.
    EXPECT_EQ(e[6].attachedPanelID, std::nullopt);
    // These three need no change: two first holders and a balloon whose attachment is still right.
    // They must still share storage with the earlier copy, which shows that they were not even
    // rewritten with equal values.
    for (const qsizetype untouched : {0, 2, 5})
        EXPECT_TRUE(e.sharesElementAt(untouched, before.elements, untouched)) << untouched;

    ComicPage restored = page;
    qsizetype index = 0;
    // Undoes the two fields the repair may write, with index running alongside in the earlier
    // copy. The comparison then covers all other fields, including the group ids.
    for (ComicElement& element : restored.elements.forWriting()) {
        element.id = before.elements.at(index).id;
        element.attachedPanelID = before.elements.at(index).attachedPanelID;
        ++index;
    }
    EXPECT_EQ(restored, before);

    // A second run finds no repeats, returns false and must not detach the list. This copy shares
    // its storage, so an unneeded write would show up as a list no longer shared.
    const ComicPage repaired = page;
    EXPECT_FALSE(ComicElementIdentifiers::giveRepeatsFreshIDs(page));
    EXPECT_TRUE(page.elements.isSharedWith(repaired.elements));
}

// The repair covers every page and master page of a project and leaves the ones without repeats
// shared.
TEST(ComicPageIdentifiers, AProjectRepairsOnlyThePagesAndMastersThatRepeatAnId)
{
    const ComicElement panel = ComicElement::make(ComicElementKind::panel, {200, 200});
    ComicPage repeating = ComicPage::blank(2);
    repeating.elements = {panel, panel};
    ComicProject project = projectOf({QStringLiteral("Page 1")});
    project.pages.append(repeating);
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), QStringLiteral("Master 1"), {panel, panel}}};
    // The same panel id is also on the second page and on the master page. Repeats are judged
    // within one page at a time, so this page has none and must stay untouched.
    project.pages[0].elements = {panel};
    const ComicProject before = project;

    EXPECT_TRUE(ComicElementIdentifiers::giveRepeatsFreshIDs(project));
    EXPECT_TRUE(project.pages[0].elements.isSharedWith(before.pages[0].elements));
    EXPECT_EQ(project.pages[1].elements[0].id, panel.id);
    EXPECT_NE(project.pages[1].elements[1].id, panel.id);
    // Master pages follow the same rule as pages: the first holder keeps the id and the second
    // gets a new one.
    EXPECT_EQ(project.masterPages->first().elements[0].id, panel.id);
    EXPECT_NE(project.masterPages->first().elements[1].id, panel.id);
    // A repaired project has nothing left to repair, although its pages and master page still have
    // the panel's id in common.
    ComicProject again = project;
    EXPECT_FALSE(ComicElementIdentifiers::giveRepeatsFreshIDs(again));
}
