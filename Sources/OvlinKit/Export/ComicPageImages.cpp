#include "Export/ComicPageImages.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "Export/ComicExportService.h"
#include "Export/ComicImageMemo.h"
#include "Export/ComicOrderedWork.h"

namespace ComicExportService {

namespace {

struct EncodingRow {
    ImageEncoding encoding;
    const char* writerFormat;
    const char* extension;
};

constexpr EncodingRow encodingRows[] = {
    {ImageEncoding::png, "png", "png"},
    {ImageEncoding::jpeg, "jpeg", "jpg"},
    {ImageEncoding::tiff, "tiff", "tiff"},
};

// Qt's PNG writer maps quality 50 to a middle deflate level. Its default packs a photo page only
// a few percent smaller and takes several times as long; the pixels are lossless either way.
constexpr int pngWriterQuality = 50;

const EncodingRow& rowOf(ImageEncoding encoding)
{
    for (const EncodingRow& row : encodingRows)
        if (row.encoding == encoding)
            return row;
    return encodingRows[0];
}

QColorSpace colorSpaceOf(ComicExportColorProfile profile)
{
    return QColorSpace(profile == ComicExportColorProfile::displayP3 ? QColorSpace::DisplayP3 : QColorSpace::SRgb);
}

QList<int> drawnIndices(const QList<qint64>& pageIndices)
{
    QList<int> indices;
    indices.reserve(pageIndices.size());
    for (const qint64 index : pageIndices)
        indices.append(int(index));
    return indices;
}

}

// The colour spaces are Qt's built-in ones and always exist; the check keeps the failure the
// export reports should one ever be missing.
void requireColorSpace(ComicExportColorProfile profile)
{
    if (!colorSpaceOf(profile).isValid())
        throw ExportError::cannotRenderPage(1);
}

std::optional<ImageEncoding> imageEncoding(ComicExportFormat format)
{
    switch (format) {
    case ComicExportFormat::images:
    case ComicExportFormat::png:
        return ImageEncoding::png;
    case ComicExportFormat::jpeg:
        return ImageEncoding::jpeg;
    case ComicExportFormat::tiff:
        return ImageEncoding::tiff;
    case ComicExportFormat::pdf:
    case ComicExportFormat::epub:
    case ComicExportFormat::cbz:
        break;
    }
    return std::nullopt;
}

QString encodingExtension(ImageEncoding encoding)
{
    return QString::fromLatin1(rowOf(encoding).extension);
}

double effectiveJPEGQuality(double quality)
{
    if (!(quality >= 0.1))
        return 0.1;
    return std::min(quality, 1.0);
}

void setResolution(QImage& image, double dpi)
{
    constexpr double inchesPerMetre = 1 / 0.0254;
    const int dotsPerMetre = int(std::lround(dpi * inchesPerMetre));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
}

QImage rasterisedPage(const ComicPage& page, const ComicElementList& masterElements, double dpi,
                      double bleed, bool includeCropMarks, const ComicPDFRenderer::RenderContext& context)
{
    const QSize pixels = renderedPixelSize({page.width, page.height}, dpi, bleed);
    if (pixels.width() > maximumPagePixelSide || pixels.height() > maximumPagePixelSide)
        throw ComicPDFRenderer::RenderError::cannotCreateContext();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw ComicPDFRenderer::RenderError::cannotCreateContext();
    image.setColorSpace(QColorSpace::SRgb);
    setResolution(image, effectiveResolution(dpi));
    image.fill(Qt::white);

    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const double scale = effectiveResolution(dpi) / 72.0;
    painter.scale(scale, scale);
    ComicPDFRenderer::renderPlaced(page, masterElements, effectiveBleed(bleed), includeCropMarks, painter, context);
    painter.end();
    return image;
}

QByteArray encodedImage(QImage image, ImageEncoding encoding, double jpegQuality,
                        ComicExportColorProfile profile, qsizetype position)
{
    // The page lies on opaque white paper, so the alpha channel carries nothing: leaving it out
    // makes the files smaller and quicker to write, and JPEG has none anyway.
    image = std::move(image).convertToFormat(QImage::Format_RGB32);
    if (!image.colorSpace().isValid())
        image.setColorSpace(QColorSpace::SRgb);
    // QPainter never converts colours: the page is drawn in sRGB and converted here as a whole,
    // so that a P3 file shows the same colours and names its profile.
    const QColorSpace target = colorSpaceOf(profile);
    if (image.colorSpace() != target)
        image.convertToColorSpace(target);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        throw ExportError::cannotEncodePage(position + 1);
    QImageWriter writer(&buffer, rowOf(encoding).writerFormat);
    if (encoding == ImageEncoding::jpeg)
        writer.setQuality(int(std::lround(effectiveJPEGQuality(jpegQuality) * 100)));
    else if (encoding == ImageEncoding::png)
        writer.setQuality(pngWriterQuality);
    if (!writer.write(image))
        throw ExportError::cannotEncodePage(position + 1);
    return bytes;
}

int pagesInFlight(qint64 largestBitmapBytes)
{
    // A page in flight holds its bitmap, its pictures and its encoded file: about twice the
    // bitmap.
    const qint64 byBudget = pageWorkBudgetBytes / (2 * std::max<qint64>(largestBitmapBytes, 1));
    const int threads = std::max(1, QThread::idealThreadCount());
    return int(std::clamp<qint64>(byBudget, 1, std::min(threads, maximumPagesInFlight)));
}

int pagesInFlight(const ComicProject& project, const QList<qint64>& pageIndices, double dpi, double bleed)
{
    qint64 largestBitmap = 1;
    for (const qint64 index : pageIndices) {
        const ComicPage& page = project.pages.at(index);
        const QSize pixels = renderedPixelSize({page.width, page.height}, dpi, bleed);
        largestBitmap = std::max(largestBitmap, qint64(pixels.width()) * pixels.height() * 4);
    }
    return pagesInFlight(largestBitmap);
}

void renderPagesInOrder(const ComicProject& project, const ComicExportOptions& options,
                        const QList<qint64>& pageIndices, ImageEncoding encoding, std::stop_token stop,
                        const std::function<void(qsizetype position, QByteArray encoded)>& deliver)
{
    requireColorSpace(options.colorProfile);
    ComicImageMemo memo;
    ComicPDFRenderer::expectDraws(memo, project, drawnIndices(pageIndices));
    const ComicPDFRenderer::RenderContext context{&memo};
    const std::function<QByteArray(qsizetype)> renderPage = [&](qsizetype position) {
        const ComicPage& page = project.pages.at(pageIndices[position]);
        QImage bitmap = rasterisedPage(page, project.masterElements(page), double(options.dpi), options.bleed,
                                       options.includeCropMarks, context);
        return encodedImage(std::move(bitmap), encoding, options.jpegQuality, options.colorProfile, position);
    };
    makeInOrder<QByteArray>(pageIndices.size(),
                            pagesInFlight(project, pageIndices, double(options.dpi), options.bleed), stop,
                            renderPage, deliver);
}

}
