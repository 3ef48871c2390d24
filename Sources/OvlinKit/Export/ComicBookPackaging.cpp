/*
 * Turns page images and book details into the named entries of a CBZ or an EPUB archive. Each
 * format has piecewise functions that share no state: the caller passes the book number for each
 * page and the total page count at the end. The whole-book functions chain these pieces, numbering
 * from 1, and the archive functions hand the result to ZIPArchiveWriter. Text passes through a
 * code point filter and is escaped only where it is written into XML. File names come from shared
 * path helpers, so that the image, the page document, the manifest and the navigation agree on
 * them.
 */
#include "ComicBookPackaging.h"

#include <QChar>
#include <QStringList>
#include <cmath>

#include "Model/ComicJSON.h"

namespace {

// XML parsers compare namespace names character by character and fetch nothing from them, so these
// strings are identifiers that must stay exactly as they are.
const QString xhtmlNamespace = QStringLiteral("http://www.w3.org/1999/xhtml");
const QString opsNamespace = QStringLiteral("http://www.idpf.org/2007/ops");
const QString opfNamespace = QStringLiteral("http://www.idpf.org/2007/opf");
const QString renditionPrefix = QStringLiteral("http://www.idpf.org/vocab/rendition/#");
const QString dublinCoreNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");

// Whether XML 1.0 allows the code point in a document: the C0 controls other than tab, line
// feed and carriage return, the surrogates and U+FFFE and U+FFFF are forbidden.
bool isXMLCharacter(char32_t c)
{
    // Tab, line feed and carriage return are the control characters kept, so a multi-line title
    // keeps its line breaks.
    if (c < 0x20)
        return c == 0x09 || c == 0x0A || c == 0x0D;
    // forEachCodePoint joins valid pairs first, so a surrogate that arrives here is unpaired and
    // has no valid UTF-8 form.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    // No upper bound is needed: a surrogate pair cannot encode anything above U+10FFFF.
    return c != 0xFFFE && c != 0xFFFF;
}

// Calls `visit` with each code point of `text` in order; an unpaired surrogate comes as itself.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The bounds check comes before the look at the next unit, so a high surrogate that ends
        // the text is passed on alone instead of reading past the end.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(c, text[i + 1]));
            // Skips the low half just consumed; without this it would be visited again as an
            // unpaired surrogate.
            ++i;
        } else {
            visit(char32_t(c.unicode()));
        }
    }
}

void appendCodePoint(QString& out, char32_t c)
{
    // The inverse of the joining in forEachCodePoint: U+1F600 goes back as the two units D83D and
    // DE00, while "A" goes back as one.
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

QString withoutXMLForbiddenCharacters(const QString& text)
{
    QString kept;
    // Filtering can only shorten the text, so this capacity is enough for the whole loop.
    kept.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        if (isXMLCharacter(c))
            appendCodePoint(kept, c);
    });
    return kept;
}

// The author or the publisher as it is used: cleaned of forbidden characters and trimmed of
// white space and line breaks at both ends. QString::trimmed removes exactly the Unicode
// separators (general category Z) plus U+0009 to U+000D and U+0085.
QString cleanedDetail(const QString& text)
{
    // The filter has to run before the trim. A control character is not always white space, so for
    // U+0001, a space and "Ana", trimming first would stop at U+0001 and leave the space in front
    // of the name.
    return withoutXMLForbiddenCharacters(text).trimmed();
}

// The title an EPUB shows: a title that is empty or blank once cleaned is written as
// "Untitled Comic".
QString bookTitle(const QString& title)
{
    // Trimming serves only the blank test. A title with visible text keeps its outer spaces,
    // unlike the author and the publisher, which cleanedDetail trims.
    const QString cleaned = withoutXMLForbiddenCharacters(title);
    if (cleaned.trimmed().isEmpty())
        return QString::fromUtf16(ComicBookPackaging::untitledBookTitle);
    return cleaned;
}

QString threeDigits(qsizetype bookNumber)
{
    // The width is a minimum, not a limit: 7 gives "007" and 1000 gives "1000", so names stay
    // distinct beyond 999 pages.
    return QStringLiteral("%1").arg(bookNumber, 3, 10, QLatin1Char('0'));
}

// The unpadded form, used for visible page labels, the page count and the manifest ids, where file
// names use threeDigits instead.
QString number(qsizetype bookNumber)
{
    return QString::number(bookNumber);
}

