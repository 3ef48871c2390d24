#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <optional>

// Where a printer trims a page and how far its bleed reaches, written into a finished PDF.
//
// Cairo's PDF surface writes only a MediaBox for each page. A print document with bleed must
// also say where to cut: this adds a TrimBox and a BleedBox to the page dictionaries by an
// incremental update (new revisions of the page objects, a cross-reference section for them and
// a trailer pointing back at the original one), so the bytes Cairo wrote stay as they are.
namespace ComicPDFPageBoxes {

// The boxes of one page in PDF user space (points, origin at the media box's lower-left).
struct PageBoxes {
    QRectF trimBox;
    QRectF bleedBox;
};

// `pdf` with the boxes of page i (in page-tree order) written into its dictionary; pages whose
// entry is empty keep theirs. The document comes back unchanged when no page has boxes, and also
// when it is not laid out as Cairo writes it (a classic cross-reference table and plain page
// objects): a document without boxes is still a sound document.
QByteArray withPageBoxes(const QByteArray& pdf, const QList<std::optional<PageBoxes>>& boxes);

}
