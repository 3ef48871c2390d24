#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Model/ComicPage.h"

// The built-in page layouts: 65 templates in five categories of 13. Each template has panel
// frames (fractions of the page's panel area), a colour theme, and a builder that turns it
// into a fresh page with coloured panels, a header band and a few sample elements.

enum class ComicTemplateCategory { essentials, story, photos, action, editorial };

enum class ComicPageTemplate {
    // Essentials
    blank, twoColumns, threePanelStory, fourPanelGrid, heroWithSidebar, sixPanelGrid, ninePanelGrid, singlePanel, twoRows, threeColumns, fivePanelGrid, eightPanelGrid, twelvePanelGrid,
    // Story
    topSplash, bottomSplash, wideTopTriptych, triptychTopWideBottom, storyBeatFive, timelineFive, chapterOpener, openingTriptych, closingTriptych, dialogueSix, climaxFive, flashbackFour, chapterMosaic,
    // Photos
    centerStage, photoTriptych, portraitFeature, landscapeFeature, travelDiary, journalFour, beforeAfter, polaroidFour, contactSheetSix, familyAlbumFive, panoramaThree, portraitPair, scrapbookSix,
    // Action
    leftRail, rightRail, actionSplash, mangaFour, webtoonSix, asymmetricSeven, cinematic, diagonalDuel, impactCenter, speedlineFive, mangaSix, chaseSeven, villainReveal,
    // Editorial
    tutorialSix, interview, posterPortrait, moviePoster, albumCover, squareStory, widescreenStoryboard, newsletter, scienceReport, skillsSheet, recipeCard, eventFlyer, socialCarousel,
};

template <>
struct EnumTraits<ComicTemplateCategory> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicTemplateCategory>, 5> rows = {{
        {ComicTemplateCategory::essentials, "essentials", "Essentials"},
        {ComicTemplateCategory::story, "story", "Story"},
        {ComicTemplateCategory::photos, "photos", "Photos"},
        {ComicTemplateCategory::action, "action", "Action"},
        {ComicTemplateCategory::editorial, "editorial", "Editorial"},
    }};
};

// Every template shows its category's symbol.
template <>
struct EnumTraits<ComicPageTemplate> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ComicPageTemplate>, 65> rows = {{
        {ComicPageTemplate::blank, "blank", "Blank Page", "rectangle.grid.2x2"},
        {ComicPageTemplate::twoColumns, "twoColumns", "Two Columns", "rectangle.grid.2x2"},
        {ComicPageTemplate::threePanelStory, "threePanelStory", "Three-Panel Story", "rectangle.grid.2x2"},
        {ComicPageTemplate::fourPanelGrid, "fourPanelGrid", "Four-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::heroWithSidebar, "heroWithSidebar", "Hero + Sidebar", "rectangle.grid.2x2"},
        {ComicPageTemplate::sixPanelGrid, "sixPanelGrid", "Six-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::ninePanelGrid, "ninePanelGrid", "Nine-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::singlePanel, "singlePanel", "Full-Page Panel", "rectangle.grid.2x2"},
        {ComicPageTemplate::twoRows, "twoRows", "Two Rows", "rectangle.grid.2x2"},
        {ComicPageTemplate::threeColumns, "threeColumns", "Three Columns", "rectangle.grid.2x2"},
        {ComicPageTemplate::fivePanelGrid, "fivePanelGrid", "Five-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::eightPanelGrid, "eightPanelGrid", "Eight-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::twelvePanelGrid, "twelvePanelGrid", "Twelve-Panel Grid", "rectangle.grid.2x2"},
        {ComicPageTemplate::topSplash, "topSplash", "Opening Splash", "book.pages"},
        {ComicPageTemplate::bottomSplash, "bottomSplash", "Closing Splash", "book.pages"},
        {ComicPageTemplate::wideTopTriptych, "wideTopTriptych", "Establishing Shot", "book.pages"},
        {ComicPageTemplate::triptychTopWideBottom, "triptychTopWideBottom", "Reveal", "book.pages"},
        {ComicPageTemplate::storyBeatFive, "storyBeatFive", "Five Story Beats", "book.pages"},
        {ComicPageTemplate::timelineFive, "timelineFive", "Timeline", "book.pages"},
        {ComicPageTemplate::chapterOpener, "chapterOpener", "Chapter Opener", "book.pages"},
        {ComicPageTemplate::openingTriptych, "openingTriptych", "Opening Triptych", "book.pages"},
        {ComicPageTemplate::closingTriptych, "closingTriptych", "Closing Triptych", "book.pages"},
        {ComicPageTemplate::dialogueSix, "dialogueSix", "Dialogue Sequence", "book.pages"},
        {ComicPageTemplate::climaxFive, "climaxFive", "Climax", "book.pages"},
        {ComicPageTemplate::flashbackFour, "flashbackFour", "Flashback", "book.pages"},
        {ComicPageTemplate::chapterMosaic, "chapterMosaic", "Chapter Mosaic", "book.pages"},
        {ComicPageTemplate::centerStage, "centerStage", "Center Stage", "photo.stack"},
        {ComicPageTemplate::photoTriptych, "photoTriptych", "Photo Triptych", "photo.stack"},
        {ComicPageTemplate::portraitFeature, "portraitFeature", "Portrait Feature", "photo.stack"},
        {ComicPageTemplate::landscapeFeature, "landscapeFeature", "Landscape Feature", "photo.stack"},
        {ComicPageTemplate::travelDiary, "travelDiary", "Travel Diary", "photo.stack"},
        {ComicPageTemplate::journalFour, "journalFour", "Journal Four", "photo.stack"},
        {ComicPageTemplate::beforeAfter, "beforeAfter", "Before & After", "photo.stack"},
        {ComicPageTemplate::polaroidFour, "polaroidFour", "Polaroid Four", "photo.stack"},
        {ComicPageTemplate::contactSheetSix, "contactSheetSix", "Contact Sheet", "photo.stack"},
        {ComicPageTemplate::familyAlbumFive, "familyAlbumFive", "Family Album", "photo.stack"},
        {ComicPageTemplate::panoramaThree, "panoramaThree", "Panorama Story", "photo.stack"},
        {ComicPageTemplate::portraitPair, "portraitPair", "Portrait Pair", "photo.stack"},
        {ComicPageTemplate::scrapbookSix, "scrapbookSix", "Scrapbook", "photo.stack"},
        {ComicPageTemplate::leftRail, "leftRail", "Left Action Rail", "bolt.fill"},
        {ComicPageTemplate::rightRail, "rightRail", "Right Action Rail", "bolt.fill"},
        {ComicPageTemplate::actionSplash, "actionSplash", "Action Splash", "bolt.fill"},
        {ComicPageTemplate::mangaFour, "mangaFour", "Manga Four", "bolt.fill"},
        {ComicPageTemplate::webtoonSix, "webtoonSix", "Webtoon Six", "bolt.fill"},
        {ComicPageTemplate::asymmetricSeven, "asymmetricSeven", "Asymmetric Seven", "bolt.fill"},
        {ComicPageTemplate::cinematic, "cinematic", "Cinematic Strips", "bolt.fill"},
        {ComicPageTemplate::diagonalDuel, "diagonalDuel", "Diagonal Duel", "bolt.fill"},
        {ComicPageTemplate::impactCenter, "impactCenter", "Impact Center", "bolt.fill"},
        {ComicPageTemplate::speedlineFive, "speedlineFive", "Speedline Five", "bolt.fill"},
        {ComicPageTemplate::mangaSix, "mangaSix", "Manga Six", "bolt.fill"},
        {ComicPageTemplate::chaseSeven, "chaseSeven", "Chase Sequence", "bolt.fill"},
        {ComicPageTemplate::villainReveal, "villainReveal", "Villain Reveal", "bolt.fill"},
        {ComicPageTemplate::tutorialSix, "tutorialSix", "Tutorial Steps", "text.rectangle.page"},
        {ComicPageTemplate::interview, "interview", "Interview", "text.rectangle.page"},
        {ComicPageTemplate::posterPortrait, "posterPortrait", "Portrait Poster", "text.rectangle.page"},
        {ComicPageTemplate::moviePoster, "moviePoster", "Movie Poster", "text.rectangle.page"},
        {ComicPageTemplate::albumCover, "albumCover", "Album Cover", "text.rectangle.page"},
        {ComicPageTemplate::squareStory, "squareStory", "Square Story", "text.rectangle.page"},
        {ComicPageTemplate::widescreenStoryboard, "widescreenStoryboard", "Storyboard", "text.rectangle.page"},
        {ComicPageTemplate::newsletter, "newsletter", "Newsletter", "text.rectangle.page"},
        {ComicPageTemplate::scienceReport, "scienceReport", "Science Report", "text.rectangle.page"},
        {ComicPageTemplate::skillsSheet, "skillsSheet", "Skills Sheet", "text.rectangle.page"},
        {ComicPageTemplate::recipeCard, "recipeCard", "Recipe Card", "text.rectangle.page"},
        {ComicPageTemplate::eventFlyer, "eventFlyer", "Event Flyer", "text.rectangle.page"},
        {ComicPageTemplate::socialCarousel, "socialCarousel", "Social Carousel", "text.rectangle.page"},
    }};
};


