#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include "Model/ComicPage.h"

// The user's saved page templates, shared by every project: the template chooser lists them and
// deletes from them, and "Save Page as Template…" adds to them. Neither changes the project.
class CustomTemplateLibrary : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Newest first.
    virtual QList<ComicCustomPageTemplate> templates() const = 0;
    // Stores a cleaned copy of `page` under `name` (trimmed; a default when blank) as the newest
    // template and returns it.
    virtual ComicCustomPageTemplate save(const QString& name, const ComicPage& page) = 0;
    // Removes every template with the id.
    virtual void deleteTemplate(const QUuid& id) = 0;

signals:
    void templatesChanged();
};
