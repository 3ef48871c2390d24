#include <benchmark/benchmark.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"

// A whole document save (snapshot encoded, preview of page 1 drawn, package written) against the
// disk adapter writing the already encoded tree, on the same project: 500 pages of the sample
// layout and 100 MB of images in 100 panels. The gap is what encoding and the preview cost on
// top of the disk.
//
// Each benchmark saves once before it is timed. The first 100 MB a process writes cost the
// kernel far more to take into the page cache than later writes do (seconds on a busy virtual
// machine); whichever benchmark ran first paid it, and with a single timed iteration that
// first write alone made the save look twice as slow as the disk.

namespace {

const ComicProject& largeProject()
{
    static const ComicProject project = [] {
        ComicProject built = OvlinDocument::newDocumentProject();
        while (built.pages.size() < 500)
            built.appendPage();
        QRandomGenerator random(7);
        for (int i = 0; i < 100; ++i) {
            ComicPage& page = built.pages[i * 5];
            ComicElement panel = ComicElement::make(ComicElementKind::panel, {200, 200});
            QByteArray bytes(1024 * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            panel.imageData = bytes;
            page.elements.append(panel);
        }
        return built;
    }();
    return project;
}

void BM_DocumentSave(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Large.ovlin");
    const ComicProject& project = largeProject();
    ComicPackageDisk::write(OvlinDocument::packageTree(project), path);
    for (auto _ : state)
        ComicPackageDisk::write(OvlinDocument::packageTree(project), path);
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_PackageWriteOfEncodedTree(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Large.ovlin");
    const FileTree tree = ComicProjectPackage::encode(largeProject(), OvlinDocument::previewData(largeProject()));
    ComicPackageDisk::write(tree, path);
    for (auto _ : state)
        ComicPackageDisk::write(tree, path);
}
BENCHMARK(BM_PackageWriteOfEncodedTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The two parts of a save's own work, without the disk: the whole package tree (preview
// included), and the preview alone.
void BM_DocumentPackageTree(benchmark::State& state)
{
    const ComicProject& project = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(OvlinDocument::packageTree(project));
}
BENCHMARK(BM_DocumentPackageTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_DocumentPreview(benchmark::State& state)
{
    const ComicProject& project = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(OvlinDocument::previewData(project));
}
BENCHMARK(BM_DocumentPreview)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}
