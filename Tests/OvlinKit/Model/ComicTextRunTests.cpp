/*
 * Checks how a comic element answers questions about its text style and its balloon tails when the
 * optional lists behind them are absent, empty or filled. The trait tests set textRuns, read the
 * flags back and then follow setTextTrait as it reduces the list to one run over the whole text.
 * The tail tests compare effectiveBalloonTails with the older single-tail fields and with an
 * explicit list.
 */
#include <gtest/gtest.h>

#include "Model/ComicElement.h"

namespace {

// Makes a run with the given flags and a new id, so two runs with equal flags still differ. The
// range starts at 4 with length 2, so a range that setTextTrait failed to reset to 0 would show.
ComicTextRun run(bool bold, bool italic, bool strike)
{
    ComicTextRun r;
    r.id = QUuid::createUuid();
    r.rangeLocation = 4;
    r.rangeLength = 2;
    r.isBold = bold;
    r.isItalic = italic;
    r.isStrikethrough = strike;
    return r;
}

TEST(ComicTextTraits, OnlyTheFirstRunAnswers)
{
    ComicElement element = ComicElement::make(ComicElementKind::caption, {0, 0});
    EXPECT_FALSE(element.isTextBold());
    // A list that is present but empty has no first run to read, and must answer false just as an
    // absent list does.
    element.textRuns = QList<ComicTextRun>();
    EXPECT_FALSE(element.isTextItalic());

    // Only the first run gives false, true, false. Reading the last run would give true, false,
    // false, and accepting any run would give true three times.
    element.textRuns = QList<ComicTextRun>{run(false, true, false), run(true, true, true), run(true, false, false)};
    EXPECT_FALSE(element.isTextBold());
    EXPECT_TRUE(element.isTextItalic());
    EXPECT_FALSE(element.isTextStrikethrough());
}

TEST(ComicTextTraits, SetTraitKeepsTheFirstRunAndDropsTheRest)
{
    ComicElement element = ComicElement::make(ComicElementKind::balloon, {0, 0});
    ComicTextRun first = run(true, true, false);
    first.fillHex = QStringLiteral("#FF0000");
    first.fontName = QStringLiteral("Oi-Regular");
    element.textRuns = QList<ComicTextRun>{first, run(true, false, false), run(false, false, true)};

    element.setTextTrait(ComicTextTrait::strikethrough, true);
    ComicTextRun expected = first;
    // Built from a copy of the first run, so its id, colour, font and other flags must survive
    // while the range is widened and one flag changes.
    expected.rangeLocation = 0;
    expected.rangeLength = element.text.size();
    expected.isStrikethrough = true;
    EXPECT_EQ(element.textRuns, std::optional(QList<ComicTextRun>{expected}));
    EXPECT_TRUE(element.isTextBold() && element.isTextItalic() && element.isTextStrikethrough());

    // Setting a flag to the value it has still leaves one whole-text run; a later text edit does
    // not move it.
    element.textRuns->append(run(false, false, false));
    element.setTextTrait(ComicTextTrait::bold, true);
    EXPECT_EQ(element.textRuns, std::optional(QList<ComicTextRun>{expected}));
    element.text = QStringLiteral("much longer text than before");
    EXPECT_EQ(element.textRuns->first().rangeLength, expected.rangeLength);
    EXPECT_TRUE(element.isTextBold());
}

TEST(ComicTextTraits, NewRunCoversTheTextInUtf16Units)
{
    struct Case {
        QString text;
        qint64 length;
    };
    const Case cases[] = {
        {QString(), 0},
        {QString::fromUtf8("\xF0\x9F\x98\x80") + QLatin1Char('a'), 3}, // U+1F600 is two units
        {QStringLiteral("abc"), 3},
    };
    for (const auto& c : cases) {
        ComicElement element = ComicElement::make(ComicElementKind::caption, {0, 0});
        element.text = c.text;
        // Even switching a trait off on an element without runs has to create a run, with every
        // flag false.
        element.setTextTrait(ComicTextTrait::italic, false);
        ASSERT_TRUE(element.textRuns.has_value());
        ASSERT_EQ(element.textRuns->size(), 1);
        const ComicTextRun& r = element.textRuns->first();
        EXPECT_FALSE(r.id.isNull());
        EXPECT_EQ(r.rangeLocation, 0);
        EXPECT_EQ(r.rangeLength, c.length);
        EXPECT_FALSE(r.isBold || r.isItalic || r.isStrikethrough);
        EXPECT_FALSE(r.fillHex || r.fontName);
    }
}

TEST(ComicBalloonTails, AbsentListGivesOneTailFromTheOlderFields)
{
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {0, 0});
    // No list has been set yet, so the tail is built from the default values of the older fields.
    QList<ComicBalloonTail> tails = balloon.effectiveBalloonTails();
    ASSERT_EQ(tails.size(), 1);
    EXPECT_FALSE(tails[0].id.isNull());
    EXPECT_EQ(tails[0].anchor, 0.38);
    EXPECT_EQ(tails[0].length, 0.22);
    EXPECT_EQ(tails[0].width, 0.28);
    EXPECT_FALSE(tails[0].isReversed);
    EXPECT_EQ(tails[0].bend, 0);

    balloon.balloonTailAnchor = 0.7;
    balloon.balloonTailLength = 0.4;
    balloon.balloonTailWidth = 0.1;
    balloon.balloonTailReversed = true;
    tails = balloon.effectiveBalloonTails();
    ASSERT_EQ(tails.size(), 1);
    // The four older fields carry over one by one. None of them describes a bend, so it stays 0.
    EXPECT_EQ(std::tuple(tails[0].anchor, tails[0].length, tails[0].width, tails[0].isReversed, tails[0].bend),
              std::tuple(0.7, 0.4, 0.1, true, 0.0));
}

TEST(ComicBalloonTails, PresentListIsTheWholeSet)
{
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {0, 0});
    balloon.balloonTailAnchor = 0.5; // ignored once a list exists
    balloon.balloonTails = QList<ComicBalloonTail>();
    // An empty list means no tails at all, unlike an absent list, which gives one. The anchor set
    // above must not bring a tail back.
    EXPECT_TRUE(balloon.effectiveBalloonTails().isEmpty());

    const ComicBalloonTail a{QUuid::createUuid(), 0.2, 0.3, 0.4, true, -0.5};
    ComicBalloonTail b = a;
    b.id = QUuid::createUuid();
    balloon.balloonTails = QList<ComicBalloonTail>{a, b};
    EXPECT_EQ(balloon.effectiveBalloonTails(), (QList<ComicBalloonTail>{a, b}));
    EXPECT_NE(a, b); // same shape, different identity
}

}
