#pragma once

#include <QIODevice>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Document/DataExportDocument.h"
#include "Document/PoolWorkGroup.h"
#include "Export/ComicExportOptions.h"
#include "Model/ComicProject.h"
#include "Workspace/ProjectPrintJob.h"

class OvlinDocument;
class QPrinter;
class WorkspaceState;

// The exports and printouts of one document window: at most one run at a time, on the thread
// pool behind the progress overlay, with its stop source, run counter, print job and progress.
// A finished export waits here for the save dialog; failures go to the window's alert. Its work
// ends with it: the session stops what runs and waits for it before it goes.
class WorkspaceExportSession : public QObject {
    Q_OBJECT

public:
    // Reads the project from `document` and reports failures to `state`'s alert.
    WorkspaceExportSession(const OvlinDocument& document, WorkspaceState& state, QObject* parent = nullptr);
    // Stops a running export or printout as Cancel does (nothing reaches its target) and waits
    // until its pool work has ended, without a word to the views, which may have gone already.
    ~WorkspaceExportSession() override;

    // The progress overlay shows while an export or a printout runs.
    bool isPreparingExport() const { return m_isPreparingExport; }
    void setPreparingExport(bool preparing);
    // A finished export waits for the save dialog while this is raised.
    bool isExportingFile() const { return m_isExportingFile; }
    void setExportingFile(bool exporting);
    // The finished export (in its work file), handed to the save dialog.
    const std::optional<DataExportDocument>& exportDocument() const { return m_exportDocument; }
    void setExportDocument(const std::optional<DataExportDocument>& document) { m_exportDocument = document; }
    const QString& exportFileExtension() const { return m_exportFileExtension; }
    void setExportFileExtension(const QString& extension) { m_exportFileExtension = extension; }
    // Asks a running export to stop at its next check, and stops a printout at once.
    void cancelExport();

    // What an export runs on its worker thread, writing the file to the device it is given; the
    // export service unless a test replaced it.
    using ExportEngine = std::function<ComicExportedFile(const ComicProject&, const ComicExportOptions&, QIODevice&,
                                                         std::stop_token)>;
    void setExportEngine(ExportEngine engine);
    // What a printout draws its pages with: the export renderer unless a test replaced it.
    void setPrintPageRenderer(ProjectPrintJob::PageRenderer renderer);
    // Cancels a running export, shows the progress overlay and exports a copy of the project on
    // the thread pool into a work file in the temporary folder. Back on this thread: the file
    // waits for the save dialog (isExportingFile), a cancellation ends silently and drops it, any
    // other failure (a write the disk refused among them) goes to the alert and drops it. A run
    // that a newer one replaced changes nothing when it ends.
    void prepareExport(const ComicExportOptions& options);
    // The save dialog's default name: the title with "/" and ":" made "-", trimmed, "Ovlin" when
    // nothing is left, then "." and the export's extension.
    QString exportFilename() const;
    static QString exportFilename(const QString& title, const QString& extension);
    // The MIME type the finished file is offered as, by its extension.
    static QString exportContentType(const QString& fileExtension);
    // The save dialog's name filter for that type.
    QString exportFileFilter() const;
    // The save dialog's answer: moves the waiting file to `path` (an empty path is a cancel),
    // a failure to the alert with nothing left at `path`; the file is dropped either way and
    // the dialog is done.
    void finishFileExport(const QString& path);

    // A printout waiting for the print dialog's answer: the project as it was asked for, the
    // pages of its PDF export and the printer they go to.
    struct PrintRequest {
        std::shared_ptr<QPrinter> printer;
        ComicProject project;
        QList<qint64> pages;
        ComicExportOptions options;
    };
    // Prepares a print of the pages of a PDF export with these options (the format forced to
    // pdf) for the print dialog; a page selection the export refuses goes to the alert instead.
    std::optional<PrintRequest> preparePrint(const ComicExportOptions& options);
    // The toolbar's Print: every page at 300 dpi without bleed, refused with the preflight's
    // error messages, one a line, in the alert when there are any.
    std::optional<PrintRequest> prepareToolbarPrint();
    static ComicExportOptions toolbarPrintOptions();
    // The print dialog's answer, a printer chosen: each page is rendered on the thread pool as a
    // bitmap at the printer's resolution and handed to the printer, scaled to fit the paper,
    // behind the progress overlay (isPreparingExport and isPrinting, the pages in
    // exportProgress). cancelExport() stops it within a page. Failures go to the alert.
    void print(const PrintRequest& request);
    // Pages handed on of all pages, while a run reports them.
    struct PageProgress {
        int done = 0;
        int total = 0;
        bool operator==(const PageProgress&) const = default;
    };
    const std::optional<PageProgress>& exportProgress() const { return m_exportProgress; }
    // A print run renders and prints its pages.
    bool isPrinting() const { return m_printJob != nullptr; }

signals:
    void exportingFileChanged(bool exporting);
    void preparingExportChanged(bool preparing);
    void printingChanged(bool printing);
    void exportProgressChanged();

private:
    const ComicProject& project() const;
    void startPrinting(ProjectPrintJob* job);
    void setExportProgress(const std::optional<PageProgress>& progress);

    const OvlinDocument& m_document;
    WorkspaceState& m_state;
    bool m_isPreparingExport = false;
    bool m_isExportingFile = false;
    std::optional<DataExportDocument> m_exportDocument;
    QString m_exportFileExtension = QStringLiteral("pdf");
    ExportEngine m_exportEngine;
    ProjectPrintJob::PageRenderer m_printPageRenderer;
    ProjectPrintJob* m_printJob = nullptr;
    std::optional<PageProgress> m_exportProgress;
    std::optional<std::stop_source> m_exportStop;
    quint64 m_exportRun = 0;
    // Every export and page render this session started, waited for before it goes.
    PoolWorkGroup m_work;
};
