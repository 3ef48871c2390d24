// Draws a review sheet of the 65 built-in templates: for each template its chooser thumbnail
// beside the same page drawn by the page renderer at the same scale, named underneath, so that
// the thumbnail's reduced looks can be compared with the full drawing. With --sheets it also
// shows the layout comparison sheet and the template chooser and writes what they look like.
//
//   ovlin-template-contact-sheet OUTPUT.png [--scale PIXELS_PER_POINT] [--sheets DIR]

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Catalogs/ComicVozadovadEngine.h"
#include "Story/LayoutComparisonView.h"
#include "Story/TemplateChooserView.h"
#include "Export/ComicPDFRenderer.h"
#include "Story/TemplatePagePreview.h"
#include "Story/TemplatePreviewGeometry.h"
#include "Story/TemplateThumbnailCache.h"

namespace {

// A card's thumbnail box: 220 high, as wide as the narrowest grid column less its margins.
constexpr QSizeF thumbnailBox(160, 220);
constexpr int columns = 5;
constexpr double cellGap = 24;
constexpr double labelHeight = 22;
constexpr double sheetMargin = 24;

// With the constants above, a cell is 2 * 160 + 12 = 332 wide and 220 + 22 = 242 high. The gap
// between the two pictures is half the gap between cells, so each pair reads as one unit.
QSizeF cellSize()
{
    return QSizeF(2 * thumbnailBox.width() + cellGap / 2, thumbnailBox.height() + labelHeight);
}

// The page as the page renderer draws it, fitted into the same box as the thumbnail.
void drawRenderedPage(QPainter& painter, const ComicPage& page, const QRectF& box)
{
    // Without a fit nothing is drawn, and the return comes before save(), so the painter's state
    // stack stays balanced.
    const auto fit = TemplatePreviewGeometry::pageFit(box.size(), page.width, page.height);
    if (!fit)
        return;
    painter.save();
    // The translation has to come before the scale: the offset is in sheet points, while what
    // follows is in page units. The clip is set last for the same reason, and it cuts off whatever
    // the page draws beyond its edges. restore() then drops all three, so the next cell starts
    // from sheet coordinates again.
    painter.translate(box.topLeft() + fit->pageRect.topLeft());
    painter.scale(fit->scale, fit->scale);
    painter.setClipRect(QRectF(0, 0, page.width, page.height));
    ComicPDFRenderer::render(page, {}, painter);
    painter.restore();
}

// Shows the widget, lets its thumbnails arrive and writes what it shows.
bool writeScreenshot(QWidget& widget, TemplateThumbnailCache& cache, const QString& path)
{
    widget.show();
    QElapsedTimer timer;
    timer.start();
    // Painting and cache results both depend on events being handled, so each round runs the event
    // loop and then waits for drawings in progress. The result of one round can be shown in the
    // next. The loop runs for at least 1.5 seconds, even when everything arrives sooner.
    while (timer.elapsed() < 1500) {
        QApplication::processEvents();
        cache.waitForDrawings();
    }
    const bool written = widget.grab().save(path);
    std::printf("%s: %s\n", written ? "screenshot" : "could not write", qPrintable(path));
    return written;
}

// A page of three panels holding pictures, as the comparison sheet is opened on.
ComicPage pageWithPhotos()
{
    ComicPage page = makePage(ComicPageTemplate::threePanelStory, 1, 612, 792);
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(0x44, 0x88, 0xAA));
    // The panels take an encoded PNG rather than pixels, so the picture is saved into memory
    // first. The buffer writes straight into the byte array and must be open before save() is
    // called.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (ComicElement& element : page.elements)
        if (element.kind == ComicElementKind::panel)
            element.imageData = bytes;
    return page;
}

