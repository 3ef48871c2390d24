#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <sys/resource.h>

#include "Export/ComicExportService.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/PhotoLikeImage.h"

// A photo book: every page holds two distinct photo-like 1600 x 1200 JPEGs, exported to a file
// as PDF, CBZ, EPUB, a ZIP of PNG pages, PNG webtoon strips and PNG carousel squares. Reports the
// export's peak memory growth (resident set, reset before each run), its wall time and the CPU
// time of all its threads, the file's size and the JPEG bytes it shows. Run it pinned to the
// cores it may use (taskset -c 0-3). Flat-coloured pictures would hide what photos cost, so every
// picture is noisy and different.
namespace {

constexpr QSize photoPixels(1600, 1200);

// Two base pictures; each photo is one of them washed in its own light and grained with its own
// seed, so no two photos share bytes and none compresses like a flat picture.
QByteArray photoJPEG(int variant)
{
    static const QImage bases[2] = {OvlinTest::photoLikeImage(photoPixels.width(), photoPixels.height()),
                                    OvlinTest::photoLikeImage(photoPixels.width(), photoPixels.height())
                                        .mirrored(true, false)};
    QImage image = bases[variant % 2].convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    painter.fillRect(image.rect(), QColor::fromHsv((variant * 37) % 360, 180, 220));
    painter.end();
    quint32 seed = 2654435761u * quint32(variant + 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255), std::clamp(qGreen(pixel) + grain, 0, 255),
                           std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

const QByteArray& photo(int variant)
{
    static QHash<int, QByteArray> made;
    auto found = made.find(variant);
    if (found == made.end())
        found = made.insert(variant, photoJPEG(variant));
    return *found;
}

ComicElement pictureElement(CanvasRect frame, const QByteArray& jpeg)
{
    ComicElement element = ComicElement::make(ComicElementKind::image, frame.center());
    element.frame = frame;
    element.imageData = jpeg;
    return element;
}

ComicProject photoBook(int pageCount, qint64* jpegBytes)
{
    ComicProject project;
    project.title = QStringLiteral("Photo Book");
    *jpegBytes = 0;
    for (int number = 0; number < pageCount; ++number) {
        ComicPage page = ComicPage::blank(number + 1);
        page.elements = {pictureElement({{36, 36}, {540, 340}}, photo(2 * number)),
                         pictureElement({{36, 416}, {540, 340}}, photo(2 * number + 1))};
        *jpegBytes += photo(2 * number).size() + photo(2 * number + 1).size();
        project.pages.append(page);
    }
    return project;
}

// Webtoons at the export center's starting width and spacing (1600 pixels, 48 apart), carousels
// at 1080; both derive their own resolution, so `dpi` plays no part for them.
ComicExportOptions optionsFor(ComicExportFormat format, int dpi, ComicRasterArrangement arrangement)
{
    const bool webtoon = arrangement == ComicRasterArrangement::webtoonStrip;
    return ComicExportOptions(format, dpi, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::zipArchive, arrangement, webtoon ? 1600 : 1080, webtoon ? 48 : 0,
                              ComicExportMetadata(QStringLiteral("Photo Book"), QString(), QString(),
                                                  QStringLiteral("en"), ComicReadingDirection::leftToRight));
}

// Resident kilobytes: the current figure, or the peak since the last reset.
qint64 residentKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    return 0;
}

// CPU seconds the whole process has used, every thread counted.
double processCPUSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Makes the kernel's peak resident figure start again from the current one.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void exportToFile(const ComicProject& project, const ComicExportOptions& options, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ComicError(QStringLiteral("cannot open ") + path);
    ComicExportService::exportProject(project, options, file);
    if (!file.flush())
        throw ComicError(QStringLiteral("cannot write ") + path);
}

QString formatName(ComicExportFormat format, ComicRasterArrangement arrangement)
{
    if (arrangement == ComicRasterArrangement::webtoonStrip)
        return QStringLiteral("PNG webtoon");
    if (arrangement == ComicRasterArrangement::socialCarousel)
        return QStringLiteral("PNG carousel");
    switch (format) {
    case ComicExportFormat::pdf: return QStringLiteral("PDF");
    case ComicExportFormat::cbz: return QStringLiteral("CBZ");
    case ComicExportFormat::epub: return QStringLiteral("EPUB");
    default: return QStringLiteral("PNG ZIP");
    }
}

void exportPhotoBook(benchmark::State& state)
{
    const auto format = ComicExportFormat(state.range(0));
    const int dpi = int(state.range(1));
    const int pageCount = int(state.range(2));
    const auto arrangement = ComicRasterArrangement(state.range(3));
    qint64 jpegBytes = 0;
    const ComicProject project = photoBook(pageCount, &jpegBytes);
    const ComicExportOptions options = optionsFor(format, dpi, arrangement);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.out"));

    double peakMiB = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const qint64 before = residentKiB("VmRSS:");
        resetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCPUSeconds();
        try {
            exportToFile(project, options, path);
        } catch (const ComicError& error) {
            state.SkipWithError(error.message().toUtf8().constData());
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds = processCPUSeconds() - cpuStart;
        peakMiB = double(residentKiB("VmHWM:") - before) / 1024;
    }
    state.counters["peak_growth_MiB"] = peakMiB;
    state.counters["seconds"] = seconds;
    state.counters["cpu_seconds"] = cpuSeconds;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["jpeg_MB"] = double(jpegBytes) / 1e6;
    const QString resolution = arrangement == ComicRasterArrangement::pageImages
        ? QStringLiteral("%1dpi").arg(dpi)
        : QStringLiteral("%1px").arg(options.targetPixelWidth);
    state.SetLabel(QStringLiteral("%1 %2 %3 pages")
                       .arg(formatName(format, arrangement), resolution)
                       .arg(pageCount)
                       .toStdString());
}

void photoBookCases(benchmark::internal::Benchmark* benchmark)
{
    const ComicExportFormat formats[] = {ComicExportFormat::pdf, ComicExportFormat::cbz, ComicExportFormat::epub,
                                         ComicExportFormat::images};
    for (const ComicExportFormat format : formats)
        for (const int dpi : {150, 300})
            for (const int pages : {25, 50, 100}) {
                // The PDF does not depend on the resolution.
                if (format == ComicExportFormat::pdf && dpi == 300)
                    continue;
                benchmark->Args({qint64(format), dpi, pages, qint64(ComicRasterArrangement::pageImages)});
            }
    for (const ComicRasterArrangement arrangement :
         {ComicRasterArrangement::webtoonStrip, ComicRasterArrangement::socialCarousel})
        for (const int pages : {25, 50, 100})
            benchmark->Args({qint64(ComicExportFormat::images), 150, pages, qint64(arrangement)});
}

}

BENCHMARK(exportPhotoBook)->Apply(photoBookCases)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
