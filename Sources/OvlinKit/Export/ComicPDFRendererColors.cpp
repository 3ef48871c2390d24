#include "ComicPDFRenderer.h"

#include <optional>
#include "Editing/ComicGraphemes.h"
#include "Model/ComicJSON.h"

namespace {

// Hexadecimal digits with an optional leading "+" or "-", nothing else: no "0x", no spaces.
// (strtol would take "0x" and spaces; std::from_chars refuses "+".)
std::optional<qint64> signedHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty() || text.size() > 15)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        const int digit = ComicJSON::hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return negative ? -value : value;
}

int channel(qint64 value, int shift)
{
    // An arithmetic shift, so that a negative number gives its two's-complement bytes.
    return int((value >> shift) & 0xFF);
}

}

QColor ComicPDFRenderer::platformColor(const QString& hex)
{
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && hex.at(begin) == u'#')
        ++begin;
    while (end > begin && hex.at(end - 1) == u'#')
        --end;
    const QStringView digits = QStringView(hex).mid(begin, end - begin);
    const qsizetype length = ComicGraphemes::count(digits);
    if (length == 6) {
        if (const std::optional<qint64> value = signedHex(digits))
            return QColor(channel(*value, 16), channel(*value, 8), channel(*value, 0));
    } else if (length == 8 && digits.size() == 8 && digits.front() != u'+' && digits.front() != u'-') {
        // The model's own form with alpha last, "#RRGGBBAA".
        if (const std::optional<qint64> value = signedHex(digits))
            return QColor(channel(*value, 24), channel(*value, 16), channel(*value, 8), channel(*value, 0));
    }
    return QColor(Qt::white);
}

ComicDecodedImage ComicPDFRenderer::decodedImage(const QByteArray& bytes)
{
    return ComicImageDecoder::decode(bytes);
}
