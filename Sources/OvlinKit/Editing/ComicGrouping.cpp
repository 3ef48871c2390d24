// Groups (elements sharing a groupID) and the lock flag.

#include <algorithm>

#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"

// The result holds the given id even when the element is ungrouped or not on the page, so it is
// not empty.
QSet<QUuid> ComicPage::groupMemberIDs(const QUuid& id) const
{
    QSet<QUuid> members{id};
    const auto element = std::find_if(elements.cbegin(), elements.cend(),
                                      [&id](const ComicElement& candidate) { return candidate.id == id; });
    if (element == elements.cend() || !element->groupID)
        return members;
    for (const ComicElement& other : elements)
        if (other.groupID == element->groupID)
            members.insert(other.id);
    return members;
}

std::optional<QUuid> ComicPage::groupElements(const QSet<QUuid>& ids)
{
    QList<qsizetype> members;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (ids.contains(elements[i].id))
            members.append(i);
    }
    // Counts elements found on the page, not the ids passed in, so unknown ids cannot lead to a
    // group of one.
    if (members.size() < 2)
        return std::nullopt;
    // A member of an earlier group moves to the new one; unselected members of that group keep the
    // old id.
    const QUuid group = ComicIdentifiers::make();
    for (qsizetype i : members)
        elements.writable(i).groupID = group;
    return group;
}

void ComicPage::ungroupElements(const QSet<QUuid>& ids)
{
    // The ids are gathered before anything is cleared, as they decide which elements the write
    // below reaches.
    QSet<QUuid> groups;
    for (const auto& element : elements) {
        if (element.groupID && ids.contains(element.id))
            groups.insert(*element.groupID);
    }
    if (groups.isEmpty())
        return;
    // Touching one member dissolves the whole group, selected or not.
    elements.writeWhere([&groups](const ComicElement& element) { return element.groupID && groups.contains(*element.groupID); },
                        [](ComicElement& element) { element.groupID.reset(); });
}

void ComicPage::setLocked(bool locked, const QSet<QUuid>& ids)
{
    // Elements already in the wanted state are left out of the write, so they can stay shared.
    elements.writeWhere([&](const ComicElement& element) { return ids.contains(element.id) && element.isLocked != locked; },
                        [locked](ComicElement& element) { element.isLocked = locked; });
}
