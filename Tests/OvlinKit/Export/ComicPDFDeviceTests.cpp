#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <thread>

#include "Export/ComicPDFDevice.h"
#include "OvlinKit/Support/PageComparison.h"
#include "OvlinKit/Support/PdfCheck.h"

namespace {

using PageComparison::Drawing;
using PageComparison::dpi;
using PageComparison::pixelsPerPoint;

// A one-page PDF of `size` points with `draw` on it, and the same drawing on a white QImage.
const auto pdfOf = PageComparison::pdf;
const auto rasterOf = PageComparison::raster;

QImage pdfPageOf(QSizeF size, const Drawing& draw)
{
    return PdfCheck::rasterise(pdfOf(size, draw), dpi);
}

// The pixel under a point of page space.
QColor pixelAt(const QImage& page, QPointF point)
{
    return page.pixelColor(int(point.x() * pixelsPerPoint), int(point.y() * pixelsPerPoint));
}

bool isNear(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(const QColor& color)
{
    return color.name().toStdString();
}

#define EXPECT_PIXEL(page, point, expected, tolerance)                                                  \
    EXPECT_PRED3(isNear, pixelAt(page, point), QColor(expected), tolerance)                              \
        << "at (" << (point).x() << ", " << (point).y() << "): " << describe(pixelAt(page, point))

QImage quadrants(bool withTransparentQuarter = false)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 20, 15, Qt::red);
    painter.fillRect(20, 0, 20, 15, Qt::green);
    painter.fillRect(0, 15, 20, 15, Qt::blue);
    painter.fillRect(20, 15, 20, 15, withTransparentQuarter ? QColor(Qt::transparent) : QColor(Qt::yellow));
    return image;
}

const QSizeF square(144, 144);

QByteArray withoutCreationDate(QByteArray pdf)
{
    const qsizetype at = pdf.indexOf("/CreationDate (D:");
    if (at >= 0)
        pdf.replace(at, pdf.indexOf(')', at) - at, "/CreationDate (D:");
    return pdf;
}

} // namespace

TEST(ComicPDFDevice, KeepsEveryPageItsOwnExactMediaBox)
{
    ComicPDFDevice device;
    ASSERT_TRUE(device.newPage({ 595.28, 841.89 }));
    QPainter painter(&device);
    painter.fillRect(QRectF(10, 10, 100, 100), Qt::red);
    // The painter stays active across pages, as when a document is drawn in one go.
    ASSERT_TRUE(device.newPage({ 630, 810 }));
    painter.fillRect(QRectF(500, 700, 100, 100), Qt::blue);
    painter.end();
    EXPECT_EQ(device.pageCount(), 2);
    EXPECT_EQ(device.pageSize(), QSizeF(630, 810));
    const QByteArray pdf = device.finish().value_or(QByteArray());

    const PdfCheck::Report report = PdfCheck::inspect(pdf);
    EXPECT_EQ(report.pages(), 2);
    EXPECT_EQ(report.pageSizes, QStringList({ "595.28 x 841.89 pts", "630 x 810 pts" }));

    const QImage first = PdfCheck::rasterise(pdf, dpi, 1);
    const QImage second = PdfCheck::rasterise(pdf, dpi, 2);
    EXPECT_PIXEL(first, QPointF(60, 60), Qt::red, 8);
    EXPECT_PIXEL(second, QPointF(60, 60), Qt::white, 8);
    EXPECT_PIXEL(second, QPointF(550, 750), Qt::blue, 8);
}

TEST(ComicPDFDevice, WritesTheDocumentInformationWithOnlyTheCreator)
{
    const QByteArray pdf = pdfOf(square, [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 10, 10), Qt::black); });
    const PdfCheck::Report report = PdfCheck::inspect(pdf);
    EXPECT_EQ(report.fields.value("Creator"), "Ovlin");
    for (const char* absent : { "Title", "Author", "Subject", "Keywords" })
        EXPECT_FALSE(report.has(absent)) << absent << " in:\n" << report.info.toStdString();
}

TEST(ComicPDFDevice, WritesAValidDocumentWithoutPages)
{
    ComicPDFDevice device;
    const std::optional<QByteArray> pdf = device.finish();
    ASSERT_TRUE(pdf.has_value());
    const PdfCheck::Report report = PdfCheck::inspect(*pdf);
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.fields.value("Pages"), "0");
    EXPECT_EQ(report.fields.value("Creator"), "Ovlin");
    EXPECT_FALSE(report.has("Title"));
}

