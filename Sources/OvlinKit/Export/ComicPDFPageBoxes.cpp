#include "Export/ComicPDFPageBoxes.h"

#include <QMap>

#include <algorithm>

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return isWhitespace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')'
        || c == '%';
}

// A number written the short way PDF readers expect ("604.28", "9", never an exponent).
QByteArray pdfNumber(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 4);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArray("0") : text;
}

QByteArray pdfRectangle(const QRectF& rect)
{
    return "[ " + pdfNumber(rect.left()) + ' ' + pdfNumber(rect.top()) + ' ' + pdfNumber(rect.right()) + ' '
        + pdfNumber(rect.bottom()) + " ]";
}

// A reader of the few structures the update needs: the last cross-reference table and its
// trailer, and indirect objects that are dictionaries. Anything unexpected makes it give up.
class Document {
public:
    explicit Document(const ComicPDFPageBoxes::DocumentSkeleton& skeleton)
        : m_skeleton(skeleton), m_pdf(skeleton.text())
    {
        m_valid = readCrossReference();
    }

    bool isValid() const { return m_valid; }
    qint64 crossReferenceOffset() const { return m_crossReference; }
    const QByteArray& trailer() const { return m_trailer; }
    int size() const { return m_size; }

    // The dictionary text "<< … >>" of object `number` (generation 0), empty when it is not one.
    QByteArray dictionaryOf(int number) const
    {
        const auto offset = m_offsets.constFind(number);
        if (offset == m_offsets.cend())
            return {};
        const qsizetype at = m_skeleton.textOffset(*offset);
        const QByteArray header = QByteArray::number(number) + " 0 obj";
        if (at < 0 || !(m_pdf.mid(at, header.size()) == header))
            return {};
        const qsizetype start = at + header.size();
        const qsizetype end = m_pdf.indexOf("endobj", start);
        if (end < 0)
            return {};
        const QByteArray body = m_pdf.mid(start, end - start).trimmed();
        if (!body.startsWith("<<") || !body.endsWith(">>") || body.contains("stream"))
            return {};
        return body;
    }

    // The object number of the reference that follows `/key` in `dictionary`, or 0.
    static int referenceOf(const QByteArray& dictionary, const QByteArray& key)
    {
        const qsizetype at = keyPosition(dictionary, key);
        if (at < 0)
            return 0;
        const QList<QByteArray> words = dictionary.mid(at + key.size() + 1, 32).simplified().split(' ');
        if (words.size() < 3 || words[1] != "0" || !words[2].startsWith('R'))
            return 0;
        bool ok = false;
        const int number = words[0].toInt(&ok);
        return ok && number > 0 ? number : 0;
    }

    // The object numbers of the references in the array that follows `/key`.
    static QList<int> referencesOf(const QByteArray& dictionary, const QByteArray& key)
    {
        QList<int> numbers;
        const qsizetype at = keyPosition(dictionary, key);
        if (at < 0)
            return numbers;
        const qsizetype open = dictionary.indexOf('[', at);
        const qsizetype close = dictionary.indexOf(']', open);
        if (open < 0 || close < 0)
            return numbers;
        const QList<QByteArray> words = dictionary.mid(open + 1, close - open - 1).simplified().split(' ');
        for (qsizetype i = 0; i + 2 < words.size(); i += 3) {
            bool ok = false;
            const int number = words[i].toInt(&ok);
            if (!ok || words[i + 1] != "0" || words[i + 2] != "R")
                return {};
            numbers.append(number);
        }
        return numbers;
    }

    // Where the name `/key` (as a whole name) stands in `text`, or −1.
    static qsizetype keyPosition(const QByteArray& text, const QByteArray& key)
    {
        const QByteArray name = '/' + key;
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
            const qsizetype after = at + name.size();
            if (after >= text.size() || isDelimiter(text[after]))
                return at;
        }
        return -1;
    }

