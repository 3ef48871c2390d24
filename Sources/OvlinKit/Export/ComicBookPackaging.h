#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Export/ComicExportOptions.h"
#include "Export/ZIPArchiveWriter.h"
#include "Model/ComicProject.h"

// The two book formats of the export: a CBZ comic archive (the page images and a
// "ComicInfo.xml" description that comic readers understand) and a fixed-layout EPUB 3 book (one
// full-page image per page, each shown by a small XHTML document, with a navigation document and
// a package document). The export service renders the pages as PNG and hands them here in book
// order; everything here is pure and packs the entries uncompressed, in a fixed order, with
// ZIPArchiveWriter.
//
// A page's book number is its position in the export plus one, whatever its place in the
// project: exporting project pages 3 and 7 gives the book's pages 1 and 2.
//
// Title, author and publisher are the user's text and reach the files only as XML character
// data: characters that XML 1.0 forbids are dropped (one of them would make the document
// unreadable and the book unopenable), then &, <, >, " and ' are escaped. Nothing else is
// escaped: every other value is built from digits, letters, "-" and fixed text.

// One page of a book: its PNG image and the page's size in points, without bleed.
struct ComicBookPage {
    QByteArray png;
    double width = 0;
    double height = 0;

    bool operator==(const ComicBookPage&) const = default;
};

namespace ComicBookPackaging {

// The title an EPUB is given when its resolved title is empty or blank: a blank dc:title makes
// the package document invalid.
inline constexpr char16_t untitledBookTitle[] = u"Untitled Comic";

// Pairs the rendered images with the sizes of the project pages they show. `pageIndices` and
// `pngs` run in book order, one image per index; every index must name a page of the project.
QList<ComicBookPage> bookPages(const ComicProject& project, const QList<qint64>& pageIndices,
                               const QList<QByteArray>& pngs);

// The language written into an EPUB: white space and line breaks removed from both ends, then
// only letters, digits and "-" kept; "en" when nothing is left.
QString normalizedLanguageCode(const QString& code);

// A text as XML character data: the characters XML 1.0 forbids dropped, then "&", "<", ">", the
// double quotation mark and the apostrophe escaped as entities.
QString escapedXMLText(const QString& text);

// The CBZ entries in archive order: "page-001.png" … then "ComicInfo.xml". `title` is the
// resolved title, written as it is (escaped).
QList<ZIPArchiveEntry> cbzEntries(const QString& title, const ComicExportMetadata& metadata,
                                  const QList<ComicBookPage>& pages);

// The EPUB entries in archive order: "mimetype", "META-INF/container.xml", for each page its
// image and its XHTML document, "OEBPS/nav.xhtml" and "OEBPS/content.opf". The identifier and
// the modification date come from the project's id and modifiedAt, so two exports of one
// project describe themselves alike.
QList<ZIPArchiveEntry> epubEntries(const ComicProject& project, const QString& title,
                                   const ComicExportMetadata& metadata,
                                   const QList<ComicBookPage>& pages);

// The same entries in the pieces an export writes as its page images arrive: the entries of one
// page (its image, and for an EPUB its document) by book number, and those before the first
// page and after the last.
QList<ZIPArchiveEntry> cbzPageEntries(const ComicBookPage& page, qsizetype bookNumber);
QList<ZIPArchiveEntry> cbzClosingEntries(const QString& title, const ComicExportMetadata& metadata,
                                         qsizetype pageCount);
QList<ZIPArchiveEntry> epubOpeningEntries();
QList<ZIPArchiveEntry> epubPageEntries(const ComicExportMetadata& metadata, const ComicBookPage& page,
                                       qsizetype bookNumber);
QList<ZIPArchiveEntry> epubClosingEntries(const ComicProject& project, const QString& title,
                                          const ComicExportMetadata& metadata, qsizetype pageCount);

// The entries above packed by ZIPArchiveWriter::archive; throws its ArchiveError.
QByteArray cbzArchive(const QString& title, const ComicExportMetadata& metadata,
                      const QList<ComicBookPage>& pages);
QByteArray epubArchive(const ComicProject& project, const QString& title,
                       const ComicExportMetadata& metadata, const QList<ComicBookPage>& pages);

} // namespace ComicBookPackaging
