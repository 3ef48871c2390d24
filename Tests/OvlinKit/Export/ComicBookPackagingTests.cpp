#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "Export/ComicBookPackaging.h"
#include "OvlinKit/Support/EPUBCheck.h"
#include "OvlinKit/Support/ArchiveCheck.h"

namespace {

const QUuid projectID(QStringLiteral("0f8c2e6a-3b1d-4c5e-9a7f-112233445566"));

// Modified at 09:26:53.750 UTC: the book is stamped to the whole second.
QDateTime modifiedAt()
{
    return QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 750), Qt::UTC);
}

ComicPage pageOfSize(qint64 number, double width, double height)
{
    ComicPage page = ComicPage::blank(number);
    page.width = width;
    page.height = height;
    return page;
}

ComicProject projectWithPages(const QList<ComicPage>& pages, const QString& title = QStringLiteral("Night Market"))
{
    return ComicProject(ComicProject::currentFormatVersion, projectID, title,
                        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC), modifiedAt(), pages);
}

// A small PNG: a coloured page with a frame and a bar whose length shows the book number, so
// the page images can be told apart when looked at.
QByteArray pagePNG(int bookNumber, QColor colour)
{
    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(8, 8, 104, 144), colour);
    painter.fillRect(QRect(16, 16, 12 * bookNumber, 12), Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<ComicBookPage> twoPages()
{
    return {{pagePNG(1, QColor(0xE0, 0x6C, 0x4A)), 612.9, 792.4},
            {pagePNG(2, QColor(0x4A, 0x8C, 0xE0)), 600, 800}};
}

ComicExportMetadata metadata(const QString& title, const QString& author, const QString& publisher,
                             const QString& language, ComicReadingDirection direction)
{
    return ComicExportMetadata(title, author, publisher, language, direction);
}

QStringList pathsOf(const QList<ZIPArchiveEntry>& entries)
{
    QStringList paths;
    for (const ZIPArchiveEntry& entry : entries)
        paths.append(entry.path);
    return paths;
}

QString textOf(const QList<ZIPArchiveEntry>& entries, const QString& path)
{
    for (const ZIPArchiveEntry& entry : entries) {
        if (entry.path == path)
            return QString::fromUtf8(entry.data);
    }
    ADD_FAILURE() << "no entry " << path.toStdString();
    return {};
}

// The text of the first element named `name` in an XML document, or nothing when the document
// does not parse or has no such element.
std::optional<QString> elementText(const QString& document, const QString& name)
{
    QXmlStreamReader reader(document);
    std::optional<QString> found;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!found && reader.isStartElement() && reader.qualifiedName() == name)
            found = reader.readElementText();
    }
    if (reader.hasError())
        return std::nullopt;
    return found;
}

bool parsesAsXML(const QByteArray& document)
{
    QXmlStreamReader reader(document);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

const QString goldenTitle = QStringLiteral(R"("Tom" & Jerry's <Big> &amp; Day)");

// The two-page right-to-left book whose files the golden texts below spell out: a title with
// every escaped character and an entity, a blank author and a publisher with white space around.
class ComicBookGoldenTexts : public ::testing::Test {
protected:
    ComicProject project = projectWithPages({pageOfSize(1, 612.9, 792.4), pageOfSize(2, 600, 800)});
    ComicExportMetadata details = metadata(goldenTitle, QStringLiteral(" \t "), QStringLiteral(" Ovlin Press\n"),
                                           QStringLiteral(" ja "), ComicReadingDirection::rightToLeft);
    QList<ZIPArchiveEntry> cbz = ComicBookPackaging::cbzEntries(goldenTitle, details, twoPages());
    QList<ZIPArchiveEntry> epub = ComicBookPackaging::epubEntries(project, goldenTitle, details, twoPages());
};

TEST_F(ComicBookGoldenTexts, ComicInfo)
{
    EXPECT_EQ(textOf(cbz, QStringLiteral("ComicInfo.xml")),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<ComicInfo><Title>&quot;Tom&quot; &amp; Jerry&apos;s &lt;Big&gt; &amp;amp; Day</Title>"
                  "<Writer></Writer><Publisher>Ovlin Press</Publisher><PageCount>2</PageCount>"
                  "<Manga>YesAndRightToLeft</Manga></ComicInfo>"));
}

