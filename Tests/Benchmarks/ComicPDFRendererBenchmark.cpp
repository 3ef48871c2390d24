#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "Export/ComicPDFRenderer.h"
#include "Model/ComicProject.h"

// A PDF of 100 pages, each with two pictures of its own of 1600 x 1200 and 1200 x 1600 pixels.
// The pictures are flat colours, so the PDF stays small and what the export holds in memory
// shows: pages are drawn one at a time, so the peak resident memory may grow by a page's
// pictures and the document, never by all the pictures at once. Counters: the peak growth of
// resident memory during one export (MiB), the decoded size of all pictures (MiB), their share
// (the growth should stay under a quarter) and the PDF size (MiB).

namespace {

constexpr int pageCount = 100;
constexpr double mebibyte = 1024.0 * 1024.0;

// A picture in flat colours: a background, a band and a disc, in colours of its own.
QImage flatPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 37) % 360, 120, 230));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, height / 3, width, height / 4), QColor::fromHsv((seed * 37 + 120) % 360, 180, 160));
    painter.setBrush(QColor::fromHsv((seed * 37 + 240) % 360, 200, 120));
    painter.drawEllipse(QPoint(width / 2, height / 2), width / 5, width / 5);
    painter.end();
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct PicturedProject {
    ComicProject project;
    qint64 decodedBytes = 0;
};

const PicturedProject& picturedProject()
{
    static const PicturedProject built = [] {
        PicturedProject made;
        QList<ComicPage> pages;
        for (int index = 0; index < pageCount; ++index) {
            ComicPage page = ComicPage::blank(index + 1);
            ComicElement panel = ComicElement::make(ComicElementKind::panel, {306, 220});
            panel.frame = {36, 36, 540, 380};
            ComicElement image = ComicElement::make(ComicElementKind::image, {306, 590});
            image.frame = {156, 440, 300, 316};
            const QImage landscape = flatPicture(1600, 1200, 2 * index);
            const QImage portrait = flatPicture(1200, 1600, 2 * index + 1);
            panel.replaceImageData(png(landscape), ComicImageContentMode::fill);
            image.replaceImageData(png(portrait), ComicImageContentMode::fit);
            made.decodedBytes += landscape.sizeInBytes() + portrait.sizeInBytes();
            page.elements = {panel, image};
            pages.append(page);
        }
        made.project = ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Pictures"),
                                    {}, {}, pages);
        return made;
    }();
    return built;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
qint64 statusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return 0;
}

// Starts the peak resident size ("VmHWM") anew from the current resident size.
bool resetPeakResidentSize()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

void BM_PDFOfHundredPicturedPages(benchmark::State& state)
{
    const PicturedProject& pictured = picturedProject();
    qint64 peakGrowth = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!resetPeakResidentSize()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        const qint64 before = statusBytes("VmRSS");
        state.ResumeTiming();
        const QByteArray pdf = ComicPDFRenderer::render(pictured.project, std::nullopt, 9, true);
        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, statusBytes("VmHWM") - before);
        pdfBytes = pdf.size();
        state.ResumeTiming();
    }
    state.counters["peakGrowthMiB"] = double(peakGrowth) / mebibyte;
    state.counters["decodedMiB"] = double(pictured.decodedBytes) / mebibyte;
    state.counters["growthShare"] = double(peakGrowth) / double(pictured.decodedBytes);
    state.counters["pdfMiB"] = double(pdfBytes) / mebibyte;
}
BENCHMARK(BM_PDFOfHundredPicturedPages)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}
