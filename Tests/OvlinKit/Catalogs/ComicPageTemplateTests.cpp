/*
 * Checks the catalogue of page templates and the pages built from them. A template leads to its
 * category, its normalized panel frames and a colour theme; makePage scales the frames into the
 * page's panel area, colours and patterns the panels, and then appends the header, the badge and
 * the samples of the category. Many tests index straight into page.elements and so depend on
 * panels coming first and decorations following in a fixed order. Expected numbers are written out
 * for a page of 612 by 792 unless a test varies the size. The localization lookup is shared state,
 * which the one test that replaces it puts back.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicPageTemplateLayouts.h"
#include "Model/ComicProject.h"

namespace {

// Compares in page units, where scaling leaves small rounding errors, hence the tolerance. The
// label appears in each failure, since the line reported lies in this helper and not at the call.
void expectRect(const CanvasRect& actual, CanvasRect expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// Normalized frames lie between 0 and 1, so the tolerance can be tighter than for page rectangles.
void expectFrame(const NormalizedTemplateRect& actual, NormalizedTemplateRect expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.width, expected.width, 1e-12);
    EXPECT_NEAR(actual.height, expected.height, 1e-12);
}

// Keeps the page's order, so one comparison checks the number, the kinds and the sequence of
// elements.
QList<ComicElementKind> kinds(const ComicPage& page)
{
    QList<ComicElementKind> result;
    for (const auto& element : page.elements)
        result.append(element.kind);
    return result;
}

TEST(ComicPageTemplate, CatalogueHas65TemplatesIn13PerCategoryBlocks)
{
    const auto templates = allCases<ComicPageTemplate>();
    ASSERT_EQ(templates.size(), 65);
    const auto categories = allCases<ComicTemplateCategory>();
    ASSERT_EQ(categories.size(), 5);
    // Integer division turns the position into a block: 0 to 12 give category 0, 13 to 25 give
    // category 1, and 26 opens category 2. Inserting or moving a template shifts all that follow,
    // so each category must keep exactly 13 in a row.
    for (qsizetype i = 0; i < templates.size(); ++i)
        EXPECT_EQ(category(templates[i]), categories[i / 13]) << rawValue(templates[i]).toStdString();

    // Fixed points that would catch a reordering inside a block, which the category loop cannot
    // see.
    EXPECT_EQ(templates.first(), ComicPageTemplate::blank);
    EXPECT_EQ(templates[12], ComicPageTemplate::twelvePanelGrid);
    EXPECT_EQ(templates[26], ComicPageTemplate::centerStage);
    EXPECT_EQ(templates.last(), ComicPageTemplate::socialCarousel);
    EXPECT_EQ(displayName(ComicPageTemplate::heroWithSidebar), QStringLiteral("Hero + Sidebar"));
    EXPECT_EQ(displayName(ComicPageTemplate::singlePanel), QStringLiteral("Full-Page Panel"));
    EXPECT_EQ(displayName(ComicTemplateCategory::editorial), QStringLiteral("Editorial"));
}

TEST(ComicPageTemplate, RawValuesAreExact)
{
    QSet<QString> seen;
    // Each raw value must be unique and lead back to its own template.
    for (auto tmpl : allCases<ComicPageTemplate>()) {
        const QString raw = rawValue(tmpl);
        EXPECT_FALSE(seen.contains(raw));
        seen.insert(raw);
        EXPECT_EQ(enumFromRaw<ComicPageTemplate>(raw), tmpl);
    }
    // Matching is exact: a display name, a different case or an empty string gives no template.
    for (const char16_t* raw : {u"Blank", u"twocolumns", u"Two Columns", u"Hero + Sidebar", u""})
        EXPECT_FALSE(enumFromRaw<ComicPageTemplate>(raw)) << QString::fromUtf16(raw).toStdString();
    EXPECT_EQ(enumFromRaw<ComicTemplateCategory>(u"photos"), ComicTemplateCategory::photos);
    EXPECT_FALSE(enumFromRaw<ComicTemplateCategory>(u"Photos"));
}

TEST(ComicPageTemplate, FramesMatchThePanelCountAndStayInsideTheArea)
{
    for (const auto& row : templateLayoutRows()) {
        SCOPED_TRACE(rawValue(row.tmpl).toStdString());
        const auto frames = normalizedFrames(row.tmpl);
        // The layout row carries its panel count as a separate figure, so frames and count check
        // each other.
        EXPECT_EQ(frames.size(), row.listedPanelCount);
        EXPECT_EQ(panelCount(row.tmpl), row.listedPanelCount);
        // Blank is the one template that may have no frames.
        if (row.tmpl == ComicPageTemplate::blank)
            EXPECT_TRUE(frames.isEmpty());
        else
            EXPECT_TRUE(frames.size() >= 1 && frames.size() <= 12);
        for (const auto& f : frames) {
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_GT(f.width, 0);
            EXPECT_GT(f.height, 0);
            // The right and bottom edges are sums of rounded decimals and may pass 1 by a tiny
            // amount, so the upper bound has slack where the lower one has none.
            EXPECT_LE(f.x + f.width, 1 + 1e-12);
            EXPECT_LE(f.y + f.height, 1 + 1e-12);
        }
    }
}

TEST(ComicPageTemplate, GeneratedLayouts)
{
    // The gap between frames is 0.028 of the area: two columns share 1 - 0.028 = 0.972, so each is
    // 0.486 wide and the second starts at 0.486 + 0.028 = 0.514.
    const auto two = normalizedFrames(ComicPageTemplate::twoColumns);
    ASSERT_EQ(two.size(), 2);
    expectFrame(two[0], {0, 0, 0.486, 1});
    expectFrame(two[1], {0.514, 0, 0.486, 1});

    const auto rows = normalizedFrames(ComicPageTemplate::threePanelStory);
    ASSERT_EQ(rows.size(), 3);
    // Three rows leave 1 - 2 * 0.028 = 0.944 to share, about 0.3147 each, so the second row starts
    // at about 0.3427.
    expectFrame(rows[1], {0, 0.944 / 3 + 0.028, 1, 0.944 / 3});
    expectFrame(rows[2], {0, 2 * (0.944 / 3 + 0.028), 1, 0.944 / 3});

    // Row-major: the fifth frame of a three-column grid is the second column of the second row.
    const auto twelve = normalizedFrames(ComicPageTemplate::twelvePanelGrid);
    ASSERT_EQ(twelve.size(), 12);
    const double w = 0.944 / 3;
    // Four rows have three gaps: (1 - 0.084) / 4 = 0.229.
    const double h = (1 - 3 * 0.028) / 4;
    expectFrame(twelve[4], {w + 0.028, h + 0.028, w, h});
    // Index 11 is 3 * 3 + 2, the last column of the last row, so its offset is two column steps
    // and three row steps.
    expectFrame(twelve[11], {2 * (w + 0.028), 3 * (h + 0.028), w, h});

    // A count of zero in either direction must give an empty list; the size formula would
    // otherwise divide by zero.
    EXPECT_TRUE(ComicTemplateFrames::columns(0).isEmpty());
    EXPECT_TRUE(ComicTemplateFrames::rows(0).isEmpty());
    EXPECT_TRUE(ComicTemplateFrames::grid(0, 3).isEmpty());
    EXPECT_TRUE(ComicTemplateFrames::grid(3, 0).isEmpty());
    // A single column has no gap and fills the area exactly, so plain equality is enough.
    EXPECT_EQ(ComicTemplateFrames::columns(1), (QList<NormalizedTemplateRect>{{0, 0, 1, 1}}));
}

TEST(ComicPageTemplate, HandMadeLayoutsKeepTheirDecimals)
{
    // The thirds of a hand-made row are 0.315 and 0.314, not the generator's computed thirds.
    const auto wide = normalizedFrames(ComicPageTemplate::wideTopTriptych);
    ASSERT_EQ(wide.size(), 4);
    // These frames are compared exactly. The row still adds up with the same gap: 0 + 0.315 +
    // 0.028 = 0.343, where the middle frame starts.
    EXPECT_EQ(wide[1], (NormalizedTemplateRect{0, 0.508, 0.315, 0.492}));
    EXPECT_EQ(wide[2], (NormalizedTemplateRect{0.343, 0.508, 0.314, 0.492}));
    EXPECT_EQ(normalizedFrames(ComicPageTemplate::chaseSeven).last(),
              (NormalizedTemplateRect{0.772, 0.636, 0.228, 0.364}));
    // Some templates share one layout and differ only in name, category or colours; a change to
    // one layout must keep these pairs equal.
    EXPECT_EQ(normalizedFrames(ComicPageTemplate::fivePanelGrid), normalizedFrames(ComicPageTemplate::storyBeatFive));
    for (auto poster : {ComicPageTemplate::chapterOpener, ComicPageTemplate::posterPortrait,
                        ComicPageTemplate::moviePoster, ComicPageTemplate::albumCover})
        EXPECT_EQ(normalizedFrames(poster), normalizedFrames(ComicPageTemplate::singlePanel));
}

TEST(ComicPageTemplate, ThemesFollowThePositionInTheCategory)
{
    // The theme is chosen by the position within the category modulo seven. The twelve-panel grid
    // is at position 12, so it takes slot 12 % 7 = 5. The social carousel has the same position
    // and slot but other colours, because each category has its own set.
    struct Case {
        ComicPageTemplate tmpl;
        const char* pageHex;
        QStringList panelHexes;
    } cases[] = {
        {ComicPageTemplate::blank, "#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC"}},
        {ComicPageTemplate::singlePanel, "#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC"}}, // wraps after seven
        {ComicPageTemplate::fourPanelGrid, "#FFFDF5", {"#FFE072", "#A9D6FF", "#FFB7AE", "#BDE8D1"}},
        {ComicPageTemplate::heroWithSidebar, "#F9F7FF", {"#DDD5FF", "#FFDDBD", "#BDE9E6"}},
        {ComicPageTemplate::twelvePanelGrid, "#FFF8F2", {"#FFD0A8", "#C9E2FF", "#E7D1F2"}},
        {ComicPageTemplate::leftRail, "#FFF9F3", {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF"}},
        {ComicPageTemplate::socialCarousel, "#F7F9FC", {"#D6DCE5", "#F2D27E", "#C6DFDD"}}, // 13th: slot 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.tmpl).toStdString());
        const auto theme = colorTheme(c.tmpl);
        EXPECT_EQ(theme.pageHex, QString::fromLatin1(c.pageHex));
        EXPECT_EQ(theme.panelHexes, c.panelHexes);
    }
}

TEST(ComicPageTemplate, CategoryTextsAndSearch)
{
    for (auto tmpl : allCases<ComicPageTemplate>()) {
        // The category's numeric value times 13 is the index of its first template, which holds
        // only while the category enum follows the order of the blocks.
        const auto first = allCases<ComicPageTemplate>()[int(category(tmpl)) * 13];
        EXPECT_EQ(summary(tmpl), summary(first));
        EXPECT_EQ(systemImage(tmpl), systemImage(first));
        EXPECT_EQ(symbolName(tmpl), systemImage(tmpl));
    }
    EXPECT_EQ(systemImage(ComicPageTemplate::topSplash), QStringLiteral("book.pages"));
    EXPECT_EQ(summary(ComicPageTemplate::leftRail),
              QStringLiteral("Uneven rhythms and strong focal panels for energetic scenes."));
    // The search text is the display name, the summary and the category name joined by spaces, all
    // in lower case.
    EXPECT_EQ(searchableText(ComicPageTemplate::beforeAfter),
              QStringLiteral("before & after large image areas for travel, family, and portrait stories. photos"));

    // Display names, summaries and category names are all looked up before lower-casing.
    ComicLocalization::setLookup([](const QString& key) { return QStringLiteral("X") + key; });
    EXPECT_EQ(searchableText(ComicPageTemplate::twoRows),
              QStringLiteral("xtwo rows xa dependable panel system for everyday comics. xessentials"));
    // Two rows give two panels, so index 2 is the header. Its name is translated first and put
    // into capitals afterwards, which is why the X stays in front.
    EXPECT_EQ(makePage(ComicPageTemplate::twoRows, 1, 612, 792).elements[2].text, QStringLiteral("XTWO ROWS"));
    // The lookup is global, so leaving it set would put an X before the texts that later tests
    // compare. The checks above are EXPECTs, which never return early, so this line is reached.
    ComicLocalization::setLookup({});
}

TEST(ComicPageTemplate, HeroWithSidebarPage)
{
    const ComicPage page = makePage(ComicPageTemplate::heroWithSidebar, 3, 612, 792);
    EXPECT_EQ(page.name, QStringLiteral("Page 3"));
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.height, 792);
    EXPECT_EQ(page.backgroundHex, QStringLiteral("#F9F7FF"));
    EXPECT_EQ(page.bleed, 0.0);
    EXPECT_EQ(page.safeAreaInset, 18.0);
    EXPECT_EQ(page.guides, QList<ComicGuide>());
    EXPECT_FALSE(page.masterPageID || page.spreadIdentifier || page.texture);
    EXPECT_FALSE(page.id.isNull());

    // Fixes the order on which the indices below rely: panels 0 to 2, header 3, badge 4, sample
    // balloon 5.
    ASSERT_EQ(kinds(page), (QList<ComicElementKind>{ComicElementKind::panel, ComicElementKind::panel,
                                                    ComicElementKind::panel, ComicElementKind::lettering,
                                                    ComicElementKind::caption, ComicElementKind::balloon}));
    const auto& e = page.elements;
    // The panel area has margins of 28 at the left, right and bottom and starts at 100 from the
    // top: 612 - 56 = 556 wide and 792 - 128 = 664 high. The hero panel is 0.64 of that width,
    // 355.84. The sidebar starts at 28 + 0.668 * 556 = 399.408, and its lower panel at 100 + 0.514
    // * 664 = 441.296.
    expectRect(e[0].frame, {28, 100, 355.84, 664}, "hero panel");
    expectRect(e[1].frame, {399.408, 100, 184.592, 322.704}, "upper sidebar panel");
    expectRect(e[2].frame, {399.408, 441.296, 184.592, 322.704}, "lower sidebar panel");
    expectRect(e[3].frame, {28, 12, 390, 58}, "header lettering");
    expectRect(e[4].frame, {434, 20, 150, 38}, "badge");
    expectRect(e[5].frame, {46, 122, 158, 88}, "sample balloon");

    // The theme has as many colours as the page has panels, so each is used once, in order.
    const char* fills[] = {"#DDD5FF", "#FFDDBD", "#BDE9E6"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e[i].fillHex, QString::fromLatin1(fills[i]));
        EXPECT_EQ(e[i].strokeHex, QStringLiteral("#1F2328"));
        EXPECT_EQ(e[i].strokeWidth, 2);
        EXPECT_EQ(e[i].fillPattern, ComicFillPattern::none);
        EXPECT_EQ(e[i].text, QString());
        EXPECT_FALSE(e[i].fontName);
    }

    EXPECT_EQ(e[3].text, QStringLiteral("HERO + SIDEBAR"));
    EXPECT_EQ(e[3].fontName, QStringLiteral("Bangers-Regular"));
    EXPECT_EQ(e[3].fontSize, 31.0);
    EXPECT_EQ(e[3].strokeWidth, 0);
    EXPECT_EQ(e[3].letteringLineSpacing, 2.0);
    EXPECT_EQ(e[3].letteringShear, 0.0);
    EXPECT_EQ(e[3].letteringDepth, 0.0);

    EXPECT_EQ(e[4].text, QStringLiteral("ADD YOUR PHOTOS"));
    EXPECT_EQ(e[4].fontName, QStringLiteral("BebasNeue-Regular"));
    EXPECT_FALSE(e[4].decorativeCapEnabled);

    EXPECT_EQ(e[5].text, QStringLiteral("YOUR STORY!"));
    EXPECT_EQ(e[5].strokeWidth, 2.5);
    EXPECT_EQ(e[5].balloonTailAnchor, 0.72);
    EXPECT_EQ(e[5].balloonTailLength, 0.22);
    EXPECT_EQ(e[5].balloonTailWidth, 0.24);
    EXPECT_FALSE(e[5].balloonTailReversed);

    // Values every template element shares; image and link fields stay absent.
    for (const auto& element : e) {
        EXPECT_EQ(element.cornerRadius, 0);
        EXPECT_EQ(element.opacity, 1);
        EXPECT_EQ(element.blendMode, ComicBlendMode::normal);
        EXPECT_EQ(element.balloonBubbleCount, 1);
        EXPECT_EQ(element.letteringMode, ComicLetteringMode::block);
        EXPECT_EQ(element.strokeStyle, ComicStrokeStyle::clean);
        EXPECT_EQ(element.isPinned, false);
        // The fields are tested together, so a failure tells that one of them is set but not
        // which.
        EXPECT_FALSE(element.imageData || element.imageContentMode || element.balloonTails || element.attachedPanelID
                     || element.textRuns || element.fillPresetID || element.scriptElementID);
    }
}

TEST(ComicPageTemplate, BlankPageHasNoElements)
{
    const ComicPage page = makePage(ComicPageTemplate::blank, 7, 612, 792);
    // Blank gets no header, badge or samples either, but still takes its name from the page number
    // and its background from the theme.
    EXPECT_TRUE(page.elements.isEmpty());
    EXPECT_EQ(page.backgroundHex, QStringLiteral("#FFFDF9"));
    EXPECT_EQ(page.name, QStringLiteral("Page 7"));
}

TEST(ComicPageTemplate, PagesDifferOnlyInTheirIds)
{
    ComicPage first = makePage(ComicPageTemplate::villainReveal, 2, 612, 792);
    ComicPage second = makePage(ComicPageTemplate::villainReveal, 2, 612, 792);
    EXPECT_NE(first.id, second.id);
    ASSERT_EQ(first.elements.size(), second.elements.size());
    // Every page and element id goes into one set; a repeated id would make the set smaller than
    // the total expected below.
    QSet<QUuid> ids{first.id, second.id};
    for (qsizetype i = 0; i < first.elements.size(); ++i) {
        ids.insert(first.elements[i].id);
        ids.insert(second.elements[i].id);
        // Ids are made equal only after both have been recorded. With them out of the way, the
        // comparison of whole pages at the end covers all other fields.
        second.elements.writable(i).id = first.elements[i].id;
    }
    // Two page ids plus one id for each element of both pages.
    EXPECT_EQ(ids.size(), 2 + 2 * first.elements.size());
    second.id = first.id;
    EXPECT_EQ(first, second);
}

TEST(ComicPageTemplate, PanelColoursAndPatternsCycle)
{
    const ComicPage grid = makePage(ComicPageTemplate::twelvePanelGrid, 1, 612, 792);
    const char* colours[] = {"#FFD0A8", "#C9E2FF", "#E7D1F2"};
    for (int i = 0; i < 12; ++i) {
        // Three colours over twelve panels: panel 3 gets the first colour again, since 3 % 3 = 0.
        EXPECT_EQ(grid.elements[i].fillHex, QString::fromLatin1(colours[i % 3]));
        EXPECT_EQ(grid.elements[i].fillPattern, ComicFillPattern::none);
    }

    // Patterns repeat by panel index in a cycle that differs between these templates: two steps
    // for the family album, three for the others. The fourth panel of leftRail is therefore back
    // at speedlines.
    struct Case {
        ComicPageTemplate tmpl;
        QList<ComicFillPattern> patterns;
    } cases[] = {
        {ComicPageTemplate::dialogueSix, {ComicFillPattern::paper, ComicFillPattern::none, ComicFillPattern::halftone,
                                          ComicFillPattern::paper, ComicFillPattern::none, ComicFillPattern::halftone}},
        {ComicPageTemplate::familyAlbumFive, {ComicFillPattern::none, ComicFillPattern::paper, ComicFillPattern::none,
                                              ComicFillPattern::paper, ComicFillPattern::none}},
        {ComicPageTemplate::leftRail, {ComicFillPattern::speedlines, ComicFillPattern::halftone, ComicFillPattern::none,
                                       ComicFillPattern::speedlines}},
        {ComicPageTemplate::recipeCard, {ComicFillPattern::crosshatch, ComicFillPattern::none, ComicFillPattern::paper,
                                         ComicFillPattern::crosshatch}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.tmpl).toStdString());
        const ComicPage page = makePage(c.tmpl, 1, 612, 792);
        // Indexing from the start of the page works because the panels precede the decorations.
        for (qsizetype i = 0; i < c.patterns.size(); ++i)
            EXPECT_EQ(page.elements[i].fillPattern, c.patterns[i]);
    }
    // The fourth colour of a four-colour theme is used before the cycle restarts.
    const ComicPage rail = makePage(ComicPageTemplate::leftRail, 1, 612, 792);
    // The colour and pattern cycles run independently: this panel has the fourth colour but the
    // first pattern.
    EXPECT_EQ(rail.elements[3].fillHex, QStringLiteral("#C4D5FF"));
}

TEST(ComicPageTemplate, DecorationsOfEachCategory)
{
    // The rows differ in length: the story and action pages carry four decorations, the photo and
    // editorial pages three.
    struct Case {
        ComicPageTemplate tmpl;
        QList<ComicElementKind> kinds;
        QStringList texts;
    } cases[] = {
        {ComicPageTemplate::topSplash,
         {ComicElementKind::lettering, ComicElementKind::balloon, ComicElementKind::caption, ComicElementKind::balloon},
         {"OPENING SPLASH", "A NEW STORY!", QStringLiteral("ONCE UPON A MOMENT") + QChar(0x2026), "WHAT HAPPENS NEXT?"}},
        {ComicPageTemplate::centerStage,
         {ComicElementKind::lettering, ComicElementKind::caption, ComicElementKind::caption},
         {"CENTER STAGE", "YOUR MOMENTS", "A DAY TO REMEMBER"}},
        {ComicPageTemplate::leftRail,
         {ComicElementKind::lettering, ComicElementKind::balloon, ComicElementKind::balloon, ComicElementKind::lettering},
         {"LEFT ACTION RAIL", "LET'S GO!", "LOOK OUT!", "KAPOW!"}},
        {ComicPageTemplate::tutorialSix,
         {ComicElementKind::lettering, ComicElementKind::caption, ComicElementKind::caption},
         {"TUTORIAL STEPS", "ADD YOUR STORY", "THE STORY AT A GLANCE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.tmpl).toStdString());
        const ComicPage page = makePage(c.tmpl, 1, 612, 792);
        // Skips the panels, so the expected lists hold for a category whatever the panel count of
        // the template.
        const auto decorations = page.elements.mid(panelCount(c.tmpl));
        ASSERT_EQ(decorations.size(), c.kinds.size());
        for (qsizetype i = 0; i < decorations.size(); ++i) {
            EXPECT_EQ(decorations[i].kind, c.kinds[i]);
            EXPECT_EQ(decorations[i].text, c.texts[i]);
        }
    }

    // Story: a reversed balloon badge and a right-aligned sample balloon.
    const ComicPage story = makePage(ComicPageTemplate::topSplash, 1, 612, 792);
    // topSplash has three panels, so the header is element 3, the badge 4, the caption 5 and the
    // sample balloon 6.
    const auto& badge = story.elements[4];
    expectRect(badge.frame, {434, 9, 150, 58}, "story badge");
    EXPECT_EQ(badge.balloonTailAnchor, 0.72);
    EXPECT_FALSE(badge.balloonTailReversed);
    const auto& caption = story.elements[5];
    expectRect(caption.frame, {42, 114, 230, 54}, "story caption");
    EXPECT_EQ(caption.decorativeCapEnabled, true);
    const auto& balloon = story.elements[6];
    // Right-aligned with the panel area: 412 + 172 = 584, which is the page width less the margin
    // of 28.
    expectRect(balloon.frame, {412, 192, 172, 96}, "story balloon");
    // Of the two story balloons only this one has its tail reversed.
    EXPECT_EQ(balloon.balloonTailReversed, true);

    // Action: the header is sheared and deep, the sample lettering tilted.
    const ComicPage action = makePage(ComicPageTemplate::leftRail, 1, 612, 792);
    // leftRail has four panels, which puts the header at index 4 and the badge at 5.
    EXPECT_EQ(action.elements[4].fillHex, QStringLiteral("#FF6B57"));
    EXPECT_EQ(action.elements[4].letteringShear, 0.16);
    EXPECT_EQ(action.elements[4].letteringDepth, 4.0);
    const auto& kapow = action.elements.last();
    // Ends at the right margin like the story balloon: 336 + 248 = 584.
    expectRect(kapow.frame, {336, 310, 248, 116}, "action lettering");
    EXPECT_EQ(kapow.rotationDegrees, -7);
    EXPECT_EQ(kapow.letteringLineSpacing, 1.0);
    EXPECT_EQ(kapow.letteringShear, 0.18);
    EXPECT_EQ(kapow.letteringDepth, 8.0);
    EXPECT_EQ(kapow.fontSize, 48.0);
    // This is the badge, whose tail is reversed here, unlike that of the story badge.
    EXPECT_EQ(action.elements[5].balloonTailReversed, true);
}

TEST(ComicPageTemplate, WidthsFollowThePageWidth)
{
    // The header is the page width less 222, but at least 180: 612 gives 390, 402 gives exactly
    // 180, and 400 would give 178 and is held at 180. The balloon is 0.34 of the panel area's
    // width, but at most 158: for 402 that is 0.34 * 346 = 117.64, while 612 would give 189.04 and
    // is cut to 158.
    struct Case {
        double pageWidth;
        double headerWidth;
        double balloonWidth;
    } cases[] = {
        {612, 390, 158},
        {402, 180, 117.64},
        {400, 180, 116.96},
        {300, 180, 82.96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageWidth);
        const ComicPage page = makePage(ComicPageTemplate::twoColumns, 1, c.pageWidth, 792);
        EXPECT_NEAR(page.elements[2].frame.width(), c.headerWidth, 1e-9);
        // The badge keeps its width of 150 and the right margin of 28, so its left edge is always
        // 178 from the right side of the page.
        EXPECT_NEAR(page.elements[3].frame.minX(), c.pageWidth - 178, 1e-9);
        EXPECT_NEAR(page.elements[4].frame.width(), c.balloonWidth, 1e-9);
    }
}

// Pages too short or narrow for the layout would give panels of zero or negative size, which
// a reopened project refuses; every element stays at least one point on each side.
TEST(ComicPageTemplate, TinyPagesStillGiveElementsOfAtLeastOnePoint)
{
    // Margins take 128 of the height and 56 of the width. A height of 100 leaves -28 and 128
    // leaves exactly 0; a page 40 wide leaves -16, and 72 by 72 is wide enough but too short.
    const CanvasSize sizes[] = {{612, 100}, {612, 128}, {72, 72}, {40, 792}};
    for (auto tmpl : allCases<ComicPageTemplate>()) {
        for (const auto size : sizes) {
            const ComicPage page = makePage(tmpl, 1, size.width, size.height);
            // The bracketed condition adds 1 for story and action, which have a fourth decoration.
            // The conditional covers the whole sum, so blank expects 0. Elements must not be
            // dropped on small pages, only kept at the minimum size.
            EXPECT_EQ(page.elements.size(), tmpl == ComicPageTemplate::blank ? 0 : panelCount(tmpl) + 3
                          + (category(tmpl) == ComicTemplateCategory::story || category(tmpl) == ComicTemplateCategory::action));
            for (const auto& element : page.elements) {
                EXPECT_GE(element.frame.width(), 1) << rawValue(tmpl).toStdString() << " " << size.width << "x" << size.height;
                EXPECT_GE(element.frame.height(), 1) << rawValue(tmpl).toStdString() << " " << size.width << "x" << size.height;
            }
        }
    }
    // The short pages are accepted when the project is opened again.
    QList<ComicPage> shortPages;
    // The list's size before each append gives the page number, so pages are numbered from 1
    // without gaps.
    for (auto tmpl : allCases<ComicPageTemplate>())
        shortPages.append(makePage(tmpl, shortPages.size() + 1, 612, 100));
    const ComicProject project(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Short"),
                               QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc(), shortPages);
    // Puts the pages of all templates through the check made on loading, which throws when it
    // refuses a project.
    EXPECT_NO_THROW(project.validateForLoading());

    // A page tall enough keeps the exact layout.
    const ComicPage tall = makePage(ComicPageTemplate::singlePanel, 1, 612, 200);
    expectRect(tall.elements[0].frame, {28, 100, 556, 72}, "single panel");
}
}
