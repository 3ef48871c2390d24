/*
 * Keeps saved templates in a list in memory and emits templatesChanged after a save or a deletion
 * that removed something.
 */
#include "MemoryCustomTemplateLibrary.h"

#include "Model/ComicEnvironment.h"

ComicCustomPageTemplate MemoryCustomTemplateLibrary::save(const QString& name, const ComicPage& page)
{
    const QString trimmed = name.trimmed();
    const ComicCustomPageTemplate saved = ComicCustomPageTemplate::fromPage(
        ComicIdentifiers::make(), trimmed.isEmpty() ? QStringLiteral("My Page Template") : trimmed, page);
    m_templates.prepend(saved);
    // New templates go in at the front, so saving a 41st drops the oldest from the end.
    if (m_templates.size() > maximumTemplateCount)
        m_templates.resize(maximumTemplateCount);
    emit templatesChanged();
    return saved;
}

void MemoryCustomTemplateLibrary::deleteTemplate(const QUuid& id)
{
    if (m_templates.removeIf([&id](const ComicCustomPageTemplate& saved) { return saved.id == id; }) > 0)
        emit templatesChanged();
}