TEST(ComicPDFDevice, PaintsOnlyOnAPageAndFinishesOnce)
{
    ComicPDFDevice device;
    QPainter early;
    EXPECT_FALSE(early.begin(&device)) << "no page to draw on yet";
    for (QSizeF invalid : { QSizeF(0, 100), QSizeF(100, -1), QSizeF(qQNaN(), 100), QSizeF(qInf(), 100) })
        EXPECT_FALSE(device.newPage(invalid)) << invalid.width() << " x " << invalid.height();
    EXPECT_EQ(device.pageCount(), 0);

    ASSERT_TRUE(device.newPage({ 100, 100 }));
    QPainter painter(&device);
    EXPECT_FALSE(device.finish().has_value()) << "a painter is still active";
    painter.end();
    EXPECT_TRUE(device.finish().has_value());
    EXPECT_FALSE(device.finish().has_value());
    EXPECT_FALSE(device.newPage({ 100, 100 }));
}

// Each composition mode the pages use reaches the file as its PDF blend mode (source-over as
// none), and the colours where two shapes overlap are the ones Qt's raster engine blends.
TEST(ComicPDFDevice, WritesBlendModesAndBlendsAsTheRasterEngine)
{
    struct Case {
        QPainter::CompositionMode mode;
        const char* blendMode; // null: no /BM at all
    };
    const Case cases[] = {
        { QPainter::CompositionMode_SourceOver, nullptr },
        { QPainter::CompositionMode_Multiply, "/BM /Multiply" },
        { QPainter::CompositionMode_Screen, "/BM /Screen" },
        { QPainter::CompositionMode_Overlay, "/BM /Overlay" },
        { QPainter::CompositionMode_Darken, "/BM /Darken" },
        { QPainter::CompositionMode_Lighten, "/BM /Lighten" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.blendMode ? test.blendMode : "source-over");
        // A page starts transparent in PDF: the page background is painted first, as pages are.
        const Drawing draw = [&](QPainter& painter) {
            painter.fillRect(QRectF(0, 0, 144, 144), Qt::white);
            painter.fillRect(QRectF(10, 10, 80, 80), QColor(230, 180, 40));
            painter.setCompositionMode(test.mode);
            painter.fillRect(QRectF(50, 50, 80, 80), QColor(60, 140, 200));
        };
        const QByteArray pdf = pdfOf(square, draw);
        const QByteArray text = PdfCheck::uncompressed(pdf);
        if (test.blendMode)
            EXPECT_TRUE(text.contains(test.blendMode));
        else
            EXPECT_FALSE(text.contains("/BM"));

        const QImage page = PdfCheck::rasterise(pdf, dpi);
        const QImage reference = rasterOf(square, draw);
        for (QPointF probe : { QPointF(30, 30), QPointF(70, 70), QPointF(110, 110) })
            EXPECT_PIXEL(page, probe, pixelAt(reference, probe), 4);
    }
}

TEST(ComicPDFDevice, FillsPathsByTheirFillRule)
{
    QPainterPath frame;
    frame.addRect(20, 20, 100, 100);
    frame.addRect(50, 50, 40, 40);
    const QPointF hole(70, 70), ring(30, 70);

    frame.setFillRule(Qt::OddEvenFill);
    const QImage evenOdd = pdfPageOf(square, [&](QPainter& painter) { painter.fillPath(frame, Qt::black); });
    EXPECT_PIXEL(evenOdd, hole, Qt::white, 2);
    EXPECT_PIXEL(evenOdd, ring, Qt::black, 2);

    frame.setFillRule(Qt::WindingFill);
    const QImage winding = pdfPageOf(square, [&](QPainter& painter) { painter.fillPath(frame, Qt::black); });
    EXPECT_PIXEL(winding, hole, Qt::black, 2);
}

TEST(ComicPDFDevice, ClipsToIntersectedPathsAndRestoresTheClip)
{
    const QImage page = pdfPageOf(square, [](QPainter& painter) {
        painter.save();
        painter.setClipRect(QRect(10, 10, 80, 80)); // reaches the engine as a region
        painter.translate(40, 40); // the second clip is given in the moved coordinates
        QPainterPath ring;
        ring.addRect(0, 0, 90, 90);
        ring.addRect(20, 20, 20, 20);
        ring.setFillRule(Qt::OddEvenFill);
        painter.setClipPath(ring, Qt::IntersectClip);
        painter.resetTransform();
        painter.fillRect(QRectF(0, 0, 144, 144), Qt::black);
        painter.restore();
        painter.fillRect(QRectF(120, 10, 20, 20), Qt::blue); // no clip after restore
    });
    EXPECT_PIXEL(page, QPointF(45, 45), Qt::black, 2);  // in both clips
    EXPECT_PIXEL(page, QPointF(20, 20), Qt::white, 2);  // first clip only
    EXPECT_PIXEL(page, QPointF(110, 110), Qt::white, 2); // second clip only
    EXPECT_PIXEL(page, QPointF(70, 70), Qt::white, 2);  // in the second clip's even-odd hole
    EXPECT_PIXEL(page, QPointF(130, 20), Qt::blue, 2);
}

