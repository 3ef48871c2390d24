/*
 * Checks a template library that keeps its list in memory, newest first and at most 40 long, and
 * stores the whole list as JSON bytes under one settings key. The fixture seeds or inspects the
 * settings file through short-lived QSettings objects, while the library under test works through
 * one that the fixture holds. Tests therefore store their seed first, call library() next, and
 * sync before they look at the file. The cases cover refused values, the length limit, name and
 * page clean-up, deletion, the byte format and failed encoding.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "Model/ComicEnvironment.h"
#include "Model/ComicProject.h"
#include "Story/SettingsCustomTemplateLibrary.h"
#include "OvlinKit/TestSupport.h"

namespace {

using Templates = QList<ComicCustomPageTemplate>;
// The list lives under key; a value the library refuses is moved to asideKey.
const QString& key = SettingsCustomTemplateLibrary::storageKey;
const QString& asideKey = SettingsCustomTemplateLibrary::unreadableKey;

// A page with a caption whose text holds a slash, and an imported picture.
ComicPage samplePage(const QString& caption = QStringLiteral("either/or"))
{
    ComicPage page = ComicPage::blank(1);
    page.name = QStringLiteral("Cover");
    ComicElement text = OvlinTest::elementAt(ComicElementKind::caption, CanvasRect{40, 40, 200, 80});
    text.text = caption;
    page.elements.append(text);
    ComicElement picture = OvlinTest::elementAt(ComicElementKind::image, CanvasRect{40, 200, 300, 300});
    picture.imageData = QByteArray("not really a picture");
    page.elements.append(picture);
    return page;
}

// Index 0 counts as the newest, because the library reads the list newest first: with a count of
// 45, T0 is the newest and T44 the oldest. Every template gets an id of its own.
Templates numberedTemplates(int count)
{
    Templates templates;
    for (int index = 0; index < count; ++index)
        templates.append(ComicCustomPageTemplate::fromPage(ComicIdentifiers::make(),
                                                           QStringLiteral("T%1").arg(index), samplePage()));
    return templates;
}

QStringList names(const Templates& templates)
{
    QStringList result;
    for (const ComicCustomPageTemplate& pageTemplate : templates)
        result.append(pageTemplate.name);
    return result;
}

// The settings live in a file of their own; each library or check opens it afresh, as another
// run of the application would.
class SettingsCustomTemplateLibraryTest : public ::testing::Test {
protected:
    QString settingsPath() const { return m_folder.filePath(QStringLiteral("settings.ini")); }

    std::unique_ptr<QSettings> openSettings() const
    {
        return std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat);
    }

    // The value reaches the file when the local settings object is destroyed at the end of the
    // call, since QSettings writes pending changes in its destructor.
    void store(const QString& storeKey, const QVariant& value) const
    {
        auto settings = openSettings();
        settings->setValue(storeKey, value);
    }
    void storeTemplates(const Templates& templates) const
    {
        // The result is dereferenced unchecked, so the templates must be encodable; a page with a
        // NaN width, for instance, would not do.
        store(key, *SettingsCustomTemplateLibrary::encode(templates));
    }

    QVariant stored(const QString& storeKey = key) const { return openSettings()->value(storeKey); }
    // Usable only when the stored value decodes; a test that expects a refused value has to look
    // at stored() instead.
    Templates storedTemplates() const { return *SettingsCustomTemplateLibrary::decode(stored()); }

    // A library over the settings file, kept with its settings.
    SettingsCustomTemplateLibrary& library()
    {
        // Built on the first call and reused afterwards, so whatever the library is meant to load
        // must be in the file before that call.
        if (!m_library) {
            m_settings = openSettings();
            m_library = std::make_unique<SettingsCustomTemplateLibrary>(*m_settings);
        }
        return *m_library;
    }
    // Needs an earlier call to library(), which is what fills m_settings.
    void sync() { m_settings->sync(); }

private:
    // Members are destroyed in reverse order: the library goes before the settings it was built
    // on, and the settings can still write their pending changes before the folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<SettingsCustomTemplateLibrary> m_library;
};

TEST_F(SettingsCustomTemplateLibraryTest, NoValueGivesAnEmptyListAndWritesNothing)
{
    EXPECT_TRUE(library().templates().isEmpty());
    sync();
    // With no keys at all, neither an empty list nor a set-aside value can have been written.
    EXPECT_TRUE(openSettings()->allKeys().isEmpty());
}

// Each of these values is refused whole; it stays as it was until the first write, which sets
// it aside unchanged before storing the new list.
TEST_F(SettingsCustomTemplateLibraryTest, UnreadableValuesGiveAnEmptyListAndAreSetAsideOnTheFirstWrite)
{
    // Valid bytes for T0 and T1. Each altered copy below differs from them in one detail, so a
    // refusal can only come from that detail.
    const QByteArray good = *SettingsCustomTemplateLibrary::encode(numberedTemplates(2));
    QJsonArray withoutPage = QJsonDocument::fromJson(good).array();
    // toObject returns a copy, so the entry is edited and then put back into the array.
    QJsonObject second = withoutPage[1].toObject();
    // Only the second of two entries is damaged, which shows that one bad entry costs the whole
    // list rather than just itself.
    second.remove(QStringLiteral("page"));
    withoutPage[1] = second;
    QJsonArray braced = QJsonDocument::fromJson(good).array();
    QJsonObject first = braced[0].toObject();
    // Still a valid upper-case UUID; the braces alone make it unacceptable, as the library writes
    // ids without them.
    first[QStringLiteral("id")] = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    braced[0] = first;
    Templates narrow = numberedTemplates(1);
    // A zero width can be encoded but is refused on decoding, unlike NaN, which already fails to
    // encode.
    narrow[0].page.width = 0;

    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"a string", QString::fromUtf8(good)},
        {"not JSON", QByteArray("[{")},
        {"an object, not an array", QByteArray("{}")},
        {"an object without \"page\"", QJsonDocument(withoutPage).toJson(QJsonDocument::Compact)},
        {"a braced id", QJsonDocument(braced).toJson(QJsonDocument::Compact)},
        {"a page 0 points wide", *SettingsCustomTemplateLibrary::encode(narrow)},
    };
    for (const auto& unreadable : cases) {
        SCOPED_TRACE(unreadable.what);
        // Every case has its own file, so a value set aside by an earlier case cannot satisfy a
        // later check.
        QTemporaryDir folder;
        QSettings settings(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        settings.setValue(key, unreadable.value);
        SettingsCustomTemplateLibrary templates(settings);
        EXPECT_TRUE(templates.templates().isEmpty());
        EXPECT_EQ(settings.value(key), unreadable.value);
        EXPECT_FALSE(settings.contains(asideKey));

        templates.save(QStringLiteral("New"), samplePage());
        EXPECT_EQ(settings.value(asideKey), unreadable.value);
        // New stands alone: the intact entries of a partly damaged list are not rescued into the
        // new one.
        EXPECT_EQ(names(*SettingsCustomTemplateLibrary::decode(settings.value(key))), QStringList{"New"});
    }
}

TEST_F(SettingsCustomTemplateLibraryTest, KeepsTheNewestFortyOfALongerStoredList)
{
    const Templates stored45 = numberedTemplates(45);
    storeTemplates(stored45);
    // Of T0 to T44, the library takes T0 to T39.
    ASSERT_EQ(library().templates(), stored45.first(40));

    library().save(QStringLiteral("Newest"), samplePage());
    sync();
    const Templates afterSave = storedTemplates();
    ASSERT_EQ(afterSave.size(), 40);
    EXPECT_EQ(afterSave[0].name, "Newest");
    // The new template takes one of the 40 places, so T0 to T38 remain and T39 goes too.
    EXPECT_EQ(afterSave.mid(1), stored45.first(39));
    // A list that is too long is still readable, so cutting it does not count as refusing it.
    EXPECT_FALSE(openSettings()->contains(asideKey));
}

TEST_F(SettingsCustomTemplateLibraryTest, DeletingFromALongerStoredListLeavesTheOther39)
{
    const Templates stored45 = numberedTemplates(45);
    storeTemplates(stored45);
    library().deleteTemplate(stored45[3].id);
    sync();
    // The cut to 40 comes before the deletion: T0 to T39 without T3 leaves 39, and T40 does not
    // move up to fill the gap.
    Templates expected = stored45.first(40);
    expected.removeAt(3);
    EXPECT_EQ(storedTemplates(), expected);
}

TEST_F(SettingsCustomTemplateLibraryTest, ASaveAtFortyDropsTheOldest)
{
    const Templates stored40 = numberedTemplates(40);
    storeTemplates(stored40);
    const ComicCustomPageTemplate saved = library().save(QStringLiteral("Newest"), samplePage());
    ASSERT_EQ(library().templates().size(), 40);
    EXPECT_EQ(library().templates().first(), saved);
    // T0 to T38 follow the new template; T39, the last in the list, is the one dropped.
    EXPECT_EQ(library().templates().mid(1), stored40.first(39));
}

TEST_F(SettingsCustomTemplateLibraryTest, SaveTrimsTheNameAndCleansThePage)
{
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral(" Cover \n"), QStringLiteral("Cover")},
        {QStringLiteral("\t\u00A0\u2028 \r\n"), QStringLiteral("My Page Template")},
        {QString(), QStringLiteral("My Page Template")},
        {QStringLiteral(" A  B "), QStringLiteral("A  B")},
    };
    // All passes save into the same library, so the list grows and each new template must appear
    // at its front.
    for (const auto& name : cases) {
        SCOPED_TRACE(name.typed.toStdString());
        const ComicCustomPageTemplate saved = library().save(name.typed, samplePage());
        EXPECT_EQ(saved.name, name.stored);
        EXPECT_EQ(library().templates().first(), saved);
    }
    const ComicCustomPageTemplate saved = library().templates().first();
    // samplePage calls its page Cover, so save must have replaced the page's own name; the typed
    // name goes to the template instead.
    EXPECT_EQ(saved.page.name, "Template");
    ASSERT_EQ(saved.page.elements.size(), 1); // the picture is gone
    EXPECT_EQ(saved.page.elements[0].kind, ComicElementKind::caption);
    EXPECT_TRUE(OvlinTest::allIDs(saved.page).intersect(OvlinTest::allIDs(samplePage())).isEmpty());
}

TEST_F(SettingsCustomTemplateLibraryTest, TwoSavesUnderOneNameMakeTwoTemplates)
{
    // Templates are told apart by id, so a repeated name neither replaces nor renames the earlier
    // one.
    const QUuid first = library().save(QStringLiteral("Same"), samplePage()).id;
    const QUuid second = library().save(QStringLiteral("Same"), samplePage()).id;
    EXPECT_NE(first, second);
    EXPECT_EQ(names(library().templates()), (QStringList{"Same", "Same"}));
}

TEST_F(SettingsCustomTemplateLibraryTest, DeleteRemovesEveryMatchAndAlwaysRewrites)
{
    Templates templates = numberedTemplates(3);
    // T0 and T2 now share an id, which decoding accepts, so a single deletion has to remove both
    // and leave T1.
    templates[2].id = templates[0].id;
    storeTemplates(templates);
    QSignalSpy changed(&library(), &CustomTemplateLibrary::templatesChanged);

    library().deleteTemplate(templates[0].id);
    EXPECT_EQ(names(library().templates()), QStringList{"T1"});
    // One signal covers the whole deletion, although two entries went.
    EXPECT_EQ(changed.count(), 1);

    // An unknown id changes nothing in the list but still stores it, in place of whatever the
    // settings hold now.
    store(key, QByteArray("[]"));
    library().deleteTemplate(QUuid::createUuid());
    sync();
    EXPECT_EQ(names(storedTemplates()), QStringList{"T1"});
    // The count is still 1 because the signal reports a changed list, not a write.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsCustomTemplateLibraryTest, StoresCompactBytesNewestFirstWithEscapedSlashes)
{
    const ComicCustomPageTemplate older = library().save(QStringLiteral("Older/Plain"), samplePage());
    const ComicCustomPageTemplate newer = library().save(QStringLiteral("Newer"), samplePage());
    sync();

    const QVariant value = stored();
    // The type is checked first because toByteArray would also convert a string and hide the
    // difference.
    ASSERT_EQ(value.metaType().id(), QMetaType::QByteArray);
    const QByteArray bytes = value.toByteArray();
    EXPECT_FALSE(bytes.contains('\n'));
    // QJsonDocument leaves slashes unescaped, so its plain output would fail here.
    EXPECT_TRUE(bytes.contains("Older\\/Plain"));
    EXPECT_TRUE(bytes.contains("either\\/or"));
    // An unescaped "either/or" would contain these three characters; in the escaped form a
    // backslash separates the r from the slash.
    EXPECT_FALSE(bytes.contains("r/o"));
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    ASSERT_EQ(array.size(), 2);
    // QJsonObject returns its keys sorted, so this checks that exactly these three exist and says
    // nothing about their order in the bytes.
    for (const QJsonValue& entry : array)
        EXPECT_EQ(entry.toObject().keys(), (QStringList{"id", "name", "page"}));
    // Index 0 holds the later save. Its id is in upper case without braces, the form that decoding
    // accepts.
    EXPECT_EQ(array[0].toObject()[QStringLiteral("id")].toString(),
              newer.id.toString(QUuid::WithoutBraces).toUpper());

    SettingsCustomTemplateLibrary reopened(*openSettings());
    EXPECT_EQ(reopened.templates(), (Templates{newer, older}));
    EXPECT_EQ(reopened.templates()[1].page.elements[0].text, "either/or");
}

TEST_F(SettingsCustomTemplateLibraryTest, AFailedEncodingStoresNothingButTheListKeepsTheChange)
{
    const ComicCustomPageTemplate kept = library().save(QStringLiteral("Kept"), samplePage());
    ComicPage broken = samplePage();
    // JSON has no way to write NaN, which makes this page one that cannot be encoded.
    broken.width = std::numeric_limits<double>::quiet_NaN();
    library().save(QStringLiteral("Broken"), broken);
    // Names are compared instead of whole templates, since NaN is not equal even to itself.
    EXPECT_EQ(names(library().templates()), (QStringList{"Broken", "Kept"}));
    sync();
    // The failed write leaves the last good value in place, so the file still holds the list from
    // before the broken save.
    EXPECT_EQ(storedTemplates(), Templates{kept});
}

TEST_F(SettingsCustomTemplateLibraryTest, APageMadeFromAStoredTemplateOpens)
{
    library().save(QStringLiteral("Cover"), samplePage());
    SettingsCustomTemplateLibrary reopened(*openSettings());
    ComicProject project;
    project.pages = {ComicPage::blank(1)};
    // The project has one page, so page 2 goes in at index 1. The assertion stops the test if the
    // insertion is refused, before pages[1] is read.
    ASSERT_TRUE(project.insertPage(reopened.templates().first().makePage(2)).has_value());
    EXPECT_NO_THROW(project.validateForLoading());
    // Element 0 is the caption, as save dropped the picture, so no reference to a stored image may
    // remain.
    EXPECT_FALSE(project.pages[1].elements[0].imageStoragePath.has_value());
}

// One library handed to two windows: each sees the other's saves at once, and the store keeps
// both.
TEST_F(SettingsCustomTemplateLibraryTest, TwoUsersOfOneLibraryShareItsList)
{
    // Both references name the same object, because library() builds only one.
    CustomTemplateLibrary& firstWindow = library();
    CustomTemplateLibrary& secondWindow = library();
    QSignalSpy secondSees(&secondWindow, &CustomTemplateLibrary::templatesChanged);

    firstWindow.save(QStringLiteral("From the first"), samplePage());
    secondWindow.save(QStringLiteral("From the second"), samplePage());
    // Both saves count, the one made through the other reference as well as its own.
    EXPECT_EQ(secondSees.count(), 2);
    EXPECT_EQ(names(firstWindow.templates()), (QStringList{"From the second", "From the first"}));
    sync();
    EXPECT_EQ(names(storedTemplates()), (QStringList{"From the second", "From the first"}));
}

} // namespace
