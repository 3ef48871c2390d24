#include "Workspace/ProjectPrintJob.h"

#include <QCoreApplication>
#include <QPrinter>
#include "Document/RunOnPool.h"
#include "Workspace/ProjectPrintout.h"

namespace {

std::variant<QImage, QString> renderOrFailure(const ComicProject& project, qint64 pageIndex, double bleed,
                                              bool includeCropMarks, int printerResolution)
{
    try {
        return ProjectPrintout::renderPage(project, pageIndex, bleed, includeCropMarks, printerResolution);
    } catch (const ComicError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QCoreApplication::translate("WorkspaceController", "An unexpected error occurred.");
    }
}

}

ProjectPrintJob::ProjectPrintJob(ComicProject project, QList<qint64> pageIndices, double bleed,
                                 bool includeCropMarks, std::shared_ptr<QPrinter> printer, QObject* parent)
    : QObject(parent),
      m_project(std::move(project)),
      m_pageIndices(std::move(pageIndices)),
      m_bleed(bleed),
      m_includeCropMarks(includeCropMarks),
      m_printer(std::move(printer))
{
}

ProjectPrintJob::~ProjectPrintJob()
{
    // A job that goes while running (its window closed) ends what it handed to the printer.
    if (m_painter.isActive())
        m_painter.end();
    // The render in flight works on copies; its result is simply not waited for.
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
    m_printerResolution = m_printer->resolution();
    renderPage(0);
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
        [project = m_project, pageIndex = m_pageIndices[position], bleed = m_bleed, cropMarks = m_includeCropMarks,
         resolution = m_printerResolution] {
            return renderOrFailure(project, pageIndex, bleed, cropMarks, resolution);
        },
        [this, position, run = m_run](const QFuture<Rendered>& rendered) {
            if (m_running && run == m_run && rendered.resultCount() > 0)
                pageRendered(position, rendered.result());
        });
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
        finish(std::nullopt);
}

void ProjectPrintJob::finish(const std::optional<QString>& failure)
{
    m_running = false;
    ++m_run;
    // What reached the printer is handed on; a printer that cannot finish counts as a failure.
    const bool ended = !m_painter.isActive() || m_painter.end();
    if (!failure && !ended)
        emit finished(ProjectPrintout::cannotPrint().message());
    else
        emit finished(failure);
}
