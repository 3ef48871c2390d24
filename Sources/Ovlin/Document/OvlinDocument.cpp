#include "OvlinDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSysInfo>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "Document/RunOnPool.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicElementIdentifiers.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicError.h"
#include "Model/ComicProjectConflictResolver.h"
#include "Model/ComicProjectPackage.h"

namespace {

// Page one drawn by the export's page renderer, so that the preview shows what an export shows.
bool drawWithPageRenderer(const ComicPage& page, const ComicElementList& masterElements,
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

// Every view and edit tells elements apart by id, but a project from elsewhere may repeat an id
// on a page; the window works on the project with the repeats given fresh ids. The first page
// shown while the rest is read and the whole project that follows give a repeat the same fresh
// id, so that what the window showed of the page stays as it is.
class RepeatedElementIDRepair {
public:
    ComicProject firstPage(const ComicProject& read)
    {
        ComicProject repaired = read;
        if (ComicElementIdentifiers::giveRepeatsFreshIDs(repaired) && !read.pages.isEmpty())
            m_firstPage = {read.pages.first(), repaired.pages.first()};
        return repaired;
    }

    ComicProject whole(const ComicProject& read) const
    {
        ComicProject repaired = read;
        if (m_firstPage && !repaired.pages.isEmpty() && repaired.pages.first() == m_firstPage->read)
            repaired.pages.first() = m_firstPage->repaired;
        ComicElementIdentifiers::giveRepeatsFreshIDs(repaired);
        return repaired;
    }

private:
    struct FirstPage {
        ComicPage read;
        ComicPage repaired;
    };
    std::optional<FirstPage> m_firstPage;
};

}

// Holds the reading worker back until the GUI thread opens it or the worker's patience runs out.
// A document that goes abandons its reading: the worker then stops at once.
class OvlinDocument::FirstPaintGate {
public:
    void open(bool abandoned = false)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
            m_abandoned = m_abandoned || abandoned;
        }
        m_opened.notify_all();
    }

    // Whether the rest of the project is still wanted.
    bool waitForOpening(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        m_opened.wait_for(lock, patience, [this] { return m_open; });
        return !m_abandoned;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    bool m_abandoned = false;
};

OvlinDocument::OvlinDocument(QObject* parent)
    : OvlinDocument(newDocumentProject(), QString(), parent)
{
}

OvlinDocument::OvlinDocument(const ComicProject& project, const QString& filePath, QObject* parent)
    : QObject(parent), m_project(project), m_savedProject(project), m_filePath(filePath)
{
}

OvlinDocument::~OvlinDocument()
{
    // A window closed while its project is read stops the worker once it has the first page
    // (the application waits for the pool before it goes).
    if (m_firstPaint)
        m_firstPaint->open(true);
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
    // While loading, the project shown is only what was read so far: nothing writes it.
    if (m_loading)
        return;
    if (m_copyIdentity && m_copyIdentity->formerIds.contains(project.id)) {
        // A project from before a conflict copy (an undo step): it belongs in the copy's package
        // now, so it keeps the copy's identity and never brings back the other package's.
        ComicProject adopted = project;
        adopted.id = m_copyIdentity->id;
        adopted.title = m_copyIdentity->title;
        adopted.createdAt = m_copyIdentity->createdAt;
        return setProject(adopted);
    }
    if (project == m_project)
        return;
    m_project = project;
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

FileTree OvlinDocument::packageTree(const ComicProject& project)
{
    return ComicProjectPackage::encode(project, previewData(project));
}

bool OvlinDocument::isProjectPackage(const QString& path)
{
    return ComicPackageDisk::isPackageFolder(path);
}

QSize OvlinDocument::previewPixelSize(double pageWidth, double pageHeight)
{
    if (!std::isfinite(pageWidth) || !std::isfinite(pageHeight) || pageWidth <= 0 || pageHeight <= 0)
        return {};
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
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                               | QPainter::TextAntialiasing);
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

OvlinDocument* OvlinDocument::open(const QString& readPath, const QString& filePath, QObject* parent)
{
    auto* document = new OvlinDocument(ComicProject(), filePath, parent);
    document->m_loading = true;
    document->m_firstPaint = std::make_shared<FirstPaintGate>();
    document->startReading(readPath);
    return document;
}

void OvlinDocument::startReading(const QString& readPath)
{
    // The worker reports through queued calls on the GUI thread, each of which finds out there
    // whether the document still exists (its window may have been closed meanwhile).
    const QPointer<OvlinDocument> self(this);
    const QString packagePath = m_filePath;
    QThreadPool::globalInstance()->start([self, readPath, packagePath, gate = m_firstPaint] {
        const auto post = [self](std::function<void(OvlinDocument&)> step) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, step = std::move(step)] {
                    if (self)
                        step(*self);
                },
                Qt::QueuedConnection);
        };
        // Taken before reading: a change made while the package is read then shows as a change
        // at the next save, never the other way round.
        const std::optional<ComicPackageDisk::Stamp> stamp =
            packagePath.isEmpty() ? std::nullopt : ComicPackageDisk::stamp(packagePath);
        RepeatedElementIDRepair repair;
        try {
            const ComicProject project = ComicProjectPackage::decode(
                ComicPackageDisk::read(readPath), [&post, &gate, &repair](const ComicProject& read) {
                    post([firstPage = repair.firstPage(read)](OvlinDocument& document) {
                        document.showFirstPage(firstPage);
                    });
                    // The rest waits until the window has painted this page (see open()). The
                    // pool may start another thread meanwhile: what the window asks of it to
                    // show the page must not wait behind this one.
                    QThreadPool::globalInstance()->releaseThread();
                    const bool wanted = gate->waitForOpening(firstPaintPatience);
                    QThreadPool::globalInstance()->reserveThread();
                    if (!wanted)
                        throw ComicCancelled();
                });
            post([project, repaired = repair.whole(project), stamp](OvlinDocument& document) {
                document.finishOpening(project, repaired, stamp);
            });
        } catch (const ComicCancelled&) {
            // Nobody is left to tell.
        } catch (const ComicError& error) {
            post([message = error.message()](OvlinDocument& document) { document.failOpening(message); });
        } catch (...) {
            post([](OvlinDocument& document) {
                document.failOpening(tr("The project could not be opened."));
            });
        }
    });
}

