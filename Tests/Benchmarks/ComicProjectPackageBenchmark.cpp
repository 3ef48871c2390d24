#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectJSON.h"
#include "Model/ComicProjectPackage.h"

// Opening hostile packages of close to a gigabyte from disk. Each package is opened in a child
// process, whose peak memory (its largest resident set) is reported beside the package's size:
// the promise is at most four times the size plus 200 MB, and refusal within seconds.

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

ComicProject smallProject()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ComicProject project(2, QUuid::createUuid(), QStringLiteral("Hostile"), now, now, {ComicPage::blank(1)});
    return project;
}

// The compact document of a small project, without its closing brace, to add members to.
QByteArray openDocument()
{
    QByteArray text = ComicProjectJSON::encodeCompact(smallProject());
    text.chop(1);
    return text;
}

// An unknown member holding `count` zeros.
QByteArray unknownMemberDocument(qint64 count)
{
    QByteArray text = openDocument();
    text.reserve(text.size() + 2 * count + 16);
    text += ",\"extra\":[0";
    for (qint64 i = 1; i < count; ++i)
        text += ",0";
    text += "]}";
    return text;
}

// One master page of `count` copies of a small caption.
QByteArray masterElementsDocument(qint64 count)
{
    const QByteArray element = ComicJSON::encode(ComicElement::make(ComicElementKind::caption, {100, 100}));
    QByteArray text = openDocument();
    text.reserve(text.size() + (element.size() + 1) * count + 128);
    text += ",\"masterPages\":[{\"id\":\"" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1()
        + "\",\"name\":\"M\",\"elements\":[" + element;
    for (qint64 i = 1; i < count; ++i)
        text += "," + element;
    text += "]}]}";
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("could not write %s", qPrintable(path));
}

// A package of the document in both copies; gives its size in bytes.
qint64 writePackage(const QString& path, const QByteArray& document)
{
    QDir().mkpath(path + "/Recovery");
    QDir().mkpath(path + "/Assets");
    writeFile(path + "/document.json", document);
    writeFile(path + "/Recovery/document.json", document);
    return 2 * document.size();
}

struct Opening {
    double peakMegabytes = 0;
    double seconds = 0;
    bool opened = false;
};

Opening openInChildProcess(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            ComicProjectPackage::decode(ComicPackageDisk::read(path));
            ::_exit(0);
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    Opening result;
    result.seconds = timer.elapsed() / 1000.0;
    result.peakMegabytes = usage.ru_maxrss / 1024.0;
    result.opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

void measureOpening(benchmark::State& state, const std::function<QByteArray()>& makeDocument)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Hostile.ovlin");
    const qint64 size = writePackage(path, makeDocument());
    for (auto _ : state) {
        const Opening opening = openInChildProcess(path);
        state.SetIterationTime(opening.seconds);
        state.counters["packageMB"] = size / megabyte;
        state.counters["peakMB"] = opening.peakMegabytes;
        state.counters["boundMB"] = 4 * size / megabyte + 200;
        state.counters["opened"] = opening.opened;
    }
}

// About 800 MB: two copies of a 400 MB document whose unknown member holds 200 million zeros.
void BM_OpenUnknownMemberOfManyValues(benchmark::State& state)
{
    measureOpening(state, [] { return unknownMemberDocument(200'000'000); });
}
BENCHMARK(BM_OpenUnknownMemberOfManyValues)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// About 950 MB: two copies of a document of a million master page elements.
void BM_OpenMillionsOfMasterPageElements(benchmark::State& state)
{
    measureOpening(state, [] { return masterElementsDocument(1'000'000); });
}
BENCHMARK(BM_OpenMillionsOfMasterPageElements)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Within the limits: 20,000 master page elements, which open.
void BM_OpenMasterPageElementsAtTheLimit(benchmark::State& state)
{
    measureOpening(state, [] { return masterElementsDocument(ComicProject::maximumMasterPageElementCount); });
}
BENCHMARK(BM_OpenMasterPageElementsAtTheLimit)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// How naming the images of elements that share one id grows with their number: a quarter of
// the elements a project may hold up to all of them. The fit says whether it is linear, as it
// should be, or quadratic, as a naming that searched the names given so far was.
void BM_EncodeElementsSharingAnId(benchmark::State& state)
{
    ComicElement original = ComicElement::make(ComicElementKind::panel, {300, 300});
    original.replaceImageData("image", ComicImageContentMode::fill);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ComicProject project(2, QUuid::createUuid(), QStringLiteral("Clones"), now, now, {ComicPage::blank(1)});
    for (qint64 i = 0; i < state.range(0); ++i) {
        ComicElement clone = original;
        clone.imageData = QByteArray::number(i);
        project.pages[0].elements.append(clone);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicProjectPackage::encode(project));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeElementsSharingAnId)
    ->RangeMultiplier(2)
    ->Range(ComicProject::maximumElementCount / 4, ComicProject::maximumElementCount)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A package whose "Assets" folder holds 80,000 files the document does not name, beside 2,000
// master page elements that name absent ones: reading it lists the folder once, not once for
// each element (which took minutes).
void BM_ReadPackageAmongManyUnnamedAssets(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Many.ovlin");
    ComicMasterPage master{QUuid::createUuid(), "Master", {}};
    for (int i = 0; i < 2000; ++i) {
        ComicElement element = ComicElement::make(ComicElementKind::panel, {100, 100});
        element.imageStoragePath = QStringLiteral("Assets/absent-%1.image").arg(i);
        master.elements.append(element);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ComicProject project(2, QUuid::createUuid(), QStringLiteral("Many"), now, now, {ComicPage::blank(1)});
    project.masterPages = QList<ComicMasterPage>{master};
    ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
    for (int i = 0; i < 80'000; ++i)
        writeFile(path + QStringLiteral("/Assets/extra-%1.image").arg(i), "x");
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicProjectPackage::decode(ComicPackageDisk::read(path)));
}
BENCHMARK(BM_ReadPackageAmongManyUnnamedAssets)->Iterations(3)->Unit(benchmark::kSecond);

}
