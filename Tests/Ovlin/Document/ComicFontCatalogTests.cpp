/*
 * Tests how fonts are chosen, listed, named and registered. Choosing and listing run on a made-up
 * family provider, so those results do not depend on the fonts of the machine. Registration runs
 * on temporary resource folders and a fresh registry without installed fonts, and file opens are
 * counted through inotify to show that each font file is read once. Tests that need real fonts
 * skip themselves when these are absent.
 */
#include <QFile>
#include <QMap>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "Document/ComicFontCatalog.h"
#include "Catalogs/ComicFontManifest.h"
#include "Catalogs/ComicResourceLocator.h"
#include "OvlinKit/Support/BundledFonts.h"

using Members = QList<QStringList>;

namespace {

// Families and members as a font manager would report them, in the order given.
ComicFontFamilyProvider providerOf(const QList<std::pair<QString, Members>>& families)
{
    // Both functions capture their own copy of the list, so the provider may outlive the argument.
    // An unknown family gives `nullopt`, while a known family without members gives an empty list.
    // With two families of exactly the same name, `members` returns the first.
    ComicFontFamilyProvider provider;
    provider.families = [families] {
        QStringList names;
        for (const auto& family : families)
            names.append(family.first);
        return names;
    };
    provider.members = [families](const QString& name) -> std::optional<Members> {
        for (const auto& family : families) {
            if (family.first == name)
                return family.second;
        }
        return std::nullopt;
    };
    return provider;
}

// Counts how often each file of a folder is opened, by anyone in the process (our code, Qt,
// fontconfig, FreeType), as the kernel reports it. Closes are watched too, so that two opens of
// one file in a row are two events and not merged into one.
class FileOpenCounter {
public:
    // When either inotify call fails, `m_watch` stays negative and `isWatching` reports it.
    // Callers must check that first, because a counter that is not watching returns no opens and
    // looks like a folder nobody touched.
    explicit FileOpenCounter(const QString& folder)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_descriptor >= 0)
            m_watch = inotify_add_watch(m_descriptor, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE);
    }
    // Closing the descriptor also removes its watch.
    ~FileOpenCounter()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    // A copy would close the same descriptor a second time.
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    bool isWatching() const { return m_watch >= 0; }

    // The opens by file name since the last call.
    QMap<QString, int> opens()
    {
        QMap<QString, int> counts;
        // The buffer is read through `inotify_event` pointers, so it needs that type's alignment.
        alignas(inotify_event) char buffer[64 * 1024];
        // The descriptor is non-blocking, so once the queue is empty `read` returns -1 and the
        // loop ends instead of waiting. Reading removes the events, which is why the next call
        // starts again from zero.
        for (ssize_t length; (length = read(m_descriptor, buffer, sizeof buffer)) > 0;) {
            for (const char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Events for the folder itself carry no name and have `len` 0. Closes are watched
                // only to keep opens apart and are not counted.
                if (event->len > 0 && (event->mask & IN_OPEN))
                    ++counts[QString::fromUtf8(event->name)];
                // Records vary in length: a header of 16 bytes, then the name padded with zero
                // bytes. `Acme-Regular.ttf` takes 17 bytes with its terminator, is padded to 32,
                // and so the next record starts 48 bytes on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return counts;
    }

private:
    int m_descriptor;
    int m_watch = -1;
};

QString bundledFontFile(const QString& resourceName)
{
    return QDir(ComicResourceLocator::resourcesDirectory()).filePath(QStringLiteral("Fonts/") + resourceName);
}

}

TEST(ComicFontCatalog, PrefersTheRegularMemberOfAFamily)
{
    // Book, Roman and Regular rank alike, whatever their case, and the first one in the list wins:
    // `F-Roman` comes before `F-Regular`. Without any of them the first member is taken, even if
    // it has no style name. An empty family has no preferred member.
    const struct {
        Members members;
        std::optional<QStringList> preferred;
    } cases[] = {
        {{{"F-Bold", "Bold"}, {"F-Book", "Book"}, {"F-Italic", "Italic"}}, QStringList{"F-Book", "Book"}},
        {{{"F-Light", "Light"}, {"F-Bold", "Bold"}}, QStringList{"F-Light", "Light"}},
        {{{"F-Bold", "Bold"}, {"F-Roman", "ROMAN"}, {"F-Regular", "Regular"}}, QStringList{"F-Roman", "ROMAN"}},
        {{{"F-Lone"}}, QStringList{"F-Lone"}},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicFontCatalog::preferredMember(c.members), c.preferred);
}

