#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

// The raster formats the framework reads; each is known by its signature and read by its own
// reader alone.
enum class ComicRasterFormat { png, jpeg, tiff, gif, webp, bmp };

// A decoded picture: nothing, a bitmap, or an SVG document that passed the decoder's checks and
// is drawn as vectors.
class ComicDecodedImage {
public:
    ComicDecodedImage() = default;
    explicit ComicDecodedImage(QImage image);
    // `document` must have passed ComicImageDecoder::checkedSvg; `size` is its document size.
    static ComicDecodedImage svg(QByteArray document, QSizeF size);

    bool isEmpty() const { return m_image.isNull() && m_svg.isEmpty(); }
    bool isSvg() const { return !m_svg.isEmpty(); }
    // Pixels of a bitmap, the document size of an SVG; empty when there is nothing.
    QSizeF size() const;
    const QImage& image() const { return m_image; }

    // Draws the picture stretched over `rect`: a bitmap smoothly scaled, an SVG as vector paths.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QImage m_image;
    QByteArray m_svg;
    QSizeF m_svgSize;
};

// The one decoding core for image bytes from outside (documents, imports, the clipboard): the
// renderer, the image importer and the image processor all decode through it.
//  - The format is recognised from the bytes and read by that format's reader only, never by
//    Qt's guess from content or name.
//  - The reader's allocation limit guards against images whose header promises more pixels
//    than the process should hold; a JPEG over it is decoded scaled down to fit instead.
//  - SVG is accepted only when it references nothing outside itself (Qt's SVG reader would load
//    files named in it) and is kept as a document to be drawn as vectors.
// No state; any thread.
namespace ComicImageDecoder {

// Megabytes of decoded pixels (4 bytes each) an image may take.
constexpr int defaultAllocationLimitMiB = 256;

// Sets the image readers' allocation limit for the whole process (Qt keeps one). The program
// calls it once at start-up, before any decoding; a limit below 1 is taken as 1, since 0 would
// switch the guard off.
void installAllocationLimit(int megabytes = defaultAllocationLimitMiB);
// The process-wide limit the readers enforce, in megabytes (0 only when someone switched it off).
int installedAllocationLimit();

// Files of pictures from outside are read whole; none larger than this is read at all.
constexpr qint64 maximumImageFileBytes = qint64(1) << 30;

struct RasterFormatInfo {
    ComicRasterFormat format;
    QByteArray qtName;  // the reader's name in Qt's image format plug-ins
    QString extension;  // the usual file extension, without the dot
    QString mimeType;
};

// Every raster format read, in a fixed order.
const QList<RasterFormatInfo>& rasterFormats();

// The format whose signature the bytes start with.
std::optional<ComicRasterFormat> sniffRasterFormat(const QByteArray& bytes);

// Decodes a raster image upright (its orientation tag applied), scaled down when it is over the
// limit (the lower of the one given and the installed one) and its format can decode scaled
// (JPEG). A null image for bytes of no known format, a broken file or one over the limit.
QImage decodeRaster(const QByteArray& bytes, int allocationLimitMiB = defaultAllocationLimitMiB);

// The size whose longer side is at most `maximumPixelSize`, proportions kept, sides rounded; a
// smaller size comes back as it is.
QSize boundedSize(QSize size, int maximumPixelSize);

// A decoded picture with its longer side at most `maximumPixelSize` pixels, as it looks: a
// palette or grey picture is expanded to true colour (with its alpha) and then scaled smoothly,
// so flat areas stay flat. A picture within the bound comes back as it is.
QImage boundedPicture(const QImage& picture, int maximumPixelSize);

// The first image of raster bytes as it is displayed: its orientation tag applied, and its
// longer side at most `maximumPixelSize` pixels (a smaller image keeps its size). The one place
// that decodes to a bound. A reduced image is the picture as it looks, never re-quantised: a
// palette or grey PNG is expanded to true colour row by row as it is averaged down, so that,
// like a true-colour PNG, it never needs its full size in memory; readers that decode scaled
// (JPEG, true-colour PNG) are asked for the bounded size as the image is stored (they scale
// before they turn); the others decode whole and go through boundedPicture. A null image for
// bytes of no known format, a JPEG cut short, a broken file, or a decode the installed
// allocation limit refuses.
QImage decodeUprightRaster(const QByteArray& bytes, int maximumPixelSize);

// The contents of the regular file at `path` (a link to one is followed), at most
// `maximumBytes` of them; nothing for a folder, a fifo, a device, a larger file or a failed read.
// A fifo or device is never opened for reading in a way that could block.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maximumBytes = maximumImageFileBytes);

// decodeUprightRaster of the regular file at `path`.
QImage decodeUprightRasterFile(const QString& path, int maximumPixelSize);

// The pixel size as stored and the pixel format a raster's reader reports from its header,
// without decoding the pixels. The format is QImage::Format_Invalid where the reader cannot
// tell before decoding.
struct RasterHeader {
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
};
std::optional<RasterHeader> readRasterHeader(const QByteArray& bytes);

// Whether a JPEG's markers run from its start to an end-of-image marker. Qt's reader fills the
// missing part of a file cut short with grey and reports success.
bool isCompleteJpeg(const QByteArray& bytes);

// Whether a JPEG shows exactly as a PDF reader draws its bytes: complete, baseline or
// progressive Huffman coding of 8-bit grey or colour (one or three components), no colour
// profile to convert from and no orientation tag that turns it. Such bytes can go into a PDF as
// they are, in place of their decoded pixels.
bool isPlainJpeg(const QByteArray& bytes);

// Refuses an SVG that could reach outside itself or make no sense to draw: over 1 MiB, not
// well-formed, a DOCTYPE or entity declaration, an <image>, <script> or <foreignObject>
// element, an href (plain or xlink) not starting with "#", or a document size that is not
// finite and positive. Returns the document size when the bytes pass.
std::optional<QSizeF> checkedSvg(const QByteArray& bytes);

// Raster when the signature says so, else a checked SVG, else nothing.
ComicDecodedImage decode(const QByteArray& bytes, int allocationLimitMiB = defaultAllocationLimitMiB);

}
