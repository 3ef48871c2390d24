// Background exports with their save dialog, and printing on a background print run.

#include "Workspace/WorkspaceExportSession.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPrinter>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>
#include <utility>
#include <variant>

#include "Document/DataExportDocument.h"
#include "Document/RunOnPool.h"
#include "Export/ComicExportFormat.h"
#include "Export/ComicExportOutput.h"
#include "Export/ComicExportService.h"
#include "Export/ComicPreflight.h"
#include "Document/OvlinDocument.h"
#include "Model/ComicError.h"
#include "Workspace/WorkspaceState.h"
#include "Workspace/ProjectPrintout.h"

namespace {

// How one background export ended: the finished file, a cancellation, or a failure's sentence.
struct ExportCancelled { };
// The document has taken over the work file, so the finished export lives as long as a copy of
// this outcome or of the document does, until finishFileExport() drops the one the session keeps.
struct ExportFinished {
    ComicExportedFile file;
    DataExportDocument document;
};
using ExportOutcome = std::variant<ExportCancelled, ExportFinished, QString>;

// Runs on a pool thread and turns each way the engine can end into a value, so an exception
// becomes a sentence for the alert. It holds the work file by value: whatever path returns without
// handing it to a document lets go of it.
ExportOutcome runExport(const WorkspaceExportSession::ExportEngine& engine, const ComicProject& project,
                        const ComicExportOptions& options, std::shared_ptr<QTemporaryFile> workFile,
                        std::stop_token stop)
{
    try {
        const ComicExportedFile file = engine(project, options, *workFile, stop);
        // Whatever the file device still buffers must reach the disk before the export counts.
        ComicExportOutput::flush(*workFile);
        // The export may have finished its last page just as it was cancelled.
        if (stop.stop_requested())
            return ExportCancelled{};
        return ExportFinished{file, DataExportDocument(std::move(workFile))};
    } catch (const ComicCancelled&) {
        // An engine that stops by throwing ends like one that returned just after the stop
        // request: the overlay closes and no message is shown.
        return ExportCancelled{};
    } catch (const ComicWriteError& error) {
        // Named as the user will know the file, not by the work file's name.
        const QString name = WorkspaceExportSession::exportFilename(project.title, fileExtension(options.format));
        return ComicWriteError(name, error.reason()).message();
    } catch (const ComicError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QApplication::translate("WorkspaceController", "An unexpected error occurred.");
    }
}

}

WorkspaceExportSession::WorkspaceExportSession(const OvlinDocument& document, WorkspaceState& state, QObject* parent)
    : QObject(parent), m_document(document), m_state(state)
{
}

// Asks the running work to stop first and waits last; the other way round, closing the window
// would block until a whole export had been written.
WorkspaceExportSession::~WorkspaceExportSession()
{
    if (m_exportStop)
        m_exportStop->request_stop();
    if (m_printJob) {
        // Disconnected before the cancel, so that the job's end cannot call back into a session
        // that is being destroyed. The job is a child of this object and is deleted only after
        // this body, when the wait below is over.
        m_printJob->disconnect(this);
        m_printJob->cancel();
    }
    m_work.waitForAll();
}

const ComicProject& WorkspaceExportSession::project() const
{
    return m_document.project();
}

void WorkspaceExportSession::setPreparingExport(bool preparing)
{
    // Setting the same value again emits nothing, so callers may clear the flag without checking
    // whether it was set.
    if (preparing == m_isPreparingExport)
        return;
    m_isPreparingExport = preparing;
    emit preparingExportChanged(preparing);
}

void WorkspaceExportSession::setExportingFile(bool exporting)
{
    if (exporting == m_isExportingFile)
        return;
    m_isExportingFile = exporting;
    emit exportingFileChanged(exporting);
}

// --- Background export ---

void WorkspaceExportSession::setExportEngine(ExportEngine engine)
{
    // Copied when an export starts: a running export keeps the engine it began with. An empty
    // function brings back ComicExportService.
    m_exportEngine = std::move(engine);
}

void WorkspaceExportSession::setPrintPageRenderer(ProjectPrintJob::PageRenderer renderer)
{
    m_printPageRenderer = std::move(renderer);
}

