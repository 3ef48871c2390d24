#include "OvlinDocument.h"

#include <QPointer>

#include "Model/ComicEnvironment.h"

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
