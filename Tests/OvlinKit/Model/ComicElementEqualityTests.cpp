/*
 * Checks that element equality compares image bytes by content, whether or not two elements share
 * one buffer, and that a change to a single field is enough to make elements differ.
 */
#include <gtest/gtest.h>

#include "Model/ComicElement.h"

TEST(ComicElementEquality, SharedImageBytesAreEqualWithoutReadingThem)
{
    ComicElement element = ComicElement::make(ComicElementKind::image, {100, 100});
    element.imageData = QByteArray(1024, 'x');

    ComicElement copy = element;
    EXPECT_EQ(copy, element);
    // QByteArray shares its buffer between copies, and constData() does not detach it, so equal
    // pointers show that the copy still uses the same bytes.
    EXPECT_EQ(copy.imageData->constData(), element.imageData->constData());

    ComicElement sameBytesApart = element;
    // Equal content in a separate allocation: a comparison of pointers alone would fail here.
    sameBytesApart.imageData = QByteArray(1024, 'x');
    EXPECT_EQ(sameBytesApart, element);

    const struct {
        const char* what;
        std::function<void(ComicElement&)> change;
    } changes[] = {
        {"other bytes", [](ComicElement& e) { e.imageData = QByteArray(1024, 'y'); }},
        {"shorter bytes", [](ComicElement& e) { e.imageData = e.imageData->left(10); }},
        {"no bytes", [](ComicElement& e) { e.imageData.reset(); }},
        {"first field", [](ComicElement& e) { e.id = QUuid::createUuid(); }},
        {"field before the image", [](ComicElement& e) { e.isLocked = true; }},
        {"field after the image", [](ComicElement& e) { e.assetIdentifier = QStringLiteral("a"); }},
        {"last field", [](ComicElement& e) { e.scriptElementID = QUuid::createUuid(); }},
    };
    for (const auto& c : changes) {
        // Starts from the original each time, so every case differs in its one change only. In
        // "shorter bytes" the remaining ten still match, and only the length tells.
        ComicElement changed = element;
        c.change(changed);
        EXPECT_NE(changed, element) << c.what;
    }
}
