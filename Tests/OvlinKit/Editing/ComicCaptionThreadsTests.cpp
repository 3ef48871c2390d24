/*
 * Checks how captions are linked into a thread and how one text flows through them. Connecting
 * gives the chosen captions a shared thread ID and order numbers from 1 in reading order, but
 * leaves their texts alone until a reflow. A reflow joins the words of the thread, fills the
 * captions by order number and returns what did not fit; the preserving variant puts that
 * remainder back into a caption. Line breaks depend on the fonts, so the bundled ones are
 * registered before a suite's first test.
 */
#include <gtest/gtest.h>

#include "Catalogs/ComicFontResources.h"
#include "Editing/ComicTextLayout.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicPage.h"
#include "OvlinKit/Support/BundledFonts.h"

namespace {

using namespace Qt::StringLiterals;

ComicElement caption(double x, double y, const QString& text = {}, double width = 300,
                     double height = 120)
{
    ComicElement e = ComicElement::make(ComicElementKind::caption, {0, 0});
    e.frame = CanvasRect(x, y, width, height);
    e.text = text;
    e.fontName = u"ComicNeue-Regular"_s;
    e.fontSize = 17;
    return e;
}

// Works on its own copy and sets the same three fields that connecting does, so a test can start
// from any thread, odd numbering included, without calling connectCaptionThread.
ComicElement threaded(ComicElement e, const QUuid& thread, qint64 order)
{
    e.captionThreadID = thread;
    e.captionThreadOrder = order;
    e.captionHasOverflow = false;
    return e;
}

// Reflows measure with the process's font registry; the bundled fonts keep them repeatable.
class CaptionThreadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
    }
};

class MeasuredCaptionThreadTest : public CaptionThreadTest {
protected:
    // Tests whose expected result depends on where a line breaks use this fixture. A skip raised
    // in SetUp keeps the test body from running.
    void SetUp() override { SKIP_WITHOUT_BUNDLED_FONTS(); }
};

TEST_F(CaptionThreadTest, ConnectingNumbersCaptionsInReadingOrder)
{
    ComicPage page = ComicPage::blank(1);
    const ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {50, 50});
    // Tops 100 and 100.6 make one row, read left to right; 160 is the next row.
    page.elements = {caption(300, 100), balloon, caption(40, 100.6), caption(10, 160)};
    const QUuid fresh = QUuid::createUuid();
    // Pins the ID that the new thread receives, so it can be compared exactly.
    ComicIdentifiers::setSource([&] { return fresh; });
    const std::optional<QUuid> thread = page.connectCaptionThread(
        {page.elements[0].id, page.elements[1].id, page.elements[2].id, page.elements[3].id});
    // The source captures a local by reference, so it is reset before the first ASSERT, which
    // would leave the test on failure.
    ComicIdentifiers::setSource({});

    ASSERT_EQ(thread, fresh);
    EXPECT_EQ(page.elements[2].captionThreadOrder, 1);
    EXPECT_EQ(page.elements[0].captionThreadOrder, 2);
    EXPECT_EQ(page.elements[3].captionThreadOrder, 3);
    for (qsizetype i : {0, 2, 3}) {
        EXPECT_EQ(page.elements[i].captionThreadID, fresh);
        EXPECT_EQ(page.elements[i].captionHasOverflow, false);
    }
    EXPECT_EQ(page.elements[1], balloon); // other kinds are not taken in

    // Tops exactly a point apart are two rows: the higher one comes first, whatever its x.
    ComicPage rows = ComicPage::blank(1);
    // 101 - 100 is exactly 1, and a row takes only tops less than a point below its highest.
    rows.elements = {caption(40, 101), caption(300, 100)};
    ASSERT_TRUE(rows.connectCaptionThread({rows.elements[0].id, rows.elements[1].id}));
    EXPECT_EQ(rows.elements[1].captionThreadOrder, 1);
    EXPECT_EQ(rows.elements[0].captionThreadOrder, 2);
}

