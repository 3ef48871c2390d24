#pragma once

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

#include "Model/ComicProject.h"

// What one new project value changed against the value stored before it, in the terms the
// window's views refresh by. Worked out by comparing the two values; lists that still share their
// data with the earlier value are equal without looking inside, so the usual edit of one page
// compares that page only.
struct ProjectChange {
    // Pages whose value differs, by id: changed, added and removed pages alike.
    QSet<QUuid> pages;
    // The order of the page ids differs: pages were added, removed or moved.
    bool pageList = false;
    // Elements of the changed pages that were changed, added or removed, by id. An element that
    // only stands elsewhere in the drawing order is not among them.
    QSet<QUuid> elements;
    // Pages whose list of element ids differs: elements added, removed or put in another order.
    QSet<QUuid> elementOrder;
    // Pages whose own fields differ, apart from their elements: name, size, background, texture,
    // guides, master page and the rest. Added and removed pages are among them.
    QSet<QUuid> pageFields;
    bool masterPages = false;
    bool styles = false;
    bool script = false;
    bool settings = false;
    bool title = false;
    // The dates (every stored edit stamps one), the id or the format version.
    bool details = false;

    static ProjectChange between(const ComicProject& before, const ComicProject& after);

    bool isEmpty() const;
    bool touchesPage(const std::optional<QUuid>& pageID) const
    {
        return pageID && pages.contains(*pageID);
    }
    bool touchesElement(const std::optional<QUuid>& elementID) const
    {
        return elementID && elements.contains(*elementID);
    }
    // Everything either change holds, for a view that shows several changes at once.
    void merge(const ProjectChange& other);

    bool operator==(const ProjectChange&) const = default;
};

// What an edit of the project came to.
struct EditResult {
    enum class Outcome {
        written,    // a new project value was stored
        unchanged,  // the edit left the project as it was; nothing was stored or recorded
        refused,    // the result would not open again; nothing was stored
    };
    Outcome outcome = Outcome::unchanged;
    // The sentence saying why, for a refused edit (also shown in the window's alert).
    QString refusal;
    // What the stored value changed; empty unless written.
    ProjectChange change;

    bool written() const { return outcome == Outcome::written; }
};