private:
    bool readCrossReference()
    {
        const qsizetype startxref = m_pdf.lastIndexOf("startxref");
        if (startxref < 0)
            return false;
        bool ok = false;
        m_crossReference = m_pdf.mid(startxref + 9, 24).simplified().split(' ').value(0).toLongLong(&ok);
        const qsizetype table = ok && m_crossReference > 0 ? m_skeleton.textOffset(m_crossReference) : -1;
        if (table < 0 || table >= startxref || m_pdf.mid(table, 4) != "xref")
            return false;
        const qsizetype trailer = m_pdf.indexOf("trailer", table);
        if (trailer < 0 || trailer > startxref)
            return false;
        // Subsections: a line "first count", then count entries "offset generation n|f".
        const QList<QByteArray> words = m_pdf.mid(table + 4, trailer - table - 4).simplified().split(' ');
        qsizetype i = 0;
        while (i + 1 < words.size()) {
            const int first = words[i].toInt(&ok);
            const int count = ok ? words[i + 1].toInt(&ok) : 0;
            if (!ok || count < 0 || i + 2 + 3 * qsizetype(count) > words.size())
                return false;
            i += 2;
            for (int entry = 0; entry < count; ++entry, i += 3) {
                if (words[i + 2] == "n")
                    m_offsets.insert(first + entry, words[i].toLongLong());
            }
        }
        const qsizetype open = m_pdf.indexOf("<<", trailer);
        const qsizetype close = m_pdf.lastIndexOf(">>", startxref);
        if (open < 0 || close < open)
            return false;
        m_trailer = m_pdf.mid(open, close + 2 - open);
        const qsizetype sizeAt = keyPosition(m_trailer, "Size");
        m_size = sizeAt < 0 ? 0 : m_trailer.mid(sizeAt + 5, 16).simplified().split(' ').value(0).toInt();
        return m_size > 0 && Document::referenceOf(m_trailer, "Root") > 0;
    }

    const ComicPDFPageBoxes::DocumentSkeleton& m_skeleton;
    // The kept bytes, searched for keywords; offsets in the document go through m_skeleton.
    const QByteArray& m_pdf;
    bool m_valid = false;
    // Where the cross-reference table starts in the document.
    qint64 m_crossReference = 0;
    QByteArray m_trailer;
    int m_size = 0;
    QMap<int, qint64> m_offsets;
};

// The page objects in page-tree order; empty when the tree cannot be read.
QList<int> pageObjects(const Document& document, int node, int depth = 0)
{
    const QByteArray dictionary = document.dictionaryOf(node);
    if (dictionary.isEmpty() || depth > 32)
        return {};
    if (Document::keyPosition(dictionary, "Kids") < 0)
        return {node};
    QList<int> pages;
    for (const int kid : Document::referencesOf(dictionary, "Kids")) {
        const QList<int> below = pageObjects(document, kid, depth + 1);
        if (below.isEmpty())
            return {};
        pages += below;
    }
    return pages;
}

}