// One panel frame as fractions of the page's panel area: x and width across its width, y and
// height down its height, origin at the area's top-left corner.
struct NormalizedTemplateRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const NormalizedTemplateRect&) const = default;
};

// A page background and the panel fills used in turn (three or four of them).
struct ComicTemplateColorTheme {
    QString pageHex;
    QStringList panelHexes;

    bool operator==(const ComicTemplateColorTheme&) const = default;
};

// Evenly spaced layouts with a gutter of 0.028 of the panel area. A zero count gives no frames.
namespace ComicTemplateFrames {
inline constexpr double gutter = 0.028;
QList<NormalizedTemplateRect> columns(qint64 count);
QList<NormalizedTemplateRect> rows(qint64 count);
// Row-major: frame i sits in column i mod columns, row i div columns.
QList<NormalizedTemplateRect> grid(qint64 columns, qint64 rows);
}

// The category's English name, localized (displayName(category) does the same).
ComicTemplateCategory category(ComicPageTemplate tmpl);
// The category's sentence, the same for all 13 templates of a category; localized.
QString summary(ComicPageTemplate tmpl);
// The category's symbol name (symbolName(tmpl) does the same).
QString systemImage(ComicPageTemplate tmpl);
// Lower-cased "<display name> <summary> <category name>", all three localized first.
QString searchableText(ComicPageTemplate tmpl);

// The panel frames in panel order; empty for the blank template.
QList<NormalizedTemplateRect> normalizedFrames(ComicPageTemplate tmpl);
// The number of panels a page made from the template holds.
qint64 panelCount(ComicPageTemplate tmpl);
// Theme slot (position within the category) mod 7 of the template's category.
ComicTemplateColorTheme colorTheme(ComicPageTemplate tmpl);

// A new page named "Page <number>", `width` x `height` points, with the template's panels
// (coloured and patterned by its category), a header lettering with the template's name, a
// category badge and sample elements. Every page and element gets a fresh id. The blank
// template gives a page without any element. Every element is kept at least 1 point wide and
// high, so pages too short or narrow for the layout still hold valid elements.
ComicPage makePage(ComicPageTemplate tmpl, qint64 number, double width, double height);
