#include "Workspace/ProjectPrintJob.h"

#include <QCoreApplication>
#include <QPrinter>
#include <utility>

#include "Document/RunOnPool.h"
#include "Export/ComicExportOutput.h"
#include "Export/ComicUnnamedFile.h"
#include "Workspace/ProjectPrintout.h"

namespace {

std::variant<QImage, QString> renderOrFailure(const ProjectPrintJob::PageRenderer& renderer, const ComicProject& project,
                                              qint64 pageIndex, double bleed, bool includeCropMarks,
                                              int printerResolution, std::stop_token stop)
{
    try {
        return renderer(project, pageIndex, bleed, includeCropMarks, printerResolution, std::move(stop));
    } catch (const ComicError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("WorkspaceController", "An unexpected error occurred.");
    }
}

}

ProjectPrintJob::PageRenderer ProjectPrintJob::exportRenderer()
{
    return [](const ComicProject& project, qint64 pageIndex, double bleed, bool includeCropMarks,
              int printerResolution, std::stop_token) {
        return ProjectPrintout::renderPage(project, pageIndex, bleed, includeCropMarks, printerResolution);
    };
}

ProjectPrintJob::ProjectPrintJob(ComicProject project, QList<qint64> pageIndices, double bleed,
                                 bool includeCropMarks, std::shared_ptr<QPrinter> printer, PageRenderer renderer,
                                 PoolWorkGroup* work, QObject* parent)
    : QObject(parent),
      m_project(std::move(project)),
      m_pageIndices(std::move(pageIndices)),
      m_bleed(bleed),
      m_includeCropMarks(includeCropMarks),
      m_printer(std::move(printer)),
      m_renderer(renderer ? std::move(renderer) : exportRenderer()),
      m_work(work)
{
}

ProjectPrintJob::~ProjectPrintJob()
{
    // A job that goes while running (its window closed) ends as a cancelled one, silently: the
    // printer's run is ended and a file target is left as it was. The render in flight works on
    // copies and is counted in the owner's work group, which waits for it.
    if (m_running) {
        m_stop.request_stop();
        endPrinting(false);
    }
}

void ProjectPrintJob::start()
{
    if (m_running)
        return;
    m_running = true;
    if (m_pageIndices.isEmpty()) {
        finish(std::nullopt);
        return;
    }
    if (!printIntoWorkFile()) {
        finish(ProjectPrintout::cannotPrint().message());
        return;
    }
    m_printerResolution = m_printer->resolution();
    renderPage(0);
}

bool ProjectPrintJob::printIntoWorkFile()
{
    m_targetFile = m_printer->outputFileName();
    if (m_targetFile.isEmpty())
        return true; // a printer, not a file
    // In the target's folder, so that the finished file takes its name in one step; a folder
    // that takes no file fails here, before any page is drawn. The work file has no name while
    // the pages go in, so that a process killed meanwhile leaves nothing behind.
    try {
        m_workFile = std::make_unique<ComicUnnamedFile>(m_targetFile, m_workFileNaming);
    } catch (const ComicWriteError&) {
        return false;
    }
    m_printer->setOutputFileName(m_workFile->writablePath());
    return true;
}

void ProjectPrintJob::cancel()
{
    if (m_running)
        finish(std::nullopt);
}

void ProjectPrintJob::renderPage(int position)
{
    // The worker has its own copy of the project (shared, never written). A render that
    // finishes after its run ended is dropped.
    runOnPool(
        this,
        [renderer = m_renderer, project = m_project, pageIndex = m_pageIndices[position], bleed = m_bleed,
         cropMarks = m_includeCropMarks, resolution = m_printerResolution, stop = m_stop.get_token()] {
            return renderOrFailure(renderer, project, pageIndex, bleed, cropMarks, resolution, stop);
        },
        [this, position, run = m_run](const QFuture<Rendered>& rendered) {
            if (m_running && run == m_run && rendered.resultCount() > 0)
                pageRendered(position, rendered.result());
        },
        m_work);
}

void ProjectPrintJob::pageRendered(int position, const Rendered& rendered)
{
    if (const auto* failure = std::get_if<QString>(&rendered)) {
        finish(*failure);
        return;
    }
    // The next page renders while this one goes to the printer.
    if (position + 1 < pageCount())
        renderPage(position + 1);
    printPage(position, std::get<QImage>(rendered));
}

void ProjectPrintJob::printPage(int position, const QImage& image)
{
    const bool started = position == 0 ? m_painter.begin(m_printer.get()) : m_printer->newPage();
    if (!started) {
        finish(ProjectPrintout::cannotPrint().message());
        return;
    }
    const ComicPage& page = m_project.pages[m_pageIndices[position]];
    ProjectPrintout::paintPage(m_painter, *m_printer, image, ProjectPrintout::mediaBox(page, m_bleed));
    m_printed = position + 1;
    emit pagePrinted(m_printed, pageCount());
    if (m_printed == pageCount())
        finish(std::nullopt, true);
}

void ProjectPrintJob::finish(const std::optional<QString>& failure, bool complete)
{
    m_running = false;
    ++m_run;
    m_stop.request_stop();
    const std::optional<QString> ending = endPrinting(complete && !failure);
    emit finished(failure ? failure : ending);
}

std::optional<QString> ProjectPrintJob::endPrinting(bool complete)
{
    // What reached the printer is handed on; the work file of an incomplete run goes with it.
    const bool ended = !m_painter.isActive() || m_painter.end();
    const std::unique_ptr<ComicUnnamedFile> workFile = std::exchange(m_workFile, nullptr);
    if (workFile)
        m_printer->setOutputFileName(m_targetFile);
    if (!complete)
        return std::nullopt;
    // A printer that cannot finish counts as a failure.
    if (!ended)
        return ProjectPrintout::cannotPrint().message();
    if (!workFile)
        return std::nullopt;
    try {
        workFile->commit();
    } catch (const ComicWriteError& error) {
        return error.message();
    }
    return std::nullopt;
}
