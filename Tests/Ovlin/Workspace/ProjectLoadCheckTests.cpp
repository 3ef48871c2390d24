#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <random>

#include "Model/ComicProjectValidation.h"
#include "Workspace/ProjectLoadCheck.h"

namespace {

std::optional<QString> fullCheck(const ComicProject& project)
{
    try {
        project.validateForLoading();
    } catch (const ComicError& error) {
        return error.message();
    }
    return std::nullopt;
}

// Random edits near every limit: a project close to the element cap, photos that can reach the
// image byte cap, guides, panel attachments, page sizes and geometry that loading refuses.
class RandomEditor {
public:
    explicit RandomEditor(unsigned seed) : m_random(seed) {}

    ComicProject start()
    {
        ComicProject project;
        project.id = QUuid::createUuid();
        for (int p = 0; p < 3; ++p) {
            ComicPage page = ComicPage::blank(p + 1);
            for (int e = 0; e < 6660; ++e)
                page.elements.append(ComicElement::make(ComicElementKind::panel, {100, 100}));
            project.pages.append(page);
        }
        return project;
    }

    void edit(ComicProject& project)
    {
        ComicPage& page = project.pages[pick(project.pages.size())];
        switch (pick(14)) {
        case 0:
        case 1:
            for (qsizetype n = pick(20) + 1; n > 0; --n)
                page.elements.append(ComicElement::make(ComicElementKind(pick(6)), {50, 50}));
            break;
        case 2:
            if (!page.elements.isEmpty())
                page.elements.remove(0, std::min<qsizetype>(page.elements.size(), pick(40) + 1));
            break;
        case 3:
            if (!page.elements.isEmpty())
                page.elements.writable(pick(page.elements.size())).imageData = m_photo;
            break;
        case 4:
            if (!page.elements.isEmpty()) {
                const double widths[] = {std::nan(""), 0.5, 120, 20000};
                page.elements.writable(pick(page.elements.size())).frame.size.width = widths[pick(4)];
            }
            break;
        case 5: {
            ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {10, 10});
            const ComicElement& target = page.elements.isEmpty() ? balloon : page.elements[pick(page.elements.size())];
            balloon.attachedPanelID = target.id;
            page.elements.append(balloon);
            break;
        }
        case 6:
            for (qsizetype n = pick(130) + 1; n > 0; --n) {
                if (!page.guides)
                    page.guides.emplace();
                page.guides->append(ComicGuide{QUuid::createUuid(), ComicGuideAxis::horizontal,
                                               double(pick(900))});
            }
            break;
        case 7:
            if (page.guides)
                page.guides->clear();
            break;
        case 8: {
            const double widths[] = {50, 612, 20000};
            page.width = widths[pick(3)];
            break;
        }
        case 9:
            if (project.pages.size() < 600) {
                ComicPage copy = page;
                copy.id = QUuid::createUuid();
                project.pages.insert(pick(project.pages.size() + 1), copy);
            }
            break;
        case 10:
            project.pages.remove(pick(project.pages.size()));
            break;
        case 11:
            project.pages.move(pick(project.pages.size()), pick(project.pages.size()));
            break;
        // Writes of one element in place: an attachment to any element (a panel or not, by a
        // balloon or not), and a change of kind, which changes the page's panels.
        case 12:
            if (!page.elements.isEmpty()) {
                const QUuid target = page.elements.at(pick(page.elements.size())).id;
                page.elements.writable(pick(page.elements.size())).attachedPanelID = target;
            }
            break;
        case 13:
            if (!page.elements.isEmpty())
                page.elements.writable(pick(page.elements.size())).kind = ComicElementKind(pick(6));
            break;
        }
        if (project.pages.isEmpty())
            project.pages.append(ComicPage::blank(1));
    }

    qsizetype pick(qsizetype count) { return qsizetype(m_random() % quint64(count)); }

private:
    std::mt19937_64 m_random;
    // Shared by every element that takes it: eight reach the project's image limit.
    QByteArray m_photo = QByteArray(ComicProject::maximumEmbeddedImageBytes, 'p');
};

}

// The edit path keeps the last accepted project and steps back through earlier ones on undo;
// on every candidate the incremental answer must be loading's own.
TEST(ProjectLoadCheckTest, AgreesWithTheLoaderOnRandomEditsAndUndos)
{
    RandomEditor editor(20260314);
    ProjectLoadCheck check;
    QList<ComicProject> history{editor.start()};
    ASSERT_FALSE(check.refusal(history.last()));
    int refused = 0;

    for (int step = 0; step < 400; ++step) {
        if (history.size() > 1 && editor.pick(4) == 0) {
            history.removeLast();
            ASSERT_EQ(check.refusal(history.last()), std::nullopt) << "undo at step " << step;
            continue;
        }
        ComicProject candidate = history.last();
        editor.edit(candidate);
        const std::optional<QString> expected = fullCheck(candidate);
        ASSERT_EQ(check.refusal(candidate), expected) << "step " << step;
        if (expected)
            ++refused;
        else
            history.append(candidate);
    }
    // Both answers were seen often.
    EXPECT_GT(refused, 40);
    EXPECT_GT(history.size(), 40);
}

