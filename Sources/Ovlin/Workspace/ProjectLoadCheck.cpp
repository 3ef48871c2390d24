#include "ProjectLoadCheck.h"

#include "Model/ComicProjectValidation.h"

std::optional<QString> ProjectLoadCheck::refusal(const ComicProject& project)
{
    QList<PageTally> counted =
        project.pages.isSharedWith(m_pages) ? m_tallies : tallies(project.pages);
    if (!withinLimits(project, counted)) {
        try {
            project.validateForLoading();
        } catch (const ComicError& error) {
            return error.message();
        }
        // The full check is the reference; should the counts ever disagree with it, it wins.
    }
    m_pages = project.pages;
    m_tallies = std::move(counted);
    m_indexByID.reset();
    return std::nullopt;
}

ProjectLoadCheck::PageTally ProjectLoadCheck::tally(const ComicPage& page)
{
    PageTally counted{page};
    counted.elementCount = page.elements.size();
    for (const ComicElement& element : page.elements) {
        if (element.imageData)
            counted.imageBytes += element.imageData->size();
    }
    // The page on its own, through the loader's own rules: its size, its guides and each of its
    // elements against the panels of the page. A page that breaks a project-wide limit on its
    // own breaks it in any project, so that refusal is right as well.
    ComicProject alone;
    alone.pages = {page};
    try {
        alone.validateForLoading();
    } catch (const ComicProjectValidationError&) {
        counted.passesOnItsOwn = false;
    }
    return counted;
}

bool ProjectLoadCheck::stillHolds(const PageTally& tally, const ComicPage& page)
{
    const ComicPage& checked = tally.page;
    // Implicit sharing: an element list that still shares its data was not written to since.
    return page.id == checked.id && page.elements.isSharedWith(checked.elements)
        && page.width == checked.width && page.height == checked.height
        && page.bleed == checked.bleed && page.safeAreaInset == checked.safeAreaInset
        && page.guides == checked.guides;
}

const ProjectLoadCheck::PageTally* ProjectLoadCheck::rememberedTally(const ComicPage& page,
                                                                    qsizetype index) const
{
    if (index < m_tallies.size() && m_tallies[index].page.id == page.id)
        return &m_tallies[index];
    // Pages were added, removed or moved: find the page by its id instead.
    if (!m_indexByID) {
        m_indexByID.emplace();
        m_indexByID->reserve(m_tallies.size());
        for (qsizetype i = 0; i < m_tallies.size(); ++i)
            m_indexByID->insert(m_tallies[i].page.id, i);
    }
    const auto found = m_indexByID->constFind(page.id);
    return found == m_indexByID->constEnd() ? nullptr : &m_tallies[*found];
}

QList<ProjectLoadCheck::PageTally> ProjectLoadCheck::tallies(const QList<ComicPage>& pages) const
{
    QList<PageTally> counted;
    counted.reserve(pages.size());
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const ComicPage& page = pages[index];
        const PageTally* remembered = rememberedTally(page, index);
        if (remembered && stillHolds(*remembered, page)) {
            PageTally kept = *remembered;
            kept.page = page;
            counted.append(std::move(kept));
        } else {
            counted.append(tally(page));
        }
    }
    return counted;
}

bool ProjectLoadCheck::withinLimits(const ComicProject& project, const QList<PageTally>& tallies)
{
    if (project.formatVersion > ComicProject::currentFormatVersion || tallies.isEmpty()
        || tallies.size() > ComicProject::maximumPageCount)
        return false;
    qint64 elements = 0;
    qint64 imageBytes = 0;
    for (const PageTally& page : tallies) {
        if (!page.passesOnItsOwn)
            return false;
        elements += page.elementCount;
        imageBytes += page.imageBytes;
    }
    return elements <= ComicProject::maximumElementCount
        && imageBytes <= ComicProject::maximumProjectImageBytes;
}
