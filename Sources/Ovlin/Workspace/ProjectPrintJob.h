#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

#include "Export/ComicUnnamedFile.h"
#include "Model/ComicProject.h"

class PoolWorkGroup;
class QPrinter;

// One print run: each page is rendered on the thread pool, one after another, and handed to the
// printer on the GUI thread as it arrives (the next page renders meanwhile), so the window stays
// responsive. cancel() stops the run at once: the page being rendered is dropped and no further
// page reaches the printer. The job works on its own copy of the project.
//
// A printer that prints to a file writes into a work file in its folder, which takes the file's
// name only once every page is in: a cancelled or failed run leaves nothing under that name, and
// what was there before stays. The work file has no name until then, so that not even a process
// killed while printing leaves it behind.
class ProjectPrintJob : public QObject {
    Q_OBJECT

public:
    // Draws one page for the printer on a pool thread; `stop` is requested once the run has
    // ended, so a drawing that can stop early may.
    using PageRenderer = std::function<QImage(const ComicProject& project, qint64 pageIndex, double bleed,
                                              bool includeCropMarks, int printerResolution, std::stop_token stop)>;
    // The export renderer's drawing of a page (ProjectPrintout::renderPage).
    static PageRenderer exportRenderer();

    // `pageIndices` are valid indices into `project`. The renders are counted in `work` (when
    // given), so that its owner can wait for them.
    ProjectPrintJob(ComicProject project, QList<qint64> pageIndices, double bleed, bool includeCropMarks,
                    std::shared_ptr<QPrinter> printer, PageRenderer renderer = exportRenderer(),
                    PoolWorkGroup* work = nullptr, QObject* parent = nullptr);
    ~ProjectPrintJob() override;

    int pageCount() const { return int(m_pageIndices.size()); }

    void start();
    void cancel();

    // Whether the work file may be nameless until it is complete (a test takes the named one,
    // as on a file system that makes no nameless files). Set before start().
    void setWorkFileNaming(ComicUnnamedFile::Naming naming) { m_workFileNaming = naming; }

signals:
    // `printed` of `total` pages have reached the printer.
    void pagePrinted(int printed, int total);
    // The run has ended: printed, cancelled (no failure) or failed with a sentence.
    void finished(const std::optional<QString>& failure);

private:
    using Rendered = std::variant<QImage, QString>;

    bool printIntoWorkFile();
    void renderPage(int position);
    void pageRendered(int position, const Rendered& rendered);
    void printPage(int position, const QImage& image);
    void finish(const std::optional<QString>& failure, bool complete = false);
    // Ends the printer's run; a complete run's work file then takes the target's name.
    std::optional<QString> endPrinting(bool complete);

    ComicProject m_project;
    QList<qint64> m_pageIndices;
    double m_bleed;
    bool m_includeCropMarks;
    std::shared_ptr<QPrinter> m_printer;
    PageRenderer m_renderer;
    PoolWorkGroup* m_work;
    int m_printerResolution = 0;
    QPainter m_painter;
    // The file the printer was told to print to, and the work file it prints into meanwhile.
    QString m_targetFile;
    std::unique_ptr<ComicUnnamedFile> m_workFile;
    ComicUnnamedFile::Naming m_workFileNaming = ComicUnnamedFile::Naming::unnamedWherePossible;
    // Asked to stop when the run ends: the render in flight may stop early.
    std::stop_source m_stop;
    // Counts the runs that ended, so that a page rendered for an earlier run is not printed.
    quint64 m_run = 0;
    int m_printed = 0;
    bool m_running = false;
};