TEST_F(ComicBookGoldenTexts, Container)
{
    EXPECT_EQ(textOf(epub, QStringLiteral("META-INF/container.xml")),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                  "  <rootfiles><rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/></rootfiles>\n"
                  "</container>"));
}

TEST_F(ComicBookGoldenTexts, PageDocumentsHaveTheTruncatedPageSizeAsViewport)
{
    EXPECT_EQ(textOf(epub, QStringLiteral("OEBPS/pages/page-001.xhtml")),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE html>\n"
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"ja\" xml:lang=\"ja\" dir=\"rtl\"><head><title>Page 1</title>\n"
                  "<meta name=\"viewport\" content=\"width=612,height=792\"/>\n"
                  "<style>html,body{margin:0;padding:0;width:100%;height:100%;background:#fff}"
                  "img{display:block;width:100%;height:100%;object-fit:contain}</style>\n"
                  "</head><body><img src=\"../images/page-001.png\" alt=\"Comic page 1\"/></body></html>"));
    const QString second = textOf(epub, QStringLiteral("OEBPS/pages/page-002.xhtml"));
    EXPECT_TRUE(second.contains(QStringLiteral("<title>Page 2</title>\n<meta name=\"viewport\" content=\"width=600,height=800\"/>")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("<img src=\"../images/page-002.png\" alt=\"Comic page 2\"/></body></html>")));
}

TEST_F(ComicBookGoldenTexts, Navigation)
{
    EXPECT_EQ(textOf(epub, QStringLiteral("OEBPS/nav.xhtml")),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE html>\n"
                  "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"ja\" xml:lang=\"ja\" dir=\"rtl\">"
                  "<head><title>Contents</title></head>\n"
                  "<body><nav epub:type=\"toc\"><h1>Contents</h1><ol>"
                  "<li><a href=\"pages/page-001.xhtml\">Page 1</a></li>"
                  "<li><a href=\"pages/page-002.xhtml\">Page 2</a></li>"
                  "</ol></nav></body></html>"));
}

TEST_F(ComicBookGoldenTexts, Package)
{
    EXPECT_EQ(textOf(epub, QStringLiteral("OEBPS/content.opf")),
              QStringLiteral(
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"book-id\" prefix=\"rendition: http://www.idpf.org/vocab/rendition/#\">\n"
                  "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                  "    <dc:identifier id=\"book-id\">urn:uuid:0F8C2E6A-3B1D-4C5E-9A7F-112233445566</dc:identifier>\n"
                  "    <dc:title>&quot;Tom&quot; &amp; Jerry&apos;s &lt;Big&gt; &amp;amp; Day</dc:title><dc:language>ja</dc:language>\n"
                  "    <dc:publisher>Ovlin Press</dc:publisher>\n"
                  "    <meta property=\"dcterms:modified\">2025-03-14T09:26:53Z</meta>\n"
                  "    <meta property=\"rendition:layout\">pre-paginated</meta><meta property=\"rendition:spread\">auto</meta>\n"
                  "  </metadata><manifest>"
                  "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
                  "<item id=\"image1\" href=\"images/page-001.png\" media-type=\"image/png\" properties=\"cover-image\"/>"
                  "<item id=\"page1\" href=\"pages/page-001.xhtml\" media-type=\"application/xhtml+xml\"/>"
                  "<item id=\"image2\" href=\"images/page-002.png\" media-type=\"image/png\"/>"
                  "<item id=\"page2\" href=\"pages/page-002.xhtml\" media-type=\"application/xhtml+xml\"/>"
                  "</manifest><spine page-progression-direction=\"rtl\">"
                  "<itemref idref=\"page1\"/><itemref idref=\"page2\"/></spine>\n"
                  "</package>"));
}