TEST(ComicFontCatalog, ListsInstalledFamiliesSortedLikeAFileManager)
{
    // A family whose chosen member is a shipped face must not be listed again among the system
    // faces, so "Shipped" borrows a real name from the manifest.
    const QString bundled = ComicBundledFontManifest::all().first().postScriptName;
    // Of the eight families three drop out: the shipped one, the one without members and the one
    // whose member has an empty PostScript name. Five remain.
    const auto faces = ComicFontCatalog::systemFaces(providerOf({
        {"Font 10", {{"Font10-Regular", "Regular"}}},
        {"font 9", {{"Font9-Bold", "Bold"}, {"Font9-Book", "Book"}, {"Font9-Italic", "Italic"}}},
        {"Alpha", {{"Alpha-Light", "Light"}, {"Alpha-Bold", "Bold"}}},
        {"Lone", {{"Lone"}}},
        {"Shipped", {{bundled, "Regular"}}},
        {"Empty", {}},
        {"Nameless", {{"", "Regular"}}},
        {"Font 9", {{"Font9b", "Regular"}}},
    }));

    QStringList names;
    for (const ComicFontFace& face : faces)
        names.append(face.displayName);
    // Numbers compare by value, case is ignored and equal names keep the provider's order.
    EXPECT_EQ(names, QStringList({"Alpha", "font 9", "Font 9", "Font 10", "Lone"}));
    // Alpha has no regular member, so its first one, Light, represents it.
    EXPECT_EQ(faces[0], (ComicFontFace{"Alpha", "Alpha", "Light", QString("Alpha-Light"), false, "System"}));
    // Index 1 is the lower-case "font 9", so this also confirms that it stayed ahead of its equal
    // "Font 9".
    EXPECT_EQ(faces[1].postScriptName, QString("Font9-Book"));
    // "Lone" gives no style name, and Regular is filled in.
    EXPECT_EQ(faces[4].styleName, QStringLiteral("Regular"));
}

TEST(ComicFontCatalog, ListsTheShippedFacesInManifestOrder)
{
    const QList<ComicFontFace> faces = ComicFontCatalog::bundledFaces();
    const QList<ComicBundledFont>& manifest = ComicBundledFontManifest::all();
    ASSERT_EQ(faces.size(), manifest.size());
    for (qsizetype i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faces[i].postScriptName, manifest[i].postScriptName);
        EXPECT_EQ(faces[i].category, manifest[i].category);
        EXPECT_TRUE(faces[i].isBundled);
    }
    // A face without a PostScript name stands for the system font and gets a fixed id; other faces
    // are identified by that name.
    EXPECT_EQ(ComicFontFace{}.id(), QStringLiteral("__system__"));
    EXPECT_EQ(faces.first().id(), manifest.first().postScriptName);
}

TEST(ComicFontCatalog, ShowsNamesForStoredFonts)
{
    const ComicBundledFont& shipped = ComicBundledFontManifest::all().first();
    EXPECT_EQ(ComicFontCatalog::displayName(std::nullopt), QStringLiteral("System Font"));
    EXPECT_EQ(ComicFontCatalog::displayName(shipped.postScriptName), shipped.displayName);
    // A stored name that no font matches is shown as it is, so a document still tells which face
    // it asks for.
    EXPECT_EQ(ComicFontCatalog::displayName(QStringLiteral("No-Such-Face")), QStringLiteral("No-Such-Face"));
    if (!FontRegistry::shared().contains(QStringLiteral("DejaVuSans-Bold")))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // An installed face shows its family, not the face.
    EXPECT_EQ(ComicFontCatalog::displayName(QStringLiteral("DejaVuSans-Bold")), QStringLiteral("DejaVu Sans"));
}