// Tops that chain less than a point apart: each row starts at its highest top and takes the
// captions less than a point below it, so the order is the same whatever the page order.
TEST_F(CaptionThreadTest, ChainedTopsFormRowsFromTheHighest)
{
    // The row from 100 takes 100.6 but not 101.2; the row from 101.2 takes 101.8 but not 102.4,
    // which stands alone. Within a row the smaller x comes first, so 100.6 at x 400 precedes 100
    // at x 500. Comparing tops pair by pair would not give a consistent order, since 100 is near
    // 100.6 and 100.6 near 101.2, but 100 is not near 101.2.
    const struct {
        double x, top;
    } placed[] = {{100, 102.4}, {500, 100}, {200, 101.8}, {400, 100.6}, {300, 101.2}};
    const double expectedTops[] = {100.6, 100, 101.8, 101.2, 102.4};
    // Each rotation starts the page with a different caption, which would expose an order that
    // leans on page position.
    for (int rotation = 0; rotation < 5; ++rotation) {
        ComicPage page = ComicPage::blank(1);
        QSet<QUuid> ids;
        for (int i = 0; i < 5; ++i) {
            const auto& p = placed[(i + rotation) % 5];
            page.elements.append(caption(p.x, p.top));
            ids.insert(page.elements.last().id);
        }
        ASSERT_TRUE(page.connectCaptionThread(ids));
        for (const ComicElement& e : page.elements) {
            const qint64 order = *e.captionThreadOrder;
            // The tops are all different, so a top identifies its caption. Order numbers start at
            // 1, hence the - 1.
            EXPECT_EQ(e.frame.origin.y, expectedTops[order - 1]) << "rotation " << rotation;
        }
    }
}

TEST_F(CaptionThreadTest, ConnectingFewerThanTwoCaptionsChangesNothing)
{
    ComicPage page = ComicPage::blank(1);
    page.elements = {caption(10, 10), ComicElement::make(ComicElementKind::balloon, {50, 50}),
                     ComicElement::make(ComicElementKind::balloon, {90, 90}), caption(10, 300)};
    const ComicPage before = page;
    // Four IDs go in, but only one belongs to a caption: two are balloons and one is not on the
    // page. The minimum of two counts captions found, not IDs passed.
    EXPECT_EQ(page.connectCaptionThread({page.elements[0].id, page.elements[1].id,
                                         page.elements[2].id, QUuid::createUuid()}),
              std::nullopt);
    EXPECT_EQ(page, before);
}

TEST_F(CaptionThreadTest, ConnectingTakesCaptionsOutOfTheirOldThread)
{
    const QUuid old = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);
    page.elements = {threaded(caption(10, 10, u"a"_s), old, 1), threaded(caption(10, 200, u"b"_s), old, 2),
                     threaded(caption(10, 400, u"c"_s), old, 3)};
    const std::optional<QUuid> thread =
        page.connectCaptionThread({page.elements[1].id, page.elements[2].id});
    ASSERT_TRUE(thread);
    EXPECT_NE(*thread, old);
    // The caption left behind keeps its thread and number even though it is now the only member,
    // while the two that moved are numbered afresh from 1.
    EXPECT_EQ(page.elements[0].captionThreadID, old);
    EXPECT_EQ(page.elements[0].captionThreadOrder, 1);
    EXPECT_EQ(page.elements[1].captionThreadID, thread);
    EXPECT_EQ(page.elements[1].captionThreadOrder, 1);
    EXPECT_EQ(page.elements[2].captionThreadOrder, 2);
    EXPECT_EQ(page.elements[2].text, "c"); // texts wait for a reflow
}