// A page size in points as a whole number, the fraction dropped.
QString wholePoints(double points)
{
    // 595.28 gives "595". The viewport in pageDocument is the user of this value.
    return QString::number(qint64(std::trunc(points)));
}

// Relative to the OEBPS folder. epubPageEntries puts that folder in front for the archive name,
// while the manifest uses the path as it is, because content.opf lies in OEBPS itself.
QString imagePath(qsizetype bookNumber)
{
    return QStringLiteral("images/page-") + threeDigits(bookNumber) + QStringLiteral(".png");
}

// Also relative to OEBPS. The pages folder lies beside the images folder, which is why
// pageDocument has to climb one level to reach its image.
QString documentPath(qsizetype bookNumber)
{
    return QStringLiteral("pages/page-") + threeDigits(bookNumber) + QStringLiteral(".xhtml");
}

// Every book file is its lines joined by a line feed, without one after the last, in UTF-8.
QByteArray fileText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// The elements follow the order of the ComicInfo schema's sequence (PageCount before Manga), so
// that readers that validate the file accept it.
QByteArray comicInfo(const QString& title, const QString& author, const QString& publisher,
                     ComicReadingDirection direction, qsizetype pageCount)
{
    // One element carries both facts for comic readers: the reading direction is part of the manga
    // value, and every other direction is written as plain "No".
    const QString manga = direction == ComicReadingDirection::rightToLeft
        ? QStringLiteral("YesAndRightToLeft")
        : QStringLiteral("No");
    // The three texts are escaped here, so callers must pass them unescaped. An empty author or
    // publisher still gets its element, with nothing in it, whereas packageDocument leaves the
    // element out.
    return fileText({
        QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>)"),
        QStringLiteral("<ComicInfo><Title>") + ComicBookPackaging::escapedXMLText(title)
            + QStringLiteral("</Title><Writer>") + ComicBookPackaging::escapedXMLText(author)
            + QStringLiteral("</Writer><Publisher>") + ComicBookPackaging::escapedXMLText(publisher)
            + QStringLiteral("</Publisher><PageCount>") + number(pageCount) + QStringLiteral("</PageCount><Manga>")
            + manga + QStringLiteral("</Manga></ComicInfo>"),
    });
}

// What the EPUB's documents share: the cleaned details and the language and direction of the
// book.
struct EPUBBook {
    // The title, author and publisher are held cleaned but not escaped. packageDocument escapes
    // them as it writes; escaping them earlier as well would make a reader show "&amp;" for "&".
    QString title;
    QString author;
    QString publisher;
    // Written into attributes and elements without escaping, so it must come from
    // normalizedLanguageCode, which lets no quotation mark, "&" or "<" through.
    QString language;
    // Either "rtl" or "ltr". The XHTML dir attribute and the spine's page-progression-direction
    // take the same two words, so one value serves both.
    QString direction;
};

// The attributes that give an XHTML root element its language and direction.
QString languageAttributes(const EPUBBook& book)
{
    // The text starts with a space because callers append it directly after the closing quotation
    // mark of another attribute. Both lang and xml:lang are written, so that HTML and XML
    // processing find the same language.
    return QStringLiteral(" lang=\"") + book.language + QStringLiteral("\" xml:lang=\"")
        + book.language + QStringLiteral("\" dir=\"") + book.direction + QStringLiteral("\"");
}

// The file a reader opens to find the package document. Its full-path must equal the name
// epubClosingEntries gives that entry, counted from the archive root; if one changes without the
// other, the book cannot be opened.
QByteArray containerDocument()
{
    return fileText({
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
        QStringLiteral(R"(<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"),
        QStringLiteral(R"(  <rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles>)"),
        QStringLiteral("</container>"),
    });
}