// Combining results with &= still runs the call on its right, so one failed screenshot doesn't
// stop the later ones; it only makes the final result false.
bool writeSheets(const QString& directory, TemplateThumbnailCache& cache)
{
    QDir().mkpath(directory);
    const QDir dir(directory);
    bool written = true;

    const ComicPage page = pageWithPhotos();
    LayoutComparisonView comparison(page, ComicVozadovadEngine::compatibleTemplates(page), {}, std::nullopt, nullptr, &cache);
    comparison.resize(980, 700);
    written &= writeScreenshot(comparison, cache, dir.filePath("comparison.png"));
    comparison.setSelectedTemplate(ComicPageTemplate::twoColumns);
    written &= writeScreenshot(comparison, cache, dir.filePath("comparison-unavailable.png"));

    const QList<ComicCustomPageTemplate> saved{
        ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("Weekly Strip"),
                                          makePage(ComicPageTemplate::mangaFour, 1, 612, 792)),
        ComicCustomPageTemplate::fromPage(QUuid::createUuid(), QStringLiteral("A very long name for a saved page template"),
                                          makePage(ComicPageTemplate::newsletter, 1, 612, 792)),
    };
    TemplateChooserView chooser(saved, {}, nullptr, &cache);
    chooser.resize(1100, 760);
    written &= writeScreenshot(chooser, cache, dir.filePath("chooser-all.png"));
    chooser.setCategoryID(QStringLiteral("action"));
    written &= writeScreenshot(chooser, cache, dir.filePath("chooser-action.png"));
    chooser.setCategoryID(QStringLiteral("mine"));
    written &= writeScreenshot(chooser, cache, dir.filePath("chooser-mine.png"));
    // The "mine" category is still selected here, so emptying the list shows that category with
    // nothing in it. This has to follow the previous screenshot, which needs the saved templates.
    chooser.setCustomTemplates({});
    written &= writeScreenshot(chooser, cache, dir.filePath("chooser-mine-empty.png"));
    return written;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("output", "The PNG file to write.");
    parser.addOption({"scale", "Pixels per thumbnail point (default 2).", "number", "2"});
    parser.addOption({"sheets", "Also write screenshots of the comparison sheet and the chooser here.", "dir"});
    parser.addHelpOption();
    // process() ends the program itself for --help or an unknown option, and showHelp(2) below
    // exits with status 2 without returning.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const double ratio = parser.value("scale").toDouble();
    // Text that isn't a number converts to 0 and is refused. The test is negated so that NaN,
    // which fails both comparisons, is refused too.
    if (!(ratio > 0 && ratio <= 4))
        parser.showHelp(2);

    ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());

    // The thumbnails come through the cache, drawn off the GUI thread as the chooser gets them.
    TemplateThumbnailCache cache;
    const QList<ComicPageTemplate> templates = allCases<ComicPageTemplate>();
    // Keys are stored in the order of the templates, so the same index finds both in the drawing
    // loop. Each key is made from the same page, box and ratio as its request.
    QList<QByteArray> keys;
    for (const ComicPageTemplate tmpl : templates) {
        const ComicPage& page = TemplatePreview::page(tmpl);
        keys.append(TemplateThumbnailCache::key(page, thumbnailBox, ratio));
        cache.request(keys.last(), page, thumbnailBox, ratio);
    }
    cache.waitForDrawings();

    // The division is done in double so that a partly filled last row counts: 65 templates give 13
    // rows, 66 would give 14.
    const int rows = int(std::ceil(double(templates.size()) / columns));
    const QSizeF cell = cellSize();
    const QSizeF sheet(2 * sheetMargin + columns * cell.width() + (columns - 1) * cellGap,
                       2 * sheetMargin + rows * cell.height() + (rows - 1) * cellGap);
    QImage image(QSize(int(std::ceil(sheet.width() * ratio)), int(std::ceil(sheet.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, this lets the code below work in points while the image
    // holds ratio times as many pixels each way. A sheet 1804 points wide at ratio 2 is 3608
    // pixels wide.
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0xE8, 0xE8, 0xEC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont labelFont;
    labelFont.setPixelSize(11);
    painter.setFont(labelFont);
    for (qsizetype i = 0; i < templates.size(); ++i) {
        // Cells fill row by row. Index 7 is column 2, row 1, so its origin is 24 + 2 * 356 = 736
        // across and 24 + 266 = 290 down.
        const QPointF origin(sheetMargin + (i % columns) * (cell.width() + cellGap),
                             sheetMargin + (i / columns) * (cell.height() + cellGap));
        const QRectF thumbnail(origin, thumbnailBox);
        const std::optional<QImage> drawn = cache.image(keys[i]);
        if (drawn) {
            // The cached image is placed up and left of the box by the overflow margin, at its
            // size in points. A missing image leaves the left half of the cell blank, but the
            // rendered page and label are still drawn.
            const QPointF margin(TemplatePagePreview::overflowMargin, TemplatePagePreview::overflowMargin);
            painter.drawImage(QRectF(thumbnail.topLeft() - margin, drawn->deviceIndependentSize()), *drawn);
        }
        drawRenderedPage(painter, TemplatePreview::page(templates[i]),
                         thumbnail.translated(thumbnailBox.width() + cellGap / 2, 0));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(origin.x(), origin.y() + thumbnailBox.height() + 4, cell.width(), labelHeight),
                         Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("%1 (%2)").arg(displayName(templates[i]), rawValue(templates[i])));
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString output = parser.positionalArguments().first();
    if (!image.save(output)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("template contact sheet: %s\n", qPrintable(output));
    if (parser.isSet("sheets") && !writeSheets(parser.value("sheets"), cache))
        return 1;
    return 0;
}
