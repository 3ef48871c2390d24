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
// a trailer pointing back at the original one), appended after the bytes Cairo wrote, which stay
// as they are. The update is made from a skeleton of the document kept while it was written, so
// it never reads the document back: a buffer, a file and a device that can only be written all
// get the same boxes.
namespace ComicPDFPageBoxes {

// The boxes of one page in PDF user space (points, origin at the media box's lower-left).
struct PageBoxes {
    QRectF trimBox;
    QRectF bleedBox;
};

// What an update reads of a document, kept as the document is written: every byte outside the
// data of its streams, each at its offset in the document. Dictionaries, the cross-reference
// table and the trailer are small, so the skeleton stays small however many images the
// document holds.
class DocumentSkeleton {
public:
    // Takes the next bytes of the document, in the order they are written.
    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }

    // How many bytes of the document were written, stream data included.
    qint64 documentSize() const { return m_documentSize; }
    // The bytes kept, in document order, stream data left out.
    const QByteArray& text() const { return m_text; }
    // Where the byte at `documentOffset` stands in text(); −1 when it was not kept.
    qsizetype textOffset(qint64 documentOffset) const;

private:
    void appendOutsideStream(const char* data, qsizetype size);
    void appendInsideStream(const char* data, qsizetype size);

    // Where a run of kept bytes starts in the document and in text().
    struct Run {
        qint64 documentOffset;
        qsizetype textOffset;
    };
    QList<Run> m_runs;
    QByteArray m_text;
    qint64 m_documentSize = 0;
    bool m_insideStream = false;
    // The last bytes of the stream data seen, so that an end marker split between two writes is
    // still found.
    QByteArray m_streamTail;
};

// The incremental update that writes the boxes of page i (in page-tree order) into its
// dictionary, to be appended to the document; pages whose entry is empty keep theirs. Empty when
// no page has boxes, and also when the document is not laid out as Cairo writes it (a classic
// cross-reference table and plain page objects): a document without boxes is still a sound
// document.
QByteArray pageBoxesUpdate(const DocumentSkeleton& document, const QList<std::optional<PageBoxes>>& boxes);

}