// The page's XHTML document: its image filling a viewport of the page's size in points,
// scaled to fit without cropping, on white.
QByteArray pageDocument(const EPUBBook& book, const ComicBookPage& page, qsizetype bookNumber)
{
    // The image address starts with "../" because the document lies in OEBPS/pages: for book
    // number 7 it is "../images/page-007.png". The viewport holds whole points, so its proportions
    // can differ slightly from the image's; object-fit:contain then leaves a thin white edge
    // instead of cutting or stretching the picture.
    return fileText({
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html xmlns=\"") + xhtmlNamespace + QStringLiteral("\"") + languageAttributes(book)
            + QStringLiteral("><head><title>Page ") + number(bookNumber) + QStringLiteral("</title>"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=") + wholePoints(page.width)
            + QStringLiteral(",height=") + wholePoints(page.height) + QStringLiteral("\"/>"),
        QStringLiteral("<style>html,body{margin:0;padding:0;width:100%;height:100%;background:#fff}"
                       "img{display:block;width:100%;height:100%;object-fit:contain}</style>"),
        QStringLiteral("</head><body><img src=\"../") + imagePath(bookNumber)
            + QStringLiteral("\" alt=\"Comic page ") + number(bookNumber)
            + QStringLiteral("\"/></body></html>"),
    });
}

QByteArray navigationDocument(const EPUBBook& book, qsizetype pageCount)
{
    QString items;
    for (qsizetype bookNumber = 1; bookNumber <= pageCount; ++bookNumber)
        items += QStringLiteral("<li><a href=\"") + documentPath(bookNumber) + QStringLiteral("\">Page ")
            + number(bookNumber) + QStringLiteral("</a></li>");
    // The epub prefix has to be declared on the root element, since the nav element's
    // epub:type="toc" uses it and the document would otherwise not be namespace-well-formed.
    return fileText({
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html xmlns=\"") + xhtmlNamespace + QStringLiteral("\" xmlns:epub=\"")
            + opsNamespace + QStringLiteral("\"") + languageAttributes(book)
            + QStringLiteral("><head><title>Contents</title></head>"),
        QStringLiteral(R"(<body><nav epub:type="toc"><h1>Contents</h1><ol>)") + items
            + QStringLiteral("</ol></nav></body></html>"),
    });
}

// The navigation document, then each page's image (the first one marked as the cover) and its
// XHTML document.
QString manifestItems(qsizetype pageCount)
{
    // The properties value "nav" is how a reading system finds the table of contents; EPUB 3 asks
    // for exactly one such item.
    QString items = QStringLiteral(
        R"(<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>)");
    for (qsizetype bookNumber = 1; bookNumber <= pageCount; ++bookNumber) {
        // Only the first image gets the cover property, because EPUB 3 allows it on at most one
        // item.
        const QString cover = bookNumber == 1 ? QStringLiteral(R"( properties="cover-image")") : QString();
        // The ids "image1" and "page1" differ by their word, so a page's two items never clash.
        // The "page" ids are the ones spineItems refers to.
        items += QStringLiteral("<item id=\"image") + number(bookNumber) + QStringLiteral("\" href=\"")
            + imagePath(bookNumber) + QStringLiteral("\" media-type=\"image/png\"") + cover
            + QStringLiteral("/>");
        items += QStringLiteral("<item id=\"page") + number(bookNumber) + QStringLiteral("\" href=\"")
            + documentPath(bookNumber) + QStringLiteral("\" media-type=\"application/xhtml+xml\"/>");
    }
    return items;
}

// The page documents in book order; the navigation document is not in the spine.
QString spineItems(qsizetype pageCount)
{
    QString items;
    // Each idref has to match a "page" id in manifestItems. Both loops run over the same range and
    // use the unpadded number, so page 12 is "page12" in both places.
    for (qsizetype bookNumber = 1; bookNumber <= pageCount; ++bookNumber)
        items += QStringLiteral("<itemref idref=\"page") + number(bookNumber) + QStringLiteral("\"/>");
    return items;
}

