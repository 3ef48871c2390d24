#include "ProjectLoadCheck.h"

#include <QHash>

#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectValidation.h"

static_assert(ProjectLoadCheck::maximumTextLength * 6 <= ComicPackageDisk::maximumDocumentBytes / 2,
              "the texts alone must leave half of the largest readable document to the rest");

namespace {

qint64 pageTextLength(const ComicPage& page)
{
    qint64 length = 0;
    for (const ComicElement& element : page.elements)
        length += element.text.size();
    return length;
}

// How much the texts grew between two values of one page. When the list kept its length only
// the elements the edit wrote are read: the others are still the very same elements.
qint64 pageTextGrowth(const ComicPage& before, const ComicPage& after)
{
    if (after.elements.isSharedWith(before.elements))
        return 0;
    qint64 growth = 0;
    const bool keptLength = after.elements.forEachWrittenSince(before.elements, [&](qsizetype index) {
        growth += after.elements.at(index).text.size() - before.elements.at(index).text.size();
    });
    return keptLength ? growth : pageTextLength(after) - pageTextLength(before);
}

bool hasPanel(const ComicPage& page, const QUuid& id)
{
    for (const ComicElement& element : page.elements)
        if (element.id == id && element.kind == ComicElementKind::panel)
            return true;
    return false;
}

}

qint64 ProjectLoadCheck::textLength(const ComicProject& project)
{
    qint64 length = 0;
    for (const ComicPage& page : project.pages)
        length += pageTextLength(page);
    return length;
}

qint64 ProjectLoadCheck::textGrowthBound(const ComicProject& before, const ComicProject& after)
{
    if (after.pages.isSharedWith(before.pages))
        return 0;
    QHash<QUuid, const ComicPage*> earlier;
    earlier.reserve(before.pages.size());
    for (const ComicPage& page : before.pages)
        earlier.insert(page.id, &page);
    qint64 growth = 0;
    for (const ComicPage& page : after.pages) {
        const ComicPage* old = earlier.take(page.id);
        growth += old ? pageTextGrowth(*old, page) : pageTextLength(page);
    }
    // Pages the edit removed. A page whose id another page of `before` also has was left out
    // of the map and is not subtracted: the bound only grows by it.
    for (const ComicPage* removed : std::as_const(earlier))
        growth -= pageTextLength(*removed);
    return growth;
}

std::optional<QString> ProjectLoadCheck::textRefusal(qint64 lengthBefore, qint64 lengthAfter)
{
    if (lengthAfter <= maximumTextLength || lengthAfter <= lengthBefore)
        return std::nullopt;
    return QStringLiteral("This document would hold more text than Ovlin can open.");
}

std::optional<QString> ProjectLoadCheck::refusal(const ComicProject& project)
{
    Update update;
    update.totals = m_totals;
    // The common edit changes a page or two of a list that keeps its pages in order: only those
    // are counted again, and nothing the size of the page list is allocated.
    if (!project.pages.isSharedWith(m_pages) && !collectChangedPages(project.pages, update))
        rebuild(project.pages, update);
    const bool mastersChanged = project.masterPages != m_masterPages;
    if (mastersChanged || !withinLimits(project, update.totals)) {
        try {
            project.validateForLoading();
        } catch (const ComicError& error) {
            return error.message();
        }
        // The full check is the reference; should the counts ever disagree with it, it wins.
    }
    adopt(project, std::move(update));
    return std::nullopt;
}

void ProjectLoadCheck::Totals::add(const PageTally& tally, qint64 sign)
{
    elementCount += sign * tally.elementCount;
    imageBytes += sign * tally.imageBytes;
    pathPoints += sign * tally.pathPoints;
    failingPages += sign * (tally.passesOnItsOwn ? 0 : 1);
}

