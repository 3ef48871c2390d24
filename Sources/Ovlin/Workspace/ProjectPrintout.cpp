/*
 * Turns comic pages into bitmaps and fits them onto whatever paper the printer has. The steps
 * share one measure, the media box: preparePrinter takes the starting paper from it, renderPage
 * derives the bitmap's resolution from it, and paintPage fits the bitmap to the sheet with it
 * through placement. Nothing is kept between calls, so a caller must pass the same bleed to each
 * of them for bitmap and placement to agree.
 */
#include "Workspace/ProjectPrintout.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "Export/ComicExportService.h"
#include "Export/ComicPageImages.h"
#include "Model/ComicError.h"
#include "Model/ComicProject.h"

namespace ProjectPrintout {

namespace {

bool isLandscape(QSizeF size)
{
    // Strict here and in isPortrait, so the two are not opposites: a 500 x 500 size fails both.
    return size.width() > size.height();
}

bool isPortrait(QSizeF size)
{
    return size.height() > size.width();
}

}

QSizeF mediaBox(const ComicPage& page, double bleed)
{
    const double b = ComicExportService::effectiveBleed(bleed);
    // With an effective bleed of 9, a 400 x 600 page gives 418 x 618.
    return {page.width + 2 * b, page.height + 2 * b};
}

ComicError cannotPrint()
{
    return ComicError(QCoreApplication::translate("ProjectPrintout", "Ovlin could not print the comic."));
}

Placement placement(QSizeF mediaBox, const QRectF& paper)
{
    Placement result;
    result.rotated = (isLandscape(mediaBox) && isPortrait(paper.size()))
        || (isPortrait(mediaBox) && isLandscape(paper.size()));
    const QSizeF turned = result.rotated ? mediaBox.transposed() : mediaBox;
    // An empty side would divide by zero below; the target then stays a null rectangle, though
    // rotated may already be set.
    if (turned.isEmpty() || paper.isEmpty())
        return result;
    // The tighter side decides, and the page may grow: a 400 x 300 box on 600 x 800 paper is
    // turned to 300 x 400 and scaled by 2.
    const double scale = std::min(paper.width() / turned.width(), paper.height() / turned.height());
    const QSizeF size = turned * scale;
    result.target = QRectF(paper.center() - QPointF(size.width() / 2, size.height() / 2), size);
    return result;
}

double rasterResolution(QSizeF mediaBox, int printerResolution)
{
    const double wanted = std::clamp(double(printerResolution), 72.0, 600.0);
    const double longest = std::max(mediaBox.width(), mediaBox.height());
    // Negated so that a NaN side is caught along with zero and negative ones, before the division.
    if (!(longest > 0))
        return wanted;
    // The renderer refuses bitmaps past its side limit; the whole dpi below it keeps every side
    // inside once rounded up.
    const double largestFitting = std::floor(ComicExportService::maximumPagePixelSide * 72.0 / longest);
    // The lower bound is applied last, so the result is never under 72.
    return std::max(72.0, std::min(wanted, largestFitting));
}

void preparePrinter(QPrinter& printer, const ComicProject& project, const QList<qint64>& pageIndices,
                    double bleed)
{
    if (pageIndices.isEmpty())
        return;
    const QSizeF box = mediaBox(project.pages[pageIndices.first()], bleed);
    const QPageLayout::Orientation orientation = isLandscape(box) ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A page size is given in portrait; the orientation turns it.
    const QSizeF portrait = isLandscape(box) ? box.transposed() : box;
    // ExactMatch keeps Qt from swapping a size a few points off a standard paper for that standard
    // one.
    printer.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch), orientation, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Point));
}

QImage renderPage(const ComicProject& project, qint64 pageIndex, double bleed, bool includeCropMarks,
                  int printerResolution)
{
    const ComicPage& page = project.pages[pageIndex];
    return ComicExportService::rasterisedPage(page, project.masterElements(page),
                                              rasterResolution(mediaBox(page, bleed), printerResolution), bleed,
                                              includeCropMarks);
}

void paintPage(QPainter& painter, const QPrinter& printer, const QImage& image, QSizeF mediaBox)
{
    // The painter's origin is the paintable area's top-left corner.
    const QRectF paper(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const Placement where = placement(mediaBox, paper);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The origin moves to the centre first, so that the quarter turn leaves the page centred on
    // its target.
    painter.translate(where.target.center());
    if (where.rotated)
        painter.rotate(90);
    // The target is measured on the paper, the image before the turn: a rotated 600 x 800 target
    // is drawn as 800 x 600 from (-400, -300).
    const QSizeF drawn = where.rotated ? where.target.size().transposed() : where.target.size();
    painter.drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), image);
    painter.restore();
}

}
