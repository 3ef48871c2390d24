/*
 * Tests the font library at three levels: the model that sorts and searches faces, the sheet that
 * shows them, and a single card. Fonts come from a small made-up catalog, so the results don't
 * depend on the machine's fonts. The chosen font lives outside the sheet, in a store reached
 * through a binding: clicks write to it and marks are read from it.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "Panels/FontLibraryView.h"

using namespace Qt::StringLiterals;

namespace {

ComicFontFace bundled(const QString& postScriptName, const QString& family, const QString& category)
{
    return ComicFontFace{family, family, u"Regular"_s, postScriptName, true, category};
}

// The PostScript name is put together from family and style, such as "DejaVu Sans-Regular".
ComicFontFace installed(const QString& family, const QString& style = u"Regular"_s)
{
    return ComicFontFace{family, family, style, family + u"-"_s + style, false, u"System"_s};
}

// A small catalog: featured faces in another order than the cards, every ordered category but
// one, a category in small letters and one sorting after it by code point.
FontLibrarySources sources()
{
    // "display" and "Display" differ only in case and must remain two sections.
    const QList<ComicFontFace> shipped{
        bundled(u"Pacifico-Regular"_s, u"Pacifico"_s, u"Handwriting"_s),
        bundled(u"Bangers-Regular"_s, u"Bangers"_s, u"Display"_s),
        bundled(u"Lora-Regular"_s, u"Lora"_s, u"Editorial"_s),
        bundled(u"Creepster-Regular"_s, u"Creepster"_s, u"zany"_s),
        bundled(u"Inter-Regular"_s, u"Inter"_s, u"Sans Serif"_s),
        bundled(u"Kalam-Regular"_s, u"Kalam"_s, u"display"_s),
        bundled(u"SpaceMono-Regular"_s, u"Space Mono"_s, u"Monospace"_s),
    };
    const QList<ComicFontFace> computer{installed(u"DejaVu Sans"_s), installed(u"Liberation Serif"_s)};
    // The lambdas hold their own copies of the lists, so the sources stay usable after this
    // function returns.
    return {[shipped] { return shipped; }, [computer] { return computer; }};
}

// The binding captures this, so a Store must outlive the view using it and must not move. Writes
// counts calls through the binding; a test that sets value directly leaves it unchanged.
struct Store {
    std::optional<QString> value;
    int writes = 0;
    Binding<std::optional<QString>> binding()
    {
        return {[this] { return value; },
                [this](const std::optional<QString>& name) {
                    value = name;
                    ++writes;
                }};
    }
};

QStringList titles(const QList<FontLibrarySection>& sections)
{
    QStringList result;
    for (const FontLibrarySection& section : sections)
        result.append(section.title);
    return result;
}

}

TEST(FontLibraryModelTest, SectionsFollowTheSearch)
{
    const FontLibraryModel model(sources());
    struct Case {
        QString search;
        QStringList sections;
    };
    // The known categories come first in their fixed order, then the others by code point, then
    // the installed fonts. Default stays even when nothing matches.
    const QList<Case> cases{
        {{}, {u"Default"_s, u"Display"_s, u"Handwriting"_s, u"Editorial"_s, u"Sans Serif"_s, u"Monospace"_s,
              u"display"_s, u"zany"_s, u"Installed on This Computer"_s}},
        {u"nothing like it"_s, {u"Default"_s}},
        {u"liberation"_s, {u"Default"_s, u"Installed on This Computer"_s}},
        // A family in capitals is found; a full PostScript name is not searched.
        {u"PACIFICO"_s, {u"Default"_s, u"Handwriting"_s}},
        {u"Pacifico-Regular"_s, {u"Default"_s}},
        // One space is a query: the names holding one.
        {u" "_s, {u"Default"_s, u"Monospace"_s, u"Installed on This Computer"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titles(model.sections(c.search)), c.sections) << c.search.toStdString();
    EXPECT_EQ(model.sections({})[0].faces, QList<ComicFontFace>{FontLibraryModel::defaultFace()});
    // Both installed families, "DejaVu Sans" and "Liberation Serif", contain a space.
    EXPECT_EQ(model.sections(u" "_s).last().faces.size(), 2);

    // The catalog lists Pacifico before Bangers, but the featured order puts Bangers first; the
    // other five faces are not featured.
    QStringList featured;
    for (const ComicFontFace& face : model.featuredFaces())
        featured.append(face.familyName);
    EXPECT_EQ(featured, (QStringList{u"Bangers"_s, u"Pacifico"_s}));
}

TEST(FontLibraryViewTest, MarksFollowTheBindingAndAChoiceLeavesTheSheetOpen)
{
    Store store;
    QWidget window;
    FontLibraryView view(store.binding(), sources(), &window);
    view.open();
    QApplication::processEvents();
    EXPECT_GE(view.width(), 720);
    EXPECT_GE(view.height(), 660);
    EXPECT_TRUE(view.doneButton()->isDefault());
    ASSERT_EQ(view.cards().size(), 2);
    EXPECT_EQ(view.cards()[1]->accessibleName(), u"Use Pacifico art font"_s);

    // Asks the view for its rows on each call, so the result reflects the current marks.
    const auto markedRows = [&view] {
        QStringList names;
        for (FontLibraryRow* row : view.rows()) {
            if (row->isMarked())
                names.append(row->face().displayName);
        }
        return names;
    };
    // An empty store means the default face, so its row is marked and neither card is.
    EXPECT_EQ(markedRows(), QStringList{u"System Font"_s});
    EXPECT_EQ(view.rows()[0]->accessibleDescription(), u"Selected"_s);
    EXPECT_FALSE(view.cards()[0]->isMarked() || view.cards()[1]->isMarked());

    // This assignment bypasses the sheet, so refreshMarks has to be called for the marks to catch
    // up.
    store.value = u"Pacifico-Regular"_s;
    view.refreshMarks();
    EXPECT_TRUE(view.cards()[1]->isMarked());
    EXPECT_EQ(markedRows(), QStringList{u"Pacifico"_s});

    view.cards()[0]->click();
    EXPECT_EQ(store.value, u"Bangers-Regular"_s);
    EXPECT_TRUE(view.cards()[0]->isMarked());
    view.rows()[0]->click();
    // Choosing the default row clears the stored name instead of writing one.
    EXPECT_EQ(store.value, std::nullopt);
    EXPECT_EQ(store.writes, 2);
    EXPECT_TRUE(view.isVisible());

    QTest::keyClicks(view.searchField(), u" "_s);
    // A single space already counts as a search and hides the featured block. Asking relative to
    // the view tests the block's own state, whatever the window's.
    EXPECT_FALSE(view.featuredBlock()->isVisibleTo(&view));
    EXPECT_EQ(view.sectionTitles().first(), u"Default"_s);
    view.doneButton()->click();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(store.writes, 2);
}

TEST(FontLibraryViewTest, TheCardSampleShrinksNoFurtherThanItsFloor)
{
    FontLibraryCard card(bundled(u"Missing-Regular"_s, u"Missing"_s, u"Display"_s));
    EXPECT_LE(card.samplePixelSize(), 27);
    // The sample starts from 27 pixels and may shrink to 55 percent of that, 14.85, while the card
    // keeps its fixed size.
    EXPECT_GE(card.samplePixelSize(), 27 * 0.55);
    EXPECT_EQ(card.size(), QSize(156, 82));
}