TEST_F(CaptionThreadTest, DisconnectingOneMemberDissolvesItsWholeThread)
{
    const QUuid thread = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    ComicElement stray = ComicElement::make(ComicElementKind::balloon, {50, 50});
    // A balloon carrying the thread's ID shows that dissolving goes by that ID and not by the
    // element's kind.
    stray.captionThreadID = thread;
    ComicPage page = ComicPage::blank(1);
    page.elements = {threaded(caption(10, 10, u"one"_s), thread, 1),
                     threaded(caption(10, 200, u"two"_s), thread, 2), stray,
                     threaded(caption(10, 400, u"else"_s), other, 1)};
    // Set to true so that the check for false below proves the flag is cleared rather than merely
    // untouched.
    page.elements.writable(1).captionHasOverflow = true;
    const ComicPage before = page;

    page.disconnectCaptionThread({page.elements[1].id});

    for (qsizetype i : {0, 1, 2}) {
        EXPECT_EQ(page.elements[i].captionThreadID, std::nullopt) << i;
        EXPECT_EQ(page.elements[i].captionThreadOrder, std::nullopt) << i;
        EXPECT_EQ(page.elements[i].captionHasOverflow, false) << i;
        EXPECT_EQ(page.elements[i].text, before.elements[i].text) << i;
    }
    EXPECT_EQ(page.elements[3], before.elements[3]);
}

TEST_F(CaptionThreadTest, AnUnknownThreadLeavesThePageEqual)
{
    const QUuid thread = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);
    // The double space would be collapsed by a reflow, so an equal page shows that none ran on
    // this thread.
    page.elements = {threaded(caption(10, 10, u"one  two"_s, 20, 10), thread, 1),
                     threaded(caption(10, 200, u"three"_s, 20, 10), thread, 2)};
    const ComicPage before = page;
    EXPECT_EQ(page.reflowCaptionThread(QUuid::createUuid()), QString());
    page.reflowCaptionThreadPreservingOverflow(QUuid::createUuid());
    EXPECT_EQ(page, before);
}

// The thread's words run through its captions in thread order (not page order), separated by
// single spaces whatever the user typed between them.
TEST_F(CaptionThreadTest, ReflowJoinsWordsWithSingleSpaces)
{
    const QUuid thread = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);
    // Tabs, line breaks and no-break spaces separate words just as spaces do. The five words fit
    // into the caption numbered 1, which leaves the other two empty.
    page.elements = {threaded(caption(10, 300, u"three\tfour "_s), thread, 2),
                     threaded(caption(10, 10, u" one\n  two\u00A0"_s), thread, 1),
                     threaded(caption(10, 500, u"five"_s), thread, 3)};
    EXPECT_EQ(page.reflowCaptionThread(thread), QString());
    EXPECT_EQ(page.elements[1].text, "one two three four five");
    EXPECT_EQ(page.elements[0].text, "");
    EXPECT_EQ(page.elements[2].text, "");
    for (const ComicElement& e : std::as_const(page.elements))
        EXPECT_EQ(e.captionHasOverflow, false);

    // A thread that already flows is left as it was: no caption is written.
    const ComicPage flowed = page;
    EXPECT_EQ(page.reflowCaptionThread(thread), QString());
    // Equality could not tell an untouched list from one rewritten with the same values; shared
    // storage can.
    EXPECT_TRUE(page.elements.isSharedWith(flowed.elements));
}

