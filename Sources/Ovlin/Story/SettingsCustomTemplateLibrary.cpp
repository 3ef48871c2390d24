#include "SettingsCustomTemplateLibrary.h"

#include <QDateTime>
#include <QSettings>

#include "Model/ComicEnvironment.h"
#include "Model/ComicError.h"
#include "Model/ComicProject.h"
#include "Model/ComicProjectJSON.h"

const QString SettingsCustomTemplateLibrary::storageKey = QStringLiteral("ovlin.custom-page-templates.v1");
const QString SettingsCustomTemplateLibrary::unreadableKey =
    SettingsCustomTemplateLibrary::storageKey + QStringLiteral(".unreadable");
const QString SettingsCustomTemplateLibrary::defaultTemplateName = QStringLiteral("My Page Template");

namespace {

// A template's page becomes a page of a project, so it must pass what opening a project checks:
// it is tried as the only page of an otherwise empty project.
void checkOpens(const ComicPage& page)
{
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const ComicProject project(ComicProject::currentFormatVersion, QUuid(), QString(), epoch, epoch, {page});
    project.validateForLoading();
}

} // namespace

SettingsCustomTemplateLibrary::SettingsCustomTemplateLibrary(QSettings& settings, QObject* parent)
    : CustomTemplateLibrary(parent), m_settings(settings)
{
    load();
}

std::optional<QByteArray> SettingsCustomTemplateLibrary::encode(const QList<ComicCustomPageTemplate>& templates)
{
    QByteArray json;
    try {
        json = ComicProjectJSON::encodeCustomPageTemplates(templates);
    } catch (const ComicError&) {
        return std::nullopt;
    }
    // The framework writes slashes plain; the stored form escapes them. Outside strings a compact
    // JSON text has no slash, so every one stands inside a string.
    json.replace("/", "\\/");
    return json;
}

std::optional<QList<ComicCustomPageTemplate>> SettingsCustomTemplateLibrary::decode(const QVariant& stored)
{
    if (stored.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    try {
        QList<ComicCustomPageTemplate> templates = ComicProjectJSON::decodeCustomPageTemplates(stored.toByteArray());
        // Only the templates that will be listed need to open; the rest are dropped unread.
        if (templates.size() > maximumTemplateCount)
            templates.resize(maximumTemplateCount);
        for (const ComicCustomPageTemplate& pageTemplate : std::as_const(templates))
            checkOpens(pageTemplate.page);
        return templates;
    } catch (const ComicError&) {
        return std::nullopt;
    }
}

void SettingsCustomTemplateLibrary::load()
{
    const QVariant stored = m_settings.value(storageKey);
    if (!stored.isValid())
        return;
    if (std::optional<QList<ComicCustomPageTemplate>> templates = decode(stored))
        m_templates = std::move(*templates);
    else
        m_unreadable = stored;
}

ComicCustomPageTemplate SettingsCustomTemplateLibrary::save(const QString& name, const ComicPage& page)
{
    const QString trimmed = name.trimmed(); // Unicode white space and line breaks at both ends
    const ComicCustomPageTemplate pageTemplate = ComicCustomPageTemplate::fromPage(
        ComicIdentifiers::make(), trimmed.isEmpty() ? defaultTemplateName : trimmed, page);
    m_templates.prepend(pageTemplate);
    if (m_templates.size() > maximumTemplateCount)
        m_templates.resize(maximumTemplateCount);
    persist();
    emit templatesChanged();
    return pageTemplate;
}

void SettingsCustomTemplateLibrary::deleteTemplate(const QUuid& id)
{
    const qsizetype removed = m_templates.removeIf(
        [&id](const ComicCustomPageTemplate& pageTemplate) { return pageTemplate.id == id; });
    persist();
    if (removed > 0)
        emit templatesChanged();
}

// A failed encoding stores nothing and reports nothing: the list keeps its change, and the next
// write tries again.
void SettingsCustomTemplateLibrary::persist()
{
    const std::optional<QByteArray> encoded = encode(m_templates);
    if (!encoded)
        return;
    setUnreadableValueAside();
    m_settings.setValue(storageKey, *encoded);
}

void SettingsCustomTemplateLibrary::setUnreadableValueAside()
{
    if (!m_unreadable)
        return;
    m_settings.setValue(unreadableKey, *m_unreadable);
    m_unreadable.reset();
}