TEST_F(ComicBookGoldenTexts, EntriesComeInBookOrderWithThePagesUnchanged)
{
    EXPECT_EQ(pathsOf(epub),
              QStringList({"mimetype", "META-INF/container.xml", "OEBPS/images/page-001.png",
                           "OEBPS/pages/page-001.xhtml", "OEBPS/images/page-002.png",
                           "OEBPS/pages/page-002.xhtml", "OEBPS/nav.xhtml", "OEBPS/content.opf"}));
    EXPECT_EQ(pathsOf(cbz), QStringList({"page-001.png", "page-002.png", "ComicInfo.xml"}));
    EXPECT_EQ(epub[2].data, twoPages()[0].png);
    EXPECT_EQ(epub[4].data, twoPages()[1].png);
    EXPECT_EQ(cbz[1].data, twoPages()[1].png);
}

TEST(ComicBookPackaging, MimetypeIsTheFirstEntryAndItsBytesStartAtOffset38)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    const QByteArray book = ComicBookPackaging::epubArchive(
        project, project.title, metadata(project.title, {}, {}, QStringLiteral("en"), ComicReadingDirection::leftToRight),
        {{pagePNG(1, Qt::yellow), 612, 792}});
    EXPECT_EQ(book.mid(30, 8), QByteArray("mimetype"));
    EXPECT_EQ(book.mid(38, 20), QByteArray("application/epub+zip"));
}

TEST(ComicBookPackaging, PackageLineSixIsFourSpacesWithoutAuthorOrPublisher)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    const auto entries = ComicBookPackaging::epubEntries(
        project, project.title,
        metadata(project.title, QStringLiteral("  "), QStringLiteral("\n"), QStringLiteral("en"),
                 ComicReadingDirection::leftToRight),
        {{pagePNG(1, Qt::yellow), 612, 792}});
    const QStringList lines = textOf(entries, QStringLiteral("OEBPS/content.opf")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[5], QStringLiteral("    "));
}

TEST(ComicBookPackaging, PackageNamesTheAuthorAsCreatorBeforeThePublisher)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    const auto entries = ComicBookPackaging::epubEntries(
        project, project.title,
        metadata(project.title, QStringLiteral(" Ana <Ink> "), QStringLiteral("Press"), QStringLiteral("en"),
                 ComicReadingDirection::leftToRight),
        {{pagePNG(1, Qt::yellow), 612, 792}});
    const QStringList lines = textOf(entries, QStringLiteral("OEBPS/content.opf")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[5], QStringLiteral("    <dc:creator>Ana &lt;Ink&gt;</dc:creator><dc:publisher>Press</dc:publisher>"));
    const auto cbz = ComicBookPackaging::cbzEntries(
        project.title,
        metadata(project.title, QStringLiteral(" Ana <Ink> "), {}, QStringLiteral("en"), ComicReadingDirection::leftToRight),
        {});
    EXPECT_TRUE(textOf(cbz, QStringLiteral("ComicInfo.xml"))
                    .contains(QStringLiteral("<Writer>Ana &lt;Ink&gt;</Writer><Publisher></Publisher>")));
}

TEST(ComicBookPackaging, NormalizedLanguageCodes)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral(" en-US "), QStringLiteral("en-US")},
        {QStringLiteral("pt_BR"), QStringLiteral("ptBR")},
        {QStringLiteral(". ."), QStringLiteral("en")},
        {QString(), QStringLiteral("en")},
        {QStringLiteral("\n\u3000zh-Hant\t"), QStringLiteral("zh-Hant")},
        {QStringLiteral("de\"><x"), QStringLiteral("dex")},
        {QStringLiteral("es 419"), QStringLiteral("es419")},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(ComicBookPackaging::normalizedLanguageCode(code), expected) << code.toStdString();
}

