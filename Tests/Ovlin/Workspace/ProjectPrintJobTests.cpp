#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Ovlin/Support/ChildProcess.h"
#include "Ovlin/Support/StoppableWork.h"
#include "Workspace/ProjectPrintJob.h"

namespace {

using namespace Qt::StringLiterals;

ComicProject blankPages(int count)
{
    ComicProject project;
    project.id = QUuid::createUuid();
    project.title = u"Printed"_s;
    for (int p = 0; p < count; ++p) {
        ComicPage page = ComicPage::blank(p + 1);
        page.id = QUuid::createUuid();
        project.pages.append(page);
    }
    return project;
}

std::shared_ptr<QPrinter> pdfPrinterTo(const QString& target)
{
    auto printer = std::make_shared<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(target);
    printer->setResolution(150);
    return printer;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// What the open files of process `pid` inside `folder` are, as the system names them ("name
// (deleted)" for a file without a name).
QSet<QString> openFilesIn(qint64 pid, const QString& folder)
{
    QSet<QString> found;
    const QString descriptors = u"/proc/%1/fd"_s.arg(pid);
    for (const QString& fd : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors + u'/' + fd).constData(), link, sizeof link);
        const QString target = length > 0 ? QFile::decodeName(QByteArray(link, int(length))) : QString();
        if (target.startsWith(folder + u'/'))
            found.insert(target.mid(folder.size() + 1));
    }
    return found;
}

// Prints three blank pages to the file named by `target` as the export draws them, holding the
// third until the process is killed: the run stays in the middle of its work file. Says
// "printing" once two pages are in.
int printUntilKilled(const QString& target)
{
    const ProjectPrintJob::PageRenderer draw = ProjectPrintJob::exportRenderer();
    auto held = std::make_shared<StoppableWorkState>();
    ProjectPrintJob job(blankPages(3), {0, 1, 2}, 0, false, pdfPrinterTo(target),
                        [draw, held](const ComicProject& project, qint64 pageIndex, double bleed, bool cropMarks,
                                     int resolution, std::stop_token stop) {
                            if (pageIndex == 2)
                                held->standStillUntil(stop);
                            return draw(project, pageIndex, bleed, cropMarks, resolution, stop);
                        });
    QObject::connect(&job, &ProjectPrintJob::pagePrinted, [](int printed, int) {
        if (printed == 2) {
            std::fputs("printing\n", stdout);
            std::fflush(stdout);
        }
    });
    QObject::connect(&job, &ProjectPrintJob::finished, [] { QCoreApplication::exit(1); });
    job.start();
    return QCoreApplication::exec();
}

const bool printUntilKilledRegistered = ChildProcess::addRole("print-until-killed", printUntilKilled);

}

// A print killed while its pages go in leaves nothing in the target's folder: its work file had
// no name there, and what was printed there before stays as it was.
TEST(ProjectPrintJob, KilledPrintLeavesNothingInTheTargetsFolder)
{
    ASSERT_TRUE(printUntilKilledRegistered);
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).canonicalPath();
    const QString target = folder + u"/print.pdf"_s;
    writeFile(target, "an earlier printout");

    const std::unique_ptr<QProcess> child = ChildProcess::start("print-until-killed", target);
    ASSERT_TRUE(ChildProcess::waitForLine(*child, "printing"));
    // The child is writing a file in the target's folder that has no name there.
    const QSet<QString> open = openFilesIn(child->processId(), folder);
    ASSERT_EQ(open.size(), 1) << open.values().join(u", ").toStdString();
    EXPECT_TRUE(open.begin()->endsWith(u" (deleted)"_s)) << open.begin()->toStdString();

    ASSERT_EQ(::kill(pid_t(child->processId()), SIGKILL), 0);
    ASSERT_TRUE(child->waitForFinished(120000));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(entriesOf(folder), QStringList{u"print.pdf"_s});
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier printout");
}

// A finished print takes the target's name, replacing what was there and keeping its
// permissions, whether its work file had no name or, where the file system makes no nameless
// files, a hidden one beside the target.
TEST(ProjectPrintJob, FinishedPrintReplacesItsTarget)
{
    const struct {
        ComicUnnamedFile::Naming naming;
        qsizetype entriesWhilePrinting; // the target, and the work file where it has a name
    } rows[] = {
        {ComicUnnamedFile::Naming::unnamedWherePossible, 1},
        {ComicUnnamedFile::Naming::namedOnly, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.naming));
        QTemporaryDir folder;
        const QString target = folder.filePath(u"print.pdf"_s);
        writeFile(target, "an earlier printout");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);

        const std::shared_ptr<QPrinter> printer = pdfPrinterTo(target);
        BlockingPageRenderer renderer;
        renderer.atOnce = 2;
        ProjectPrintJob job(blankPages(2), {0, 1}, 0, false, printer, renderer.renderer());
        job.setWorkFileNaming(row.naming);
        qsizetype entriesWhilePrinting = 0;
        QObject::connect(&job, &ProjectPrintJob::pagePrinted, [&](int printed, int) {
            if (printed == 1)
                entriesWhilePrinting = entriesOf(folder.path()).size();
        });
        std::optional<std::optional<QString>> ending;
        QObject::connect(&job, &ProjectPrintJob::finished, [&](const std::optional<QString>& failure) { ending = failure; });
        job.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ending.has_value(); }, 20000));

        EXPECT_EQ(*ending, std::nullopt);
        EXPECT_EQ(entriesWhilePrinting, row.entriesWhilePrinting);
        EXPECT_EQ(entriesOf(folder.path()), QStringList{u"print.pdf"_s});
        EXPECT_EQ(printer->outputFileName(), target);
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        QPdfDocument printout;
        ASSERT_EQ(printout.load(target), QPdfDocument::Error::None);
        EXPECT_EQ(printout.pageCount(), 2);
    }
}
