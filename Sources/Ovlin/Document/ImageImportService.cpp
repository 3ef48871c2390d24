#include "ImageImportService.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QPixelFormat>
#include <algorithm>

#include "Export/ComicImageDecoder.h"
#include "Model/ComicImagePlacement.h"

namespace ImageImportService {

namespace {

// An imported picture fits a frame whose shape is this many times wider or taller than its own.
constexpr double importFitRatio = 1.55;

constexpr int jpegQuality = 90;

// Formats whose alpha lies in a colour table the header does not show, or that a reader cannot
// name before decoding.
bool formatHidesAlpha(QImage::Format format)
{
    return format == QImage::Format_Invalid || format == QImage::Format_Mono
        || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

bool formatHasAlpha(QImage::Format format)
{
    return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// The alpha rule reads the pixel format only: an image with an alpha channel whose pixels are all
// opaque still has alpha. Only a palette's alpha needs the pixels decoded.
bool hasAlpha(const ComicImageDecoder::RasterHeader& header, const QByteArray& bytes)
{
    if (!formatHidesAlpha(header.format))
        return formatHasAlpha(header.format);
    return ComicImageDecoder::decodeRaster(bytes).hasAlphaChannel();
}

// The same pixels without the text keys a reader fills in (PNG text chunks, JPEG comments),
// which the writers would write out again. The pixels are shared, not copied: `image` must
// outlive the result.
QImage pixelsOnly(const QImage& image)
{
    QImage pixels(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    pixels.setColorTable(image.colorTable());
    pixels.setColorSpace(image.colorSpace());
    return pixels;
}

QByteArray encoded(const QImage& decoded)
{
    const bool alpha = decoded.hasAlphaChannel();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, alpha ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (!writer.canWrite())
        throw ImportError(ImportError::Case::cannotCreateDestination);
    if (!alpha)
        writer.setQuality(jpegQuality);
    if (!writer.write(pixelsOnly(decoded)))
        throw ImportError(ImportError::Case::cannotEncodeImage);
    return bytes;
}

QByteArray normalized(const QImage& decoded)
{
    if (decoded.isNull())
        throw ImportError(ImportError::Case::unreadableImage);
    return encoded(decoded);
}

}

ImportError::ImportError(Case errorCase) : ComicError(description(errorCase)), m_case(errorCase) { }

QString ImportError::description(Case errorCase)
{
    switch (errorCase) {
    case Case::unreadableImage:
        return QStringLiteral("The selected file is not a supported image.");
    case Case::cannotCreateDestination:
        return QStringLiteral("Ovlin could not prepare the image for import.");
    case Case::cannotEncodeImage:
        return QStringLiteral("Ovlin could not finish importing the image.");
    }
    return {};
}

QByteArray normalizedImageData(const QString& path, int maximumPixelSize)
{
    return normalized(ComicImageDecoder::decodeUprightRasterFile(path, maximumPixelSize));
}

QByteArray normalizedImageData(const QByteArray& bytes, int maximumPixelSize)
{
    return normalized(ComicImageDecoder::decodeUprightRaster(bytes, maximumPixelSize));
}

QByteArray normalizedImageData(const QImage& picture, int maximumPixelSize)
{
    return normalized(ComicImageDecoder::boundedPicture(picture, maximumPixelSize));
}

ComicImageContentMode suggestedContentMode(const QByteArray& bytes, std::optional<CanvasSize> targetSize)
{
    const std::optional<ComicImageDecoder::RasterHeader> header = ComicImageDecoder::readRasterHeader(bytes);
    if (!header)
        return ComicImageContentMode::fill;
    if (hasAlpha(*header, bytes))
        return ComicImageContentMode::fit;
    const double aspect = double(header->size.width()) / std::max(header->size.height(), 1);
    if (!targetSize)
        return aspect >= 2.4 || aspect <= 0.42 ? ComicImageContentMode::fit : ComicImageContentMode::fill;
    return ComicImagePlacement::contentMode(aspect, *targetSize, importFitRatio);
}

namespace {

template <typename Source>
PreparedImage preparedFrom(const Source& source)
{
    try {
        return {normalizedImageData(source, defaultMaximumPixelSize), std::nullopt};
    } catch (const ComicError& error) {
        return {QByteArray(), error.message()};
    } catch (const std::exception&) {
        return {QByteArray(), ImportError::description(ImportError::Case::unreadableImage)};
    }
}

}

PreparedImage preparedImageData(const QString& path)
{
    return preparedFrom(path);
}

PreparedImage preparedImageData(const QByteArray& bytes)
{
    return preparedFrom(bytes);
}

PreparedImage preparedImageData(const QImage& picture)
{
    return preparedFrom(picture);
}

}