// Starts an export on the pool and returns at once. The end arrives in the callback below, which
// either opens the save step or shows the failure.
void WorkspaceExportSession::prepareExport(const ComicExportOptions& options)
{
    cancelExport();
    std::shared_ptr<QTemporaryFile> workFile;
    // The work file is made before the run number moves on. If this fails, an export cancelled
    // just above still counts as the current run and clears the overlay itself when it ends.
    try {
        workFile = DataExportDocument::newWorkFile();
    } catch (const ComicWriteError& error) {
        m_state.setErrorMessage(ComicWriteError(exportFilename(project().title, fileExtension(options.format)), error.reason())
                            .message());
        return;
    }
    setPreparingExport(true);

    // Tells this run's end from an older one's. If run 1 is still stopping when a second export
    // starts, the member becomes 2, and run 1's callback finds 1 != 2 and returns.
    const quint64 run = ++m_exportRun;
    std::stop_source stop;
    // Copies of a stop source share one state, so a request made through the member reaches the
    // token given to the worker.
    m_exportStop = stop;
    ExportEngine engine = m_exportEngine;
    if (!engine)
        engine = [](const ComicProject& project, const ComicExportOptions& exportOptions, QIODevice& output,
                    std::stop_token token) {
            return ComicExportService::exportProject(project, exportOptions, output, token);
        };

    // The worker has its own copies: later edits of the project do not reach it. The outcome
    // comes back to this controller only: when the window goes first, nothing comes back.
    const QFuture<ExportOutcome> future = runOnPool(
        this,
        [engine = std::move(engine), copy = project(), options, workFile = std::move(workFile),
         token = stop.get_token()]() mutable {
            // The work file goes with the outcome: a failed or cancelled run has removed it
            // before the window hears of the end.
            return runExport(engine, copy, options, std::exchange(workFile, nullptr), token);
        },
        [this, run](const QFuture<ExportOutcome>& ended) {
            // A run that a newer export replaced leaves the newer one's overlay and task alone.
            if (run != m_exportRun)
                return;
            // A future can end without a result, and reading one from it would not be valid; that
            // case counts as cancelled.
            const ExportOutcome outcome =
                ended.resultCount() > 0 ? ended.result() : ExportOutcome(ExportCancelled{});
            m_exportStop.reset();
            if (const auto* finished = std::get_if<ExportFinished>(&outcome)) {
                // The extension and the document are in place before setExportingFile(true)
                // signals, because whoever answers that signal needs them for the file name, the
                // filter and the write.
                setExportFileExtension(finished->file.fileExtension);
                setExportDocument(finished->document);
                setPreparingExport(false);
                setExportingFile(true);
            } else if (std::holds_alternative<ExportCancelled>(outcome)) {
                setPreparingExport(false);
            } else {
                setPreparingExport(false);
                m_state.setErrorMessage(std::get<QString>(outcome));
            }
        },
        &m_work);
}

void WorkspaceExportSession::cancelExport()
{
    // Only asks: the run ends at the engine's next check and then clears the overlay itself.
    if (m_exportStop)
        m_exportStop->request_stop();
    // A printout stops at once: no further page reaches the printer.
    if (m_printJob)
        m_printJob->cancel();
}

QString WorkspaceExportSession::exportFilename() const
{
    return exportFilename(project().title, m_exportFileExtension);
}

// Makes a title usable as a file name, since a slash would be read as a folder separator. "Act
// 1/2: Dawn" with "pdf" gives "Act 1-2- Dawn.pdf"; a title of spaces only gives "Ovlin.pdf".
QString WorkspaceExportSession::exportFilename(const QString& title, const QString& extension)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Ovlin");
    return name + QLatin1Char('.') + extension;
}

QString WorkspaceExportSession::exportContentType(const QString& fileExtension)
{
    // Compared in lower case, so "PDF" and "pdf" give the same type. An extension matched by no
    // case below ends as application/octet-stream.
    const QString extension = fileExtension.toLower();
    if (extension == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    if (extension == QLatin1String("zip"))
        return QStringLiteral("application/zip");
    if (extension == QLatin1String("epub"))
        return QStringLiteral("application/epub+zip");
    if (extension == QLatin1String("cbz")) {
        // The desktop's own comic-archive type when it knows one that is a ZIP, else ZIP itself.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("comic.cbz"), QMimeDatabase::MatchExtension);
        // Qt answers an unknown extension with its default type, application/octet-stream, which
        // is valid but says nothing about the file; hence the isDefault() test.
        if (type.isValid() && !type.isDefault() && type.inherits(QStringLiteral("application/zip")))
            return type.name();
        return QStringLiteral("application/zip");
    }
    if (extension == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("tif") || extension == QLatin1String("tiff"))
        return QStringLiteral("image/tiff");
    return QStringLiteral("application/octet-stream");
}

QString WorkspaceExportSession::exportFileFilter() const
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(exportContentType(m_exportFileExtension));
    // An extension without a type of its own arrives here as application/octet-stream, the default
    // type, and so falls through to the filter for all files.
    const QString filter = type.isValid() && !type.isDefault() ? type.filterString() : QString();
    if (!filter.isEmpty())
        return filter;
    return QCoreApplication::translate("WorkspaceController", "All files (*)");
}

