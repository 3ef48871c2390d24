// Not a test: draws a contact sheet of a photo-like picture through every filter at its
// parameters' minimum and maximum, for looking at. Disabled; run it on demand with
//   ./build/OvlinKitTests --gtest_also_run_disabled_tests --gtest_filter='*ContactSheet*'
// and open the PNG it names (OVLIN_CONTACT_SHEET_DIR, or the temporary folder).

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <functional>

#include "Export/ComicImageFilters.h"
#include "OvlinKit/Support/ContactSheet.h"
#include "OvlinKit/Support/PhotoLikeImage.h"

namespace {

using Filter = std::function<QImage(const QImage&)>;

// One line of the sheet. A filter without parameters fills in just `minimum` and leaves both
// labels and `maximum` empty, which makes its third column stay blank. The labels hold parameter
// text alone, since the filter's name is put in front when the row is drawn.
struct SheetRow {
    QString name;
    QString minimumLabel;
    Filter minimum;
    QString maximumLabel;
    Filter maximum;
};

std::vector<SheetRow> sheetRows()
{
    using namespace ComicImageFilters;
    // Adapts a parameterless filter to `Filter` by fixing its pool argument to null. The inner
    // lambda captures the function pointer by value, so it stays valid after `plain` and this
    // function have gone. It fits functions with exactly this signature; filters with parameters
    // need a lambda of their own.
    const auto plain = [](QImage (*filter)(const QImage&, QThreadPool*)) {
        return [filter](const QImage& image) { return filter(image, nullptr); };
    };
    // Rows are drawn in this order. The numbers in a label are typed separately from those in its
    // lambda, so change both together or the sheet will name settings it did not use.
    return {
        {"noir", "", plain(noir), "", {}},
        {"tonal", "", plain(tonal), "", {}},
        {"process", "", plain(process), "", {}},
        {"chrome", "", plain(chrome), "", {}},
        {"instant", "", plain(instant), "", {}},
        {"sepia", "intensity 0.2", [](const QImage& i) { return sepiaTone(i, 0.2); },
         "intensity 1", [](const QImage& i) { return sepiaTone(i, 1); }},
        {"posterize", "levels 3", [](const QImage& i) { return colorPosterize(i, 3); },
         "levels 8", [](const QImage& i) { return colorPosterize(i, 8); }},
        {"invert", "", plain(colorInvert), "", {}},
        {"bloom", "radius 2, intensity 0.2", [](const QImage& i) { return bloom(i, 2, 0.2); },
         "radius 20, intensity 1", [](const QImage& i) { return bloom(i, 20, 1); }},
        {"gloom", "radius 2, intensity 0.2", [](const QImage& i) { return gloom(i, 2, 0.2); },
         "radius 20, intensity 1", [](const QImage& i) { return gloom(i, 20, 1); }},
        {"vignette", "intensity 0.3, radius 0.5", [](const QImage& i) { return vignette(i, 0.3, 0.5); },
         "intensity 2, radius 2.5", [](const QImage& i) { return vignette(i, 2, 2.5); }},
        {"halftone", "width 4, sharpness 0.6", [](const QImage& i) { return cmykHalftone(i, 4, 0.6); },
         "width 14, sharpness 0.95", [](const QImage& i) { return cmykHalftone(i, 14, 0.95); }},
        {"dot screen", "width 3, sharpness 0.6", [](const QImage& i) { return dotScreen(i, 3, 0.6); },
         "width 14, sharpness 0.95", [](const QImage& i) { return dotScreen(i, 14, 0.95); }},
        {"pixellate", "scale 2", [](const QImage& i) { return pixellate(i, 2); },
         "scale 22", [](const QImage& i) { return pixellate(i, 22); }},
        {"crystallize", "radius 2", [](const QImage& i) { return crystallize(i, 2); },
         "radius 20", [](const QImage& i) { return crystallize(i, 20); }},
        {"edges", "intensity 3", [](const QImage& i) { return edges(i, 3); },
         "intensity 10", [](const QImage& i) { return edges(i, 10); }},
        {"edge work", "radius 1", [](const QImage& i) { return edgeWork(i, 1); },
         "radius 7", [](const QImage& i) { return edgeWork(i, 7); }},
        {"comic", "", plain(comicEffect), "", {}},
    };
}

// Draws rows of [original | minimum | maximum] tiles with their labels, in pages of at most
// `rowsPerPage` rows, and returns the pages.
QList<QImage> contactSheets(const QImage& photo, const std::vector<SheetRow>& rows, int rowsPerPage)
{
    // Tiles are placed by the photo's size and drawn unscaled, so the layout relies on filters
    // returning an image of the size they were given.
    constexpr int margin = 8;
    constexpr int label = 18;
    const int tileWidth = photo.width();
    const int tileHeight = photo.height();
    QList<QImage> pages;
    // `rowsPerPage` must be positive, because zero would leave `first` where it is and the loop
    // would not end. The last page is cut to the rows that remain.
    for (std::size_t first = 0; first < rows.size(); first += std::size_t(rowsPerPage)) {
        const int count = int(std::min(rows.size() - first, std::size_t(rowsPerPage)));
        // There is a margin before the first tile and after each one. For a 360 by 260 photo and
        // six rows this gives 8 + 3 × 368 = 1112 pixels across and 8 + 6 × 286 = 1724 down.
        QImage sheet(margin + 3 * (tileWidth + margin), margin + count * (tileHeight + label + margin),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(60, 60, 60));
        QPainter painter(&sheet);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        for (int index = 0; index < count; ++index) {
            const SheetRow& row = rows[first + std::size_t(index)];
            const int top = margin + index * (tileHeight + label + margin);
            // drawText takes the baseline, so 13 pixels down puts the 13-pixel font inside the
            // 18-pixel strip above the picture. Capturing by reference is fine here, as the lambda
            // is used within this pass of the loop.
            const auto tile = [&](int column, const QImage& image, const QString& text) {
                const int left = margin + column * (tileWidth + margin);
                painter.drawText(QPoint(left, top + 13), text);
                painter.drawImage(QPoint(left, top + label), image);
            };
            tile(0, photo, row.name + ": original");
            tile(1, row.minimum(photo), row.name + (row.minimumLabel.isEmpty() ? QString() : " " + row.minimumLabel));
            // Calling an empty std::function throws std::bad_function_call, so parameterless
            // filters have to be skipped here.
            if (row.maximum)
                tile(2, row.maximum(photo), row.name + " " + row.maximumLabel);
        }
        pages.append(sheet);
    }
    return pages;
}

// The screens at four times their size: a corner of the picture through each at its largest
// and smallest cells.
QImage screensZoomed(const QImage& photo)
{
    using namespace ComicImageFilters;
    // Multiplying before dividing keeps the integer percentages from becoming zero. A 360 by 260
    // photo gives a corner at (198, 39) that ends before (318, 129), inside the picture; a much
    // smaller photo would let it run over the edge.
    const QRect corner(photo.width() * 55 / 100, photo.height() * 15 / 100, 120, 90);
    // Laid out two to a row, so each screen's smallest cells stand left of its largest. The count
    // is repeated in the loop below and in the three rows of the sheet's height, so adding an
    // entry means changing those too.
    const Filter screens[] = {
        [](const QImage& i) { return cmykHalftone(i, 4, 0.6); },
        [](const QImage& i) { return cmykHalftone(i, 14, 0.95); },
        [](const QImage& i) { return dotScreen(i, 3, 0.6); },
        [](const QImage& i) { return dotScreen(i, 14, 0.95); },
        [](const QImage& i) { return comicEffect(i); },
        [](const QImage& i) { return crystallize(i, 20); },
    };
    constexpr int zoom = 4;
    constexpr int margin = 8;
    const int tileWidth = corner.width() * zoom;
    const int tileHeight = corner.height() * zoom;
    QImage sheet(margin + 2 * (tileWidth + margin), margin + 3 * (tileHeight + margin), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    for (int index = 0; index < 6; ++index) {
        // The whole photo is filtered before the corner is cut out, so cells lie where they do in
        // the full picture and the cut makes no false image edge. scaled() defaults to the fast
        // transformation, which repeats pixels without smoothing and so shows each one as a hard 4
        // by 4 block.
        const QImage tile = screens[index](photo).copy(corner).scaled(tileWidth, tileHeight);
        painter.drawImage(QPoint(margin + (index % 2) * (tileWidth + margin), margin + (index / 2) * (tileHeight + margin)), tile);
    }
    return sheet;
}

}

// The DISABLED_ prefix is what makes GoogleTest pass over it in a normal run. It asserts that the
// files could be written and nothing about how they look.
TEST(ComicImageFiltersContactSheet, DISABLED_WriteContactSheet)
{
    const QImage photo = OvlinTest::photoLikeImage(360, 260);
    const QList<QImage> pages = contactSheets(photo, sheetRows(), 6);
    for (int index = 0; index < pages.size(); ++index) {
        // Eighteen rows at six to a page give comic-filters-1.png to comic-filters-3.png. The
        // names are fixed, so another run into the same folder replaces the pictures.
        const QString path = ContactSheet::outputFolder() + QString("/comic-filters-%1.png").arg(index + 1);
        ASSERT_TRUE(pages[index].save(path));
        std::printf("contact sheet: %s\n", qPrintable(path));
    }
    const QString zoomed = ContactSheet::outputFolder() + "/comic-filters-screens-zoomed.png";
    ASSERT_TRUE(screensZoomed(photo).save(zoomed));
    std::printf("contact sheet: %s\n", qPrintable(zoomed));
}
