/*
 * Keeps the current project beside the last saved one and derives the modified flag by comparing
 * the two whenever either changes. A save copies the project, encodes and writes it on a pool
 * thread with a PNG of its first page, and hands back a failure text through a future, where an
 * empty text means success. A watcher on the document then updates the saved project and the path
 * and sends the signals. The preview drawer is static state that documents share, and a save calls
 * it on the pool thread.
 */
#include "OvlinDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <cmath>
#include <memory>

#include "Export/ComicPDFRenderer.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicError.h"
#include "Model/ComicProjectPackage.h"

namespace {

// Page one drawn by the export's page renderer, so that the preview shows what an export shows.
bool drawWithPageRenderer(const ComicPage& page, const QList<ComicElement>& masterElements,
                          QPainter& painter)
{
    ComicPDFRenderer::render(page, masterElements, painter);
    return true;
}

OvlinDocument::PreviewPageDrawer& previewPageDrawer()
{
    static OvlinDocument::PreviewPageDrawer drawer = drawWithPageRenderer;
    return drawer;
}

std::optional<QByteArray> encodedPNG(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

}

OvlinDocument::OvlinDocument(QObject* parent)
    : OvlinDocument(newDocumentProject(), QString(), parent)
{
}

OvlinDocument::OvlinDocument(const ComicProject& project, const QString& filePath, QObject* parent)
    : QObject(parent), m_project(project), m_savedProject(project), m_filePath(filePath)
{
}

ComicProject OvlinDocument::newDocumentProject()
{
    ComicProject project;
    project.formatVersion = ComicProject::currentFormatVersion;
    project.id = ComicIdentifiers::make();
    project.title = QStringLiteral("Untitled Comic");
    project.createdAt = ComicClock::now();
    project.modifiedAt = ComicClock::now();
    project.pages = {ComicPage::sample()};
    project.documentSettings = ComicDocumentSettings{};
    project.documentSettings->languageCode = ComicDocumentSettings::currentLanguageCode();
    project.masterPages = QList<ComicMasterPage>();
    project.styles = ComicElementStyle::builtInStyles();
    return project;
}

void OvlinDocument::setProject(const ComicProject& project)
{
    // An equal value ends here, so a view that writes back what it has just read through the
    // binding starts no round of signals.
    if (project == m_project)
        return;
    m_project = project;
    // The flag is brought up to date before projectChanged() goes out, so its slots already read
    // the right isModified().
    updateModified();
    emit projectChanged();
}

Binding<ComicProject> OvlinDocument::projectBinding()
{
    // The binding may outlive the document (a view holds it until it is destroyed): it then reads
    // an empty project and writes nothing.
    QPointer<OvlinDocument> document(this);
    return Binding<ComicProject>(
        [document] { return document ? document->project() : ComicProject(); },
        [document](const ComicProject& project) {
            if (document)
                document->setProject(project);
        });
}

void OvlinDocument::markSaved()
{
    m_savedProject = m_project;
    updateModified();
}

void OvlinDocument::setSavedProject(const ComicProject& project)
{
    m_savedProject = project;
    updateModified();
}

QString OvlinDocument::displayName() const
{
    if (hasFile())
        return QFileInfo(m_filePath).completeBaseName();
    return m_displayName.isEmpty() ? tr("Untitled") : m_displayName;
}

ComicProject OvlinDocument::readProject(const QString& path)
{
    return ComicProjectPackage::decode(ComicPackageDisk::read(path));
}

// A save runs this on a pool thread, so it works from its argument alone and must not touch a
// document's members.
FileTree OvlinDocument::packageTree(const ComicProject& project)
{
    return ComicProjectPackage::encode(project, previewData(project));
}

bool OvlinDocument::isProjectPackage(const QString& path)
{
    const QDir package(path);
    return QFileInfo(path).isDir()
           && (QFileInfo(package.filePath(ComicProjectPackage::documentFileName)).isFile()
               || QFileInfo(package.filePath(ComicProjectPackage::recoveryFolderName + u'/'
                                             + ComicProjectPackage::documentFileName))
                      .isFile());
}

QSize OvlinDocument::previewPixelSize(double pageWidth, double pageHeight)
{
    // NaN would pass both comparisons with zero, so finiteness is tested on its own before
    // anything is divided or rounded.
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth <= 0 || pageHeight <= 0)
        return {};
    // The tighter side decides: a page of 612 by 792 gives 360/612 = 0.588 and 480/792 = 0.606, so
    // the image is 360 by 466. The lower clamp keeps a very thin page at least one pixel wide or
    // high.
    const double scale = std::min(previewBounds.width() / pageWidth, previewBounds.height() / pageHeight);
    return {std::clamp(int(std::lround(pageWidth * scale)), 1, previewBounds.width()),
            std::clamp(int(std::lround(pageHeight * scale)), 1, previewBounds.height())};
}

