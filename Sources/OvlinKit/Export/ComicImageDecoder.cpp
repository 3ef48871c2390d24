/*
 * Recognises picture bytes by their leading signature and reads them through Qt as that one
 * format, or accepts them as SVG after a check of the whole document. decode returns a
 * ComicDecodedImage, which holds either pixels or an SVG document and can draw itself.
 * decodeRaster bounds the memory a picture takes, while decodeUprightRaster bounds its longer
 * side. The JPEG functions walk the marker segments themselves to judge completeness and coding.
 * Undecodable input gives a null image or an empty optional, not an exception.
 */
#include "ComicImageDecoder.h"

#include "Export/ComicPictureScaling.h"
#include "Export/ComicReducedPng.h"
#include "Model/ComicBoundedFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

ComicDecodedImage::ComicDecodedImage(QImage image) : m_image(std::move(image)) { }

// Checks neither argument: decode passes only a document and size that checkedSvg accepted.
// Keeping the size spares size() from parsing the document again.
ComicDecodedImage ComicDecodedImage::svg(QByteArray document, QSizeF size)
{
    ComicDecodedImage decoded;
    decoded.m_svg = std::move(document);
    decoded.m_svgSize = size;
    return decoded;
}

QSizeF ComicDecodedImage::size() const
{
    if (isSvg())
        return m_svgSize;
    // QSizeF() is an invalid size of -1 x -1, so a failed decode can be told from a picture with
    // zero sides.
    return m_image.isNull() ? QSizeF() : QSizeF(m_image.size());
}

void ComicDecodedImage::draw(QPainter& painter, const QRectF& rect) const
{
    if (isSvg()) {
        // A renderer per drawing: QSvgRenderer is an object of one thread, and drawing happens on
        // whichever thread renders the page.
        QSvgRenderer renderer(m_svg);
        if (renderer.isValid())
            renderer.render(&painter, rect);
        return;
    }
    if (m_image.isNull())
        return;
    ComicPictureScaling::drawSmoothly(painter, rect, m_image);
}

namespace ComicImageDecoder {

namespace {

// A document of exactly this size is still accepted; a larger one is refused before any parsing.
constexpr qsizetype maximumSvgBytes = 1024 * 1024;

bool startsWith(const QByteArray& bytes, const char* signature, qsizetype length, qsizetype at = 0)
{
    // The length is passed in because a signature such as the TIFF one contains a zero byte, where
    // strlen would stop. The size test comes first to keep memcmp inside the bytes.
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, signature, size_t(length)) == 0;
}

// Callers dereference the result unchecked, so a format that sniffRasterFormat can return must
// have a row in rasterFormats().
const RasterFormatInfo* infoOf(ComicRasterFormat format)
{
    for (const RasterFormatInfo& info : rasterFormats()) {
        if (info.format == format)
            return &info;
    }
    return nullptr;
}

// A JPEG over the limit is read at 1/2, 1/4 or 1/8 of its size: the reader's DCT scaling then
// makes the image at exactly that size, never allocating the full one.
std::optional<QSize> scaledSizeWithin(QSize full, qint64 limitBytes)
{
    for (int divisor = 2; divisor <= 8; divisor *= 2) {
        // Sides round up and a pixel counts as 4 bytes. For example, 10000 x 8001 needs about 320
        // MB; under a limit of 128 MiB the first divisor gives 5000 x 4001, about 80 MB, which
        // fits.
        const QSize scaled((full.width() + divisor - 1) / divisor, (full.height() + divisor - 1) / divisor);
        if (qint64(scaled.width()) * scaled.height() * 4 <= limitBytes)
            return scaled;
    }
    return std::nullopt;
}

// The lower of the limit a caller asks for and the one the readers enforce for the process.
int effectiveLimitMiB(int requestedMiB)
{
    const int installed = QImageReader::allocationLimit();
    // Qt uses 0 for no limit, so it must stay out of the minimum, where it would refuse every
    // picture.
    return installed > 0 ? std::min(requestedMiB, installed) : requestedMiB;
}

// A reader of the bytes' own format alone; the buffer must outlive it.
std::optional<ComicRasterFormat> openReader(const QByteArray& bytes, QBuffer& buffer, QImageReader& reader)
{
    const std::optional<ComicRasterFormat> format = sniffRasterFormat(bytes);
    if (!format)
        return std::nullopt;
    // setData does nothing on an open buffer, so it has to come before open.
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    reader.setDevice(&buffer);
    reader.setFormat(infoOf(*format)->qtName);
    // With both kinds of detection off, Qt uses only the handler for the sniffed format instead of
    // trying others.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    return format;
}

bool isIndexed(QImage::Format format)
{
    return QImage::toPixelFormat(format).colorModel() == QPixelFormat::Indexed;
}

// A palette or grey picture as true colour with its alpha, so that scaling averages colours
// rather than picking palette entries.
QImage inTrueColor(const QImage& picture)
{
    const QPixelFormat::ColorModel model = picture.pixelFormat().colorModel();
    // Mono pictures count as indexed too, so they are converted as well.
    if (model != QPixelFormat::Indexed && model != QPixelFormat::Grayscale)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
}

bool isForbiddenElement(QStringView name)
{
    // The reader's name() leaves out the namespace prefix, so svg:image is matched as well as
    // image.
    return name.compare(u"image"_s, Qt::CaseInsensitive) == 0
        || name.compare(u"script"_s, Qt::CaseInsensitive) == 0
        || name.compare(u"foreignObject"_s, Qt::CaseInsensitive) == 0;
}

bool hasOutsideReference(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        // The name comes without its prefix, so this covers both href and xlink:href. A value such
        // as #glow points inside the document and passes; data: URIs and empty values do not.
        if (attribute.name().compare(u"href"_s, Qt::CaseInsensitive) == 0
            && !attribute.value().startsWith(u'#'))
            return true;
    }
    return false;
}

