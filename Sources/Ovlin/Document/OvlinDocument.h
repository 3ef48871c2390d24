#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProject.h"
#include "Model/FileTree.h"

class QPainter;

// The document behind one main window: the whole project as a value, the file it came from (if
// any), and whether it differs from the project last made, opened or saved.
//
// Every write of the project goes through setProject(), whether or not it becomes an undo step,
// so that the modified flag is always the comparison with the saved project.
//
// A document is read from and written to a project package ("<name>.ovlin", a folder of the type
// "com.quorvane.ovlin.project"). Saving writes a snapshot on a worker thread, one save at a
// time, and reports on the GUI thread; edits made while it runs stay modified.
class OvlinDocument : public QObject {
    Q_OBJECT

public:
    // A new, untitled document with the new-document project.
    explicit OvlinDocument(QObject* parent = nullptr);
    // A document of the given project, counted as saved (opened from `filePath`, when given).
    explicit OvlinDocument(const ComicProject& project, const QString& filePath = {},
                           QObject* parent = nullptr);
    ~OvlinDocument() override;

    // What every new, untitled document starts with: a fresh id, "Untitled Comic", the sample
    // page, the default document settings, no master pages yet and the twelve built-in styles.
    static ComicProject newDocumentProject();

    const ComicProject& project() const { return m_project; }
    // Stores the project; signals projectChanged() when it differs from the one stored, and
    // modifiedChanged() when the comparison with the saved project turns.
    void setProject(const ComicProject& project);
    // A binding that reads and writes the project through this document.
    Binding<ComicProject> projectBinding();

    bool isModified() const { return m_modified; }
    // The project now stored is the saved one (after a save).
    void markSaved();
    // `project` is what the package now holds; the modified flag compares the stored project
    // with it.
    void setSavedProject(const ComicProject& project);

    // Empty for a document that has never been saved.
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& filePath);
    bool hasFile() const { return !m_filePath.isEmpty(); }
    // The name the window shows: the package's name, else the name given for a document read
    // from elsewhere (a bare JSON project), else "Untitled".
    QString displayName() const;
    void setDisplayName(const QString& name) { m_displayName = name; }

    // ---- Reading and writing packages ----

    // The package type's identifier (a folder ending ".ovlin"; no MIME type is registered).
    static inline const QString packageTypeIdentifier = QStringLiteral("com.quorvane.ovlin.project");
    // The project of the package folder or bare JSON project at `path`. Throws the codec's
    // errors unchanged.
    static ComicProject readProject(const QString& path);
    // The package of `project`, with the preview of its first page when one can be drawn.
    // Throws the codec's errors unchanged.
    static FileTree packageTree(const ComicProject& project);
    // Whether `path` holds an Ovlin project package (a folder with its document or the recovery
    // copy of it), which a save may replace.
    static bool isProjectPackage(const QString& path);

    // The preview's bounds, and the PNG of page 1 drawn fitted into them in its own aspect, with
    // its master elements, bleed 0 and no marks. Nothing when there is no page or any step fails.
    static constexpr QSize previewBounds{360, 480};
    static QSize previewPixelSize(double pageWidth, double pageHeight);
    static std::optional<QByteArray> previewData(const ComicProject& project);
    // The drawing step of the preview: draws the page in page points on a painter scaled to the
    // image; false (or a thrown error) when it cannot. Tests replace it; an empty one restores
    // the page renderer.
    using PreviewPageDrawer = std::function<bool(const ComicPage& page,
                                                 const ComicElementList& masterElements,
                                                 QPainter& painter)>;
    static void setPreviewPageDrawer(PreviewPageDrawer drawer);

    // ---- Opening ----

    // A document read from `readPath` (a package folder or a bare JSON project) on a worker
    // thread; `filePath` is the package it saves to (empty for a bare project). Until the whole
    // project is read, decoded and validated the document is loading: it holds an empty project,
    // then the first page as soon as that is read (firstPageShown()), and refuses every write.
    // It ends with opened(), holding the whole project as saved, or with openFailed() and the
    // codec's sentence, holding nothing. An element that repeats an id on its page is given a
    // fresh one (ComicElementIdentifiers::giveRepeatsFreshIDs()), which the next save writes.
    //
    // Once the first page is shown, the rest is read only after the window has painted that page
    // (firstPagePainted()), or after firstPaintPatience when no paint comes: the first paint
    // then has the processor to itself instead of sharing it with the decoding of the rest.
    static OvlinDocument* open(const QString& readPath, const QString& filePath, QObject* parent = nullptr);
    bool isLoading() const { return m_loading; }
    void firstPagePainted();
    static constexpr std::chrono::milliseconds firstPaintPatience{250};

    // ---- Saving ----

    enum class SaveMode {
        // A save into the package this document last read or wrote is called off when another
        // program has changed it since (put another project there, or one this build cannot
        // read).
        keepChangesMadeElsewhere,
        // Replace whatever project package is there (the user chose to, or it is another one).
        replace,
    };
    // Why a save was called off; it wrote nothing.
    enum class SaveObstacle {
        changedElsewhere, // the package was changed by another program (keepChangesMadeElsewhere)
        notAProject,      // the path holds something that is not a project package: never replaced
    };
    // Starts writing a snapshot of the project to the package `path` on a worker thread; false
    // (and nothing started) while another save of this document runs or while it is loading.
    // saveFinished() follows on the GUI thread: on success the snapshot becomes the saved project
    // and `path` the document's file; on failure the document keeps its state and the old package
    // stays. A save called off ends with saveCalledOff() instead. What is at the path is looked at
    // while the save holds the folder, so no other save can come between the look and the write.
    bool save(const QString& path, SaveMode mode = SaveMode::keepChangesMadeElsewhere);
    // Saves the project as a conflict copy beside the document's package: a package of its own,
    // named after the package with the copy's title suffix (" — Conflict Copy (<device>)"),
    // holding the project under a new id and that title. On success the document becomes the
    // copy (its project and its file), so that later saves go on there; saveFinished() follows
    // as for save().
    bool saveConflictCopy();
    // Where the conflict copy of the package `packagePath` with the title suffix `suffix` goes:
    // beside it, numbered when that name is taken.
    static QString conflictCopyPath(const QString& packagePath, const QString& suffix);
    bool isSaving() const { return m_saving; }
    // Options for the disk adapter (tests watch or stop the write with them).
    void setWriteOptions(const ComicPackageDisk::WriteOptions& options) { m_writeOptions = options; }