// Captions one line high: each takes the words of its line, the rest comes back trimmed and the
// last caption says that text was left over.
TEST_F(MeasuredCaptionThreadTest, ReflowReturnsTheLeftoverAndFlagsTheLastCaption)
{
    const QString words = u"Meanwhile, far below the sleeping city, the heroes crept along the "
                          u"old tunnels towards the river."_s;
    const QUuid thread = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);
    page.elements = {threaded(caption(10, 10, words, 200, 40), thread, 1),
                     threaded(caption(10, 100, {}, 200, 40), thread, 2)};

    const QString leftover = page.reflowCaptionThread(thread);

    const QString first = page.elements[0].text;
    const QString second = page.elements[1].text;
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    ASSERT_FALSE(leftover.isEmpty());
    EXPECT_EQ(leftover, leftover.trimmed());
    // Putting the pieces back together with single spaces must give the original, so no word is
    // lost, doubled or split.
    EXPECT_EQ(first + u' ' + second + u' ' + leftover, words);
    // Laid out in the first caption, the joined text shows only the first part and the space after
    // it, so the next word really had no room there.
    EXPECT_EQ(ComicTextLayout::visibleUTF16Length(first + u' ' + second, page.elements[0]),
              first.size() + 1); // each caption ends at the end of its line
    EXPECT_EQ(page.elements[0].captionHasOverflow, false);
    EXPECT_EQ(page.elements[1].captionHasOverflow, true);

    // Reflowing the result again changes nothing but what comes back.
    ComicPage again = page;
    // Puts the leftover back at the end of the thread, so the second reflow starts from the same
    // words as the first.
    again.elements.writable(1).text += u' ' + leftover;
    EXPECT_EQ(again.reflowCaptionThread(thread), leftover);
    EXPECT_EQ(again, page);
    // The first caption's text came out the same, so that element is not written and stays shared
    // with the earlier page.
    EXPECT_TRUE(again.elements.sharesElementAt(0, page.elements, 0));
}

TEST_F(MeasuredCaptionThreadTest, PreservingTheOverflowAppendsItToTheHighestNumberedCaption)
{
    const QString words = u"Meanwhile, far below the sleeping city, the heroes crept along the "
                          u"old tunnels towards the river."_s;
    const QUuid thread = QUuid::createUuid();
    struct Case {
        const char* what;
        ComicElementList elements;
        qsizetype receiver;
        QString receiverText; // before the overflow
    };
    // Having taken no words, it receives the overflow as its whole text, with no space in front.
    const ComicElement tiny = caption(10, 100, {}, 20, 10); // takes nothing
    Case cases[] = {
        {"after a space", {threaded(caption(10, 10, words, 200, 40), thread, 1),
                           threaded(caption(10, 100, {}, 200, 40), thread, 2)}, 1, {}},
        {"without a space", {threaded(caption(10, 10, words, 200, 40), thread, 1),
                             threaded(tiny, thread, 2)}, 1, {}},
        // Order numbers 2, 2: the reflow fills the later one last, the earlier one receives.
        {"tied numbers", {threaded(caption(10, 10, words, 200, 40), thread, 2),
                          threaded(caption(10, 100, {}, 200, 40), thread, 2)}, 0, {}},
    };
    for (Case& c : cases) {
        ComicPage reflowed = ComicPage::blank(1);
        reflowed.elements = c.elements;
        // A plain reflow of the same captions supplies the expected texts, so no line break is
        // written into the test.
        const QString overflow = reflowed.reflowCaptionThread(thread);
        ASSERT_FALSE(overflow.isEmpty()) << c.what;
        const QString receiverText = reflowed.elements[c.receiver].text;

        ComicPage page = ComicPage::blank(1);
        page.elements = c.elements;
        page.reflowCaptionThreadPreservingOverflow(thread);

        const ComicElement& receiver = page.elements[c.receiver];
        EXPECT_EQ(receiver.text, receiverText.isEmpty() ? overflow : receiverText + u' ' + overflow)
            << c.what;
        EXPECT_EQ(receiver.captionHasOverflow, true) << c.what;
        // 1 - receiver is the index of the other caption, which holds only while each case has
        // exactly two.
        EXPECT_EQ(page.elements[1 - c.receiver].text, reflowed.elements[1 - c.receiver].text)
            << c.what;
    }
    ComicPage fitting = ComicPage::blank(1);
    fitting.elements = {threaded(caption(10, 10, u"All of it fits."_s), thread, 1)};
    // With nothing left over, the text gains no trailing space and the flag stays false.
    fitting.reflowCaptionThreadPreservingOverflow(thread);
    EXPECT_EQ(fitting.elements[0].text, "All of it fits.");
    EXPECT_EQ(fitting.elements[0].captionHasOverflow, false);
}

}