// Walks the whole document: true when it is well-formed, its root is <svg> and nothing in it
// reaches outside.
bool isSelfContainedSvg(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Even a plain DOCTYPE line is refused, which also rules out entities declared by the
        // document. Predefined ones such as &amp; arrive as characters and pass.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            // Applies to the first element only, and the match is case-sensitive.
            if (!sawRoot && reader.name() != u"svg"_s)
                return false;
            sawRoot = true;
            if (isForbiddenElement(reader.name()) || hasOutsideReference(reader.attributes()))
                return false;
            break;
        default:
            break;
        }
    }
    // A syntax error or a cut-off document also ends the loop, so the error has to be tested
    // afterwards.
    return sawRoot && !reader.hasError();
}

}

const QList<RasterFormatInfo>& rasterFormats()
{
    // Built once, on first use, which C++ makes thread-safe. As the list is const, the pointers
    // infoOf returns stay valid.
    static const QList<RasterFormatInfo> formats = {
        {ComicRasterFormat::png, "png", u"png"_s, u"image/png"_s},
        {ComicRasterFormat::jpeg, "jpeg", u"jpg"_s, u"image/jpeg"_s},
        {ComicRasterFormat::tiff, "tiff", u"tiff"_s, u"image/tiff"_s},
        {ComicRasterFormat::gif, "gif", u"gif"_s, u"image/gif"_s},
        {ComicRasterFormat::webp, "webp", u"webp"_s, u"image/webp"_s},
        {ComicRasterFormat::bmp, "bmp", u"bmp"_s, u"image/bmp"_s},
    };
    return formats;
}

std::optional<ComicRasterFormat> sniffRasterFormat(const QByteArray& bytes)
{
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return ComicRasterFormat::png;
    if (startsWith(bytes, "\xff\xd8\xff", 3))
        return ComicRasterFormat::jpeg;
    // The two byte orders of TIFF, little-endian and big-endian.
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4))
        return ComicRasterFormat::tiff;
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        return ComicRasterFormat::gif;
    // RIFF also wraps sound and video, so the type at offset 8, after the four-byte length, has to
    // match as well.
    if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
        return ComicRasterFormat::webp;
    // Two letters could easily open ordinary text, so a minimum length is required too.
    if (startsWith(bytes, "BM", 2) && bytes.size() >= 26)
        return ComicRasterFormat::bmp;
    return std::nullopt;
}

QImage decodeRaster(const QByteArray& bytes, int allocationLimitMiB)
{
    const std::optional<ComicRasterFormat> format = sniffRasterFormat(bytes);
    if (!format)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, infoOf(*format)->qtName);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    // The readers' own limit is the process's (installAllocationLimit); it is never changed
    // here, since other threads decode at the same time.
    // Photos are often stored sideways with an orientation tag; every user of the picture
    // wants it as seen. Qt's reader leaves the tag alone unless told.
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const qint64 limitBytes = qint64(effectiveLimitMiB(allocationLimitMiB)) * 1024 * 1024;
    // Computed in 64 bits, because 50000 x 50000 x 4 overflows an int. A limit of 256 MiB allows
    // 8192 x 8192 exactly. When the header gives no valid size, this test is skipped and only the
    // reader's own limit applies.
    if (full.isValid() && qint64(full.width()) * full.height() * 4 > limitBytes) {
        // Only a JPEG is reduced to fit; any other format over the limit gives a null image.
        if (*format != ComicRasterFormat::jpeg || !reader.supportsOption(QImageIOHandler::ScaledSize))
            return {};
        const std::optional<QSize> scaled = scaledSizeWithin(full, limitBytes);
        if (!scaled)
            return {};
        reader.setScaledSize(*scaled);
    }
    QImage image = reader.read();
    return image.isNull() ? QImage() : image;
}

