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
    explicit Document(const QByteArray& pdf)
        : m_pdf(pdf)
    {
        m_valid = readCrossReference();
    }

    bool isValid() const { return m_valid; }
    qsizetype crossReferenceOffset() const { return m_crossReference; }
    const QByteArray& trailer() const { return m_trailer; }
    int size() const { return m_size; }

    // The dictionary text "<< … >>" of object `number` (generation 0), empty when it is not one.
    QByteArray dictionaryOf(int number) const
    {
        const auto offset = m_offsets.constFind(number);
        if (offset == m_offsets.cend())
            return {};
        const QByteArray header = QByteArray::number(number) + " 0 obj";
        if (!(m_pdf.mid(*offset, header.size()) == header))
            return {};
        const qsizetype start = *offset + header.size();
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
        if (!ok || m_crossReference <= 0 || m_crossReference >= startxref
            || m_pdf.mid(m_crossReference, 4) != "xref")
            return false;
        const qsizetype trailer = m_pdf.indexOf("trailer", m_crossReference);
        if (trailer < 0 || trailer > startxref)
            return false;
        // Subsections: a line "first count", then count entries "offset generation n|f".
        const QList<QByteArray> words = m_pdf.mid(m_crossReference + 4, trailer - m_crossReference - 4).simplified().split(' ');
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

    const QByteArray& m_pdf;
    bool m_valid = false;
    qsizetype m_crossReference = 0;
    QByteArray m_trailer;
    int m_size = 0;
    QMap<int, qsizetype> m_offsets;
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

QByteArray withPageBoxes(const QByteArray& pdf, const QList<std::optional<PageBoxes>>& boxes)
{
    if (std::none_of(boxes.begin(), boxes.end(), [](const auto& page) { return page.has_value(); }))
        return pdf;
    const Document document(pdf);
    if (!document.isValid())
        return pdf;
    const QByteArray catalog = document.dictionaryOf(Document::referenceOf(document.trailer(), "Root"));
    const QList<int> pages = pageObjects(document, Document::referenceOf(catalog, "Pages"));
    if (pages.size() != boxes.size())
        return pdf;

    QByteArray update = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    QMap<int, qsizetype> offsets;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (!boxes[index])
            continue;
        QByteArray dictionary = document.dictionaryOf(pages[index]);
        if (Document::keyPosition(dictionary, "TrimBox") >= 0 || Document::keyPosition(dictionary, "BleedBox") >= 0)
            return pdf;
        dictionary.insert(dictionary.size() - 2, "   /TrimBox " + pdfRectangle(boxes[index]->trimBox) + "\n   /BleedBox "
                                                     + pdfRectangle(boxes[index]->bleedBox) + "\n");
        offsets.insert(pages[index], pdf.size() + update.size());
        update += QByteArray::number(pages[index]) + " 0 obj\n" + dictionary + "\nendobj\n";
    }

    const qsizetype crossReference = pdf.size() + update.size();
    update += "xref\n";
    for (auto entry = offsets.cbegin(); entry != offsets.cend(); ++entry) {
        // Each entry is exactly 20 bytes, its end of line included.
        update += QByteArray::number(entry.key()) + " 1\n" + QByteArray::number(entry.value()).rightJustified(10, '0')
            + " 00000 n \n";
    }
    // The new trailer repeats the old one's entries and points back at its table.
    QByteArray trailer = document.trailer();
    const qsizetype previous = Document::keyPosition(trailer, "Prev");
    if (previous >= 0)
        return pdf;
    trailer.insert(trailer.size() - 2, " /Prev " + QByteArray::number(document.crossReferenceOffset()) + " ");
    update += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(crossReference) + "\n%%EOF\n";
    return pdf + update;
}

}
