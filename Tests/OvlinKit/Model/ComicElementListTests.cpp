#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "Editing/ComicArrangement.h"
#include "Model/ComicElementList.h"
#include "Model/ComicPage.h"

namespace {

ComicElementList numbered(int count)
{
    ComicElementList list;
    for (int index = 0; index < count; ++index) {
        ComicElement element = ComicElement::make(ComicElementKind::panel, {10.0 * index, 10});
        element.text = QString::number(index);
        list.append(element);
    }
    return list;
}

// The positions of `after` that no longer hold the element `before` holds there.
QList<qsizetype> written(const ComicElementList& after, const ComicElementList& before)
{
    QList<qsizetype> positions;
    EXPECT_TRUE(after.forEachWrittenSince(before, [&](qsizetype index) { positions.append(index); }));
    return positions;
}

}

// Reading a list that is not const hands out const elements, so that a read cannot copy one.
static_assert(std::is_same_v<decltype(std::declval<ComicElementList&>()[0]), const ComicElement&>);
static_assert(std::is_same_v<decltype(std::declval<ComicElementList&>().first()), const ComicElement&>);
static_assert(std::is_same_v<decltype(std::declval<ComicElementList&>().last()), const ComicElement&>);
static_assert(std::is_same_v<decltype(*std::declval<ComicElementList&>().begin()), const ComicElement&>);

// Each way of writing leaves the list it was copied from as it was and shares every element it
// did not write with it.
TEST(ComicElementListTest, WritingACopyCopiesOnlyTheWrittenElements)
{
    const struct {
        const char* name;
        std::function<void(ComicElementList&)> write;
        QList<qsizetype> written;
    } cases[] = {
        {"one element by position", [](ComicElementList& list) { list.writable(2).text = QStringLiteral("x"); }, {2}},
        {"one found by id", [](ComicElementList& list) { list.writableElement(list.at(1).id)->opacity = 0.5; }, {1}},
        {"the picked ones", [](ComicElementList& list) {
             list.writeWhere([](const ComicElement& element) { return element.text.toInt() % 2 == 1; },
                             [](ComicElement& element) { element.text += QStringLiteral("!"); });
         }, {1, 3}},
        {"every element of a writing loop", [](ComicElementList& list) {
             for (ComicElement& element : list.forWriting())
                 element.strokeWidth = 3;
         }, {0, 1, 2, 3, 4}},
        {"nothing, read through a plain loop", [](ComicElementList& list) {
             for (const ComicElement& element : list)
                 EXPECT_FALSE(element.text.isEmpty());
         }, {}},
        {"nothing, read by position, first, last and iterator", [](ComicElementList& list) {
             EXPECT_EQ(list[2].text, QStringLiteral("2"));
             EXPECT_EQ(list.first().text, QStringLiteral("0"));
             EXPECT_EQ(list.last().text, QStringLiteral("4"));
             EXPECT_EQ(list.begin()->text, QStringLiteral("0"));
             EXPECT_EQ(list.end()[-1].text, QStringLiteral("4"));
         }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ComicElementList original = numbered(5);
        const ComicElementList kept = original;
        ComicElementList copy = original;
        c.write(copy);
        EXPECT_EQ(written(copy, original), c.written);
        EXPECT_EQ(copy == original, c.written.isEmpty());
        // The original holds its values: compared with a list that shares nothing with it.
        EXPECT_EQ(written(original, kept), QList<qsizetype>());
        for (qsizetype index = 0; index < original.size(); ++index)
            EXPECT_EQ(original.at(index).text, QString::number(index));
    }
}

// One element at many positions (a filled list) is copied apart by its first write, and the lists
// built from another's elements (mid, appendShared, move, a reversed range) keep sharing them.
TEST(ComicElementListTest, PositionsSharingOneElementAndRearrangedListsStayValues)
{
    const ComicElement sticker = ComicElement::make(ComicElementKind::sticker, {5, 5});
    ComicElementList filled(4, sticker);
    filled.writable(1).text = QStringLiteral("one");
    filled.writable(3).text = QStringLiteral("three");
    EXPECT_EQ(filled.at(0).text, QString());
    EXPECT_EQ(filled.at(1).text, QStringLiteral("one"));
    EXPECT_EQ(filled.at(2).text, QString());
    EXPECT_EQ(filled.at(3).text, QStringLiteral("three"));
    EXPECT_TRUE(filled.sharesElementAt(0, filled, 2));

    const ComicElementList source = numbered(4);
    ComicElementList rearranged = source.mid(2);
    rearranged.appendShared(source, 0);
    EXPECT_TRUE(rearranged.sharesElementAt(0, source, 2));
    EXPECT_TRUE(rearranged.sharesElementAt(2, source, 0));
    ComicElementList moved = source;
    moved.move(0, 3);
    EXPECT_TRUE(moved.sharesElementAt(3, source, 0));
    const ComicElementList reversed(source.crbegin(), source.crend());
    EXPECT_TRUE(reversed.sharesElementAt(0, source, 3));
    EXPECT_TRUE(reversed.sharesElementAt(3, source, 0));
    EXPECT_FALSE(moved.isSharedWith(source));
    // Lists of another length have no written positions to tell.
    EXPECT_FALSE(rearranged.forEachWrittenSince(source, [](qsizetype) { ADD_FAILURE(); }));

    // Equal values in elements of their own compare equal; one differing field tells them apart.
    ComicElementList twin(source.toList());
    EXPECT_EQ(twin, source);
    twin.writable(3).frame.origin.y += 1;
    EXPECT_NE(twin, source);
}

// A page edit writes the elements it changes and nothing else: on a page of a thousand captions,
// an edit of two leaves the other 998 shared with the page before it, and an edit that changes
// nothing shares them all.
TEST(ComicElementListTest, PageEditsWriteOnlyTheElementsTheyChange)
{
    ComicPage page = ComicPage::blank(1);
    for (int index = 0; index < 1000; ++index) {
        ComicElement caption = ComicElement::make(ComicElementKind::caption, {0, 0});
        caption.frame = CanvasRect(20.0 * (index % 25) + 20, 15.0 * (index / 25) + 20, 16, 12);
        caption.text = QString::number(index);
        page.elements.append(caption);
    }
    const QSet<QUuid> two{page.elements.at(10).id, page.elements.at(500).id};
    const QSet<QUuid> one{page.elements.at(10).id};

    const struct {
        const char* name;
        std::function<void(ComicPage&)> edit;
        QList<qsizetype> written;
    } cases[] = {
        {"group", [&](ComicPage& p) { EXPECT_TRUE(p.groupElements(two)); }, {10, 500}},
        {"connect a caption thread", [&](ComicPage& p) { EXPECT_TRUE(p.connectCaptionThread(two)); }, {10, 500}},
        {"lock", [&](ComicPage& p) { p.setLocked(true, two); }, {10, 500}},
        {"nudge", [&](ComicPage& p) { p.nudge(two, 5, 5); }, {10, 500}},
        {"align centres", [&](ComicPage& p) { p.align(two, ComicAlignment::horizontalCenter); }, {10, 500}},
        {"group of one", [&](ComicPage& p) { EXPECT_FALSE(p.groupElements(one)); }, {}},
        {"connect one caption", [&](ComicPage& p) { EXPECT_FALSE(p.connectCaptionThread(one)); }, {}},
        {"unlock what is not locked", [&](ComicPage& p) { p.setLocked(false, two); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComicPage edited = page;
        c.edit(edited);
        EXPECT_EQ(written(edited.elements, page.elements), c.written);
    }
}
