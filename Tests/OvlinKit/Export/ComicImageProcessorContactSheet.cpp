// Not a test: draws a photo-like picture through the image processor with every filter at
// intensities 0, 0.5 and 1, the turns and flips, instant alpha and the adjustments at their
// limits, for looking at. Disabled; run it on demand with
//   ./build/OvlinKitTests --gtest_also_run_disabled_tests --gtest_filter='*ProcessorContactSheet*'
// and open the PNGs it names (OVLIN_CONTACT_SHEET_DIR, or the temporary folder).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QPainter>

#include "Export/ComicImageProcessor.h"
#include "Model/ComicEnums.h"
#include "OvlinKit/Support/ContactSheet.h"
#include "OvlinKit/Support/PhotoLikeImage.h"

namespace {

using Settings = ComicImageProcessor::Settings;

// One picture on the sheet: the label is drawn above it, and the settings go to the processor as
// they are.
struct Tile {
    QString label;
    Settings settings;
};

// Encodes the picture because the processor takes file bytes, not a QImage. QBuffer writes
// straight into `bytes`, which is why the array is declared first and outlives the buffer.
QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

QList<Tile> filterTiles()
{
    QList<Tile> tiles;
    // Walks the enum by raw value up to vignette, so a filter placed after vignette would be
    // missing from the sheet until this bound moves. Three intensities a filter put two filters in
    // each row of six columns.
    for (int raw = 1; raw <= int(ComicImageFilter::vignette); ++raw) {
        const auto filter = ComicImageFilter(raw);
        for (double intensity : {0.0, 0.5, 1.0}) {
            Settings settings;
            settings.filter = filter;
            settings.intensity = intensity;
            tiles.append({rawValue(filter) + " " + QString::number(intensity), settings});
        }
    }
    return tiles;
}

QList<Tile> orientationAndAdjustmentTiles()
{
    QList<Tile> tiles;
    // Starts from fresh default settings for each tile, so a tile shows its own change and nothing
    // carried over from the one before.
    auto add = [&tiles](const QString& label, auto set) {
        Settings settings;
        set(settings);
        tiles.append({label, settings});
    };
    add("as decoded", [](Settings&) { });
    add("turns 1", [](Settings& s) { s.rotationQuarterTurns = 1; });
    add("turns 2", [](Settings& s) { s.rotationQuarterTurns = 2; });
    add("turns -1", [](Settings& s) { s.rotationQuarterTurns = -1; });
    add("flip horizontal", [](Settings& s) { s.flipHorizontal = true; });
    add("flip vertical", [](Settings& s) { s.flipVertical = true; });
    add("flip both", [](Settings& s) { s.flipHorizontal = s.flipVertical = true; });
    // The label's 0.18 is the default tolerance, which is left untouched here; a new default would
    // need a new label.
    add("instant alpha 0.18", [](Settings& s) { s.instantAlphaEnabled = true; });
    add("instant alpha 0.4", [](Settings& s) {
        s.instantAlphaEnabled = true;
        s.instantAlphaTolerance = 0.4;
    });
    // The key colour is taken from the bottom-left corner after the turn, so this tile keys on
    // what was the top-right corner of the photo.
    add("instant alpha, turns 2", [](Settings& s) {
        s.instantAlphaEnabled = true;
        s.rotationQuarterTurns = 2;
    });
    add("exposure -2", [](Settings& s) { s.exposure = -2; });
    add("exposure 2", [](Settings& s) { s.exposure = 2; });
    add("contrast 0.5", [](Settings& s) { s.contrast = 0.5; });
    add("contrast 1.5", [](Settings& s) { s.contrast = 1.5; });
    add("saturation 0", [](Settings& s) { s.saturation = 0; });
    add("saturation 2", [](Settings& s) { s.saturation = 2; });
    add("warmth -1", [](Settings& s) { s.warmth = -1; });
    add("warmth 1", [](Settings& s) { s.warmth = 1; });
    add("all limits, halftone 0.7", [](Settings& s) {
        s.exposure = 1;
        s.contrast = 1.5;
        s.saturation = 2;
        s.warmth = 1;
        s.filter = ComicImageFilter::halftone;
        s.intensity = 0.7;
    });
    return tiles;
}

// Tiles on a checkerboard (so transparency shows), `columns` a row, each with its label.
QImage sheetOf(const QByteArray& bytes, const QList<Tile>& tiles, int columns, QSize cell)
{
    constexpr int margin = 8;
    constexpr int label = 18;
    // Rounds up so that a last, partly filled row gets its place: 19 tiles in 5 columns give (19 +
    // 4) / 5 = 4 rows.
    const int rows = int((tiles.size() + columns - 1) / columns);
    QImage sheet(margin + columns * (cell.width() + margin), margin + rows * (cell.height() + label + margin),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (int index = 0; index < tiles.size(); ++index) {
        // With 5 columns and cells of 240, tile 7 stands in column 2 of row 1, at x = 8 + 2 × 248
        // = 504 and y = 8 + 266 = 274.
        const QPoint origin(margin + (index % columns) * (cell.width() + margin),
                            margin + (index / columns) * (cell.height() + label + margin));
        painter.setPen(Qt::white);
        // drawText takes the baseline, so 13 pixels down keeps the 12-pixel text inside the
        // 18-pixel label strip.
        painter.drawText(origin + QPoint(0, 13), tiles[index].label);
        const QRect area(origin + QPoint(0, label), cell);
        // Squares of 10 pixels alternate by the parity of column plus row; the intersection with
        // `area` cuts those that would run over the cell's edge.
        for (int y = 0; y < cell.height(); y += 10)
            for (int x = 0; x < cell.width(); x += 10)
                painter.fillRect(QRect(area.topLeft() + QPoint(x, y), QSize(10, 10)) & area,
                                 (x / 10 + y / 10) % 2 ? QColor(200, 200, 200) : QColor(255, 255, 255));
        // A picture that fails leaves its message in its own cell, and the rest of the sheet is
        // still drawn.
        try {
            const QImage image = ComicImageProcessor::processedImage(bytes, tiles[index].settings);
            // Drawn unscaled from the cell's top-left corner, so a cell must hold the picture both
            // ways round: 240 × 160 becomes 160 × 240 after a quarter turn, hence the square cells
            // of 240.
            painter.drawImage(area.topLeft(), image);
        } catch (const ComicError& error) {
            painter.drawText(area, Qt::AlignCenter, error.message());
        }
    }
    return sheet;
}

}

TEST(ComicImageProcessorContactSheet, DISABLED_WriteContactSheet)
{
    const QByteArray photo = jpegOf(OvlinTest::photoLikeImage(240, 160));
    const QList<QImage> sheets = {sheetOf(photo, filterTiles(), 6, QSize(240, 240)),
                                  sheetOf(photo, orientationAndAdjustmentTiles(), 5, QSize(240, 240))};
    for (int index = 0; index < sheets.size(); ++index) {
        const QString path = ContactSheet::outputFolder() + QString("/image-processor-%1.png").arg(index + 1);
        ASSERT_TRUE(sheets[index].save(path));
        std::printf("contact sheet: %s\n", qPrintable(path));
    }
}