// Ends the save step in every case. With an empty path nothing is written; after a failed write
// the document is dropped as well, so another try needs a new export.
void WorkspaceExportSession::finishFileExport(const QString& path)
{
    if (!path.isEmpty() && m_exportDocument) {
        try {
            m_exportDocument->write(path);
        } catch (const ComicError& error) {
            m_state.setErrorMessage(error.message());
        }
    }
    setExportDocument(std::nullopt);
    setExportingFile(false);
}

// --- Printing ---

std::optional<WorkspaceExportSession::PrintRequest> WorkspaceExportSession::preparePrint(const ComicExportOptions& options)
{
    PrintRequest request{std::make_shared<QPrinter>(QPrinter::HighResolution), project(), {}, options};
    // Set whatever format the caller's options carry, on the request's own copy.
    request.options.format = ComicExportFormat::pdf;
    // Page indices that cannot be resolved against this project end here with the message in the
    // alert, before the printer is set up.
    try {
        request.pages = ComicExportService::resolvedPageIndices(request.options.pageIndices,
                                                                request.project.pages.size());
    } catch (const ComicError& error) {
        m_state.setErrorMessage(error.message());
        return std::nullopt;
    }
    ProjectPrintout::preparePrinter(*request.printer, request.project, request.pages, request.options.bleed);
    return request;
}

void WorkspaceExportSession::print(const PrintRequest& request)
{
    // Created without a parent; startPrinting() takes ownership.
    startPrinting(new ProjectPrintJob(request.project, request.pages, request.options.bleed,
                                      request.options.includeCropMarks, request.printer, m_printPageRenderer,
                                      &m_work));
}

void WorkspaceExportSession::startPrinting(ProjectPrintJob* job)
{
    // One run at a time: a running export or printout stops first, and a superseded export's
    // end leaves this run's overlay alone.
    cancelExport();
    ++m_exportRun;
    job->setParent(this);
    m_printJob = job;
    // Pages reported by a job that has since been replaced do not move the counter of the current
    // one.
    connect(job, &ProjectPrintJob::pagePrinted, this, [this, job](int printed, int total) {
        if (m_printJob == job)
            setExportProgress(PageProgress{printed, total});
    });
    connect(job, &ProjectPrintJob::finished, this, [this, job](const std::optional<QString>& failure) {
        // Comes before the check so that a replaced job is freed too, and is deferred because the
        // job is still emitting this signal.
        job->deleteLater();
        if (m_printJob != job)
            return;
        // Cleared before the signals below, so that a slot reacting to them no longer finds the
        // ended job as the current one.
        m_printJob = nullptr;
        setExportProgress(std::nullopt);
        setPreparingExport(false);
        emit printingChanged(false);
        if (failure)
            m_state.setErrorMessage(*failure);
    });
    // The connections, the progress of 0 pages and the overlay are all in place before start(), so
    // nothing the job reports can be missed or overwritten by these first values.
    emit printingChanged(true);
    setExportProgress(PageProgress{0, job->pageCount()});
    setPreparingExport(true);
    job->start();
}

void WorkspaceExportSession::setExportProgress(const std::optional<PageProgress>& progress)
{
    if (progress == m_exportProgress)
        return;
    m_exportProgress = progress;
    emit exportProgressChanged();
}

ComicExportOptions WorkspaceExportSession::toolbarPrintOptions()
{
    return ComicExportOptions(ComicExportFormat::pdf, 300, std::nullopt, 0, false, 0.9,
                              ComicExportColorProfile::sRGB, ComicRasterPackaging::zipArchive,
                              ComicRasterArrangement::pageImages, 0, 0,
                              ComicExportMetadata(QString(), QString(), QString(),
                                                  ComicReadingDirection::leftToRight));
}

// Checks the project before a printer is created. Only issues of error severity stop the printout:
// two errors and three warnings give an alert of two lines and no request, while three warnings
// alone go on to preparePrint().
std::optional<WorkspaceExportSession::PrintRequest> WorkspaceExportSession::prepareToolbarPrint()
{
    // The same options serve the check and the printout, so what was checked is what gets printed.
    const ComicExportOptions options = toolbarPrintOptions();
    QStringList errors;
    for (const ComicPreflightIssue& issue : ComicExportService::preflight(project(), options))
        if (issue.severity == ComicPreflightSeverity::error)
            errors.append(issue.message);
    if (!errors.isEmpty()) {
        m_state.setErrorMessage(errors.join(QLatin1Char('\n')));
        return std::nullopt;
    }
    return preparePrint(options);
}