// Assembles the package document. The unique-identifier attribute names the id "book-id" of the
// dc:identifier element, so the two must change together.
QByteArray packageDocument(const EPUBBook& book, const ComicProject& project, qsizetype pageCount)
{
    using ComicBookPackaging::escapedXMLText;
    // An absent creator or publisher leaves no element at all, since an empty Dublin Core element
    // would make the package invalid. With both absent, their line holds only its indentation.
    const QString creator = book.author.isEmpty()
        ? QString()
        : QStringLiteral("<dc:creator>") + escapedXMLText(book.author) + QStringLiteral("</dc:creator>");
    const QString publisher = book.publisher.isEmpty()
        ? QString()
        : QStringLiteral("<dc:publisher>") + escapedXMLText(book.publisher) + QStringLiteral("</dc:publisher>");
    // The raw string after the OPF namespace begins with the quotation mark that closes xmlns and
    // ends inside the still open prefix attribute, which the `">` after `renditionPrefix` closes.
    // Splitting or reordering these parts breaks the tag.
    return fileText({
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
        QStringLiteral("<package xmlns=\"") + opfNamespace
            + QStringLiteral(R"(" version="3.0" unique-identifier="book-id" prefix="rendition: )")
            + renditionPrefix + QStringLiteral("\">"),
        QStringLiteral("  <metadata xmlns:dc=\"") + dublinCoreNamespace + QStringLiteral("\">"),
        QStringLiteral(R"(    <dc:identifier id="book-id">urn:uuid:)") + ComicJSON::formatUuid(project.id)
            + QStringLiteral("</dc:identifier>"),
        QStringLiteral("    <dc:title>") + escapedXMLText(book.title)
            + QStringLiteral("</dc:title><dc:language>") + book.language + QStringLiteral("</dc:language>"),
        QStringLiteral("    ") + creator + publisher,
        QStringLiteral(R"(    <meta property="dcterms:modified">)") + ComicJSON::formatDate(project.modifiedAt)
            + QStringLiteral("</meta>"),
        QStringLiteral(R"(    <meta property="rendition:layout">pre-paginated</meta><meta property="rendition:spread">auto</meta>)"),
        QStringLiteral("  </metadata><manifest>") + manifestItems(pageCount)
            + QStringLiteral("</manifest><spine page-progression-direction=\"") + book.direction
            + QStringLiteral("\">") + spineItems(pageCount) + QStringLiteral("</spine>"),
        QStringLiteral("</package>"),
    });
}

} // namespace

namespace ComicBookPackaging {

QList<ComicBookPage> bookPages(const ComicProject& project, const QList<qint64>& pageIndices,
                               const QList<QByteArray>& pngs)
{
    QList<ComicBookPage> pages;
    pages.reserve(pageIndices.size());
    // Stops at the end of the shorter list, so three indices with two images give two pages.
    for (qsizetype position = 0; position < pageIndices.size() && position < pngs.size(); ++position) {
        // The index is looked up in the project, while the image is taken by position. QList::at
        // does not tolerate an index outside the list.
        const ComicPage& page = project.pages.at(pageIndices[position]);
        pages.append(ComicBookPage{pngs[position], page.width, page.height});
    }
    return pages;
}

QString normalizedLanguageCode(const QString& code)
{
    QString kept;
    forEachCodePoint(code.trimmed(), [&](char32_t c) {
        // Works on code points, so a letter outside the basic plane counts as one letter. " fr-CA;
        // " becomes "fr-CA", and ";;" becomes empty and gives "en".
        if (QChar::isLetter(c) || QChar::isNumber(c) || c == U'-')
            appendCodePoint(kept, c);
    });
    return kept.isEmpty() ? QStringLiteral("en") : kept;
}

QString escapedXMLText(const QString& text)
{
    // One pass gives what replacing "&" first and then the others gives: an ampersand that an
    // entity brings in is never escaped again.
    QString escaped;
    // Only a starting capacity: entities are longer than the characters they replace, and the
    // string grows when needed.
    escaped.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        switch (c) {
        case U'&': escaped += QLatin1StringView("&amp;"); break;
        case U'<': escaped += QLatin1StringView("&lt;"); break;
        case U'>': escaped += QLatin1StringView("&gt;"); break;
        case U'"': escaped += QLatin1StringView("&quot;"); break;
        case U'\'': escaped += QLatin1StringView("&apos;"); break;
        default:
            // The five escaped characters are all allowed in XML, so only the rest need this test.
            // For "A", U+0001, "&", "B" the result is "A&amp;B".
            if (isXMLCharacter(c))
                appendCodePoint(escaped, c);
        }
    });
    return escaped;
}

QList<ZIPArchiveEntry> cbzPageEntries(const ComicBookPage& page, qsizetype bookNumber)
{
    // The image goes to the root of the archive. The zero padding makes readers that sort pages by
    // name show page 2 before page 10.
    return {ZIPArchiveEntry{QStringLiteral("page-") + threeDigits(bookNumber) + QStringLiteral(".png"), page.png}};
}

