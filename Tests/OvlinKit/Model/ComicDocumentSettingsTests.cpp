/*
 * Covers the defaults of new document settings and the pairing of pages in each display mode. The
 * defaults depend on Qt's process-wide default locale, so that test swaps it within a scope and
 * restores it afterwards. The pairing functions take just a mode, a selected index and a page
 * count, and are checked together from one table.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "Model/ComicDocumentSettings.h"

namespace {

// `saved` is default-constructed, which copies the current default locale, and members are
// initialised before the constructor body runs. It therefore holds the earlier locale, which the
// destructor puts back even when a test leaves its scope early.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(saved); }

private:
    QLocale saved;
};

TEST(ComicDocumentSettings, DefaultsFollowTheCurrentLocale)
{
    {
        // Must come before the settings are built, since their language code is taken from the
        // default locale. The territory is dropped: "de", not "de_CH".
        ScopedDefaultLocale german(QLocale(QLocale::German, QLocale::Switzerland));
        const ComicDocumentSettings settings;
        EXPECT_EQ(settings.languageCode, QStringLiteral("de"));
        EXPECT_EQ(settings.displayMode, ComicPageDisplayMode::single);
        EXPECT_EQ(settings.readingDirection, std::optional(ComicReadingDirection::leftToRight));
        EXPECT_FALSE(settings.author.has_value());
        EXPECT_FALSE(settings.publisher.has_value());
        EXPECT_EQ(settings.defaultBleed, 0);
        EXPECT_TRUE(settings.snapToGuides);
        EXPECT_TRUE(settings.showRulers);
    }
    {
        ScopedDefaultLocale c(QLocale::c());
        EXPECT_EQ(ComicDocumentSettings().languageCode, QStringLiteral("en"));
    }
}

TEST(ComicDocumentSettings, CompanionPages)
{
    using M = ComicPageDisplayMode;
    struct Case {
        M mode;
        qint64 selected;
        qint64 count;
        std::optional<qint64> companion;
        bool precedes;
    };
    const std::nullopt_t none = std::nullopt;
    // Facing pairs are fixed as (0, 1), (2, 3) and so on, which leaves page 4 of 5 alone. Two-up
    // pairs the selected page with the next one, and the last page falls back on the one before: 4
    // of 5 gives 3. `precedes` is true just where the companion has the lower index.
    const Case cases[] = {
        {M::facing, 0, 5, 1, false}, {M::facing, 1, 5, 0, true},  {M::facing, 2, 5, 3, false},
        {M::facing, 3, 5, 2, true},  {M::facing, 4, 5, none, false}, {M::facing, 3, 4, 2, true},
        {M::twoUp, 0, 5, 1, false},  {M::twoUp, 1, 5, 2, false},  {M::twoUp, 3, 5, 4, false},
        {M::twoUp, 4, 5, 3, true},   {M::twoUp, 0, 2, 1, false},  {M::twoUp, 1, 2, 0, true},
        {M::single, 0, 5, none, false}, {M::single, 4, 5, none, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(companionPageIndex(c.mode, c.selected, c.count), c.companion)
            << rawValue(c.mode).toStdString() << " " << c.selected << "/" << c.count;
        EXPECT_EQ(companionPrecedesCurrent(c.mode, c.selected, c.count), c.precedes)
            << rawValue(c.mode).toStdString() << " " << c.selected << "/" << c.count;
    }

    // One page, an empty project and positions outside the list never pair, in any mode.
    const std::pair<qint64, qint64> outside[] = {{0, 1}, {0, 0}, {-1, 5}, {5, 5}, {99, 5}};
    for (M mode : allCases<M>())
        for (auto [selected, count] : outside) {
            EXPECT_EQ(companionPageIndex(mode, selected, count), std::nullopt) << selected << "/" << count;
            EXPECT_FALSE(companionPrecedesCurrent(mode, selected, count));
        }
}

}
