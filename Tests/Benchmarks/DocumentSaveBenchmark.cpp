#include <benchmark/benchmark.h>

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "App/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"

// A whole document save (snapshot encoded, preview of page 1 drawn, package written) against the
// disk adapter writing the already encoded tree, on the same project: 500 pages of the sample
// layout and 100 MB of images in 100 panels. The gap is what encoding and the preview cost on
// top of the disk.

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
    for (auto _ : state)
        ComicPackageDisk::write(OvlinDocument::packageTree(project), path);
}
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_PackageWriteOfEncodedTree(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("Large.ovlin");
    const FileTree tree = ComicProjectPackage::encode(largeProject(), OvlinDocument::previewData(largeProject()));
    for (auto _ : state)
        ComicPackageDisk::write(tree, path);
}
BENCHMARK(BM_PackageWriteOfEncodedTree)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}