TEST(ComicBookPackaging, BookNumbersCountTheExportedPagesNotTheProjectPages)
{
    QList<ComicPage> pages;
    for (qint64 number = 1; number <= 8; ++number)
        pages.append(pageOfSize(number, 500 + number, 700 + number));
    const ComicProject project = projectWithPages(pages);
    const QList<ComicBookPage> book = ComicBookPackaging::bookPages(
        project, {2, 6}, {pagePNG(1, Qt::red), pagePNG(2, Qt::green)});
    ASSERT_EQ(book.size(), 2);
    EXPECT_EQ(book[0].width, 503);
    EXPECT_EQ(book[1].height, 707);

    const auto details = metadata(project.title, {}, {}, QStringLiteral("en"), ComicReadingDirection::leftToRight);
    const auto cbz = ComicBookPackaging::cbzEntries(project.title, details, book);
    EXPECT_EQ(pathsOf(cbz), QStringList({"page-001.png", "page-002.png", "ComicInfo.xml"}));
    EXPECT_TRUE(textOf(cbz, QStringLiteral("ComicInfo.xml")).contains(QStringLiteral("<PageCount>2</PageCount>")));

    const auto epub = ComicBookPackaging::epubEntries(project, project.title, details, book);
    EXPECT_TRUE(textOf(epub, QStringLiteral("OEBPS/pages/page-002.xhtml"))
                    .contains(QStringLiteral("content=\"width=507,height=707\"")));
}

TEST(ComicBookPackaging, ReadingDirectionSetsMangaAndPageProgression)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    const QList<ComicBookPage> book = {{pagePNG(1, Qt::yellow), 612, 792}};
    for (const auto direction : {ComicReadingDirection::leftToRight, ComicReadingDirection::rightToLeft}) {
        const bool rtl = direction == ComicReadingDirection::rightToLeft;
        const auto details = metadata(project.title, {}, {}, QStringLiteral("en"), direction);
        const QString info = textOf(ComicBookPackaging::cbzEntries(project.title, details, book), QStringLiteral("ComicInfo.xml"));
        EXPECT_TRUE(info.contains(rtl ? QStringLiteral("<Manga>YesAndRightToLeft</Manga>") : QStringLiteral("<Manga>No</Manga>")));

        const auto epub = ComicBookPackaging::epubEntries(project, project.title, details, book);
        const QString dir = rtl ? QStringLiteral("dir=\"rtl\"") : QStringLiteral("dir=\"ltr\"");
        EXPECT_TRUE(textOf(epub, QStringLiteral("OEBPS/pages/page-001.xhtml")).contains(dir));
        EXPECT_TRUE(textOf(epub, QStringLiteral("OEBPS/nav.xhtml")).contains(dir));
        const QString package = textOf(epub, QStringLiteral("OEBPS/content.opf"));
        EXPECT_TRUE(package.contains(QStringLiteral("<spine page-progression-direction=\"") + (rtl ? "rtl" : "ltr")
                                     + QStringLiteral("\"><itemref idref=\"page1\"/></spine>")));
        EXPECT_TRUE(package.contains(QStringLiteral("properties=\"cover-image\"")));
    }
}

TEST(ComicBookPackaging, IdentifierAndModifiedDateComeFromTheProject)
{
    ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    project.modifiedAt = QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    const auto details = metadata(project.title, {}, {}, QStringLiteral("en"), ComicReadingDirection::leftToRight);
    const QList<ComicBookPage> book = {{pagePNG(1, Qt::yellow), 612, 792}};
    const QString first = textOf(ComicBookPackaging::epubEntries(project, project.title, details, book), QStringLiteral("OEBPS/content.opf"));
    const QString second = textOf(ComicBookPackaging::epubEntries(project, project.title, details, book), QStringLiteral("OEBPS/content.opf"));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.contains(QStringLiteral("urn:uuid:0F8C2E6A-3B1D-4C5E-9A7F-112233445566</dc:identifier>")));
    EXPECT_TRUE(first.contains(QStringLiteral("<meta property=\"dcterms:modified\">2019-12-31T23:59:59Z</meta>")));

    // The date is written in UTC whatever zone the project's date carries.
    project.modifiedAt = QDateTime(QDate(2020, 1, 1), QTime(1, 30, 0), QTimeZone(3600));
    EXPECT_TRUE(textOf(ComicBookPackaging::epubEntries(project, project.title, details, book), QStringLiteral("OEBPS/content.opf"))
                    .contains(QStringLiteral(">2020-01-01T00:30:00Z</meta>")));
}