TEST(ComicPDFDevice, AppliesConstantOpacity)
{
    const QImage page = pdfPageOf(square, [](QPainter& painter) {
        painter.setOpacity(0.5);
        painter.fillRect(QRectF(20, 20, 100, 100), Qt::black);
    });
    EXPECT_PIXEL(page, QPointF(70, 70), QColor(128, 128, 128), 3);
}

// Dashes of 10 points on and 6 off along a horizontal line from x = 20, at a thin width and a
// wide one: QPen counts dashes in pen widths.
TEST(ComicPDFDevice, StrokesDashesInPenWidths)
{
    for (double width : { 0.5, 4.0 }) {
        SCOPED_TRACE(width);
        const Drawing draw = [&](QPainter& painter) {
            QPen pen(Qt::black, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setDashPattern({ 10 / width, 6 / width });
            painter.setPen(pen);
            painter.drawLine(QPointF(20, 72), QPointF(124, 72));
        };
        const QImage page = pdfPageOf(square, draw);
        const QImage reference = rasterOf(square, draw);
        const int y = qRound(72 * pixelsPerPoint);
        for (double start : { 20.0, 36.0, 52.0, 68.0 }) {
            for (const QImage* image : { &page, &reference }) {
                const char* which = image == &page ? "pdf" : "raster";
                const auto darkest = [&](double x) {
                    const int column = int(x * pixelsPerPoint);
                    return std::min({ qGray(image->pixel(column, y - 1)), qGray(image->pixel(column, y)),
                                      qGray(image->pixel(column, y + 1)) });
                };
                EXPECT_LT(darkest(start + 5), 200) << which << ": dash at " << start + 5;
                EXPECT_GT(darkest(start + 13), 245) << which << ": gap at " << start + 13;
            }
        }
    }
}

// A pen of width 0 is Qt's cosmetic hairline; print has no such thing, so nothing is stroked.
// The miter limit means what it means on raster pages.
TEST(ComicPDFDevice, StrokesJoinsAsTheRasterEngineAndNeverAZeroWidthPen)
{
    const QImage blank = pdfPageOf(square, [](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(QRectF(20, 20, 100, 100));
        painter.drawLine(QPointF(20, 72), QPointF(124, 72));
        painter.drawPoint(QPointF(72, 40));
    });
    for (QPointF probe : { QPointF(20, 70), QPointF(72, 72), QPointF(72, 40) })
        EXPECT_PIXEL(blank, probe, Qt::white, 2);

    // A subpath that ends where it starts is joined there, not capped, as Qt strokes it.
    // The probe lies in the miter of the triangle's first corner, (30, 110), outside both caps.
    const QImage closed = pdfPageOf(square, [](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 10, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
        QPainterPath triangle;
        triangle.moveTo(30, 110);
        triangle.lineTo(72, 30);
        triangle.lineTo(114, 110);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    });
    EXPECT_PIXEL(closed, QPointF(25, 113), Qt::black, 8);

    // A V of width-20 legs opening downwards from (72, 110), and a probe 30 points above the
    // joint: inside the miter, beyond any bevel.
    struct Case {
        Qt::PenJoinStyle join;
        double limit;
        double halfAngleDegrees;
        bool mitred;
    };
    const Case cases[] = {
        { Qt::SvgMiterJoin, 10, 10, true },  // miter ratio 5.8 within 10
        { Qt::SvgMiterJoin, 10, 2.5, false }, // ratio 22.9 beyond 10: bevelled
        { Qt::MiterJoin, 2, 15, true },      // tip 1.93 widths from the joint, within 2
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.halfAngleDegrees);
        const Drawing draw = [&](QPainter& painter) {
            QPen pen(Qt::black, 20, Qt::SolidLine, Qt::FlatCap, test.join);
            pen.setMiterLimit(test.limit);
            painter.setPen(pen);
            const double half = qDegreesToRadians(test.halfAngleDegrees);
            QPainterPath v;
            v.moveTo(72 - 30 * std::sin(half), 110 + 30 * std::cos(half));
            v.lineTo(72, 110);
            v.lineTo(72 + 30 * std::sin(half), 110 + 30 * std::cos(half));
            painter.drawPath(v);
        };
        const QPointF probe(72, 80);
        const QColor expected = test.mitred ? Qt::black : Qt::white;
        EXPECT_PIXEL(rasterOf(square, draw), probe, expected, 8) << "raster";
        EXPECT_PIXEL(pdfPageOf(square, draw), probe, expected, 8) << "pdf";
    }
}

