#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

#include "Model/ComicProject.h"

class QPrinter;

// One print run: each page is rendered on the thread pool, one after another, and handed to the
// printer on the GUI thread as it arrives (the next page renders meanwhile), so the window stays
// responsive. cancel() stops the run at once: the page being rendered is dropped and no further
// page reaches the printer. The job works on its own copy of the project.
class ProjectPrintJob : public QObject {
    Q_OBJECT

public:
    // `pageIndices` are valid indices into `project`.
    ProjectPrintJob(ComicProject project, QList<qint64> pageIndices, double bleed, bool includeCropMarks,
                    std::shared_ptr<QPrinter> printer, QObject* parent = nullptr);
    ~ProjectPrintJob() override;

    int pageCount() const { return int(m_pageIndices.size()); }

    void start();
    void cancel();

signals:
    // `printed` of `total` pages have reached the printer.
    void pagePrinted(int printed, int total);
    // The run has ended: printed, cancelled (no failure) or failed with a sentence.
    void finished(const std::optional<QString>& failure);

private:
    using Rendered = std::variant<QImage, QString>;

    void renderPage(int position);
    void pageRendered(int position, const Rendered& rendered);
    void printPage(int position, const QImage& image);
    void finish(const std::optional<QString>& failure);

    ComicProject m_project;
    QList<qint64> m_pageIndices;
    double m_bleed;
    bool m_includeCropMarks;
    std::shared_ptr<QPrinter> m_printer;
    int m_printerResolution = 0;
    QPainter m_painter;
    // Counts the runs that ended, so that a page rendered for an earlier run is not printed.
    quint64 m_run = 0;
    int m_printed = 0;
    bool m_running = false;
};
