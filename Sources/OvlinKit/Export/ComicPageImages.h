#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <stop_token>

#include "Export/ComicExportOptions.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicProject.h"

// Pages as bitmaps and encoded image files: what page-image exports, EPUB and CBZ books and the
// arranged webtoons and carousels are made of. A page is drawn in sRGB by the page renderer in
// the same placement as a PDF page (background over the bleed, master elements, crop marks) on
// white paper; the finished bitmap is encoded in memory, converted to Display P3 first when the
// export asks for it, so that the file carries the profile and the colours keep their look.
namespace ComicExportService {

// The three raster encodings of exported images.
enum class ImageEncoding { png, jpeg, tiff };

// The encoding of a raster format: PNG for `images` and `png`, JPEG for `jpeg`, TIFF for `tiff`;
// nothing for pdf, epub and cbz.
std::optional<ImageEncoding> imageEncoding(ComicExportFormat format);

// The extension of an encoded file: "png", "jpg" (although the format is named "jpeg") or "tiff".
QString encodingExtension(ImageEncoding encoding);

// The JPEG quality used: 0.1...1.0, NaN as 0.1.
double effectiveJPEGQuality(double quality);

// Throws ExportError::cannotRenderPage(1) when the profile's colour space cannot be made.
void requireColorSpace(ComicExportColorProfile profile);

// A page side may be at most this many pixels.
inline constexpr int maximumPagePixelSide = 12000;

// Marks `image` as made at `dpi` dots per inch, so that its file says so (PNG pHYs, JPEG JFIF
// density, TIFF resolution) and a print or layout program places it at its true size.
void setResolution(QImage& image, double dpi);

// One page drawn at `dpi` (72...600) with `bleed` points (0...144) on every side, on a white
// bitmap of renderedPixelSize; crop marks when the bleed is above 0 and they are asked for.
// Throws ComicPDFRenderer::RenderError::cannotCreateContext when a side would pass 12,000 pixels
// or the bitmap cannot be made. The bitmap is ARGB32 premultiplied and opaque, in sRGB, and
// carries the resolution it was drawn at.
QImage rasterisedPage(const ComicPage& page, const ComicElementList& masterElements, double dpi,
                      double bleed, bool includeCropMarks,
                      const ComicPDFRenderer::RenderContext& context = {});

// A finished sRGB bitmap as the bytes of an image file, converted to Display P3 first when
// `profile` asks for it; JPEG at effectiveJPEGQuality. The file is written without alpha (the
// paper is opaque) and with its colour profile. Throws ExportError::cannotEncodePage(position + 1)
// when the encoder fails.
QByteArray encodedImage(QImage image, ImageEncoding encoding, double jpegQuality,
                        ComicExportColorProfile profile, qsizetype position);

// Pages drawn at once by an export: as many as the machine has cores, up to this many, and no
// more than keep their bitmaps (twice over, for pictures and encoding) within the budget.
inline constexpr int maximumPagesInFlight = 4;
inline constexpr qint64 pageWorkBudgetBytes = qint64(160) << 20;
int pagesInFlight(qint64 largestBitmapBytes);
// The same for the resolved pages drawn at `dpi` with `bleed`.
int pagesInFlight(const ComicProject& project, const QList<qint64>& pageIndices, double dpi, double bleed);

// The resolved pages (ascending indices into the project) drawn at the options' resolution,
// bleed, crop marks and colour profile and encoded, a few at once on threads of their own with
// one memo of processed pictures for all of them, and handed to `deliver` on the calling thread
// one at a time in page order as each is ready, so that no more than a few pages are ever held.
// Throws ComicCancelled before handing over a page once `stop` is requested, the errors of
// rasterisedPage and encodedImage (the first page's in order to fail), and whatever `deliver`
// throws; pages still being drawn then finish and are dropped before it returns.
void renderPagesInOrder(const ComicProject& project, const ComicExportOptions& options,
                        const QList<qint64>& pageIndices, ImageEncoding encoding, std::stop_token stop,
                        const std::function<void(qsizetype position, QByteArray encoded)>& deliver);

}