void installAllocationLimit(int megabytes)
{
    // Qt takes 0 as no limit, so raising the value to at least 1 keeps a zero or negative request
    // from lifting the limit altogether. The setting applies to every reader in the process.
    QImageReader::setAllocationLimit(std::max(megabytes, 1));
}

int installedAllocationLimit()
{
    return QImageReader::allocationLimit();
}

// Never enlarges. With a bound of 1000, 4000 x 3000 becomes 1000 x 750, and 5000 x 2 becomes 1000
// x 1, because the short side would otherwise round to 0. An invalid size comes back unchanged.
QSize boundedSize(QSize size, int maximumPixelSize)
{
    const int bound = std::max(maximumPixelSize, 1);
    const int longSide = std::max(size.width(), size.height());
    if (longSide <= bound)
        return size;
    const double scale = double(bound) / longSide;
    const auto shortSide = [scale](int length) { return std::max(1, int(std::lround(length * scale))); };
    return size.width() >= size.height() ? QSize(bound, shortSide(size.height()))
                                         : QSize(shortSide(size.width()), bound);
}

QImage boundedPicture(const QImage& picture, int maximumPixelSize)
{
    const QSize bounded = boundedSize(picture.size(), maximumPixelSize);
    if (picture.isNull() || bounded == picture.size())
        return picture;
    // The proportions are already in the bounded size; asking Qt to keep them again could round a
    // side differently.
    return inTrueColor(picture).scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage decodeUprightRaster(const QByteArray& bytes, int maximumPixelSize)
{
    QBuffer buffer;
    QImageReader reader;
    const std::optional<ComicRasterFormat> format = openReader(bytes, buffer, reader);
    // libjpeg fills in the missing part of a cut-off file rather than failing, so truncation has
    // to be detected beforehand.
    if (!format || (*format == ComicRasterFormat::jpeg && !isCompleteJpeg(bytes)))
        return {};
    reader.setAutoTransform(true);
    // The scaled size is the stored image's: a reader scales first and then turns the result.
    const QSize stored = reader.size();
    // Turning swaps the sides but not the longer length, so the bound holds either way: 4000 x
    // 3000 stored sideways is read at 1000 x 750 and turned to 750 x 1000.
    const QSize bounded = stored.isValid() ? boundedSize(stored, maximumPixelSize) : stored;
    if (bounded != stored) {
        // PNGs carry no orientation that Qt's reader applies: these pixels are upright as stored.
        if (*format == ComicRasterFormat::png && ComicReducedPng::isStreamablePaletteOrGrey(bytes))
            return ComicReducedPng::decodeReduced(bytes, bounded);
        // A reader's own scaled read of a palette image comes back re-quantised and dithered.
        if (reader.supportsOption(QImageIOHandler::ScaledSize) && !isIndexed(reader.imageFormat()))
            reader.setScaledSize(bounded);
    }
    // Covers what was not scaled while reading: indexed pictures, handlers without scaled reads
    // and headers without a size. A picture already within the bound passes unchanged.
    return boundedPicture(reader.read(), maximumPixelSize);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maximumBytes)
{
    return ComicBoundedFile::readRegularFile(path, maximumBytes);
}

QImage decodeUprightRasterFile(const QString& path, int maximumPixelSize)
{
    const std::optional<QByteArray> bytes = readRegularFile(path);
    return bytes ? decodeUprightRaster(*bytes, maximumPixelSize) : QImage();
}

std::optional<RasterHeader> readRasterHeader(const QByteArray& bytes)
{
    QBuffer buffer;
    QImageReader reader;
    if (!openReader(bytes, buffer, reader))
        return std::nullopt;
    // Taken from the header without decoding the pixels, and as stored: a photo tagged as sideways
    // reports its sides before turning.
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return RasterHeader{size, reader.imageFormat()};
}

// Follows the markers from the start until end of image. Testing just the last two bytes would
// reject a file with data after its end. A thumbnail's own end marker does not mislead the walk,
// since it lies inside a segment that is skipped whole.
bool isCompleteJpeg(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qsizetype at = 2;
    while (at < size) {
        if (data[at] != 0xFF)
            return false;
        while (at < size && data[at] == 0xFF) // fill bytes may pad a marker
            ++at;
        if (at >= size)
            return false;
        const uchar marker = data[at++];
        if (marker == 0xD9) // end of image
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (at + 2 > size)
            return false;
        // The length is big-endian and counts its own two bytes, so less than 2 is malformed. For
        // example, 00 10 means 16: these two bytes and 14 of content.
        const qsizetype length = (qsizetype(data[at]) << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return false;
        at += length;
        // Only a start of scan is followed by data that no length covers; after other segments the
        // next marker comes directly.
        if (marker != 0xDA)
            continue;
        // A scan's coded data runs to the next marker; a zero after 0xFF is a stuffed byte and
        // restart markers belong to the scan.
        while (at < size) {
            if (data[at] != 0xFF) {
                ++at;
                continue;
            }
            if (at + 1 >= size)
                return false;
            const uchar next = data[at + 1];
            // The first of two 0xFF bytes is fill, so one step lets the second be tested as the
            // start of a marker. The break leaves the position on a real marker's 0xFF, where the
            // outer loop expects it, so the further scans of a progressive JPEG are walked too.
            if (next == 0xFF)
                ++at;
            else if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                at += 2;
            else
                break;
        }
    }
    // The bytes ran out before an end marker.
    return false;
}

namespace {

// What the markers before a JPEG's first scan say about how it is drawn.
struct JpegFrameFacts {
    bool plainCoding = false; // SOF0, SOF1 or SOF2: Huffman, 8 bits a sample
    int components = 0;
    bool hasColorProfile = false;
};

std::optional<JpegFrameFacts> jpegFrameFacts(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    JpegFrameFacts facts;
    bool sawFrame = false;
    // Skips the two-byte start marker without testing it, so the caller must know that this is a
    // JPEG.
    qsizetype at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const uchar marker = data[at + 1];
        const qsizetype length = (qsizetype(data[at + 2]) << 8) | data[at + 3];
        // Everything of interest stands before the first scan; a scan without a frame header is
        // malformed.
        if (marker == 0xDA)
            return sawFrame ? std::optional(facts) : std::nullopt;
        if (length < 2 || at + 2 + length > size)
            return std::nullopt;
        const uchar* segment = data + at + 4;
        // 14 is the two length bytes plus the 12 of the name with its closing zero, which keeps
        // the comparison inside the segment.
        if (marker == 0xE2 && length >= 14 && std::memcmp(segment, "ICC_PROFILE", 11) == 0)
            facts.hasColorProfile = true;
        // Frame headers use C0 to CF, except C4 for Huffman tables, C8, which is reserved, and CC
        // for arithmetic coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Two bytes of length, one of precision, four for height and width and one component
            // count make 8, so segment[5] is the last byte this guarantees.
            if (sawFrame || length < 8)
                return std::nullopt;
            sawFrame = true;
            facts.plainCoding = marker <= 0xC2 && segment[0] == 8;
            facts.components = segment[5];
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}

bool isPlainJpeg(const QByteArray& bytes)
{
    // The completeness test is needed because jpegFrameFacts stops at the first scan and would not
    // notice a file cut off later.
    if (sniffRasterFormat(bytes) != ComicRasterFormat::jpeg || !isCompleteJpeg(bytes))
        return false;
    const std::optional<JpegFrameFacts> facts = jpegFrameFacts(bytes);
    // One component is grey and three are colour; four, as in CMYK, are refused.
    if (!facts || !facts->plainCoding || facts->hasColorProfile || (facts->components != 1 && facts->components != 3))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    // A picture with an orientation tag is not plain, since its stored pixels are not yet as they
    // should be seen.
    return reader.canRead() && reader.transformation() == QImageIOHandler::TransformationNone;
}

std::optional<QSizeF> checkedSvg(const QByteArray& bytes)
{
    // Cheap tests come first, and the walk comes before QSvgRenderer, so the renderer never
    // receives a document that the walk refuses.
    if (bytes.isEmpty() || bytes.size() > maximumSvgBytes || !isSelfContainedSvg(bytes))
        return std::nullopt;
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        return std::nullopt;
    QSizeF size = renderer.defaultSize();
    // A document without a usable size of its own takes that of its viewBox.
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    // The negated comparisons refuse zero and negative sides, so an accepted size can be divided
    // by.
    if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || !(size.width() > 0)
        || !(size.height() > 0))
        return std::nullopt;
    return size;
}

ComicDecodedImage decode(const QByteArray& bytes, int allocationLimitMiB)
{
    // A raster signature settles the matter: a damaged PNG gives an empty result and is not tried
    // as SVG.
    if (sniffRasterFormat(bytes)) {
        QImage image = decodeRaster(bytes, allocationLimitMiB);
        return image.isNull() ? ComicDecodedImage() : ComicDecodedImage(std::move(image));
    }
    if (const std::optional<QSizeF> size = checkedSvg(bytes))
        return ComicDecodedImage::svg(bytes, *size);
    return {};
}

}