signals:
    void projectChanged();
    void modifiedChanged(bool modified);
    void filePathChanged();
    // `message` is the sentence of a failed save; empty on success.
    void saveFinished(bool succeeded, const QString& message);
    // A save to `path` was called off for `obstacle`; nothing was written.
    void saveCalledOff(OvlinDocument::SaveObstacle obstacle, const QString& path);
    void loadingChanged(bool loading);
    void firstPageShown();
    void opened();
    void openFailed(const QString& message);

public:
    // What this document last read from or wrote to its package: the package's stamp then, and
    // the project it held (the project read, or the tree written, decoded only when a check
    // needs it).
    struct PackageObservation {
        std::optional<ComicPackageDisk::Stamp> stamp;
        std::optional<ComicProject> project;
        std::optional<FileTree> tree;
    };

private:
    class FirstPaintGate;

    // What a save on the worker thread comes back with.
    struct SaveOutcome {
        QString failure;
        std::optional<SaveObstacle> obstacle;
        std::optional<ComicPackageDisk::Stamp> stamp;
        std::optional<FileTree> tree;
    };
    using SaveSucceeded = std::function<void(const ComicProject& snapshot, const QString& path)>;

    void updateModified();
    bool startSave(const ComicProject& snapshot, const QString& path, bool checkChangesElsewhere,
                   SaveSucceeded succeeded);
    static SaveOutcome writePackage(const ComicProject& snapshot, const QString& path,
                                    const std::optional<PackageObservation>& observed,
                                    const ComicPackageDisk::WriteOptions& options);
    void finishSave(const ComicProject& snapshot, const QString& path, const SaveOutcome& outcome,
                    const SaveSucceeded& succeeded);
    void startReading(const QString& readPath);
    void showFirstPage(const ComicProject& firstPage);
    // `read` is what the package holds, `repaired` the same with no element id repeated on a page.
    void finishOpening(const ComicProject& read, const ComicProject& repaired,
                       const std::optional<ComicPackageDisk::Stamp>& stamp);
    void failOpening(const QString& message);

    ComicProject m_project;
    ComicProject m_savedProject;
    QString m_filePath;
    QString m_displayName;
    bool m_modified = false;
    bool m_saving = false;
    bool m_loading = false;
    ComicPackageDisk::WriteOptions m_writeOptions;
    PackageObservation m_observed;
    // The identity a conflict copy gave the project, and the ids of the packages it was copied
    // from: a project that comes back with one of those ids (an undo step from before the copy)
    // takes this identity, which belongs to the package the document now saves to.
    struct CopyIdentity {
        QUuid id;
        QString title;
        QDateTime createdAt;
        QList<QUuid> formerIds;
    };
    std::optional<CopyIdentity> m_copyIdentity;
    // Shared with the reading worker, which waits on it after handing on the first page.
    std::shared_ptr<FirstPaintGate> m_firstPaint;
};