TEST(ComicFontCatalog, RegistersShippedFontsFromFontsOrTheTopOfTheResources)
{
    if (!QFile::exists(bundledFontFile("Acme-Regular.ttf")) || !QFile::exists(bundledFontFile("Bangers-Regular.ttf")))
        GTEST_SKIP() << "the bundled fonts are not installed; run scripts/setup";
    // The folder covers each outcome: one font in `Fonts`, one at the top level, one unreadable
    // file, and the rest of the manifest absent.
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkdir("Fonts"));
    ASSERT_TRUE(QFile::copy(bundledFontFile("Acme-Regular.ttf"), resources.filePath("Fonts/Acme-Regular.ttf")));
    ASSERT_TRUE(QFile::copy(bundledFontFile("Bangers-Regular.ttf"), resources.filePath("Bangers-Regular.ttf")));
    QFile broken(resources.filePath("Fonts/Anton-Regular.ttf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();

    // Installed fonts are excluded, because a copy of Acme or Bangers on the machine would make
    // the `contains` checks pass without any registration.
    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    const QStringList messages = ComicFontCatalog::registerBundledFonts(resources.path(), registry);

    EXPECT_TRUE(registry.contains("Acme-Regular"));
    EXPECT_TRUE(registry.contains("Bangers-Regular"));
    // Two fonts register, and each of the others leaves one message, either missing or not
    // registered. A manifest of 10 fonts would give 8.
    EXPECT_EQ(messages.size(), ComicBundledFontManifest::all().size() - 2);
    EXPECT_FALSE(messages.contains("Missing bundled font resource: Acme-Regular.ttf"));
    EXPECT_TRUE(messages.contains("Missing bundled font resource: AlfaSlabOne-Regular.ttf"));
    const auto antonMessage = std::find_if(messages.cbegin(), messages.cend(), [](const QString& m) {
        return m.startsWith("Could not register Anton Regular: ");
    });
    EXPECT_NE(antonMessage, messages.cend()) << messages.join('\n').toStdString();

    // A second run registers nothing again: the registered faces are skipped.
    EXPECT_EQ(ComicFontCatalog::registerBundledFonts(resources.path(), registry), messages);
}

// Registering the shipped fonts at start reads each file once: the faces are described, Qt's
// font database is fed and later glyphs are drawn from the same bytes.
TEST(ComicFontCatalog, StartOpensEachShippedFontFileOnce)
{
    if (!BundledFonts::unavailableReason().isEmpty())
        GTEST_SKIP() << BundledFonts::unavailableReason().toStdString();
    // Copies, so that no registration earlier in this process has read these files already.
    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkdir("Fonts"));
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        ASSERT_TRUE(QFile::copy(bundledFontFile(font.resourceName), resources.filePath("Fonts/" + font.resourceName)));
    // Starts after the copying, so the opens made by `QFile::copy` are not counted.
    FileOpenCounter counter(resources.filePath("Fonts"));
    ASSERT_TRUE(counter.isWatching());

    FontRegistry registry(FontRegistry::InstalledFonts::exclude);
    EXPECT_EQ(ComicFontCatalog::registerBundledFonts(resources.path(), registry), QStringList());

    const QMap<QString, int> opens = counter.opens();
    // Together with the loop below this rules out both a skipped font and an open of any other
    // file in the folder.
    EXPECT_EQ(opens.size(), ComicBundledFontManifest::all().size());
    for (const ComicBundledFont& font : ComicBundledFontManifest::all())
        EXPECT_EQ(opens.value(font.resourceName), 1) << font.resourceName.toStdString();

    const ComicBundledFont& first = ComicBundledFontManifest::all().first();
    // Making a font at a size must work from the bytes already held. The earlier `opens` call
    // emptied the queue, so the last check sees only what this line caused.
    EXPECT_TRUE(registry.rawFont(first.postScriptName, 24).isValid());
    EXPECT_EQ(counter.opens(), (QMap<QString, int>()));
}
