#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <QImage>

#include "Model/ComicError.h"

struct ComicPage;
struct ComicProject;
class QPainter;
class QPrinter;

// The pages of a printout, drawn the way a PDF export places them (media box = page plus bleed,
// crop marks in the bleed) but painted as bitmaps by the export renderer, so that what a PDF
// printer pipeline would flatten (blend modes above all) prints as it exports.
namespace ProjectPrintout {

// Where a page whose media box is `mediaBox` lands on `paper`: as large as fits, centred, and a
// quarter turn clockwise when one is landscape and the other portrait (a square turns for
// neither). `target` is the area the page covers on the paper, turned if `rotated`.
struct Placement {
    QRectF target;
    bool rotated = false;
};
Placement placement(QSizeF mediaBox, const QRectF& paper);

// The resolution a page is rasterised at for a printer of `printerResolution` dpi: the printer's,
// held to 72...600 dpi and lowered further so that no side passes the renderer's pixel limit.
double rasterResolution(QSizeF mediaBox, int printerResolution);

// Sets the printer's starting paper to the media box of the first page of `pageIndices`
// (without margins), so that printing to a file keeps the comic's page size unless the user
// picks another paper.
void preparePrinter(QPrinter& printer, const ComicProject& project, const QList<qint64>& pageIndices,
                    double bleed);

// The media box of `page`: the page plus the export's bleed on every side, in points.
QSizeF mediaBox(const ComicPage& page, double bleed);

// The bitmap of one page (a valid index into the project) for a printer of `printerResolution`
// dpi, drawn by the export renderer. Touches nothing but its arguments, so it runs on any thread;
// throws the renderer's errors when the page cannot be drawn.
QImage renderPage(const ComicProject& project, qint64 pageIndex, double bleed, bool includeCropMarks,
                  int printerResolution);

// Paints a rendered page on the current sheet of `printer` through `painter`, placed on the paper.
void paintPage(QPainter& painter, const QPrinter& printer, const QImage& image, QSizeF mediaBox);

// The error of a printer that does not start or take a new sheet: "Ovlin could not print the comic."
ComicError cannotPrint();

}
