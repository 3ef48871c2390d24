/*
 * Checks how a list of photos becomes comic pages: the photos are cut into runs no longer than the
 * kind's roomiest template, a template is chosen for each run by score, and the photos fill its
 * panels in order. A second group covers reflow, which moves the pictures of an existing page into
 * another template and repoints the balloons attached to its panels. The photo bytes act as
 * labels, so a test can follow a picture to its panel. The last test holds generated pages to the
 * limits that ComicProject checks on loading.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>
#include <limits>
#include <optional>

#include "Catalogs/ComicVozadovadEngine.h"
#include "Model/ComicLocalization.h"
#include "Model/ComicProject.h"
#include "Model/ComicProjectJSON.h"

namespace {

namespace Engine = ComicVozadovadEngine;

// A photo whose bytes name it, so tests can tell which photo went where.
ComicVozadovadPhoto photo(int number, double aspectRatio = 1)
{
    return {QUuid::createUuid(), QByteArray("photo-") + QByteArray::number(number), aspectRatio};
}

QList<ComicVozadovadPhoto> photos(int count, double aspectRatio = 1)
{
    QList<ComicVozadovadPhoto> result;
    for (int i = 1; i <= count; ++i)
        result.append(photo(i, aspectRatio));
    return result;
}

ComicElementList panels(const ComicPage& page)
{
    ComicElementList result;
    for (const ComicElement& element : page.elements)
        if (element.kind == ComicElementKind::panel)
            result.append(element);
    return result;
}

// The header lettering names the template a page was made from.
QString headerText(const ComicPage& page)
{
    for (const ComicElement& element : page.elements)
        if (element.kind == ComicElementKind::lettering)
            return element.text;
    return {};
}

QString templateHeader(ComicPageTemplate tmpl)
{
    return displayName(tmpl).toUpper();
}

ComicProject projectOf(const QList<ComicPage>& pages)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    return ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Story"), now, now,
                        pages);
}

// The error a call throws, or nothing when it returns.
template <typename Call>
std::optional<ComicVozadovadError> errorOf(Call call)
{
    // Catches just this error type, so any other exception still fails the test instead of passing
    // for the expected error.
    try {
        call();
    } catch (const ComicVozadovadError& error) {
        return error;
    }
    return std::nullopt;
}

// Saved as a document and read back, then passed through the gate every opened project passes.
void expectSavesAndReopens(const ComicProject& project)
{
    // Validation runs on the decoded copy and not on the project itself, so damage done by writing
    // or reading the JSON can show up too.
    const ComicProject reopened = ComicProjectJSON::decodeDocument(ComicProjectJSON::encodeDocument(project));
    EXPECT_NO_THROW(reopened.validateForLoading());
}

TEST(ComicVozadovadKind, TableAndTemplateLists)
{
    EXPECT_EQ(allCases<ComicVozadovadKind>(),
              (QList<ComicVozadovadKind>{ComicVozadovadKind::photoStory, ComicVozadovadKind::fourPanel,
                                         ComicVozadovadKind::tutorial, ComicVozadovadKind::webtoon,
                                         ComicVozadovadKind::printComic, ComicVozadovadKind::blank}));
    for (auto kind : allCases<ComicVozadovadKind>())
        EXPECT_EQ(enumFromRaw<ComicVozadovadKind>(rawValue(kind)), kind);
    EXPECT_FALSE(enumFromRaw<ComicVozadovadKind>(u"PhotoStory"));
    EXPECT_FALSE(enumFromRaw<ComicVozadovadKind>(u"Photo Story"));

    EXPECT_EQ(displayName(ComicVozadovadKind::fourPanel), QStringLiteral("Four-Panel Comic"));
    EXPECT_EQ(summary(ComicVozadovadKind::tutorial), QStringLiteral("Explain a process with clear, ordered steps."));
    EXPECT_EQ(systemImage(ComicVozadovadKind::webtoon), QStringLiteral("rectangle.portrait.on.rectangle.portrait"));

    struct Case {
        ComicVozadovadKind kind;
        // The head of the list is more than a matter of order: makePages uses it when there are no
        // photos.
        ComicPageTemplate first;
        qsizetype length;
        // Panels of the roomiest template, which is also the most photos one page of this kind
        // takes. Thirteen webtoon photos therefore need pages of 6, 6 and 1.
        qint64 largest;
    } cases[] = {
        {ComicVozadovadKind::photoStory, ComicPageTemplate::centerStage, 8, 6},
        {ComicVozadovadKind::fourPanel, ComicPageTemplate::fourPanelGrid, 4, 4},
        {ComicVozadovadKind::tutorial, ComicPageTemplate::tutorialSix, 3, 6},
        {ComicVozadovadKind::webtoon, ComicPageTemplate::webtoonSix, 3, 6},
        {ComicVozadovadKind::printComic, ComicPageTemplate::threePanelStory, 6, 6},
        {ComicVozadovadKind::blank, ComicPageTemplate::blank, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString());
        const auto list = templates(c.kind);
        ASSERT_EQ(list.size(), c.length);
        EXPECT_EQ(list.first(), c.first);
        qint64 largest = 0;
        for (auto tmpl : list)
            largest = std::max(largest, panelCount(tmpl));
        EXPECT_EQ(largest, c.largest);
    }
}

TEST(ComicVozadovadPhoto, AspectRatioIsClamped)
{
    // The stored ratio stays between 0.05 and 20, that is from 1:20 to 20:1. Infinity ends at the
    // upper bound, while zero, negative ratios and NaN end at the lower one, so the result is a
    // finite positive number whatever is given.
    const struct {
        double given;
        double stored;
    } cases[] = {
        {25, 20},
        {20, 20},
        {std::numeric_limits<double>::infinity(), 20},
        {0, 0.05},
        {-3, 0.05},
        {std::numeric_limits<double>::quiet_NaN(), 0.05},
        {1.5, 1.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicVozadovadPhoto(QUuid(), {}, c.given).aspectRatio(), c.stored) << c.given;

    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(ComicVozadovadPhoto(id, "a", 1), ComicVozadovadPhoto(id, "a", 1));
    EXPECT_NE(ComicVozadovadPhoto(id, "a", 1), ComicVozadovadPhoto(id, "b", 1));
    EXPECT_NE(ComicVozadovadPhoto(id, "a", 1), ComicVozadovadPhoto(id, "a", 2));
}

TEST(ComicVozadovadError, SentenceNamesTheAvailablePanelsFirst)
{
    // The arguments are photos, then panels, while the sentence names the panels first. Swapping
    // them would compile and only change the meaning.
    const auto error = ComicVozadovadError::layoutCannotFitPhotos(3, 2);
    EXPECT_EQ(error.message(),
              QStringLiteral("This layout has room for 2 photos, but the page contains 3. Choose a larger layout first."));
    EXPECT_EQ(error, ComicVozadovadError::layoutCannotFitPhotos(3, 2));
    EXPECT_FALSE(error == ComicVozadovadError::layoutCannotFitPhotos(2, 3));

    // A translation may put the numbers the other way round.
    ComicLocalization::setLookup([](const QString&) { return QStringLiteral("%2$d of %1$d, 100%%"); });
    // The sentence passes the panels as argument 1 and the photos as argument 2, so "%2$d of %1$d"
    // gives "3 of 2", and "%%" gives a single percent sign.
    EXPECT_EQ(ComicVozadovadError::layoutCannotFitPhotos(3, 2).message(), QStringLiteral("3 of 2, 100%"));
    // The lookup is shared by the whole process and must be reset, or later tests would read this
    // text for every string.
    ComicLocalization::setLookup({});
}

TEST(ComicVozadovadEngine, WithoutPhotosOrForBlankOnePageOfTheFirstTemplate)
{
    for (auto kind : allCases<ComicVozadovadKind>()) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        const auto pages = Engine::makePages(kind, {});
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].name, QStringLiteral("Page 1"));
        // With no photos there is nothing to score, so the first template of the kind is used and
        // its panels stay empty.
        EXPECT_EQ(panels(pages[0]).size(), panelCount(templates(kind).first()));
        for (const auto& panel : panels(pages[0]))
            EXPECT_FALSE(panel.imageData);
    }
    EXPECT_EQ(headerText(Engine::makePages(ComicVozadovadKind::photoStory, {})[0]),
              templateHeader(ComicPageTemplate::centerStage));

    // A blank page has no panels, so the five photos are left out without an error.
    const auto blank = Engine::makePages(ComicVozadovadKind::blank, photos(5));
    ASSERT_EQ(blank.size(), 1);
    EXPECT_TRUE(blank[0].elements.isEmpty());
    EXPECT_EQ(blank[0].height, 792);
}

TEST(ComicVozadovadEngine, FourPanelChunksIntoFourAndTwo)
{
    // Six photos on templates of at most four panels make runs of four and two, and the last two
    // panels of page 2 stay empty.
    const auto input = photos(6);
    const auto pages = Engine::makePages(ComicVozadovadKind::fourPanel, input);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].name, QStringLiteral("Page 1"));
    EXPECT_EQ(pages[1].name, QStringLiteral("Page 2"));

    const auto first = panels(pages[0]);
    const auto second = panels(pages[1]);
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first[i].imageData, input[i].data());
    EXPECT_EQ(second[0].imageData, input[4].data());
    EXPECT_EQ(second[1].imageData, input[5].data());
    EXPECT_FALSE(second[2].imageData);
    EXPECT_FALSE(second[3].imageData);

    // A placed photo starts from neutral image settings; the panel keeps the template's look.
    const ComicPage plain = makePage(ComicPageTemplate::fourPanelGrid, 1, 612, 792);
    const ComicElement& placed = first[0];
    EXPECT_EQ(placed.imageContentMode, ComicImageContentMode::fill);
    EXPECT_EQ(placed.imageScale, 1.0);
    EXPECT_EQ(placed.imageOffsetX, 0.0);
    EXPECT_EQ(placed.imageOffsetY, 0.0);
    EXPECT_EQ(placed.imageFilter, ComicImageFilter::none);
    EXPECT_EQ(placed.imageFilterIntensity, 1.0);
    EXPECT_EQ(placed.instantAlphaEnabled, false);
    EXPECT_EQ(placed.instantAlphaTolerance, 0.18);
    EXPECT_EQ(placed.imageExposure, 0.0);
    EXPECT_EQ(placed.imageContrast, 1.0);
    EXPECT_EQ(placed.imageSaturation, 1.0);
    EXPECT_EQ(placed.imageWarmth, 0.0);
    EXPECT_EQ(placed.imageRotationQuarterTurns, 0);
    EXPECT_EQ(placed.imageFlipHorizontal, false);
    EXPECT_EQ(placed.imageFlipVertical, false);
    EXPECT_FALSE(placed.imageStoragePath);
    // The frame and fill still equal those of the untouched template page, and the equal element
    // count shows that photos go into existing panels and add nothing.
    EXPECT_EQ(placed.frame, plain.elements[0].frame);
    EXPECT_EQ(placed.fillHex, plain.elements[0].fillHex);
    EXPECT_EQ(pages[0].elements.size(), plain.elements.size());
}

TEST(ComicVozadovadEngine, PhotoStoryOfSevenUsesTheContactSheetFirst)
{
    const auto input = photos(7, 1.3);
    const auto pages = Engine::makePages(ComicVozadovadKind::photoStory, input);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(headerText(pages[0]), templateHeader(ComicPageTemplate::contactSheetSix));
    // The single leftover photo is scored by itself on a page of 612 by 792, so the expected
    // header is computed with bestTemplate instead of naming a template here.
    const ComicPageTemplate lastChoice =
        Engine::bestTemplate(templates(ComicVozadovadKind::photoStory), {612, 792}, {input[6]});
    EXPECT_EQ(headerText(pages[1]), templateHeader(lastChoice));
    EXPECT_EQ(panels(pages[1])[0].imageData, input[6].data());
}

TEST(ComicVozadovadEngine, WebtoonPagesAreTall)
{
    const auto pages = Engine::makePages(ComicVozadovadKind::webtoon, photos(13, 2));
    ASSERT_EQ(pages.size(), 3);
    for (const auto& page : pages) {
        EXPECT_EQ(page.width, 612);
        EXPECT_EQ(page.height, 1080);
    }
    EXPECT_EQ(pages[2].name, QStringLiteral("Page 3"));
}

TEST(ComicVozadovadEngine, ScoresAndTies)
{
    // The score is a cost that grows with the mismatch between photos and panels and with empty
    // panels, so the lowest one wins. The expected numbers are rounded, hence the tolerance.
    EXPECT_NEAR(Engine::score(ComicPageTemplate::fourPanelGrid, {612, 792}, photos(4)), 0.7101, 1e-4);
    // One photo on three panels: the mismatch plus two empty panels.
    EXPECT_NEAR(Engine::score(ComicPageTemplate::photoTriptych, {612, 792}, photos(1, 1.5)), 2.579, 1e-3);
    // Photos beyond the panels add nothing.
    EXPECT_EQ(Engine::score(ComicPageTemplate::singlePanel, {612, 792}, photos(3)),
              Engine::score(ComicPageTemplate::singlePanel, {612, 792}, photos(1)));

    // Equal layouts score the same: the earlier template in the list wins.
    EXPECT_EQ(Engine::bestTemplate({ComicPageTemplate::fourPanelGrid, ComicPageTemplate::journalFour}, {612, 792}, photos(4)),
              ComicPageTemplate::fourPanelGrid);
    // The same pair in reverse gives the other winner, so the position in the list decides a tie,
    // not the order of the enum.
    EXPECT_EQ(Engine::bestTemplate({ComicPageTemplate::journalFour, ComicPageTemplate::fourPanelGrid}, {612, 792}, photos(4)),
              ComicPageTemplate::journalFour);
    // Wide photos prefer the wide strips.
    EXPECT_EQ(Engine::bestTemplate(templates(ComicVozadovadKind::webtoon), {612, 1080}, photos(4, 3)),
              ComicPageTemplate::cinematic);
}

TEST(ComicVozadovadEngine, FitFromAFactorOfOnePointSevenFive)
{
    const CanvasRect square(0, 0, 100, 100);
    const CanvasRect wide(0, 0, 175, 100);
    // The factor is the larger of the two ratios, photo and panel, divided by the smaller, and
    // from 1.75 on the photo is fitted instead of filled. A photo of 0.5 in the square gives 2 and
    // is fitted; 1/1.7 gives 1.7 and is filled. std::nextafter yields the closest double below
    // 1.75, which shows that the limit itself belongs to fit.
    const struct {
        double photoAspect;
        CanvasRect frame;
        ComicImageContentMode expected;
    } cases[] = {
        {1.75, square, ComicImageContentMode::fit},
        {std::nextafter(1.75, 0.0), square, ComicImageContentMode::fill},
        {1, wide, ComicImageContentMode::fit},
        {1 / 1.7, square, ComicImageContentMode::fill},
        {0.5, square, ComicImageContentMode::fit},
        {std::numeric_limits<double>::quiet_NaN(), square, ComicImageContentMode::fill},
        // A panel under one point high counts as one point high.
        {50, CanvasRect(0, 0, 50, 0.5), ComicImageContentMode::fill},
    };
    // In the last row the panel of 50 by 0.5 counts as 50 by 1, so its ratio is 50 and the factor
    // 1. With the true height they would be 100 and 2, which means fit. A NaN ratio falls back to
    // fill.
    for (const auto& c : cases)
        EXPECT_EQ(Engine::contentMode(c.photoAspect, c.frame), c.expected) << c.photoAspect;

    // End to end: a panorama in a photo-story panel is fitted, a near-match is filled.
    const auto pages = Engine::makePages(ComicVozadovadKind::fourPanel, {photo(1, 20), photo(2, 0.84)});
    const auto placed = panels(pages[0]);
    EXPECT_EQ(placed[0].imageContentMode, ComicImageContentMode::fit);
    EXPECT_EQ(placed[1].imageContentMode, Engine::contentMode(0.84, placed[1].frame));
}

// A four-panel page whose panels hold a photo, nothing, a library asset and another photo, with a
// balloon attached to each panel and a caption on top.
struct ReflowFixture {
    ComicPage page;
    QUuid photoPanel, emptyPanel, assetPanel, secondPhotoPanel;

    ReflowFixture()
    {
        page = makePage(ComicPageTemplate::fourPanelGrid, 4, 612, 792);
        page.name = QStringLiteral("Beach");
        page.bleed = 9;
        page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 300}};
        page.masterPageID = QUuid::createUuid();
        auto& e = page.elements;
        e.writable(0).replaceImageData("first", ComicImageContentMode::fit);
        // Differs from the neutral 0, so the reflow test can see that image settings travel with
        // the picture.
        e.writable(0).imageExposure = 0.5;
        // An asset without image data still counts as a picture, which makes three pictures on
        // four panels.
        e.writable(2).assetIdentifier = QStringLiteral("scenes/city.png");
        e.writable(3).replaceImageData("second", ComicImageContentMode::fill);
        photoPanel = e[0].id;
        emptyPanel = e[1].id;
        assetPanel = e[2].id;
        secondPhotoPanel = e[3].id;
        for (const QUuid& panel : {photoPanel, emptyPanel, assetPanel, secondPhotoPanel}) {
            ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {100, 100});
            // The empty panel gets a balloon as well, because that panel has no successor after
            // reflow and must let its balloon go.
            balloon.attachedPanelID = panel;
            e.append(balloon);
        }
        e.append(ComicElement::make(ComicElementKind::caption, {200, 200}));
    }

    // Returns the non-panel elements in page order, including any the template itself placed,
    // since reflow carries those over like the ones added here.
    ComicElementList oldNonPanels() const
    {
        ComicElementList result;
        for (const auto& element : page.elements)
            if (element.kind != ComicElementKind::panel)
                result.append(element);
        return result;
    }
};

TEST(ComicVozadovadEngine, ReflowRefusesATemplateWithTooFewPanels)
{
    const ReflowFixture fixture;
    // Three pictures need room and twoColumns offers two; the empty fourth panel does not count.
    const auto error = errorOf([&] { Engine::reflow(fixture.page, ComicPageTemplate::twoColumns); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, ComicVozadovadError::layoutCannotFitPhotos(3, 2));
    EXPECT_LT(error->message().indexOf(QLatin1String("2")), error->message().indexOf(QLatin1String("3")));

    // A panel holding only a library asset is an image panel too.
    ComicPage assetOnly = makePage(ComicPageTemplate::singlePanel, 1, 612, 792);
    assetOnly.elements.writable(0).assetIdentifier = QStringLiteral("scenes/city.png");
    EXPECT_THROW(Engine::reflow(assetOnly, ComicPageTemplate::blank), ComicVozadovadError);
    // Counts the templates with at least one panel, so adding such a template changes this number.
    EXPECT_EQ(Engine::compatibleTemplates(assetOnly).size(), 64);
}

TEST(ComicVozadovadEngine, ReflowCarriesPicturesAndRepointsAttachments)
{
    const ReflowFixture fixture;
    const ComicPage& old = fixture.page;
    // Three panels are enough for the four-panel page, because only panels with a picture are
    // moved.
    const ComicPage page = Engine::reflow(old, ComicPageTemplate::openingTriptych);

    // The page keeps its identity and its own settings, while the background colour is taken from
    // the new template.
    EXPECT_EQ(page.id, old.id);
    EXPECT_EQ(page.name, QStringLiteral("Beach"));
    EXPECT_EQ(page.bleed, 9.0);
    EXPECT_EQ(page.guides, old.guides);
    EXPECT_EQ(page.masterPageID, old.masterPageID);
    EXPECT_EQ(page.backgroundHex, colorTheme(ComicPageTemplate::openingTriptych).pageHex);

    // The three pictures land in the three new panels in order, with their settings.
    const auto newPanels = panels(page);
    ASSERT_EQ(newPanels.size(), 3);
    EXPECT_EQ(newPanels[0].imageData, QByteArray("first"));
    EXPECT_EQ(newPanels[0].imageContentMode, ComicImageContentMode::fit);
    EXPECT_EQ(newPanels[0].imageExposure, 0.5);
    EXPECT_FALSE(newPanels[1].imageData);
    EXPECT_EQ(newPanels[1].assetIdentifier, QStringLiteral("scenes/city.png"));
    EXPECT_EQ(newPanels[2].imageData, QByteArray("second"));
    // A fresh page of the same template gives the expected frame and fill, and its element count
    // marks where the carried elements begin.
    const ComicPage fresh = makePage(ComicPageTemplate::openingTriptych, 1, 612, 792);
    EXPECT_EQ(newPanels[1].frame, fresh.elements[1].frame);
    EXPECT_EQ(newPanels[1].fillHex, fresh.elements[1].fillHex);

    // The new page's own elements come first, then the old non-panel elements in their order.
    const auto carried = page.elements.mid(fresh.elements.size());
    const auto expected = fixture.oldNonPanels();
    ASSERT_EQ(carried.size(), expected.size());
    for (qsizetype i = 0; i < carried.size(); ++i)
        EXPECT_EQ(carried[i].id, expected[i].id);

    // Balloons follow their picture to its new panel; the one on the dropped empty panel lets go.
    // Nothing else about the carried elements changes.
    const QHash<QUuid, std::optional<QUuid>> attachment{
        {fixture.photoPanel, newPanels[0].id},
        {fixture.emptyPanel, std::nullopt},
        {fixture.assetPanel, newPanels[1].id},
        {fixture.secondPhotoPanel, newPanels[2].id},
    };
    // Counts the balloons met in the loop, so the test cannot pass when none was attached.
    int attached = 0;
    for (qsizetype i = 0; i < carried.size(); ++i) {
        // Works on a copy whose attachment is set back to the old panel; comparing the whole
        // element then shows that no other field has changed.
        ComicElement restored = carried[i];
        if (expected[i].attachedPanelID) {
            ++attached;
            EXPECT_EQ(carried[i].attachedPanelID, attachment.value(*expected[i].attachedPanelID));
            restored.attachedPanelID = expected[i].attachedPanelID;
        }
        EXPECT_EQ(restored, expected[i]);
    }
    EXPECT_EQ(attached, 4);

    expectSavesAndReopens(projectOf({page}));
}

TEST(ComicVozadovadEngine, CompatibleTemplatesHaveRoomForTheImages)
{
    // Panels without pictures need no room, so even the blank template is offered.
    const ComicPage empty = makePage(ComicPageTemplate::fourPanelGrid, 1, 612, 792);
    EXPECT_EQ(Engine::compatibleTemplates(empty), allCases<ComicPageTemplate>());
    EXPECT_EQ(Engine::compatibleTemplates(empty, ComicVozadovadKind::fourPanel), templates(ComicVozadovadKind::fourPanel));

    ComicPage five = makePage(ComicPageTemplate::centerStage, 1, 612, 792);
    for (int i = 0; i < 5; ++i)
        five.elements.writable(i).replaceImageData("x", ComicImageContentMode::fill);
    // Keeps the order of the kind's own template list and drops the templates with fewer than five
    // panels.
    EXPECT_EQ(Engine::compatibleTemplates(five, ComicVozadovadKind::photoStory),
              (QList<ComicPageTemplate>{ComicPageTemplate::centerStage, ComicPageTemplate::familyAlbumFive,
                                        ComicPageTemplate::contactSheetSix}));
    // The roomiest four-panel template is one panel short, so the result is an empty list and not
    // an error.
    EXPECT_TRUE(Engine::compatibleTemplates(five, ComicVozadovadKind::fourPanel).isEmpty());
    for (auto tmpl : Engine::compatibleTemplates(five))
        EXPECT_GE(panelCount(tmpl), 5);
}

// Generated pages replace the whole document, so they must stay within what a project may hold.
TEST(ComicVozadovadEngine, MakePagesStaysWithinTheProjectLimits)
{
    // 2000 photos at four to a page give 500 pages, the most a project may have. Their bytes are
    // tiny, so only the page count is tested here.
    const auto most = photos(2000);
    const auto pages = Engine::makePages(ComicVozadovadKind::fourPanel, most);
    EXPECT_EQ(pages.size(), ComicProject::maximumPageCount);
    EXPECT_NO_THROW(projectOf(pages).validateForLoading());

    auto tooMany = most;
    tooMany.append(photo(2001));
    const auto pagesError = errorOf([&] { Engine::makePages(ComicVozadovadKind::fourPanel, tooMany); });
    ASSERT_TRUE(pagesError);
    // One photo more needs page 501: 500 full pages and one holding a single photo. The error
    // carries the needed and the allowed number of pages.
    EXPECT_EQ(*pagesError, ComicVozadovadError::tooManyPages(501, ComicProject::maximumPageCount));
    EXPECT_TRUE(pagesError->message().contains(QLatin1String("501")));

    // One image too large for a project, and images too large together (sharing one buffer).
    const QByteArray oversized(ComicProject::maximumEmbeddedImageBytes + 1, '\0');
    // The large photo stands second and the error reports 2, so positions are counted from 1.
    const QList<ComicVozadovadPhoto> withHugePhoto{photo(1), {QUuid::createUuid(), oversized, 1}};
    EXPECT_EQ(errorOf([&] { Engine::makePages(ComicVozadovadKind::photoStory, withHugePhoto); }),
              ComicVozadovadError::photoTooLarge(2, ComicProject::maximumEmbeddedImageBytes));

    // Each photo is exactly at the limit for one image, so it passes alone and only the sum can be
    // refused.
    const QByteArray large(ComicProject::maximumEmbeddedImageBytes, '\0');
    QList<ComicVozadovadPhoto> heavy;
    // The variable total is the size before the photo is added, so the loop ends just after the
    // sum has passed the limit. Removing the last photo later brings it back to the limit or
    // below.
    for (qint64 total = 0; total <= ComicProject::maximumProjectImageBytes; total += large.size())
        heavy.append({QUuid::createUuid(), large, 1});
    const auto heavyError = errorOf([&] { Engine::makePages(ComicVozadovadKind::photoStory, heavy); });
    ASSERT_TRUE(heavyError);
    EXPECT_EQ(heavyError->errorCase(), ComicVozadovadError::Case::photosTooLarge);
    // Exactly at the limit is still accepted.
    heavy.removeLast();
    EXPECT_EQ(Engine::makePages(ComicVozadovadKind::photoStory, heavy).size(), 2);
}

}
