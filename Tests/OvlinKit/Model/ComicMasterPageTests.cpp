/*
 * Covers master pages and custom page templates: which master's elements a page shows, what saving
 * a page as a template removes, and how pages are made from it. Saving and making both hand out
 * new ids, so links inside the page, such as a balloon's to its panel, have to be moved to the new
 * ids. The template tests share TemplateSource, and the comparisons first level out the ids and
 * then compare whole elements and pages, so a lost setting fails too.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Model/ComicProject.h"
#include "Model/ComicProjectValidation.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::elementAt;
using OvlinTest::allIDs;

TEST(ComicMasterPage, APageShowsTheFirstMasterWithItsId)
{
    const QUuid shared = QUuid::createUuid();
    const ComicMasterPage first{shared, QStringLiteral("Header"), {elementAt(ComicElementKind::caption, {0, 0, 100, 20})}};
    const ComicMasterPage second{shared, QStringLiteral("Same id"), {elementAt(ComicElementKind::panel, {0, 0, 10, 10})}};
    const ComicMasterPage other{QUuid::createUuid(), QStringLiteral("Frame"), {}};

    ComicProject project;
    project.pages = {ComicPage::blank(1)};
    // The unrelated master comes first, so taking simply the first entry would fail; of the two
    // that share an id, the earlier one wins.
    project.masterPages = QList<ComicMasterPage>{other, first, second};
    // A copy, so the link can change per row while the project stays as it is.
    ComicPage page = project.pages[0];

    const struct {
        const char* name;
        std::optional<QUuid> link;
        ComicElementList expected;
    } cases[] = {
        {"first of two with the id", shared, first.elements},
        {"no link", std::nullopt, {}},
        {"dangling link", QUuid::createUuid(), {}},
        {"master without elements", other.id, {}},
    };
    for (const auto& c : cases) {
        page.masterPageID = c.link;
        EXPECT_EQ(project.masterElements(page), c.expected) << c.name;
    }

    page.masterPageID = shared;
    // The list of masters is optional; a page that still has its link must cope with there being
    // none.
    project.masterPages.reset();
    EXPECT_TRUE(project.masterElements(page).isEmpty());
}

// A page with everything a saved template must shed or keep.
struct TemplateSource {
    ComicPage page;
    ComicElement photoPanel, image, sticker, caption, balloon;

    TemplateSource()
    {
        page = ComicPage::blank(4);
        page.name = QStringLiteral("Splash");
        page.width = 500;
        page.height = 700;
        page.backgroundHex = QStringLiteral("#FFF2A8");
        page.bleed = 9;
        page.texture = ComicPageTexture::newsprint;
        // A template drops the links to the master and the spread, while size, colour, bleed,
        // texture and guides are kept.
        page.masterPageID = QUuid::createUuid();
        page.spreadIdentifier = QUuid::createUuid();
        page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::horizontal, 64}};

        photoPanel = elementAt(ComicElementKind::panel, {20, 20, 300, 200});
        photoPanel.imageData = QByteArray("photo");
        // Gives the panel bytes and a storage path together, the state that
        // MadePagesReopenInAProject relies on.
        photoPanel.imageStoragePath = photoPanel.id.toString(QUuid::WithoutBraces).toLower() + QStringLiteral(".image");
        photoPanel.assetIdentifier = QStringLiteral("Scenes/city.png");
        photoPanel.imageContentMode = ComicImageContentMode::fit;
        photoPanel.imageScale = 1.8;
        photoPanel.imageFilter = ComicImageFilter::sepia;
        image = elementAt(ComicElementKind::image, {20, 300, 100, 100});
        image.imageData = QByteArray("image");
        sticker = elementAt(ComicElementKind::sticker, {200, 300, 100, 100});
        sticker.assetIdentifier = QStringLiteral("Stickers/star.png");
        caption = elementAt(ComicElementKind::caption, {20, 420, 300, 60});
        // The script link is dropped on saving, but the style id set next stays.
        caption.scriptElementID = QUuid::createUuid();
        caption.styleID = QUuid::createUuid();
        balloon = elementAt(ComicElementKind::balloon, {40, 40, 120, 80});
        // Must end up naming the copied panel, not this one.
        balloon.attachedPanelID = photoPanel.id;
        page.elements = {photoPanel, image, sticker, caption, balloon};
    }
};

TEST(ComicCustomPageTemplate, SavingCleansThePage)
{
    const TemplateSource source;
    const QUuid id = QUuid::createUuid();
    // Trimming covers Unicode white space as well, here a no-break space and a paragraph
    // separator, and leaves the space inside the name.
    const ComicCustomPageTemplate saved =
        ComicCustomPageTemplate::fromPage(id, QStringLiteral(" \n\tHero page \u00A0\u2029"), source.page);

    EXPECT_EQ(saved.id, id);
    EXPECT_EQ(saved.name, QStringLiteral("Hero page"));
    const ComicPage& page = saved.page;
    EXPECT_EQ(page.name, QStringLiteral("Template"));
    EXPECT_FALSE(page.masterPageID || page.spreadIdentifier);
    EXPECT_FALSE(allIDs(page).intersects(allIDs(source.page)));

    // Of the five elements the image and the sticker are left out. The order of the others holds,
    // so they can be read by index.
    ASSERT_EQ(page.elements.size(), 3);
    const ComicElement& panel = page.elements[0];
    const ComicElement& caption = page.elements[1];
    const ComicElement& balloon = page.elements[2];
    EXPECT_EQ(balloon.attachedPanelID, std::optional(panel.id));

    // What is left of each element is the source element without its image, asset, storage
    // path and script link, under a new id.
    const auto cleaned = [](ComicElement e, const ComicElement& kept) {
        e.id = kept.id;
        e.attachedPanelID = kept.attachedPanelID;
        e.imageData.reset();
        e.imageStoragePath.reset();
        e.assetIdentifier.reset();
        e.scriptElementID.reset();
        return e;
    };
    EXPECT_EQ(panel, cleaned(source.photoPanel, panel));
    EXPECT_EQ(panel.imageScale, std::optional(1.8)); // the adjustments stay
    EXPECT_EQ(caption, cleaned(source.caption, caption));
    EXPECT_EQ(caption.styleID, source.caption.styleID);
    EXPECT_EQ(balloon, cleaned(source.balloon, balloon));

    // The page's own settings stay.
    ComicPage expectedPage = source.page;
    expectedPage.id = page.id;
    expectedPage.name = page.name;
    expectedPage.masterPageID.reset();
    expectedPage.spreadIdentifier.reset();
    // A guide gets a new id but keeps its axis and its position of 64.
    expectedPage.guides = QList<ComicGuide>{{(*page.guides)[0].id, ComicGuideAxis::horizontal, 64}};
    // Already compared one by one above, so taken over to leave the page's own fields to this
    // check.
    expectedPage.elements = page.elements;
    EXPECT_EQ(page, expectedPage);
}

TEST(ComicCustomPageTemplate, EdgeCasesOfSaving)
{
    TemplateSource source;
    // A name of nothing but white space becomes empty; no default takes its place.
    EXPECT_EQ(ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("  \n \r\n"), source.page).name,
              QString());

    // With only pictures on the page, the template is still made, just without elements.
    source.page.elements = {source.image, source.sticker};
    EXPECT_TRUE(ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("Only pictures"), source.page)
                    .page.elements.isEmpty());
}

TEST(ComicCustomPageTemplate, MadePagesReopenInAProject)
{
    // A panel that was saved in a package carries a storage path next to its bytes; a page made
    // from its template must carry neither, or the project could not be opened again.
    const TemplateSource source;
    const ComicCustomPageTemplate saved =
        ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("Splash"), source.page);

    ComicProject project(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Test"),
                         QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), {ComicPage::blank(1)});
    // The new page goes in behind the page whose id is given, so it is pages[1] below.
    ASSERT_TRUE(project.insertPage(saved.makePage(2), project.pages[0].id));
    for (const ComicElement& element : project.pages[1].elements)
        EXPECT_FALSE(element.imageStoragePath.has_value());
    EXPECT_NO_THROW(project.validateForLoading());
}

TEST(ComicCustomPageTemplate, MakingPages)
{
    const TemplateSource source;
    const ComicCustomPageTemplate saved =
        ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("Splash"), source.page);
    // Kept to show that making pages leaves the template as it was.
    const ComicCustomPageTemplate untouched = saved;

    // The name comes from the number alone, zero and negatives included, and not from the
    // template's name "Splash".
    const struct {
        qint64 number;
        const char* name;
    } names[] = {{1, "Page 1"}, {0, "Page 0"}, {-3, "Page -3"}, {120, "Page 120"}};
    for (const auto& n : names)
        EXPECT_EQ(saved.makePage(n.number).name, QString::fromLatin1(n.name));

    // The same number twice must still give two pages without a common id, or both could not live
    // in one project.
    const ComicPage a = saved.makePage(7);
    const ComicPage b = saved.makePage(7);
    EXPECT_EQ(saved, untouched);
    EXPECT_FALSE(allIDs(a).intersects(allIDs(b)));
    EXPECT_FALSE(allIDs(a).intersects(allIDs(saved.page)));
    // Index 2 is the balloon and index 0 its panel, in the order the template keeps.
    EXPECT_EQ(a.elements[2].attachedPanelID, std::optional(a.elements[0].id));

    // Apart from their identities the two pages are the template's page, renamed.
    const auto withIdsOf = [](ComicPage page, const ComicPage& from) {
        page.id = from.id;
        page.guides = from.guides;
        for (qsizetype i = 0; i < page.elements.size(); ++i) {
            page.elements.writable(i).id = from.elements[i].id;
            page.elements.writable(i).attachedPanelID = from.elements[i].attachedPanelID;
        }
        page.name = from.name;
        return page;
    };
    EXPECT_EQ(withIdsOf(b, a), a);
    EXPECT_EQ(withIdsOf(saved.page, a), a);

    // A stored template is made into pages as it was stored, image elements included.
    ComicPage stored = source.page;
    // Built directly instead of through fromPage(), so nothing was cleaned: all five elements
    // reach the page, where a template saved from the same source has three.
    const ComicCustomPageTemplate decoded{QUuid::createUuid(), QStringLiteral("Old"), stored};
    EXPECT_EQ(decoded.makePage(1).elements.size(), 5);
}

}