TEST(ComicBookPackaging, EscapingDropsWhatXMLForbidsAndEscapesMarkup)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QStringLiteral("a\"b'c"), QStringLiteral("a&quot;b&apos;c")},
        {QStringLiteral("]]><![CDATA[x"), QStringLiteral("]]&gt;&lt;![CDATA[x")},
        {QStringLiteral("tab\tline\ncr\r"), QStringLiteral("tab\tline\ncr\r")},
        {QStringLiteral("a\u0001b\u001Fc") + QChar(0) + QStringLiteral("d"), QStringLiteral("abcd")},
        {QStringLiteral("x\uFFFEy\uFFFFz"), QStringLiteral("xyz")},
        {QStringLiteral("face \U0001F600"), QStringLiteral("face \U0001F600")},
        {QString(QChar(0xD800)) + QStringLiteral("lone") + QChar(0xDC00), QStringLiteral("lone")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ComicBookPackaging::escapedXMLText(text), expected) << text.toStdString();
}

// Whatever the user types reaches the files as text: every XML document still parses, and reads
// back as what was typed, less the characters XML cannot hold.
TEST(ComicBookPackaging, HostileDetailsReadBackAsText)
{
    QString hostile = QStringLiteral("<script>alert(\"x\")</script> ]]> &lt; <!-- \U0001F600 ' ");
    hostile += QChar(0x0B);
    hostile += QChar(0xFFFF);
    hostile += QChar(0xDBFF);
    QString title;
    while (title.size() < 1'000'000)
        title += hostile;
    QString readable = title;
    readable.remove(QChar(0x0B)).remove(QChar(0xFFFF)).remove(QChar(0xDBFF));
    const QString author = QStringLiteral("</dc:creator><dc:title>Forged</dc:title>");

    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)});
    const auto details = metadata(title, author, title, QStringLiteral("en\"/><x y=\""),
                                  ComicReadingDirection::rightToLeft);
    const QList<ComicBookPage> book = {{pagePNG(1, Qt::yellow), 612, 792}};
    const auto cbz = ComicBookPackaging::cbzEntries(title, details, book);
    const auto epub = ComicBookPackaging::epubEntries(project, title, details, book);

    const QString info = textOf(cbz, QStringLiteral("ComicInfo.xml"));
    EXPECT_EQ(elementText(info, QStringLiteral("Title")), readable);
    EXPECT_EQ(elementText(info, QStringLiteral("Writer")), author);
    EXPECT_EQ(elementText(info, QStringLiteral("Publisher")), readable.trimmed());

    const QString package = textOf(epub, QStringLiteral("OEBPS/content.opf"));
    EXPECT_EQ(elementText(package, QStringLiteral("dc:title")), readable);
    EXPECT_EQ(elementText(package, QStringLiteral("dc:creator")), author);
    EXPECT_EQ(elementText(package, QStringLiteral("dc:publisher")), readable.trimmed());
    EXPECT_EQ(elementText(package, QStringLiteral("dc:language")), QStringLiteral("enxy"));
    for (const ZIPArchiveEntry& entry : epub) {
        if (!entry.path.endsWith(QStringLiteral(".png")) && entry.path != QStringLiteral("mimetype")) {
            EXPECT_TRUE(parsesAsXML(entry.data)) << entry.path.toStdString();
        }
    }
}

