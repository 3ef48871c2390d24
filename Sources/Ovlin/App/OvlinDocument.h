#pragma once

#include <QObject>
#include <QString>

#include "App/Binding.h"
#include "Model/ComicProject.h"

// The document behind one main window: the whole project as a value, the file it came from (if
// any), and whether it differs from the project last made, opened or saved.
//
// Every write of the project goes through setProject(), whether or not it becomes an undo step,
// so that the modified flag is always the comparison with the saved project.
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

    // Empty for a document that has never been saved.
    const QString& filePath() const { return m_filePath; }
    void setFilePath(const QString& filePath);
    bool hasFile() const { return !m_filePath.isEmpty(); }

signals:
    void projectChanged();
    void modifiedChanged(bool modified);
    void filePathChanged();

private:
    void updateModified();

    ComicProject m_project;
    ComicProject m_savedProject;
    QString m_filePath;
    bool m_modified = false;
};
