#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

#include "App/Binding.h"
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
                                                 const QList<ComicElement>& masterElements,
                                                 QPainter& painter)>;
    static void setPreviewPageDrawer(PreviewPageDrawer drawer);

    // ---- Saving ----

    // Starts writing a snapshot of the project to the package `path` on a worker thread; false
    // (and nothing started) while another save of this document runs. saveFinished() follows
    // on the GUI thread: on success the snapshot becomes the saved project and `path` the
    // document's file; on failure the document keeps its state and the old package stays.
    bool save(const QString& path);
    bool isSaving() const { return m_saving; }
    // Options for the disk adapter (tests watch or stop the write with them).
    void setWriteOptions(const ComicPackageDisk::WriteOptions& options) { m_writeOptions = options; }

signals:
    void projectChanged();
    void modifiedChanged(bool modified);
    void filePathChanged();
    void savingChanged(bool saving);
    // `message` is the sentence of a failed save; empty on success.
    void saveFinished(bool succeeded, const QString& message);

private:
    void updateModified();
    void finishSave(const ComicProject& snapshot, const QString& path, const QString& failure);

    ComicProject m_project;
    ComicProject m_savedProject;
    QString m_filePath;
    QString m_displayName;
    bool m_modified = false;
    bool m_saving = false;
    ComicPackageDisk::WriteOptions m_writeOptions;
    QFutureWatcher<QString>* m_saveWatcher = nullptr;
};
