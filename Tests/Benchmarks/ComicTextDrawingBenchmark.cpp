#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicTextDrawing.h"

// Forty characters at 120 points with outline and shadow, drawn into a 300-dpi bitmap, against
// QPainter::drawText of the same text in the same face (fill only) as the reference.
namespace {

using namespace Qt::StringLiterals;

// The benchmark's main runs a GUI application; the bundled faces are registered once here.
void ensureBundledFonts()
{
    static const bool registered = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(registered);
}

const QString fortyCharacters = u"KAPOW! The heroes leap over the rooftops"_s;
constexpr double pointSize = 120;
constexpr double dotsPerPoint = 300.0 / 72.0;
const QRectF box(0, 0, 2400, 900); // page points

QImage pageImage()
{
    QImage image(int(box.width() * dotsPerPoint), int(box.height() * dotsPerPoint / 3),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

ComicTextStyle styleFor(const QString& face, bool decorated)
{
    ComicTextStyle style;
    style.font = ComicTextLayout::fontFor(face, pointSize, QFont::Black);
    style.fill = QColor(0xE0, 0x30, 0x20);
    if (decorated) {
        style.outline = ComicTextOutline{Qt::black, 3};
        style.shadow = ComicTextShadow{Qt::black, {4, 4}};
    }
    return style;
}

void drawWithOutlines(benchmark::State& state, const QString& face, bool decorated)
{
    ensureBundledFonts();
    const ComicTextStyle style = styleFor(face, decorated);
    QImage image = pageImage();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(dotsPerPoint, dotsPerPoint);
        ComicTextDrawing::draw(painter, fortyCharacters, box, style);
    }
}

void drawWithQt(benchmark::State& state, const QString& face)
{
    ensureBundledFonts();
    // The same face at the same size in device pixels; drawText lays out and fills glyphs.
    QFont font = ComicTextLayout::fontFor(face, pointSize, QFont::Black);
    font.setPixelSize(qRound(pointSize * dotsPerPoint));
    QImage image = pageImage();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font);
        painter.setPen(QColor(0xE0, 0x30, 0x20));
        painter.drawText(QRectF(0, 0, image.width(), image.height()), Qt::TextWordWrap, fortyCharacters);
    }
}

}

BENCHMARK_CAPTURE(drawWithOutlines, RubikDirtOutlineShadow, u"RubikDirt-Regular"_s, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawWithOutlines, RubikDirtFill, u"RubikDirt-Regular"_s, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawWithQt, RubikDirtDrawText, u"RubikDirt-Regular"_s)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawWithOutlines, BangersOutlineShadow, u"Bangers-Regular"_s, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawWithOutlines, BangersFill, u"Bangers-Regular"_s, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawWithQt, BangersDrawText, u"Bangers-Regular"_s)->Unit(benchmark::kMillisecond);
