#include <gtest/gtest.h>

#include <functional>

#include "Model/ComicElementList.h"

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

// Each way of writing leaves the list it was copied from as it was and shares every element it
// did not write with it.
TEST(ComicElementListTest, WritingACopyCopiesOnlyTheWrittenElements)
{
    const struct {
        const char* name;
        std::function<void(ComicElementList&)> write;
        QList<qsizetype> written;
    } cases[] = {
        {"one element through operator[]", [](ComicElementList& list) { list[2].text = QStringLiteral("x"); }, {2}},
        {"the last through last()", [](ComicElementList& list) { list.last().isLocked = true; }, {4}},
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
    filled[1].text = QStringLiteral("one");
    filled.last().text = QStringLiteral("three");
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
    twin[3].frame.origin.y += 1;
    EXPECT_NE(twin, source);
}