namespace ComicPDFPageBoxes {

void DocumentSkeleton::append(const char* data, qsizetype size)
{
    if (size <= 0)
        return;
    if (m_runs.isEmpty())
        m_runs.append({0, 0});
    if (m_insideStream)
        appendInsideStream(data, size);
    else
        appendOutsideStream(data, size);
}

// Keeps the bytes up to the data of a stream that starts in them: the keyword "stream" (not the
// end of "endstream") and its end of line.
void DocumentSkeleton::appendOutsideStream(const char* data, qsizetype size)
{
    static const QByteArray keyword("stream");
    // A keyword split between two writes is found once its end of line has come.
    const qsizetype scanFrom = std::max(m_runs.last().textOffset, m_text.size() - keyword.size() - 2);
    m_text.append(data, size);
    for (qsizetype at = m_text.indexOf(keyword, scanFrom); at >= 0; at = m_text.indexOf(keyword, at + 1)) {
        if (at == m_runs.last().textOffset || !(isWhitespace(m_text[at - 1]) || m_text[at - 1] == '>'))
            continue;
        qsizetype body = at + keyword.size();
        if (body < m_text.size() && m_text[body] == '\r')
            ++body;
        if (body >= m_text.size())
            break; // its end of line comes with the next write
        if (m_text[body] != '\n')
            continue;
        ++body;
        const qsizetype streamBytes = m_text.size() - body;
        m_text.truncate(body);
        m_documentSize += size - streamBytes;
        m_insideStream = true;
        m_streamTail.clear();
        appendInsideStream(data + size - streamBytes, streamBytes);
        return;
    }
    m_documentSize += size;
}

// Skips stream data up to "endstream", where the kept bytes go on. In compressed data the
// marker turns up by chance about once in 2^72 bytes; if it did, the bytes after it would merely
// be kept as well.
void DocumentSkeleton::appendInsideStream(const char* data, qsizetype size)
{
    static const QByteArray marker("endstream");
    const QByteArray seen = m_streamTail + QByteArray::fromRawData(data, size);
    const qsizetype at = seen.indexOf(marker);
    if (at < 0) {
        m_streamTail = seen.right(marker.size() - 1);
        m_documentSize += size;
        return;
    }
    // The marker may have begun in an earlier write: those bytes are counted already.
    const qsizetype inThisWrite = at - m_streamTail.size();
    const qsizetype fromEarlier = std::max<qsizetype>(0, -inThisWrite);
    const qsizetype skipped = std::max<qsizetype>(0, inThisWrite);
    m_runs.append({m_documentSize + skipped - fromEarlier, m_text.size()});
    m_text.append(m_streamTail.right(fromEarlier));
    m_documentSize += skipped;
    m_insideStream = false;
    m_streamTail.clear();
    appendOutsideStream(data + skipped, size - skipped);
}

qsizetype DocumentSkeleton::textOffset(qint64 documentOffset) const
{
    const auto next = std::upper_bound(m_runs.cbegin(), m_runs.cend(), documentOffset,
                                       [](qint64 offset, const Run& run) { return offset < run.documentOffset; });
    if (next == m_runs.cbegin())
        return -1;
    const Run& run = *(next - 1);
    const qsizetype end = next == m_runs.cend() ? m_text.size() : next->textOffset;
    const qint64 at = run.textOffset + (documentOffset - run.documentOffset);
    return at < end ? qsizetype(at) : -1;
}

QByteArray pageBoxesUpdate(const DocumentSkeleton& skeleton, const QList<std::optional<PageBoxes>>& boxes)
{
    if (std::none_of(boxes.begin(), boxes.end(), [](const auto& page) { return page.has_value(); }))
        return {};
    const Document document(skeleton);
    if (!document.isValid())
        return {};
    const QByteArray catalog = document.dictionaryOf(Document::referenceOf(document.trailer(), "Root"));
    const QList<int> pages = pageObjects(document, Document::referenceOf(catalog, "Pages"));
    if (pages.size() != boxes.size())
        return {};
    const QByteArray& kept = skeleton.text();

    QByteArray update = kept.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QMap<int, qint64> offsets;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (!boxes[index])
            continue;
        QByteArray dictionary = document.dictionaryOf(pages[index]);
        if (Document::keyPosition(dictionary, "TrimBox") >= 0 || Document::keyPosition(dictionary, "BleedBox") >= 0)
            return {};
        dictionary.insert(dictionary.size() - 2, "   /TrimBox " + pdfRectangle(boxes[index]->trimBox) + "\n   /BleedBox "
                                                     + pdfRectangle(boxes[index]->bleedBox) + "\n");
        offsets.insert(pages[index], skeleton.documentSize() + update.size());
        update += QByteArray::number(pages[index]) + " 0 obj\n" + dictionary + "\nendobj\n";
    }

    const qint64 crossReference = skeleton.documentSize() + update.size();
    update += "xref\n";
    for (auto entry = offsets.cbegin(); entry != offsets.cend(); ++entry) {
        // Each entry is exactly 20 bytes, its end of line included.
        update += QByteArray::number(entry.key()) + " 1\n" + QByteArray::number(entry.value()).rightJustified(10, '0')
            + " 00000 n \n";
    }
    // The new trailer repeats the old one's entries and points back at its table.
    QByteArray trailer = document.trailer();
    if (Document::keyPosition(trailer, "Prev") >= 0)
        return {};
    trailer.insert(trailer.size() - 2, " /Prev " + QByteArray::number(document.crossReferenceOffset()) + " ");
    update += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(crossReference) + "\n%%EOF\n";
    return update;
}

}