// A scaled, rotated image and a part of one placed by source and target rectangles land where
// QPainter puts them on a QImage.
TEST(ComicPDFDevice, PlacesImagesAsTheRasterEngine)
{
    const QImage image = quadrants();
    const Drawing draw = [&](QPainter& painter) {
        painter.save();
        painter.translate(60, 20);
        painter.rotate(30);
        painter.scale(1.5, 2);
        painter.drawImage(QPointF(0, 0), image);
        painter.restore();
        // The right half of the image, stretched into a 40 by 40 square.
        painter.drawImage(QRectF(90, 95, 40, 40), image, QRectF(20, 0, 20, 30));
    };
    const QImage page = pdfPageOf(square, draw);
    const QImage reference = rasterOf(square, draw);
    ASSERT_EQ(page.size(), reference.size());

    // Compare every pixel whose neighbourhood is of one colour in the reference: edges may
    // differ by the antialiasing of two renderers.
    int compared = 0, differing = 0;
    for (int y = 2; y < reference.height() - 2; ++y) {
        for (int x = 2; x < reference.width() - 2; ++x) {
            const QRgb centre = reference.pixel(x, y);
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy)
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = reference.pixel(x + dx, y + dy) == centre;
            if (!uniform)
                continue;
            ++compared;
            if (!isNear(page.pixelColor(x, y), QColor(centre), 12))
                ++differing;
        }
    }
    EXPECT_GT(compared, reference.width() * reference.height() / 2);
    EXPECT_EQ(differing, 0) << "of " << compared;
    EXPECT_PIXEL(page, QPointF(100, 105), Qt::green, 12);
    EXPECT_PIXEL(page, QPointF(100, 125), Qt::yellow, 12);
}

TEST(ComicPDFDevice, KeepsImageAlphaAsASoftMaskAndAppliesOpacity)
{
    const QImage image = quadrants(true);
    QByteArray pdf = pdfOf(square, [&](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 144, 144), Qt::blue);
        painter.drawImage(QRectF(20, 20, 80, 60), image);
        painter.fillRect(QRectF(0, 100, 144, 44), Qt::white);
        painter.setOpacity(0.5);
        painter.drawImage(QRectF(20, 100, 80, 40), image);
    });
    EXPECT_TRUE(PdfCheck::uncompressed(pdf).contains("/SMask"));
    const QImage page = PdfCheck::rasterise(pdf, dpi);
    EXPECT_PIXEL(page, QPointF(40, 35), Qt::red, 8);
    EXPECT_PIXEL(page, QPointF(80, 65), Qt::blue, 8); // the transparent quarter
    EXPECT_PIXEL(page, QPointF(40, 105), QColor(255, 128, 128), 8);
    EXPECT_PIXEL(page, QPointF(80, 135), Qt::white, 8);
}

TEST(ComicPDFDevice, DrawsTheSameDocumentOnAWorkerThread)
{
    const QImage image = quadrants(true);
    const auto document = [&] {
        ComicPDFDevice device;
        device.newPage({ 200, 300 });
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.setClipRect(QRectF(10, 10, 150, 150));
        painter.setPen(QPen(Qt::darkRed, 3, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(QColor(20, 200, 90, 128));
        painter.rotate(12);
        painter.drawEllipse(QRectF(30, 30, 120, 80));
        painter.drawImage(QPointF(40, 100), image);
        painter.end();
        return device.finish().value_or(QByteArray());
    };
    const QByteArray onMainThread = document();
    QByteArray onWorker;
    std::thread worker([&] { onWorker = document(); });
    worker.join();
    ASSERT_FALSE(onMainThread.isEmpty());
    EXPECT_TRUE(PdfCheck::inspect(onWorker).valid);
    // The two may be made in different seconds: only their creation dates may differ.
    EXPECT_EQ(withoutCreationDate(onWorker), withoutCreationDate(onMainThread));
}