std::optional<QByteArray> OvlinDocument::previewData(const ComicProject& project)
{
    if (project.pages.isEmpty())
        return std::nullopt;
    const ComicPage& page = project.pages.first();
    const QSize size = previewPixelSize(page.width, page.height);
    if (size.isEmpty())
        return std::nullopt;

    // The picture of a printed page: white paper under whatever the page draws.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                               | QPainter::TextAntialiasing);
        // Each axis has its own scale because the pixel size was rounded: the page then fills the
        // image exactly, with no uncovered strip at an edge.
        painter.scale(size.width() / page.width, size.height() / page.height);
        try {
            if (!previewPageDrawer()(page, project.masterElements(page), painter))
                return std::nullopt;
        } catch (...) {
            // A preview is never worth a failed save.
            return std::nullopt;
        }
    }
    return encodedPNG(image);
}

void OvlinDocument::setPreviewPageDrawer(PreviewPageDrawer drawer)
{
    previewPageDrawer() = drawer ? std::move(drawer) : PreviewPageDrawer(drawWithPageRenderer);
}

bool OvlinDocument::save(const QString& path)
{
    if (m_saving)
        return false;
    // Set before the signal, so a slot that calls save() again is turned away.
    m_saving = true;
    emit savingChanged(true);

    // The worker writes this copy and finishSave() compares with the same one, whatever happens to
    // m_project meanwhile.
    const ComicProject snapshot = m_project;
    const ComicPackageDisk::WriteOptions options = m_writeOptions;
    auto promise = std::make_shared<QPromise<QString>>();
    m_saveWatcher = new QFutureWatcher<QString>(this);
    // Connected before the watcher gets its future, so the end of even a very quick write is not
    // missed.
    connect(m_saveWatcher, &QFutureWatcher<QString>::finished, this, [this, snapshot, path] {
        // A promise destroyed before it finishes cancels its future without a result, and result()
        // may not be called then.
        const QString failure = m_saveWatcher->future().resultCount() > 0
                                    ? m_saveWatcher->future().result()
                                    : tr("The project could not be saved.");
        // The watcher is still emitting, so its deletion is deferred. The pointer is cleared
        // before finishSave(), whose signals may start another save with a new watcher.
        m_saveWatcher->deleteLater();
        m_saveWatcher = nullptr;
        finishSave(snapshot, path, failure);
    });
    m_saveWatcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, snapshot, path, options] {
        QString failure;
        // An exception leaving a pool task would end the program, so each one becomes a failure
        // text.
        try {
            ComicPackageDisk::write(packageTree(snapshot), path, options);
        } catch (const ComicError& error) {
            failure = error.message();
        } catch (...) {
            failure = tr("The project could not be saved.");
        }
        promise->addResult(failure);
        promise->finish();
    });
    return true;
}

void OvlinDocument::finishSave(const ComicProject& snapshot, const QString& path, const QString& failure)
{
    // Cleared first, so a slot of any signal below can already start the next save.
    m_saving = false;
    if (failure.isEmpty()) {
        setSavedProject(snapshot);
        setFilePath(QFileInfo(path).absoluteFilePath());
    }
    emit savingChanged(false);
    emit saveFinished(failure.isEmpty(), failure);
}

void OvlinDocument::setFilePath(const QString& filePath)
{
    if (filePath == m_filePath)
        return;
    m_filePath = filePath;
    emit filePathChanged();
}

void OvlinDocument::updateModified()
{
    // Compares values, not edits: undoing back to the saved project clears the flag again.
    const bool modified = m_project != m_savedProject;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}
