/*
 * Checks the report that tells the views what an edit changed, first as a plain comparison of two
 * projects and then through a workspace. The first test edits copies of one base project and
 * compares ProjectChange::between() with a report built by hand. The second sends edits through
 * the edit path and follows them into the returned EditResult, the projectChanged() signal and the
 * undo bridge. Its steps build on each other, as the signal count and the two undos rely on the
 * edits before them.
 */
#include <QSignalSpy>
#include <functional>

#include "Document/ProjectChange.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

namespace {

using ProjectChangeTest = WorkspaceTest;

// A page that is added or removed counts as a change of its elements too, so the expected reports
// for those two cases take the whole set from here. The set has no order; a report carries that
// apart, in elementOrder.
QSet<QUuid> idsOf(const ComicPage& page)
{
    QSet<QUuid> ids;
    for (const ComicElement& element : page.elements)
        ids.insert(element.id);
    return ids;
}

// The change carried by the last projectChanged() a spy heard.
ProjectChange lastChange(const QSignalSpy& spy)
{
    // The spy must have heard at least one signal, since an empty list has no last entry.
    return spy.last().first().value<ProjectChange>();
}

}

// Each kind of edit is reported in the terms the views refresh by, and nothing else is.
TEST_F(ProjectChangeTest, ReportsThePagesElementsAndPartsAnEditChanged)
{
    const ComicProject base = makeProject(3, 3);
    const ComicPage& second = base.pages[1];
    const QUuid element = second.elements[1].id;
    ComicPage added = ComicPage::blank(4);
    added.id = QUuid::createUuid();
    added.elements.append(ComicElement::make(ComicElementKind::caption, {10, 10}));

    struct Case {
        const char* name;
        std::function<void(ComicProject&)> edit;
        ProjectChange expected;
    };
    // A change of pages: their ids, whether the list changed, the elements changed on them, the
    // pages whose element list or whose own fields changed.
    const auto pageChange = [](QSet<QUuid> pages, bool pageList, QSet<QUuid> elements,
                               QSet<QUuid> elementOrder = {}, QSet<QUuid> pageFields = {}) {
        ProjectChange change;
        change.pages = std::move(pages);
        change.pageList = pageList;
        change.elements = std::move(elements);
        change.elementOrder = std::move(elementOrder);
        change.pageFields = std::move(pageFields);
        return change;
    };
    const ProjectChange moved = pageChange({second.id}, false, {element});
    const ProjectChange reordered = pageChange({}, true, {});
    const ProjectChange addedPage = pageChange({added.id}, true, idsOf(added), {added.id}, {added.id});
    // For an added or removed page the report fills all five fields: the page, the list, its
    // elements, and the page again under elementOrder and pageFields, since everything on it came
    // or went.
    const ProjectChange removedPage = pageChange({second.id}, true, idsOf(second), {second.id}, {second.id});
    // Elements 0, 1, 2 become 1, 2 and then 2, 1. Only the removed element 0 counts as changed;
    // the swap of the other two shows just in elementOrder.
    const ProjectChange droppedElement = pageChange({second.id}, false, {second.elements[0].id}, {second.id});
    const ProjectChange raisedElement = pageChange({second.id}, false, {}, {second.id});
    const ProjectChange ownFields = pageChange({second.id}, false, {}, {}, {second.id});
    // Each of these four sets one flag and leaves the rest at its default, because an edit outside
    // the pages names no page or element.
    ProjectChange styles, script, title, stamped;
    styles.styles = true;
    script.script = true;
    title.title = true;
    stamped.details = true;

    const QList<Case> cases = {
        {"an element moved on one page", [&](ComicProject& p) { p.pages[1].elements.writable(1).frame.origin.x += 5; }, moved},
        {"the elements of a page in another order, one of them gone",
         [](ComicProject& p) {
             p.pages[1].elements.removeFirst();
             p.pages[1].elements.move(0, 1);
         },
         droppedElement},
        {"an element brought to the front, unchanged", [](ComicProject& p) { p.pages[1].elements.move(0, 2); },
         raisedElement},
        {"a page renamed", [](ComicProject& p) { p.pages[1].name = QStringLiteral("Splash"); }, ownFields},
        {"a guide added", [](ComicProject& p) { p.pages[1].addGuide(ComicGuideAxis::vertical, 40); }, ownFields},
        {"pages reordered", [](ComicProject& p) { p.pages.move(0, 2); }, reordered},
        {"a page added", [&](ComicProject& p) { p.pages.append(added); }, addedPage},
        {"a page removed", [&](ComicProject& p) { p.pages.removeAt(1); }, removedPage},
        {"the styles", [](ComicProject& p) { p.styles = ComicElementStyle::builtInStyles(); }, styles},
        {"the script", [](ComicProject& p) { p.script = ComicScript{QStringLiteral("Panel: x"), {}, {}}; }, script},
        {"the title", [](ComicProject& p) { p.title = QStringLiteral("Other"); }, title},
        {"only the date", [](ComicProject& p) { p.modifiedAt = p.modifiedAt.addSecs(1); }, stamped},
        {"nothing", [](ComicProject&) {}, ProjectChange()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the edits from adding up. The base must stay as it was,
        // because the expected ids were taken from it.
        ComicProject after = base;
        c.edit(after);
        EXPECT_EQ(ProjectChange::between(base, after), c.expected);
    }
    EXPECT_TRUE(ProjectChange::between(base, base).isEmpty());
}

// What an edit came to: written with its change, unchanged, or refused with the sentence the
// alert shows. Undo and redo announce the pages they put back, the same way.
TEST_F(ProjectChangeTest, EditsAndTheirUndoAndRedoSayWhatChanged)
{
    WorkspaceController& workspace = open(makeProject(2, 2));
    const QUuid pageID = page(0).id;
    const QUuid elementID = page(0).elements[0].id;
    QSignalSpy changes(&workspace, &WorkspaceController::projectChanged);

    const EditResult written = workspace.editPath().updateCurrentPage(
        QStringLiteral("Nudge Elements"), [](ComicPage& p) { p.elements.writable(0).frame.origin.x += 1; });
    EXPECT_EQ(written.outcome, EditResult::Outcome::written);
    EXPECT_EQ(written.change.pages, QSet<QUuid>{pageID});
    EXPECT_EQ(written.change.elements, QSet<QUuid>{elementID});
    EXPECT_FALSE(written.change.pageList);
    // The nudge touches no date itself, yet the written edit sets details, the flag that the first
    // test ties to a changed modifiedAt.
    EXPECT_TRUE(written.change.details);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(lastChange(changes), written.change);

    EXPECT_EQ(workspace.editPath().updateCurrentPage(QStringLiteral("Edit"), [](ComicPage&) {}).outcome,
              EditResult::Outcome::unchanged);
    const EditResult refused = workspace.editPath().updateCurrentPage(
        QStringLiteral("Edit"), [](ComicPage& p) { p.elements.writable(0).frame.size.width = std::nan(""); });
    EXPECT_EQ(refused.outcome, EditResult::Outcome::refused);
    EXPECT_EQ(std::optional<QString>(refused.refusal), workspace.state().errorMessage());
    EXPECT_TRUE(refused.change.isEmpty());
    // Still the one signal from the nudge: neither the unchanged nor the refused edit announced
    // anything.
    EXPECT_EQ(changes.count(), 1);

    const QUuid otherPage = page(1).id;
    workspace.editPath().updateProject(QStringLiteral("Delete Page"),
                                       [&](ComicProject& p) { p.removePage(otherPage); });
    // Undo runs backwards through the two written edits. The deleted page returns first, which
    // changes the page list; then the nudge is taken back, which changes one page and leaves the
    // list alone.
    bridge->undo();
    EXPECT_TRUE(lastChange(changes).pageList);
    EXPECT_EQ(lastChange(changes).pages, QSet<QUuid>{otherPage});
    bridge->undo();
    EXPECT_FALSE(lastChange(changes).pageList);
    EXPECT_EQ(lastChange(changes).pages, QSet<QUuid>{pageID});
    bridge->redo();
    EXPECT_EQ(lastChange(changes).pages, QSet<QUuid>{pageID});
    EXPECT_EQ(lastChange(changes).elements, QSet<QUuid>{elementID});
}
