// Draws every file of the comic asset catalog into a folder: vector balloons as SVG, all other
// pictures as PNG. Run by the build; see cmake/Assets.cmake.
//
//   ovlin-asset-generator --output DIR [--fonts DIR] [--only TEXT] [--contact-sheets DIR]

#include <QBuffer>
#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

#include "Catalogs/ComicAssetCatalog.h"
#include "Generators.h"

namespace {

using Raster = QImage (*)(int, gen::Rng&);

// Matches the collection name exactly. A name outside the table gives a null pointer, which
// render() turns into an empty array and main() counts as a failure.
Raster rasterFor(const QString& collection)
{
    // Built once, on the first call. Workers may get here at the same time, which is fine because
    // C++ runs the initialisation of a local static only once and the table is just read
    // afterwards.
    static const QHash<QString, Raster> table = {
        {"Classic", gen::classicBalloon},
        {"Outline 2024", gen::outlineBalloon},
        {"Holiday 2024", gen::holidayBalloon},
        {"Dynamic 2024", gen::dynamicBalloon},
        {"Expressive 2024", gen::expressiveBalloon},
        {"No Text A", gen::noTextBalloonA},
        {"No Text B", gen::noTextBalloonB},
        {"No Text C", gen::noTextBalloonC},
        {"Smoke & Explosion", gen::smokeExplosion},
        {"Sound Effects", gen::soundEffect},
        {"Emotion", gen::emotionMark},
        {"Comic Joy", gen::joySticker},
        {"Comic Fun", gen::funSticker},
    };
    return table.value(collection, nullptr);
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

// The file's bytes, or an empty array when the catalog names a collection nobody draws.
QByteArray render(const ComicAsset& asset)
{
    // Each file has its own generator seeded from its path, so workers share no random state and
    // the order of the jobs does not enter the seed.
    gen::Rng rng(gen::seedFor(asset.relativeResourcePath));
    // Scenes are drawn by file name: for "a/b/c.png" the section is "c.png". This test comes first
    // because scenes use neither the number nor the table below.
    if (asset.isPanelScene())
        return encodePng(gen::scene(asset.relativeResourcePath.section(u'/', -1), rng));
    // The last search term carries the number of the drawing, so the list must not be empty. A
    // term that is not a number gives 0.
    const int number = asset.searchTerms.last().toInt();
    if (asset.isVector())
        return gen::modernBalloonSvg(number, rng);
    const Raster draw = rasterFor(asset.collectionName);
    if (!draw)
        return {};
    const QImage image = draw(number, rng);
    return image.isNull() ? QByteArray() : encodePng(image);
}

// Also returns true when the file already holds these bytes. It is then left untouched and keeps
// its modification time, so a build that compares times sees no change. Comparing sizes first
// avoids reading a file that must differ.
bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
        return true;
    // The data goes to a temporary file that replaces the target only on commit(), so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}

int main(int argc, char** argv)
{
    // Must run before the application object is built, since that is when Qt picks its platform
    // plugin. A value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"output", "Folder that receives the asset files.", "dir"});
    parser.addOption({"fonts", "Folder of bundled font files (optional).", "dir"});
    parser.addOption({"only", "Draw only the files whose path contains this text.", "text"});
    parser.addOption({"contact-sheets", "Write review sheets of the output folder into this folder.", "dir"});
    parser.process(app);

    const QString output = parser.value("output");
    if (output.isEmpty()) {
        std::fprintf(stderr, "asset generator: --output is required\n");
        return 2;
    }
    // This mode draws no assets: it works on an output folder that an earlier run has filled.
    if (parser.isSet("contact-sheets"))
        return gen::writeContactSheets(output, parser.value("contact-sheets")) > 0 ? 0 : 1;

    QElapsedTimer timer;
    timer.start();
    if (parser.isSet("fonts"))
        gen::Fonts::load(parser.value("fonts"));

    QList<ComicAsset> jobs;
    for (const ComicAsset& asset : ComicAssetCatalog::all())
        if (!parser.isSet("only") || asset.relativeResourcePath.contains(parser.value("only")))
            jobs.append(asset);
    // The scenes are the largest pictures: start them first so the workers finish together.
    std::stable_partition(jobs.begin(), jobs.end(), [](const ComicAsset& a) { return a.isPanelScene(); });

    const QDir root(output);
    // QSaveFile does not create folders, so they must exist before the first worker writes.
    for (const ComicAsset& asset : jobs)
        root.mkpath(QFileInfo(asset.relativeResourcePath).path());

    // One slot per job, sized up front: each worker writes only to its own index and needs no
    // lock. Do not resize these lists while the pool runs.
    QList<QByteArray> digests(jobs.size());
    QList<qint64> sizes(jobs.size(), 0);
    std::atomic<int> failures{0};
    QThreadPool pool;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        // The index is copied because the loop goes on changing it. Everything else is captured by
        // reference and must outlive the workers.
        pool.start([&, i] {
            const ComicAsset& asset = jobs[i];
            const QByteArray bytes = render(asset);
            if (bytes.isEmpty() || !writeIfChanged(root.filePath(asset.relativeResourcePath), bytes)) {
                std::fprintf(stderr, "asset generator: could not make %s\n", qPrintable(asset.relativeResourcePath));
                ++failures;
                return;
            }
            digests[i] = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
            sizes[i] = bytes.size();
        });
    }
    // The digests and sizes may be read only after this wait.
    pool.waitForDone();

    // Every file must differ from every other; a repeat is a fault of the drawing code.
    QHash<QByteArray, qsizetype> seen;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        // An empty digest marks a failed job. Without this check, two failures would also be
        // reported as a repeat.
        if (digests[i].isEmpty())
            continue;
        if (seen.contains(digests[i])) {
            std::fprintf(stderr, "asset generator: %s repeats %s\n", qPrintable(jobs[i].relativeResourcePath),
                         qPrintable(jobs[seen[digests[i]]].relativeResourcePath));
            ++failures;
        }
        // Replaces the earlier index, so if jobs 0, 4 and 7 are equal, 4 is reported against 0 and
        // 7 against 4, which adds two failures.
        seen.insert(digests[i], i);
    }

    qint64 total = 0;
    for (qint64 size : sizes)
        total += size;
    std::printf("asset generator: %lld files, %.1f MB, %.1f s, %d bundled fonts, %d threads\n",
                static_cast<long long>(jobs.size()), total / 1048576.0, timer.elapsed() / 1000.0,
                gen::Fonts::loadedCount(), pool.maxThreadCount());
    return failures == 0 ? 0 : 1;
}
