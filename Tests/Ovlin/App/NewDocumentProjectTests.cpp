/*
 * Checks what a new document contains: its default values, which parts differ from one new
 * document to the next, and how the locale sets its language. The locale and the clock are
 * process-wide, so the tests replace them for a limited stretch and put them back.
 */
#include <QLocale>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Model/ComicEnvironment.h"

namespace {

// Flattens the IDs in page order and then element order, so two equal lists also mean equal order.
QList<QUuid> elementIDs(const ComicProject& project)
{
    QList<QUuid> ids;
    for (const ComicPage& page : project.pages) {
        for (const ComicElement& element : page.elements)
            ids.append(element.id);
    }
    return ids;
}

// Swaps the default locale for the life of the object. m_saved is constructed before the
// constructor body runs, and a default-constructed QLocale copies the current default, so it holds
// the locale from before the swap.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

}

TEST(NewDocumentProject, HoldsTheNewDocumentValues)
{
    // Pins the locale, since the expected language code depends on it.
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ComicProject project = OvlinDocument::newDocumentProject();

    EXPECT_EQ(project.formatVersion, 2);
    EXPECT_FALSE(project.id.isNull());
    EXPECT_EQ(project.title, QStringLiteral("Untitled Comic"));
    EXPECT_TRUE(project.createdAt.isValid());
    // Not a strict comparison, because two readings of the real clock can give the same time.
    EXPECT_GE(project.modifiedAt, project.createdAt);
    ASSERT_EQ(project.pages.size(), 1);
    EXPECT_EQ(project.pages.first(), ComicPage::sample());
    EXPECT_FALSE(project.script.has_value());
    ASSERT_TRUE(project.masterPages.has_value());
    EXPECT_TRUE(project.masterPages->isEmpty());
    EXPECT_EQ(project.styles, ComicElementStyle::builtInStyles());
    EXPECT_EQ(project.styles->size(), 12);

    ASSERT_TRUE(project.documentSettings.has_value());
    const ComicDocumentSettings& settings = *project.documentSettings;
    EXPECT_EQ(settings.displayMode, ComicPageDisplayMode::single);
    EXPECT_EQ(settings.languageCode, QStringLiteral("en"));
    EXPECT_FALSE(settings.author.has_value());
    EXPECT_FALSE(settings.publisher.has_value());
    EXPECT_EQ(settings.readingDirection, ComicReadingDirection::leftToRight);
    EXPECT_EQ(settings.defaultBleed, 0);
    EXPECT_TRUE(settings.snapToGuides);
    EXPECT_TRUE(settings.showRulers);
}

TEST(NewDocumentProject, EachNewDocumentHasItsOwnIdentityAndTheSameContent)
{
    QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    // Each reading moves the time on by one second, so no two readings are equal. A createdAt of
    // 03:04:06 is followed by a modifiedAt of 03:04:07.
    ComicClock::setSource([&now] { return now = now.addSecs(1); });
    const OvlinDocument first;
    const OvlinDocument second;
    // The source refers to the local variable now, so it is replaced before that goes out of
    // scope.
    ComicClock::setSource({});

    EXPECT_NE(first.project().id, second.project().id);
    EXPECT_NE(first.project().createdAt, second.project().createdAt);
    // modifiedAt is read just after createdAt.
    EXPECT_EQ(first.project().modifiedAt, first.project().createdAt.addSecs(1));
    EXPECT_EQ(first.project().title, second.project().title);
    EXPECT_EQ(first.project().pages, second.project().pages);
    // Only the project's own ID is new; the elements on the first page carry the same IDs in both
    // documents.
    EXPECT_EQ(elementIDs(first.project()), elementIDs(second.project()));
    EXPECT_EQ(first.project().styles, second.project().styles);
    EXPECT_FALSE(first.isModified());
    EXPECT_FALSE(first.hasFile());
}

TEST(NewDocumentProject, TakesTheLanguageOfTheCurrentLocale)
{
    {
        LocaleScope french(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(OvlinDocument::newDocumentProject().documentSettings->languageCode,
                  QStringLiteral("fr"));
    }
    {
        // The C locale names no actual language, and the new document then gets English.
        LocaleScope c(QLocale::c());
        EXPECT_EQ(OvlinDocument::newDocumentProject().documentSettings->languageCode,
                  QStringLiteral("en"));
    }
}
