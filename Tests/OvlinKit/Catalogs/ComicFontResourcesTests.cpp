/*
 * Checks how the bundled comic fonts get from files on disk into a FontRegistry, and how a font
 * name in a project is then matched to a registered face. The tests start from the rows of
 * ComicBundledFontManifest, register files with ComicFontResources::registerBundledFonts or
 * registerFontFile, and look at the issues returned and the names the registry then knows. Each
 * registry is created without the machine's installed fonts, so results depend only on what a test
 * registers. Tests that need the real font files skip themselves when these are absent; the others
 * work with an empty registry or an empty folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/BundledFonts.h"

namespace {

using namespace Qt::StringLiterals;

// A registry that knows only the bundled files it is given, whatever the machine has installed.
std::unique_ptr<FontRegistry> registryWith(const QStringList& postScriptNames)
{
    // Without the exclusion, a face installed on the machine could satisfy a lookup that a test
    // expects to fail.
    auto registry = std::make_unique<FontRegistry>(FontRegistry::InstalledFonts::exclude);
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // The loop walks the manifest, not the argument, so a misspelt name in postScriptNames
        // registers nothing and raises no failure here.
        if (postScriptNames.contains(font.postScriptName)) {
            // EXPECT is needed because the ASSERT macros return without a value, which does not
            // compile in a function that returns a pointer.
            EXPECT_TRUE(registry->registerFontFile(BundledFonts::pathOf(font.resourceName),
                                                   font.postScriptName)
                            .succeeded())
                << font.resourceName.toStdString();
        }
    }
    return registry;
}

TEST(ComicFontResources, BundledFontsAreInstalledWithTheirLicences)
{
    const QStringList missing = BundledFonts::missingFiles();
    // The test skips only when as many files are missing as the manifest has rows. A partly
    // installed bundle goes on and fails with the list of missing files.
    if (missing.size() == ComicBundledFontManifest::all().size())
        GTEST_SKIP() << BundledFonts::unavailableReason().toStdString();
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(u", "_s).toStdString();
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // Cuts at the last dot, so only the extension goes: "Bangers-Regular.ttf" gives
        // "Bangers-Regular" and the licence is looked for as "Bangers-Regular.LICENSE.txt" beside
        // it.
        const QString base = font.resourceName.left(font.resourceName.lastIndexOf(u'.'));
        QFile licence(BundledFonts::pathOf(base + u".LICENSE.txt"_s));
        // Ends the test at the first licence that cannot be opened, so later rows are not checked
        // in that run.
        ASSERT_TRUE(licence.open(QIODevice::ReadOnly)) << licence.fileName().toStdString();
        const QByteArray text = licence.readAll();
        // The size is in bytes; the bound catches empty or cut-off licence files whatever the
        // licence is.
        EXPECT_GT(text.size(), 1000) << licence.fileName().toStdString();
        // Fonts under other licences are checked for size only, as their wording differs.
        if (font.licenseIdentifier == "OFL-1.1"_L1) {
            EXPECT_TRUE(text.contains("Open Font License")) << licence.fileName().toStdString();
        }
    }
}

TEST(ComicFontResources, RegisteringTheBundleMakesEveryFaceAvailableOnce)
{
    SKIP_WITHOUT_BUNDLED_FONTS();
    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    const QString resources = ComicResourceLocator::resourcesDirectory();

    const QList<ComicFontResourceIssue> issues =
        ComicFontResources::registerBundledFonts(resources, registry);
    // One failure per issue, so a broken bundle lists each affected font in a single run.
    for (const ComicFontResourceIssue& issue : issues)
        ADD_FAILURE() << issue.message.toStdString();

    // The last two names repeat earlier ones in another case: availability must not depend on
    // upper and lower case.
    for (const char* name : {"Bangers-Regular", "Fredoka-Light", "CrimsonText-Bold",
                             "RobotoMono-Regular", "BANGERS-REGULAR", "fredoka-light"})
        EXPECT_TRUE(ComicFontResources::isAvailable(QString::fromLatin1(name), registry)) << name;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        EXPECT_TRUE(registry.contains(font.postScriptName)) << font.postScriptName.toStdString();
    // A family name is not a PostScript name.
    EXPECT_FALSE(ComicFontResources::isAvailable(u"Bangers"_s, registry));
    // The Limelight file calls its face "Limelight-Regular"; projects know it as "Limelight".
    EXPECT_TRUE(registry.contains(u"Limelight"_s));
    EXPECT_TRUE(registry.contains(u"Limelight-Regular"_s));

    // Registering the same folder again must be harmless: no issues, and the face count stays as
    // it was. A registry that appended blindly would fail the count.
    const qsizetype faceCount = registry.faces().size();
    EXPECT_TRUE(ComicFontResources::registerBundledFonts(resources, registry).isEmpty());
    EXPECT_EQ(registry.faces().size(), faceCount);
}

TEST(ComicFontResources, AnEmptyBundleReportsEveryFileInManifestOrder)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Fonts exists but holds nothing, so the issues come from the files themselves and not from an
    // absent folder.
    QDir(empty.path()).mkdir(u"Fonts"_s);
    FontRegistry registry(FontRegistry::InstalledFonts::exclude);

    const QList<ComicFontResourceIssue> issues =
        ComicFontResources::registerBundledFonts(empty.path(), registry);

    const auto& all = ComicBundledFontManifest::all();
    // Must stop the test on a mismatch, because the loop below reads both lists with the same
    // index.
    ASSERT_EQ(issues.size(), all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Compares whole issues, so the name, the exact message and the position must all agree
        // with the manifest row.
        EXPECT_EQ(issues[i], (ComicFontResourceIssue{
                                 all[i].postScriptName,
                                 u"Missing bundled font resource: "_s + all[i].resourceName}));
    }
    EXPECT_TRUE(registry.faces().isEmpty());
}

// Files are looked up in Fonts, then Fonts/Open, then the resources folder itself, by their
// names as they stand (brackets and commas included).
TEST(ComicFontResources, FilesAreFoundInEachLookupFolder)
{
    SKIP_WITHOUT_BUNDLED_FONTS();
    // Qt's font database keeps every registered file for the rest of the process and reads it
    // lazily, so the copies must outlive this test.
    static QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    const QDir root(resources.path());
    // mkpath creates Fonts and Fonts/Open in one call.
    root.mkpath(u"Fonts/Open"_s);
    // The folder is simply put in front of the file name, so it needs its trailing slash; an empty
    // folder means the root of the resources.
    const auto place = [&](const char* file, const QString& folder) {
        const QString target = root.filePath(folder + QString::fromLatin1(file));
        // The static directory is still filled if the test is repeated in the same process, and
        // QFile::copy refuses to overwrite, so files already in place are left alone.
        if (!QFileInfo::exists(target)) {
            ASSERT_TRUE(QFile::copy(BundledFonts::pathOf(QString::fromLatin1(file)), target));
        }
    };
    place("Bangers-Regular.ttf", u"Fonts/"_s);
    place("Oi-Regular.ttf", u"Fonts/Open/"_s);
    place("Fredoka[wdth,wght].ttf", QString());
    // A broken file is reported with the row's display name.
    QFile broken(root.filePath(u"Fonts/Acme-Regular.ttf"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    // Closing flushes the buffered bytes; registration must find them on disk.
    broken.close();

    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    const QList<ComicFontResourceIssue> issues =
        ComicFontResources::registerBundledFonts(resources.path(), registry);

    // Acme's failed registration is counted here together with the files that were never placed.
    // The number must be updated when rows are added to or removed from the manifest.
    EXPECT_EQ(issues.size(), 73);
    for (const char* name : {"Bangers-Regular", "Oi-Regular", "Fredoka-Light"})
        EXPECT_TRUE(registry.contains(QString::fromLatin1(name))) << name;
    const auto acme = std::find_if(issues.cbegin(), issues.cend(), [](const auto& issue) {
        return issue.postScriptName == "Acme-Regular"_L1;
    });
    // Guards the dereferences below, as find_if returns the end iterator when no issue names Acme.
    ASSERT_NE(acme, issues.cend());
    EXPECT_TRUE(acme->message.startsWith("Could not register Acme Regular: "_L1))
        << acme->message.toStdString();
    // Longer than the bare prefix means that some reason follows the colon.
    EXPECT_GT(acme->message.size(), QString(u"Could not register Acme Regular: "_s).size());
}

TEST(ComicFontResources, ResolutionWithoutAnyFaceEndsAtHelvetica)
{
    FontRegistry empty(FontRegistry::InstalledFonts::exclude);
    // No name and an empty name both resolve to nothing, unlike an unknown name, which gets a
    // substitute.
    EXPECT_EQ(ComicFontResources::resolvedPostScriptName(std::nullopt, empty), std::nullopt);
    EXPECT_EQ(ComicFontResources::resolvedPostScriptName(u""_s, empty), std::nullopt);
    // The names would fall into different substitution classes, yet all end at Helvetica, which is
    // returned although this registry does not hold it.
    for (const char* name : {"RobotoMono-Regular", "Georgia", "BebasNeue-Regular", "Anything"})
        EXPECT_EQ(ComicFontResources::resolvedPostScriptName(QString::fromLatin1(name), empty),
                  u"Helvetica"_s)
            << name;
}

TEST(ComicFontResources, ResolutionKeepsAvailableNamesAndSubstitutesByClass)
{
    SKIP_WITHOUT_BUNDLED_FONTS();
    // Holds one face for each substitution class, plus Bangers for the case of a name that is
    // available.
    const auto firstCandidates = registryWith({u"RobotoMono-Regular"_s, u"CrimsonText-Regular"_s,
                                               u"Oswald-Regular"_s, u"RedHatText-Regular"_s,
                                               u"Bangers-Regular"_s});
    const auto onlyBebas = registryWith({u"BebasNeue-Regular"_s});
    // The rows borrow plain pointers, so both registries must outlive the table. Matching is by
    // substring: "NiceSansSerif-Bold" contains "serif" and gets the serif face despite "Sans".
    // With only Bebas registered, "Courier-Mono" finds no monospaced face and goes straight to
    // Helvetica without trying the condensed one.
    struct Case {
        const FontRegistry* registry;
        const char* name;
        const char* expected;
    } cases[] = {
        {firstCandidates.get(), "bangers-regular", "bangers-regular"}, // as given, not as stored
        {firstCandidates.get(), "Monoton-Regular", "RobotoMono-Regular"}, // "mono" inside a word
        {firstCandidates.get(), "OldTypewriter", "RobotoMono-Regular"},
        {firstCandidates.get(), "MonoSerif", "RobotoMono-Regular"}, // classes are tested in order
        {firstCandidates.get(), "NiceSansSerif-Bold", "CrimsonText-Regular"},
        {firstCandidates.get(), "Crimson-Italic", "CrimsonText-Regular"},
        {firstCandidates.get(), "Georgia", "CrimsonText-Regular"},
        {firstCandidates.get(), "Roboto-Condensed", "Oswald-Regular"},
        {firstCandidates.get(), "BEBAS-Bold", "Oswald-Regular"},
        {firstCandidates.get(), "Anton-Regular", "Oswald-Regular"},
        {firstCandidates.get(), "Misspelt-Regular", "RedHatText-Regular"},
        {onlyBebas.get(), "Condensed-Bold", "BebasNeue-Regular"}, // the second candidate
        {onlyBebas.get(), "Courier-Mono", "Helvetica"},
        {onlyBebas.get(), "Misspelt-Regular", "Helvetica"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComicFontResources::resolvedPostScriptName(QString::fromLatin1(c.name), *c.registry),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST(ComicFontResources, UnavailableNamesOfPagesAndMasterPages)
{
    const auto element = [](std::optional<QString> fontName) {
        ComicElement e = ComicElement::make(ComicElementKind::caption, {100, 100});
        e.fontName = std::move(fontName);
        return e;
    };
    ComicPage first = ComicPage::blank(1);
    first.elements = {element(u"Zeta"_s), element(u"alpha"_s), element(std::nullopt),
                      element(u"\U0001F600"_s), element(u"Bangers-Regular"_s)};
    // The element's own font is expected in the result, while the font of its text run is not:
    // runs are not searched.
    ComicElement withRuns = element(u"Alpha"_s);
    withRuns.textRuns = QList<ComicTextRun>{ComicTextRun{}};
    withRuns.textRuns->first().fontName = u"OnlyInARun"_s;
    ComicPage second = ComicPage::blank(2);
    second.elements = {element(u"Zeta"_s), withRuns, element(u""_s), element(u"\uFF21"_s)};
    // Fonts of master page elements count as well: Master-Font occurs nowhere else and must be
    // reported.
    ComicMasterPage master{QUuid::createUuid(), u"Master"_s, {element(u"Zeta"_s), element(u"Master-Font"_s)}};
    ComicElementStyle style;
    style.fontName = u"OnlyInAStyle"_s;
    // The style's font is left out of the expected list, so fonts named only in styles are not
    // reported.
    const ComicProject project(2, QUuid::createUuid(), u"Fonts"_s, {}, {}, {first, second},
                               std::nullopt, std::nullopt, QList<ComicMasterPage>{master},
                               QList<ComicElementStyle>{style});

    // Zeta is used on both pages and on the master page but is listed once. "Alpha" and "alpha"
    // stay separate entries, and the empty name counts as unavailable and sorts first.
    FontRegistry empty(FontRegistry::InstalledFonts::exclude);
    // By Unicode scalar value: U+FF21 comes before U+1F600, although its UTF-16 unit is larger.
    EXPECT_EQ(ComicFontResources::unavailableFontNames(project, empty),
              QStringList({u""_s, u"Alpha"_s, u"Bangers-Regular"_s, u"Master-Font"_s, u"Zeta"_s,
                           u"alpha"_s, u"\uFF21"_s, u"\U0001F600"_s}));

    const ComicProject noFonts(2, QUuid::createUuid(), u"None"_s, {}, {},
                               {ComicPage::blank(1)});
    EXPECT_TRUE(ComicFontResources::unavailableFontNames(noFonts, empty).isEmpty());

    // Only this last check needs a font file; the condition lets the rest of the test run without
    // the bundle.
    if (BundledFonts::unavailableReason().isEmpty()) {
        const auto withBangers = registryWith({u"Bangers-Regular"_s});
        EXPECT_FALSE(ComicFontResources::unavailableFontNames(project, *withBangers)
                         .contains(u"Bangers-Regular"_s));
    }
}

// The registry hands out a QFont and a QRawFont that select the very file registered under the
// name, not merely some face of a similar family.
TEST(FontRegistry, FontsOfAPostScriptNameSelectItsFile)
{
    SKIP_WITHOUT_BUNDLED_FONTS();
    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    ASSERT_TRUE(ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory(),
                                                         registry)
                    .isEmpty());
    for (const ComicBundledFont& row : ComicBundledFontManifest::all()) {
        QFile file(BundledFonts::pathOf(row.resourceName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The head table holds a checksum and timestamps of the font file, so equal bytes serve as
        // a fingerprint of the file. The pixel size of 20 does not affect the table.
        const QByteArray head = QRawFont(file.readAll(), 20).fontTable("head");
        ASSERT_FALSE(head.isEmpty()) << row.resourceName.toStdString();

        const std::optional<QFont> font = registry.font(row.postScriptName);
        ASSERT_TRUE(font) << row.postScriptName.toStdString();
        // Goes through Qt's own font matching, which is where a similar family could be picked
        // instead of the registered file.
        QFont sized = *font;
        sized.setPixelSize(20);
        EXPECT_EQ(QRawFont::fromFont(sized).fontTable("head"), head)
            << row.postScriptName.toStdString() << " selects another face";

        // A fractional size must arrive unrounded; QFont::setPixelSize takes whole pixels only, so
        // this is tested on the raw font.
        const QRawFont raw = registry.rawFont(row.postScriptName, 17.5);
        ASSERT_TRUE(raw.isValid()) << row.postScriptName.toStdString();
        EXPECT_DOUBLE_EQ(raw.pixelSize(), 17.5);
        EXPECT_EQ(raw.fontTable("head"), head) << row.postScriptName.toStdString();
    }
    // Unlike name resolution, direct lookups offer no substitute for an unknown name: no QFont,
    // and an invalid QRawFont.
    EXPECT_FALSE(registry.font(u"NoSuchFace"_s));
    EXPECT_FALSE(registry.rawFont(u"NoSuchFace"_s, 12).isValid());
}

}
