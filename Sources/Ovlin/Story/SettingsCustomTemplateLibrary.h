#pragma once

#include <QVariant>
#include <optional>

#include "Workspace/CustomTemplateLibrary.h"

class QSettings;

// The saved page templates kept in the user's settings under one key, as a byte array of compact
// UTF-8 JSON: an array, newest first, of objects with "id", "name" and "page" (the project file's
// page form), slashes written "\/". At most 40 are kept.
//
// The stored value is read once, at construction, and never written back unasked; every save
// and delete then writes the whole list in its place. A value that cannot be read (not a byte
// array, not such an array, or holding a page that would not open) gives an empty list; so that
// the first write does not destroy it, it is first copied unchanged under the same key with
// ".unreadable" appended. The application keeps one library for all its windows, so that no
// window's write drops another window's saves.
class SettingsCustomTemplateLibrary final : public CustomTemplateLibrary {
    Q_OBJECT

public:
    static constexpr qsizetype maximumTemplateCount = 40;
    static const QString storageKey;
    static const QString unreadableKey;
    static const QString defaultTemplateName;

    // `settings` must outlive the library.
    explicit SettingsCustomTemplateLibrary(QSettings& settings, QObject* parent = nullptr);

    QList<ComicCustomPageTemplate> templates() const override { return m_templates; }
    ComicCustomPageTemplate save(const QString& name, const ComicPage& page) override;
    void deleteTemplate(const QUuid& id) override;

    // The stored form of a list: nothing when a number in it cannot be written (not finite).
    static std::optional<QByteArray> encode(const QList<ComicCustomPageTemplate>& templates);
    // The list a stored value holds: nothing when it is not a readable list.
    static std::optional<QList<ComicCustomPageTemplate>> decode(const QVariant& stored);

private:
    void load();
    void persist();
    void setUnreadableValueAside();

    QSettings& m_settings;
    QList<ComicCustomPageTemplate> m_templates;
    // The stored value that could not be read, until it has been set aside.
    std::optional<QVariant> m_unreadable;
};
