/*
 * Shows the template chooser and its cards as real widgets and checks counts, clicks, deletion,
 * scrolling and card texts. The Chooser struct owns the view and records its callbacks in lists,
 * so a test reads what was reported and how often. The view does not drop a deleted template by
 * itself: the test plays the presenter and hands in the new list. Cards are looked up by object
 * name, which holds a built-in template's raw value or a saved template's id. The last tests work
 * on the column layout and on single cards without a chooser.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "Story/TemplateCard.h"
#include "Story/TemplateCardGrid.h"
#include "Story/TemplateChooserView.h"
#include "Story/TemplateThumbnailCache.h"

namespace {

// Each call makes a new id, so two templates of the same name are still different templates.
ComicCustomPageTemplate savedTemplate(const QString& name)
{
    return ComicCustomPageTemplate::fromPage(QUuid::createUuid(), name,
                                             makePage(ComicPageTemplate::fourPanelGrid, 1, 612, 792));
}

QList<ComicCustomPageTemplate> threeSaved()
{
    return {savedTemplate(QStringLiteral("Cover")), savedTemplate(QStringLiteral("Diary")), savedTemplate(QStringLiteral("Grid"))};
}

// The chooser shown, with every callback recorded.
struct Chooser {
    // The callbacks capture this, so a Chooser has to stay where it was built. They append to
    // lists that are declared before the view and thus exist before it does.
    explicit Chooser(QList<ComicCustomPageTemplate> customTemplates = {})
        : view(std::move(customTemplates),
               {[this](ComicPageTemplate tmpl) { chosen.append(tmpl); },
                [this](const ComicCustomPageTemplate& t) { chosenCustom.append(t.id); },
                [this](const QUuid& id) { deleted.append(id); }},
               nullptr, &thumbnails)
    {
        // A fixed size decides how many cards fit into view, and with that which cards exist at
        // the start.
        view.resize(1000, 700);
        view.show();
        QApplication::setActiveWindow(&view);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Zero means that no callback of the three kinds came; a callback sent twice raises the sum by
    // two.
    int callbacks() const { return int(chosen.size() + chosenCustom.size() + deleted.size()); }

    QMap<QString, qlonglong> badges() const
    {
        QMap<QString, qlonglong> counts;
        for (int row = 0; row < view.sidebar()->count(); ++row) {
            const QListWidgetItem* item = view.sidebar()->item(row);
            // Rows that cannot be selected are left out. For the others, UserRole holds the
            // category id and the role after it holds the count.
            if (item->flags() & Qt::ItemIsSelectable)
                counts.insert(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toLongLong());
        }
        return counts;
    }

    TemplateCardBase* card(const QString& objectName) const
    {
        // The list has null entries for cards that are not made yet, so each is tested first. A
        // card that is still out of view may therefore give null here; scroll to it before asking.
        for (TemplateCardBase* card : view.grid()->cards())
            if (card && card->objectName() == objectName && card->isVisible())
                return card;
        return nullptr;
    }

    // Picks "Delete Template" from the card's context menu, then a button of the confirmation.
    void deleteThrough(const QString& cardName, const QString& button)
    {
        // The local variable already hides the method of the same name in its own initialiser,
        // hence this->.
        auto* card = qobject_cast<CustomTemplateCard*>(this->card(cardName));
        ASSERT_NE(card, nullptr);
        // The caller owns the menu that makeContextMenu returns, so it is deleted at the end of
        // this method.
        std::unique_ptr<QMenu> menu(card->makeContextMenu());
        ASSERT_EQ(menu->actions().size(), 1);
        menu->actions().first()->trigger();
        // The message box is looked up right after trigger returns, so the confirmation has to
        // open without blocking in a loop of its own.
        QMessageBox* box = view.deleteConfirmation();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("This removes the saved template from My Templates. "
                                              "Existing comic pages are unchanged."));
        // An empty button text stands for leaving the box with Escape.
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            for (QAbstractButton* candidate : box->buttons())
                if (candidate->text() == button)
                    QTest::mouseClick(candidate, Qt::LeftButton);
        }
        // The box may close later than the click, so this waits. A button text that matches none
        // leaves the box open and fails here.
        QTRY_VERIFY(!view.deleteConfirmation());
    }

    // One entry for each call, in order, so a doubled call shows up as a second entry.
    QList<ComicPageTemplate> chosen;
    QList<QUuid> chosenCustom;
    QList<QUuid> deleted;
    // Declared before the view on purpose: members are destroyed in reverse order, so the cache
    // outlives the view that was given its address.
    TemplateThumbnailCache thumbnails;
    TemplateChooserView view;
};

// QUuid writes its digits in lower case, while the object names use upper case; without toUpper no
// saved card would be found.
QString customName(const ComicCustomPageTemplate& t)
{
    return QStringLiteral("custom-template-") + t.id.toString(QUuid::WithoutBraces).toUpper();
}

}

TEST(TemplateChooserView, CountsAndTitlesFollowTheSavedTemplates)
{
    Chooser empty;
    EXPECT_EQ(empty.view.windowModality(), Qt::WindowModal);
    EXPECT_GE(empty.view.minimumWidth(), 900);
    EXPECT_GE(empty.view.minimumHeight(), 640);
    EXPECT_EQ(empty.view.categoryID(), QStringLiteral("all"));
    EXPECT_EQ(empty.view.navigationTitle(), QStringLiteral("65 Original Templates"));
    EXPECT_EQ(empty.badges().value(QStringLiteral("all")), 65);
    EXPECT_EQ(empty.badges().value(QStringLiteral("mine")), 0);
    EXPECT_EQ(empty.view.grid()->entryCount(), 65);
    EXPECT_EQ(empty.view.searchField()->placeholderText(), QStringLiteral("Search templates"));

    Chooser three(threeSaved());
    EXPECT_EQ(three.view.navigationTitle(), QStringLiteral("65 Original + 3 Saved"));
    // 65 built-in and 3 saved make 68, while the story badge below stays at 13.
    EXPECT_EQ(three.badges().value(QStringLiteral("all")), 68);
    EXPECT_EQ(three.badges().value(QStringLiteral("mine")), 3);
    EXPECT_EQ(three.badges().value(QStringLiteral("story")), 13);
    // Saved cards come first.
    ASSERT_EQ(three.view.grid()->entryCount(), 68);
    EXPECT_TRUE(qobject_cast<CustomTemplateCard*>(three.view.grid()->cards().first()));
    EXPECT_EQ(three.view.grid()->cards().first()->objectName(), customName(three.view.customTemplates().first()));
}

TEST(TemplateChooserView, CardsCallOnceAndTheChooserStaysOpenWhileCancelAndEscapeCallNothing)
{
    Chooser chooser(threeSaved());
    TemplateCardBase* blank = chooser.card(QStringLiteral("template-blank"));
    ASSERT_NE(blank, nullptr);
    QTest::mouseClick(blank, Qt::LeftButton);
    EXPECT_EQ(chooser.chosen, QList<ComicPageTemplate>{ComicPageTemplate::blank});
    // The second card is used so that a callback tied to the first or the last one would report a
    // wrong id.
    QTest::mouseClick(chooser.card(customName(chooser.view.customTemplates()[1])), Qt::LeftButton);
    EXPECT_EQ(chooser.chosenCustom, QList<QUuid>{chooser.view.customTemplates()[1].id});
    EXPECT_TRUE(chooser.view.isVisible());
    EXPECT_EQ(chooser.callbacks(), 2);

    // A fresh chooser for each way out, because leaving hides the view, and its lists start empty.
    Chooser escaping;
    QTest::keyClick(&escaping.view, Qt::Key_Escape);
    EXPECT_FALSE(escaping.view.isVisible());
    EXPECT_EQ(escaping.callbacks(), 0);
    Chooser cancelling;
    QTest::mouseClick(cancelling.view.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(cancelling.view.isVisible());
    EXPECT_EQ(cancelling.callbacks(), 0);
}

TEST(TemplateChooserView, DeletingAsksFirstAndCallsOnceWithTheIdOfTheCardUsed)
{
    Chooser chooser(threeSaved());
    // Copied up front, so names and ids stay at hand whatever the view does with its own list.
    const QList<ComicCustomPageTemplate> list = chooser.view.customTemplates();
    chooser.deleteThrough(customName(list[2]), QStringLiteral("Cancel"));
    chooser.deleteThrough(customName(list[2]), QString()); // closed by Escape
    EXPECT_TRUE(chooser.deleted.isEmpty());
    // A refused deletion must also clear the pending template, or a later confirmation could act
    // on an old choice.
    EXPECT_FALSE(chooser.view.templatePendingDeletion());

    chooser.deleteThrough(customName(list[2]), QStringLiteral("Delete Template"));
    // The same card was used three times, and only the confirmed round adds an id.
    EXPECT_EQ(chooser.deleted, QList<QUuid>{list[2].id});
    EXPECT_FALSE(chooser.view.templatePendingDeletion());
    EXPECT_TRUE(chooser.view.isVisible());
}

TEST(TemplateChooserView, MyTemplatesShowsTheEmptyStateWithoutSavedTemplatesAndAfterTheLastDelete)
{
    Chooser empty;
    empty.view.setCategoryID(QStringLiteral("mine"));
    EXPECT_TRUE(empty.view.showsEmptyState());
    EXPECT_EQ(empty.view.navigationTitle(), QStringLiteral("My Templates"));
    const auto* state = empty.view.findChild<QWidget*>(QStringLiteral("noSavedTemplates"));
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->isVisible());

    QList<ComicCustomPageTemplate> one{savedTemplate(QStringLiteral("Only"))};
    // The chooser gets its own copy, so the id in one[0] remains usable after the view's list is
    // emptied.
    Chooser chooser(one);
    chooser.view.setCategoryID(QStringLiteral("mine"));
    EXPECT_FALSE(chooser.view.showsEmptyState());
    EXPECT_EQ(chooser.view.grid()->entryCount(), 1);
    chooser.deleteThrough(customName(one[0]), QStringLiteral("Delete Template"));
    // The presenter removes it from the store and hands in the shortened list.
    chooser.view.setCustomTemplates({});
    // The empty state appears with the new list while the category is still "mine"; no change of
    // category is needed.
    EXPECT_TRUE(chooser.view.showsEmptyState());
    chooser.view.setCategoryID(QStringLiteral("all"));
    EXPECT_EQ(chooser.view.navigationTitle(), QStringLiteral("65 Original Templates"));
    EXPECT_EQ(chooser.badges().value(QStringLiteral("mine")), 0);
}

TEST(TemplateChooserView, TheGridMakesCardsAsTheyScrollIntoView)
{
    Chooser chooser;
    // The grid's list covers the templates, but an entry stays null until its card is made, so the
    // size of the list says nothing about the number of widgets.
    const auto made = [&] {
        const QList<TemplateCardBase*> cards = chooser.view.grid()->cards();
        return std::count_if(cards.begin(), cards.end(), [](TemplateCardBase* card) { return card != nullptr; });
    };
    const auto first = made();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 65);
    auto* scroll = chooser.view.findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Checked without waiting: moving the scroll bar has to make the cards at the bottom before
    // setValue returns.
    EXPECT_NE(chooser.view.grid()->cards().last(), nullptr);
    EXPECT_GT(made(), first);
}

TEST(TemplateCardGridLayout, FitsColumnsOfAtLeast184AndCardsOfAtMost220)
{
    // The widths follow from 32 taken off the total and 16 between tracks. 616 leaves 584, which
    // is 3 × 184 + 2 × 16; 600 leaves 568, too little for three, so two tracks of (568 − 16) / 2 =
    // 276 are cut to 220. 632 gives (600 − 32) / 3 = 189.3, rounded down. At 100, the 68 left are
    // below the minimum of 184, yet one column remains.
    const struct {
        int width;
        int count;
        int cardWidth;
    } cases[] = {
        {232, 1, 200},  // 200 available: one column
        {616, 3, 184},  // 584 available: exactly three tracks of 184
        {600, 2, 220},  // 568 available: two tracks of 276, cards held to 220
        {632, 3, 189},  // 600 available: three tracks of 189.3
        {100, 1, 68},
    };
    for (const auto& c : cases) {
        const TemplateCardGridLayout::Columns columns = TemplateCardGridLayout::columns(c.width);
        EXPECT_EQ(columns.count, c.count) << c.width;
        EXPECT_EQ(columns.cardWidth, c.cardWidth) << c.width;
    }
}

TEST(TemplateCard, NamesTooltipsAndMenusFollowTheTemplate)
{
    int chosen = 0;
    TemplateThumbnailCache thumbnails;
    TemplateCard card(ComicPageTemplate::fourPanelGrid, [&] { ++chosen; }, nullptr, &thumbnails);
    card.resize(200, card.heightForWidth(200));
    card.show();
    EXPECT_EQ(card.objectName(), QStringLiteral("template-fourPanelGrid"));
    EXPECT_EQ(card.toolTip(), QStringLiteral("Create a page with the Four-Panel Grid template"));
    EXPECT_EQ(card.accessibleName(),
              QStringLiteral("Use Four-Panel Grid, ") + summary(ComicPageTemplate::fourPanelGrid));
    // With this policy Qt leaves the handling of a context menu to the parent; a built-in template
    // has no delete action to offer.
    EXPECT_EQ(card.contextMenuPolicy(), Qt::NoContextMenu);
    // The point lies further down than the thumbnail box is tall, so clicks are not limited to the
    // picture.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(chosen, 1);

    // Two saved templates of one name are told apart by their ids.
    const ComicCustomPageTemplate first = savedTemplate(QStringLiteral("Same"));
    const ComicCustomPageTemplate second = savedTemplate(QStringLiteral("Same"));
    // The callbacks are empty because these two cards are never clicked; just their names and
    // texts are read.
    CustomTemplateCard a(first, {}, {}, nullptr, &thumbnails);
    CustomTemplateCard b(second, {}, {}, nullptr, &thumbnails);
    EXPECT_NE(a.objectName(), b.objectName());
    EXPECT_EQ(a.objectName(), customName(first));
    EXPECT_EQ(a.toolTip(), QStringLiteral("Create a page from Same"));
    EXPECT_EQ(a.accessibleName(), QStringLiteral("Use saved template Same"));
}

TEST(TemplateCard, CutsALongSubtitleAfterTwoLinesAndASavedTitleToOne)
{
    // Ten times 30 characters, far more than two lines can hold at a width of 200.
    const QString longText = QStringLiteral("A summary that goes on and on ").repeated(10);
    const QStringList subtitle = TemplateCardBase::subtitleLines({QStringLiteral("Title"), longText, false}, 200);
    ASSERT_EQ(subtitle.size(), 2);
    // U+2026 is the ellipsis, the sign that text was cut rather than that it happened to end
    // there.
    EXPECT_TRUE(subtitle[1].endsWith(QChar(0x2026)));

    // The two differ in the flag alone, so the different number of title lines comes from it:
    // false lets a title wrap freely, true holds it to one line.
    const TemplateCardTexts builtIn{longText, QStringLiteral("Short"), false};
    const TemplateCardTexts savedTexts{longText, QStringLiteral("Short"), true};
    EXPECT_GT(TemplateCardBase::titleLines(builtIn, 200).size(), 2);
    ASSERT_EQ(TemplateCardBase::titleLines(savedTexts, 200).size(), 1);
    EXPECT_TRUE(TemplateCardBase::titleLines(savedTexts, 200).first().endsWith(QChar(0x2026)));
    // The thumbnail box stays 220 high, so a card is taller than that whatever its page.
    EXPECT_GT(TemplateCardBase::heightForWidth(savedTexts, 200), 220 + 24);
}