TEST(ComicBookPackaging, BlankBookTitleIsUntitledInTheEPUBButKeptInTheCBZ)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612, 792)}, QStringLiteral("   "));
    const QList<ComicBookPage> book = {{pagePNG(1, Qt::yellow), 612, 792}};
    const std::vector<std::pair<QString, QString>> cases = {
        {QString(), QString()},
        {QStringLiteral("   "), QStringLiteral("   ")},
        {QStringLiteral("\u0001\u0002"), QString()},
    };
    for (const auto& [title, cbzTitle] : cases) {
        const auto details = metadata(title, {}, {}, QStringLiteral("en"), ComicReadingDirection::leftToRight);
        EXPECT_TRUE(textOf(ComicBookPackaging::epubEntries(project, title, details, book), QStringLiteral("OEBPS/content.opf"))
                        .contains(QStringLiteral("<dc:title>Untitled Comic</dc:title>")));
        EXPECT_TRUE(textOf(ComicBookPackaging::cbzEntries(title, details, book), QStringLiteral("ComicInfo.xml"))
                        .contains(QStringLiteral("<Title>") + cbzTitle + QStringLiteral("</Title>")));
    }
}

// The archives as readers see them: unzip reads every entry back with a matching CRC, the
// entries are stored in book order, and the validator finds nothing to report in books of
// either direction, nor in books whose details needed the mends (forbidden characters, a blank
// title).
TEST(ComicBookPackaging, BooksPassUnzipAndEPUBCheck)
{
    const ComicProject project = projectWithPages({pageOfSize(1, 612.9, 792.4), pageOfSize(2, 600, 800)});
    const auto rtl = metadata(goldenTitle, QStringLiteral(" \t "), QStringLiteral(" Ovlin Press\n"),
                              QStringLiteral(" ja "), ComicReadingDirection::rightToLeft);
    const auto ltr = metadata(QStringLiteral("Night Market"), QStringLiteral("Ana Ink"), QString(),
                              QStringLiteral("en-US"), ComicReadingDirection::leftToRight);
    const QString forbidden = QStringLiteral("Bad\u0001Title") + QChar(0xFFFE) + QChar(0xDC00);
    const auto mended = metadata(forbidden, QStringLiteral("\u0002") + QStringLiteral(" "), forbidden,
                                 QStringLiteral("pt_BR"), ComicReadingDirection::leftToRight);
    const auto untitled = metadata(QStringLiteral("  "), QString(), QString(), QStringLiteral(". ."),
                                   ComicReadingDirection::rightToLeft);

    const QByteArray cbz = ComicBookPackaging::cbzArchive(goldenTitle, rtl, twoPages());
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(cbz));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(cbz, {"page-001.png", "page-002.png", "ComicInfo.xml"}));
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(ComicBookPackaging::cbzArchive(forbidden, mended, twoPages())));

    const QList<QByteArray> books = {
        ComicBookPackaging::epubArchive(project, goldenTitle, rtl, twoPages()),
        ComicBookPackaging::epubArchive(project, ltr.title, ltr, twoPages()),
        ComicBookPackaging::epubArchive(project, forbidden, mended, twoPages()),
        ComicBookPackaging::epubArchive(project, QString(), untitled, {twoPages()[0]}),
    };
    for (const QByteArray& book : books)
        EXPECT_TRUE(ArchiveCheck::passesUnzipTest(book));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(
        books[0], {"mimetype", "META-INF/container.xml", "OEBPS/images/page-001.png",
                   "OEBPS/pages/page-001.xhtml", "OEBPS/images/page-002.png",
                   "OEBPS/pages/page-002.xhtml", "OEBPS/nav.xhtml", "OEBPS/content.opf"}));

    ASSERT_TRUE(EPUBCheck::isInstalled()) << "install the Debian package epubcheck";
    EXPECT_TRUE(EPUBCheck::areClean(books));
}

} // namespace