void OvlinDocument::firstPagePainted()
{
    if (m_firstPaint)
        m_firstPaint->open();
}

void OvlinDocument::showFirstPage(const ComicProject& firstPage)
{
    if (!m_loading)
        return;
    // Shown as it was read: nothing to save, nothing modified.
    m_project = firstPage;
    m_savedProject = firstPage;
    emit projectChanged();
    emit firstPageShown();
}

void OvlinDocument::finishOpening(const ComicProject& read, const ComicProject& repaired,
                                  const std::optional<ComicPackageDisk::Stamp>& stamp)
{
    // Repaired ids alone leave the document unmodified: opening never makes the window ask to save
    // or autosave. Every save writes the project, so the next one stores them; until then the
    // package holds what was read, and changes made there are judged against that.
    m_project = repaired;
    m_savedProject = repaired;
    m_observed = {stamp, read, std::nullopt};
    m_loading = false;
    emit projectChanged();
    emit loadingChanged(false);
    emit opened();
}

void OvlinDocument::failOpening(const QString& message)
{
    m_loading = false;
    emit loadingChanged(false);
    emit openFailed(message);
}

bool OvlinDocument::save(const QString& path, SaveMode mode)
{
    const bool ownPackage = hasFile() && QFileInfo(path).absoluteFilePath() == m_filePath;
    return startSave(m_project, path, ownPackage && mode == SaveMode::keepChangesMadeElsewhere,
                     [this](const ComicProject& snapshot, const QString& savedPath) {
                         setSavedProject(snapshot);
                         setFilePath(QFileInfo(savedPath).absoluteFilePath());
                     });
}

bool OvlinDocument::saveConflictCopy()
{
    if (!hasFile())
        return false;
    const ComicProject copy = ComicProjectConflictResolver::conflictCopy(
        m_project, QSysInfo::machineHostName(), ComicClock::now());
    const QString path = conflictCopyPath(m_filePath, copy.title.mid(m_project.title.size()));
    const ComicProject original = m_project;
    return startSave(copy, path, false, [this, original](const ComicProject& snapshot, const QString& savedPath) {
        // The window goes on with the copy, and the package it came from stays as the other
        // program left it. Edits made while the copy was written keep their place on top of the
        // copy's identity.
        if (m_project == original) {
            m_project = snapshot;
        } else {
            m_project.id = snapshot.id;
            m_project.title = snapshot.title;
            m_project.createdAt = snapshot.createdAt;
        }
        QList<QUuid> formerIds = m_copyIdentity ? m_copyIdentity->formerIds : QList<QUuid>();
        formerIds.append(original.id);
        m_copyIdentity = CopyIdentity{snapshot.id, snapshot.title, snapshot.createdAt, formerIds};
        setSavedProject(snapshot);
        setFilePath(QFileInfo(savedPath).absoluteFilePath());
        emit projectChanged();
    });
}

QString OvlinDocument::conflictCopyPath(const QString& packagePath, const QString& suffix)
{
    const QFileInfo package(packagePath);
    const QString extension = package.suffix().isEmpty() ? QString() : u'.' + package.suffix();
    const QString stem = package.completeBaseName() + suffix;
    QString path = package.dir().filePath(stem + extension);
    for (int number = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++number)
        path = package.dir().filePath(stem + u' ' + QString::number(number) + extension);
    return path;
}