QList<ZIPArchiveEntry> cbzClosingEntries(const QString& title, const ComicExportMetadata& metadata,
                                         qsizetype pageCount)
{
    // The title goes in without bookTitle's fallback, so an empty one stays empty here. Forbidden
    // characters in it are still dropped by escapedXMLText.
    return {ZIPArchiveEntry{
        QStringLiteral("ComicInfo.xml"),
        comicInfo(title, cleanedDetail(metadata.author), cleanedDetail(metadata.publisher),
                  metadata.readingDirection, pageCount),
    }};
}

QList<ZIPArchiveEntry> cbzEntries(const QString& title, const ComicExportMetadata& metadata,
                                  const QList<ComicBookPage>& pages)
{
    QList<ZIPArchiveEntry> entries;
    // One entry per page and one for ComicInfo.xml.
    entries.reserve(pages.size() + 1);
    for (qsizetype position = 0; position < pages.size(); ++position)
        entries += cbzPageEntries(pages[position], position + 1);
    entries += cbzClosingEntries(title, metadata, pages.size());
    return entries;
}

namespace {

EPUBBook epubBook(const QString& title, const ComicExportMetadata& metadata)
{
    // The values are matched to EPUBBook's fields by position. All five are QStrings, so a changed
    // order would compile and put the wrong text into the book.
    return EPUBBook{
        bookTitle(title),
        cleanedDetail(metadata.author),
        cleanedDetail(metadata.publisher),
        normalizedLanguageCode(metadata.languageCode),
        metadata.readingDirection == ComicReadingDirection::rightToLeft ? QStringLiteral("rtl")
                                                                        : QStringLiteral("ltr"),
    };
}

}

QList<ZIPArchiveEntry> epubOpeningEntries()
{
    // The EPUB container format requires mimetype to be the first entry, uncompressed, and to hold
    // exactly this text without a line break, so nothing may be placed before it.
    return {ZIPArchiveEntry{QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip")},
            ZIPArchiveEntry{QStringLiteral("META-INF/container.xml"), containerDocument()}};
}

QList<ZIPArchiveEntry> epubPageEntries(const ComicExportMetadata& metadata, const ComicBookPage& page,
                                       qsizetype bookNumber)
{
    // The title can be left empty because pageDocument reads only the language and direction. This
    // lets a page be written before the closing entries receive the title.
    const EPUBBook book = epubBook(QString(), metadata);
    return {ZIPArchiveEntry{QStringLiteral("OEBPS/") + imagePath(bookNumber), page.png},
            ZIPArchiveEntry{QStringLiteral("OEBPS/") + documentPath(bookNumber), pageDocument(book, page, bookNumber)}};
}

QList<ZIPArchiveEntry> epubClosingEntries(const ComicProject& project, const QString& title,
                                          const ComicExportMetadata& metadata, qsizetype pageCount)
{
    // `pageCount` must be the number of pages already written, numbered from 1 without gaps,
    // because the navigation, manifest and spine name files purely by counting up to it.
    const EPUBBook book = epubBook(title, metadata);
    return {ZIPArchiveEntry{QStringLiteral("OEBPS/nav.xhtml"), navigationDocument(book, pageCount)},
            ZIPArchiveEntry{QStringLiteral("OEBPS/content.opf"), packageDocument(book, project, pageCount)}};
}

QList<ZIPArchiveEntry> epubEntries(const ComicProject& project, const QString& title,
                                   const ComicExportMetadata& metadata,
                                   const QList<ComicBookPage>& pages)
{
    QList<ZIPArchiveEntry> entries = epubOpeningEntries();
    // Two entries per page plus four fixed ones: mimetype, container.xml, nav.xhtml and
    // content.opf. Ten pages make 24.
    entries.reserve(2 * pages.size() + 4);
    for (qsizetype position = 0; position < pages.size(); ++position)
        entries += epubPageEntries(metadata, pages[position], position + 1);
    entries += epubClosingEntries(project, title, metadata, pages.size());
    return entries;
}

QByteArray cbzArchive(const QString& title, const ComicExportMetadata& metadata,
                      const QList<ComicBookPage>& pages)
{
    // Needs every page image in memory together, unlike the piecewise functions, which take one
    // page at a time.
    return ZIPArchiveWriter::archive(cbzEntries(title, metadata, pages));
}

QByteArray epubArchive(const ComicProject& project, const QString& title,
                       const ComicExportMetadata& metadata, const QList<ComicBookPage>& pages)
{
    return ZIPArchiveWriter::archive(epubEntries(project, title, metadata, pages));
}

} // namespace ComicBookPackaging