ProjectLoadCheck::PageTally ProjectLoadCheck::tally(const ComicPage& page)
{
    PageTally counted{page};
    counted.elementCount = page.elements.size();
    for (const ComicElement& element : page.elements) {
        if (element.imageData)
            counted.imageBytes += element.imageData->size();
        counted.pathPoints += ComicProject::pathPointCount(element);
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
    // Implicit sharing: an element list that still shares its data was not written to since.
    return page.elements.isSharedWith(tally.page.elements) && sameFrame(tally.page, page);
}

bool ProjectLoadCheck::sameFrame(const ComicPage& checked, const ComicPage& page)
{
    return page.id == checked.id && page.width == checked.width && page.height == checked.height
        && page.bleed == checked.bleed && page.safeAreaInset == checked.safeAreaInset
        && page.guides == checked.guides;
}

std::optional<ProjectLoadCheck::PageTally> ProjectLoadCheck::retally(const PageTally& remembered,
                                                                     const ComicPage& page)
{
    // A page that passed, whose frame and guides stayed and whose elements kept their ids and
    // kinds in their order, still has the same panels: each element it did not write still
    // passes. Only the written ones are checked, and the page's counts are moved by them.
    const ComicElementList& before = remembered.page.elements;
    const ComicElementList& after = page.elements;
    if (!remembered.passesOnItsOwn || !sameFrame(remembered.page, page))
        return std::nullopt;
    PageTally counted = remembered;
    counted.page = page;
    bool passes = true;
    const bool keptLength = after.forEachWrittenSince(before, [&](qsizetype index) {
        const ComicElement& was = before.at(index);
        const ComicElement& element = after.at(index);
        if (!passes || element.id != was.id || element.kind != was.kind) {
            passes = false;
            return;
        }
        QSet<QUuid> attachedPanel;
        if (element.attachedPanelID && hasPanel(page, *element.attachedPanelID))
            attachedPanel.insert(*element.attachedPanelID);
        passes = ComicProjectValidation::isElementValid(element, attachedPanel);
        counted.imageBytes += (element.imageData ? element.imageData->size() : 0)
            - (was.imageData ? was.imageData->size() : 0);
        counted.pathPoints += ComicProject::pathPointCount(element) - ComicProject::pathPointCount(was);
    });
    if (!keptLength || !passes)
        return std::nullopt;
    // The limits a page breaks on its own, as the full check of the page alone would find them.
    if (counted.imageBytes > ComicProject::maximumProjectImageBytes
        || counted.pathPoints > ComicProject::maximumPathPointCount)
        return std::nullopt;
    return counted;
}

bool ProjectLoadCheck::collectChangedPages(const QList<ComicPage>& pages, Update& update) const
{
    if (pages.size() != m_tallies.size())
        return false;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const PageTally& remembered = m_tallies[index];
        const ComicPage& page = pages[index];
        if (page.id != remembered.page.id)
            return false;
        if (stillHolds(remembered, page))
            continue;
        std::optional<PageTally> moved = retally(remembered, page);
        PageTally counted = moved ? std::move(*moved) : tally(page);
        update.totals.add(remembered, -1);
        update.totals.add(counted, +1);
        update.changed.append({index, std::move(counted)});
    }
    return true;
}

void ProjectLoadCheck::rebuild(const QList<ComicPage>& pages, Update& update) const
{
    update.changed.clear();
    update.totals = {};
    QList<PageTally>& counted = update.rebuilt.emplace();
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
        update.totals.add(counted.last(), +1);
    }
}

const ProjectLoadCheck::PageTally* ProjectLoadCheck::rememberedTally(const ComicPage& page,
                                                                    qsizetype index) const
{
    if (index < m_tallies.size() && m_tallies[index].page.id == page.id)
        return &m_tallies[index];
    if (!m_indexByID) {
        m_indexByID.emplace();
        m_indexByID->reserve(m_tallies.size());
        for (qsizetype i = 0; i < m_tallies.size(); ++i)
            m_indexByID->insert(m_tallies[i].page.id, i);
    }
    const auto found = m_indexByID->constFind(page.id);
    return found == m_indexByID->constEnd() ? nullptr : &m_tallies[*found];
}

bool ProjectLoadCheck::withinLimits(const ComicProject& project, const Totals& totals) const
{
    const qsizetype pageCount = project.pages.size();
    return project.formatVersion <= ComicProject::currentFormatVersion && pageCount >= 1
        && pageCount <= ComicProject::maximumPageCount && totals.failingPages == 0
        && totals.elementCount <= ComicProject::maximumElementCount
        && totals.imageBytes <= ComicProject::maximumProjectImageBytes
        && totals.pathPoints + m_masterPathPoints <= ComicProject::maximumPathPointCount;
}

void ProjectLoadCheck::adopt(const ComicProject& project, Update&& update)
{
    if (update.rebuilt) {
        m_tallies = std::move(*update.rebuilt);
        m_indexByID.reset();
    }
    for (auto& [index, counted] : update.changed)
        m_tallies[index] = std::move(counted);
    m_totals = update.totals;
    m_pages = project.pages;
    if (project.masterPages != m_masterPages) {
        m_masterPathPoints = 0;
        for (const ComicMasterPage& master : project.masterPages.value_or(QList<ComicMasterPage>()))
            for (const ComicElement& element : master.elements)
                m_masterPathPoints += ComicProject::pathPointCount(element);
    }
    m_masterPages = project.masterPages;
}