bool OvlinDocument::startSave(const ComicProject& snapshot, const QString& path, bool checkChangesElsewhere,
                              SaveSucceeded succeeded)
{
    if (m_saving || m_loading)
        return false;
    m_saving = true;

    const ComicPackageDisk::WriteOptions options = m_writeOptions;
    const std::optional<PackageObservation> observed =
        checkChangesElsewhere ? std::optional<PackageObservation>(m_observed) : std::nullopt;
    runOnPool(
        this, [snapshot, path, observed, options] { return writePackage(snapshot, path, observed, options); },
        [this, snapshot, path, succeeded = std::move(succeeded)](const QFuture<SaveOutcome>& written) {
            SaveOutcome outcome;
            if (written.resultCount() > 0)
                outcome = written.result();
            else
                outcome.failure = tr("The project could not be saved.");
            finishSave(snapshot, path, outcome, succeeded);
        });
    return true;
}

namespace {

// Thrown by a save's look at its target, inside the folder's lock, to call the save off.
struct SaveCalledOff {
    OvlinDocument::SaveObstacle obstacle;
};

// The project in `tree`; nothing when it holds none that opens (another format, a damaged
// document, something else).
std::optional<ComicProject> decodedProject(const FileTree& tree)
{
    try {
        return ComicProjectPackage::decode(tree);
    } catch (const ComicError&) {
        return std::nullopt;
    }
}

// Whether saving `local` over the package at `path`, which holds `current`, would lose what
// another program put there since this document last read or wrote it: a concurrent change of
// the same project, another project put in its place (one this build may not even read), or a
// change made there while this document's project stayed as it was.
bool wouldLoseChangesMadeElsewhere(const ComicProject& local, const QString& path, const FileTree& current,
                                   const OvlinDocument::PackageObservation& observed)
{
    if (!observed.stamp)
        return false; // nothing was read from or written to it by this document
    const std::optional<ComicPackageDisk::Stamp> now = ComicPackageDisk::stamp(path);
    if (!now || *now == *observed.stamp)
        return false; // gone (it is written anew) or as this document left it
    const std::optional<ComicProject> existing = decodedProject(current);
    if (!existing)
        return true;
    std::optional<ComicProject> lastObserved = observed.project;
    if (!lastObserved && observed.tree)
        lastObserved = decodedProject(*observed.tree);
    if (!lastObserved)
        return *existing != local;
    return ComicProjectConflictResolver::hasConcurrentChanges(local, *existing, *lastObserved)
        || (*existing != *lastObserved && *existing != local);
}

// What a save may not write over: anything at `path` that is not a project package, whatever
// the save's mode; and, when `observed` is given, a package changed elsewhere since then.
void checkSaveTarget(const ComicProject& local, const QString& path, const FileTree& current,
                     const std::optional<OvlinDocument::PackageObservation>& observed)
{
    const QFileInfo target(path);
    if ((target.exists() || target.isSymLink()) && !ComicPackageDisk::isPackageFolder(path))
        throw SaveCalledOff{OvlinDocument::SaveObstacle::notAProject};
    if (observed && wouldLoseChangesMadeElsewhere(local, path, current, *observed))
        throw SaveCalledOff{OvlinDocument::SaveObstacle::changedElsewhere};
}

}

OvlinDocument::SaveOutcome OvlinDocument::writePackage(const ComicProject& snapshot, const QString& path,
                                                       const std::optional<PackageObservation>& observed,
                                                       const ComicPackageDisk::WriteOptions& options)
{
    SaveOutcome outcome;
    try {
        const FileTree tree = packageTree(snapshot);
        ComicPackageDisk::WriteOptions checked = options;
        // The target is looked at once this save has its turn in the folder, so that no other
        // save, however long, can come between the look and the write.
        checked.check = [&snapshot, &path, &observed](const FileTree& current) {
            checkSaveTarget(snapshot, path, current, observed);
        };
        // The stamp is taken while the save still holds the folder, before any other save can
        // follow it.
        std::optional<ComicPackageDisk::Stamp> stamp;
        checked.observer = [&options, &stamp, &path](ComicPackageDisk::WriteStep step) {
            if (step == ComicPackageDisk::WriteStep::swapped)
                stamp = ComicPackageDisk::stamp(path);
            if (options.observer)
                options.observer(step);
        };
        ComicPackageDisk::write(tree, path, checked);
        outcome.stamp = stamp;
        outcome.tree = tree;
    } catch (const SaveCalledOff& calledOff) {
        outcome.obstacle = calledOff.obstacle;
    } catch (const ComicError& error) {
        outcome.failure = error.message();
    } catch (...) {
        outcome.failure = tr("The project could not be saved.");
    }
    return outcome;
}

void OvlinDocument::finishSave(const ComicProject& snapshot, const QString& path, const SaveOutcome& outcome,
                               const SaveSucceeded& succeeded)
{
    m_saving = false;
    const bool saved = !outcome.obstacle && outcome.failure.isEmpty();
    if (saved) {
        succeeded(snapshot, path);
        m_observed = {outcome.stamp, std::nullopt, outcome.tree};
    }
    if (outcome.obstacle)
        emit saveCalledOff(*outcome.obstacle, path);
    else
        emit saveFinished(saved, outcome.failure);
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
    const bool modified = m_project != m_savedProject;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}
