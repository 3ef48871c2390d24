/*
 * Checks the tables of bundled fonts: how the company and open lists join, how many fonts each
 * category and licence has, which names break the usual pattern and which files are left out. One
 * test recomputes the recorded upstream revision from the npm lock file in the source tree, so
 * changing the locked packages without regenerating the table fails there. The last test takes a
 * font through its JSON form and back, then damages that form to see it rejected.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "Catalogs/ComicFontManifest.h"
#include "Model/ComicJSON.h"
#include "TestPaths.h"

namespace {

using namespace Qt::StringLiterals;

TEST(ComicFontManifest, AllJoinsCompanyAndOpenFontsInOrder)
{
    const auto& all = ComicBundledFontManifest::all();
    const auto& company = ComicBundledFontManifest::companyFonts();
    const auto& open = ComicOpenFontManifest::all();
    // Fatal, since the slices and fixed positions below assume these sizes: 5 company fonts + 71
    // open fonts = 76.
    ASSERT_EQ(all.size(), 76);
    ASSERT_EQ(company.size(), 5);
    ASSERT_EQ(open.size(), 71);
    EXPECT_EQ(all.mid(0, 5), company);
    EXPECT_EQ(all.mid(5), open);
    // Position 10 of the joined list is position 5 of the open fonts, because the company fonts
    // come first.
    EXPECT_EQ(all[10].postScriptName, "Bangers-Regular");
    EXPECT_EQ(all[10].displayName, "Bangers Regular");
}

TEST(ComicFontManifest, CategoryAndLicenceCounts)
{
    QMap<QString, int> categories;
    QMap<QString, int> licences;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // A missing key starts at 0, so a category nobody expected gets its own entry and makes
        // the map comparison fail.
        ++categories[font.category];
        ++licences[font.licenseIdentifier];
    }
    // Both tables cover all the fonts: 56 + 8 + 7 + 4 + 1 = 76 categories, and 75 + 1 = 76
    // licences.
    const QMap<QString, int> expectedCategories = {
        {u"Display"_s, 56}, {u"Sans Serif"_s, 8}, {u"Handwriting"_s, 7},
        {u"Editorial"_s, 4}, {u"Monospace"_s, 1}};
    EXPECT_EQ(categories, expectedCategories);
    const QMap<QString, int> expectedLicences = {{u"OFL-1.1"_s, 75}, {u"Apache-2.0"_s, 1}};
    EXPECT_EQ(licences, expectedLicences);
}

TEST(ComicFontManifest, PostScriptAndFileNamesAreUniqueIgnoringCase)
{
    QSet<QString> postScriptNames;
    QSet<QString> fileNames;
    for (const ComicBundledFont& font : ComicBundledFontManifest::all()) {
        // Looked up before it is inserted, so the failure names the second of two clashing fonts.
        // Lower case is used because names that differ only in case collide on file systems that
        // ignore it.
        EXPECT_FALSE(postScriptNames.contains(font.postScriptName.toLower()))
            << font.postScriptName.toStdString();
        EXPECT_FALSE(fileNames.contains(font.resourceName.toLower()))
            << font.resourceName.toStdString();
        postScriptNames.insert(font.postScriptName.toLower());
        fileNames.insert(font.resourceName.toLower());
        EXPECT_TRUE(font.resourceName.endsWith(".ttf"_L1)) << font.resourceName.toStdString();
    }
}

TEST(ComicFontManifest, RowsWhoseNamesBreakTheRule)
{
    const auto& all = ComicBundledFontManifest::all();
    // Returns a copy of the row with this PostScript name. When there is none it records a failure
    // and returns an empty font, so the checks that follow fail instead of reading past the end.
    const auto row = [&](const char* postScriptName) {
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const ComicBundledFont& f) {
            return f.postScriptName == QLatin1String(postScriptName);
        });
        EXPECT_NE(found, all.cend()) << postScriptName;
        return found == all.cend() ? ComicBundledFont{} : *found;
    };

    const ComicBundledFont bold = row("CrimsonText-Bold");
    // The PostScript name serves as the font's id.
    EXPECT_EQ(bold.id(), "CrimsonText-Bold");
    EXPECT_EQ(bold.displayName, "Crimson Text Bold");
    EXPECT_EQ(bold.styleName, "Bold");

    const ComicBundledFont fredoka = row("Fredoka-Light");
    // Compares the whole row: the style is "Regular" although the name says Light, and the file
    // name carries its axes in brackets.
    EXPECT_EQ(fredoka, (ComicBundledFont{u"Fredoka Light"_s, u"Fredoka"_s, u"Regular"_s,
                                         u"Fredoka-Light"_s, u"Fredoka[wdth,wght].ttf"_s,
                                         u"OFL-1.1"_s, u"Sans Serif"_s}));

    const ComicBundledFont redHat = row("RedHatText-Regular");
    // The style here is "Variable" although the PostScript name ends in Regular.
    EXPECT_EQ(redHat.styleName, "Variable");
    EXPECT_EQ(redHat.resourceName, "RedHatText-VariableFont_wght.ttf");

    const ComicBundledFont mono = row("RobotoMono-Regular");
    EXPECT_EQ(mono.licenseIdentifier, "Apache-2.0");
    EXPECT_EQ(mono.category, "Monospace");

    // The file name has a "-Regular" ending that the PostScript name lacks.
    EXPECT_EQ(row("Limelight").resourceName, "Limelight-Regular.ttf");
    EXPECT_EQ(row("CaesarDressing").displayName, "Caesar Dressing");

    // Changes the category alone, which shows that equality takes it into account.
    ComicBundledFont recategorised = bold;
    recategorised.category = u"Display"_s;
    EXPECT_NE(recategorised, bold);
}

TEST(ComicFontManifest, ExcludedCompanyFiles)
{
    const auto& excluded = ComicBundledFontManifest::excludedCompanyFiles();
    EXPECT_EQ(excluded.size(), 2);
    // The value stored for an excluded file is the reason for leaving it out.
    EXPECT_EQ(excluded.value(u"courier_new.ttf"_s),
              "Monotype copyright; no redistribution grant is stored with the source file.");
    EXPECT_EQ(excluded.value(u"monospace.ttf"_s),
              "The source and redistribution license cannot be established from its metadata.");
    // File names are matched with their exact letter case.
    EXPECT_FALSE(excluded.contains(u"Courier_New.ttf"_s));
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        EXPECT_FALSE(excluded.contains(font.resourceName)) << font.resourceName.toStdString();
}

// The recorded revision identifies the exact package set the font files come from, so it must
// follow the lock file: SHA-1 over "<name>@<version> <integrity>\n" of every locked package,
// sorted.
TEST(ComicFontManifest, UpstreamRevisionIsTheDigestOfTheLockedPackages)
{
    const QString revision = QString::fromLatin1(ComicOpenFontManifest::upstreamCommit);
    // A SHA-1 digest is 20 bytes, so 40 hex digits. Checking the form separately tells a malformed
    // value from one that is merely out of date.
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{40}$"_s).match(revision).hasMatch())
        << revision.toStdString();

    QFile lockFile(QStringLiteral(OVLIN_SOURCE_DIR "/tools/fonts/package-lock.json"));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    const QJsonObject packages =
        QJsonDocument::fromJson(lockFile.readAll()).object().value("packages"_L1).toObject();
    QStringList lines;
    for (auto it = packages.begin(); it != packages.end(); ++it) {
        // In an npm lock file the empty key is the root project itself, not an installed package.
        if (it.key().isEmpty())
            continue;
        const QJsonObject entry = it.value().toObject();
        // Takes what follows the last "node_modules/", so a nested key such as
        // node_modules/a/node_modules/@s/b gives @s/b. A missing version or integrity becomes
        // empty text and still adds a line.
        lines.append(it.key().section(u"node_modules/"_s, -1) + u'@'
                     + entry.value("version"_L1).toString() + u' '
                     + entry.value("integrity"_L1).toString() + u'\n');
    }
    // Unreadable JSON or a missing packages member would leave no lines, and this reports that
    // directly rather than as a wrong digest.
    ASSERT_FALSE(lines.isEmpty());
    // The object is walked in key order, which for nested packages differs from the order of their
    // names, and the digest depends on the order.
    lines.sort();
    // Joined with nothing between, because each line already ends in its newline.
    const QByteArray digest =
        QCryptographicHash::hash(lines.join(QString()).toUtf8(), QCryptographicHash::Sha1).toHex();
    EXPECT_EQ(revision, QString::fromLatin1(digest))
        << "regenerate with tools/fonts/generate-open-font-manifest.py";
}

TEST(ComicFontManifest, JSONFormHasSevenRequiredTextMembers)
{
    const ComicBundledFont& font = ComicBundledFontManifest::all().first();
    const QJsonObject object = font.toJson();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // full list also rules out extra members, such as the id.
    EXPECT_EQ(object.keys(),
              QStringList({u"category"_s, u"displayName"_s, u"familyName"_s,
                           u"licenseIdentifier"_s, u"postScriptName"_s, u"resourceName"_s,
                           u"styleName"_s}));
    EXPECT_EQ(ComicBundledFont::fromJson(object), font);

    // Each damaged copy starts from the valid object, so a single fault is the only possible cause
    // of the exception.
    QJsonObject missing = object;
    missing.remove("category"_L1);
    EXPECT_THROW(ComicBundledFont::fromJson(missing), ComicJSONError);
    QJsonObject wrongType = object;
    // A number is refused rather than turned into the text "400".
    wrongType.insert("styleName"_L1, 400);
    EXPECT_THROW(ComicBundledFont::fromJson(wrongType), ComicJSONError);
}

}