TEST(ProjectLoadCheckTest, RefusesWhatLoadingRefusesOnTheProjectAsAWhole)
{
    ProjectLoadCheck check;
    ComicProject project;
    EXPECT_EQ(check.refusal(project),
              QStringLiteral("This document contains an unsupported number of pages (0)."));
    project.pages.append(ComicPage::blank(1));
    EXPECT_FALSE(check.refusal(project));
    project.formatVersion = 3;
    EXPECT_EQ(check.refusal(project),
              QStringLiteral("This document uses unsupported Ovlin format version 3."));
}

// Path points are limited over the whole project, pages and master pages together: two pages
// that each pass on their own can exceed the limit between them.
TEST(ProjectLoadCheckTest, CountsPathPointsAcrossPagesAndMasterPages)
{
    const auto pathElement = [](qint64 points) {
        ComicElement element = ComicElement::make(ComicElementKind::panel, CanvasPoint{100, 100});
        element.freeformPoints = QList<CanvasPoint>(points, CanvasPoint{10, 10});
        return element;
    };
    const qint64 half = ComicProject::maximumPathPointCount / 2;
    ProjectLoadCheck check;
    ComicProject project;
    project.pages = {ComicPage::blank(1), ComicPage::blank(2)};
    project.pages[0].elements.append(pathElement(half));
    ASSERT_FALSE(check.refusal(project));

    ComicProject secondHalf = project;
    secondHalf.pages[1].elements.append(pathElement(half));
    EXPECT_FALSE(check.refusal(secondHalf));
    EXPECT_EQ(check.refusal(secondHalf), fullCheck(secondHalf));

    ComicProject onePointOver = secondHalf;
    onePointOver.pages[1].elements.append(pathElement(1));
    ASSERT_TRUE(fullCheck(onePointOver));
    EXPECT_EQ(check.refusal(onePointOver), fullCheck(onePointOver));

    // The master pages' points count as well, also on an edit that leaves the masters alone.
    ComicProject withMaster = project;
    ComicMasterPage master;
    master.id = QUuid::createUuid();
    master.elements = {pathElement(half)};
    withMaster.masterPages = QList<ComicMasterPage>{master};
    ASSERT_FALSE(check.refusal(withMaster));
    ComicProject pageOver = withMaster;
    pageOver.pages[1].elements.append(pathElement(2));
    ASSERT_TRUE(fullCheck(pageOver));
    EXPECT_EQ(check.refusal(pageOver), fullCheck(pageOver));
}

// The bound on an edit's text growth counts only the pages the edit wrote to, and is never below
// the true growth, whatever the edit did to the pages.
TEST(ProjectLoadCheckTest, TheTextGrowthBoundIsNeverBelowTheTrueGrowth)
{
    ComicProject project;
    for (int p = 0; p < 3; ++p) {
        ComicPage page = ComicPage::blank(p + 1);
        ComicElement caption = ComicElement::make(ComicElementKind::caption, {100, 100});
        caption.text = QString(10 * (p + 1), QLatin1Char('a'));
        page.elements = {caption};
        project.pages.append(page);
    }
    const auto trueGrowth = [](const ComicProject& before, const ComicProject& after) {
        return ProjectLoadCheck::textLength(after) - ProjectLoadCheck::textLength(before);
    };
    const struct {
        const char* name;
        std::function<void(ComicProject&)> edit;
        bool exact;
    } cases[] = {
        {"untouched", [](ComicProject&) {}, true},
        {"moved", [](ComicProject& p) { p.pages[1].elements.writable(0).frame.origin.x += 5; }, true},
        {"text grows", [](ComicProject& p) { p.pages[2].elements.writable(0).text += u"more"; }, true},
        {"text shrinks", [](ComicProject& p) { p.pages[0].elements.writable(0).text.chop(4); }, true},
        {"page removed", [](ComicProject& p) { p.pages.removeAt(1); }, true},
        {"page added", [](ComicProject& p) { p.pages.append(p.pages[2]); p.pages.last().id = QUuid::createUuid(); }, true},
        {"pages reordered", [](ComicProject& p) { p.pages.move(0, 2); }, true},
        // A second page with an id the project already has: counted as new, so the bound is over.
        {"duplicate id", [](ComicProject& p) { p.pages.append(p.pages[0]); p.pages.last().elements.writable(0).text += u"x"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComicProject edited = project;
        c.edit(edited);
        const qint64 bound = ProjectLoadCheck::textGrowthBound(project, edited);
        if (c.exact)
            EXPECT_EQ(bound, trueGrowth(project, edited));
        else
            EXPECT_GE(bound, trueGrowth(project, edited));
    }
}
