/*
 * Checks the inspector sections for balloon tails, captions and lettering, mostly by clicking or
 * keying their controls and reading the element back from page(0). The undo stack is watched
 * alongside: showing default values must add no step, and an edit must add an exact number of
 * them. Many fields are optional, and the tests keep an unset value apart from a stored one, since
 * a control can show a default that the element does not hold. A section returned by showSelected
 * is used on while the selection moves within the same project, so its rows must follow.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Inspector/BalloonTailSection.h"
#include "Inspector/CaptionStylingSection.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorStepper.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/LetteringLayoutSection.h"
#include "Ovlin/Inspector/InspectorTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

using Kind = ComicElementKind;

class TextSectionsTest : public InspectorTest {
protected:
    // The caller names both the section class and its slot, and the cast is unchecked, so the two
    // must belong together. The index is a position in elements, which must hold the kind of
    // element that the section serves.
    template <typename Section>
    Section& showSelected(const ComicElementList& elements, qsizetype index, InspectorSectionSlot slot)
    {
        InspectorView& view = showInspector(projectWith(elements));
        controller->state().setSelectedElementID(elements[index].id);
        QApplication::processEvents();
        return *static_cast<Section*>(view.section(slot));
    }
    // Runs the events after the click, so that enabled states and rows have caught up before the
    // next check or click.
    static void click(QAbstractButton* button)
    {
        button->click();
        QApplication::processEvents();
    }
    static ComicElement sized(Kind kind, CanvasSize size)
    {
        ComicElement made = ComicElement::make(kind, {200, 200});
        made.frame.size = size;
        return made;
    }
};

// Gives the anchors in stored order. An unset list and a present empty one both come out empty
// here, although the plus button treats them differently, so a test that cares must set
// balloonTails itself.
QList<double> anchors(const ComicElement& element)
{
    QList<double> values;
    for (const ComicBalloonTail& tail : element.balloonTails.value_or(QList<ComicBalloonTail>()))
        values.append(tail.anchor);
    return values;
}

}

TEST_F(TextSectionsTest, TailButtonsAddAtTheirAnchorsUpToTwelveAndRemoveTheLast)
{
    ComicElement balloon = ComicElement::make(Kind::balloon, {200, 200});
    balloon.balloonTails.reset();
    auto& section = showSelected<BalloonTailSection>({balloon}, 0, InspectorSectionSlot::balloonTail);
    EXPECT_EQ(section.tailCount()->text(), u"0"_s);
    EXPECT_FALSE(section.minusButton()->isEnabled());
    EXPECT_EQ(section.plusButton()->toolTip(), u"Add balloon tail"_s);
    EXPECT_EQ(section.minusButton()->accessibleName(), u"Remove balloon tail"_s);

    click(section.plusButton());
    // With the list unset, the first click leaves two tails, not one. Their first anchor, 0.38, is
    // also what the position slider shows when no anchor is stored.
    EXPECT_EQ(anchors(page(0).elements[0]), (QList<double>{0.38, 0.45}));
    click(section.plusButton());
    click(section.plusButton());
    EXPECT_EQ(anchors(page(0).elements[0]).mid(2), (QList<double>{0.65, 0.85}));
    // The button's own disabling ends the loop: four tails are there already, and eight more
    // clicks reach twelve. Were the limit lost, this would not end.
    while (section.plusButton()->isEnabled())
        click(section.plusButton());
    EXPECT_EQ(anchors(page(0).elements[0]).size(), 12);
    EXPECT_EQ(anchors(page(0).elements[0]).last(), 0.85);
    EXPECT_EQ(section.tailCount()->text(), u"12"_s);
    // Each click is one undo step: the first brought two tails and the ten others one each, 2 + 10
    // = 12 tails in 11 steps.
    EXPECT_EQ(stack->count(), 11);

    // Index 10 is the eleventh of twelve tails, so it must be the last one once the twelfth is
    // removed.
    const QUuid secondLast = page(0).elements[0].balloonTails->at(10).id;
    click(section.minusButton());
    EXPECT_EQ(page(0).elements[0].balloonTails->last().id, secondLast);

    // A present empty list starts at 0.25; a single tail cannot be removed.
    balloon.balloonTails = QList<ComicBalloonTail>();
    auto& empty = showSelected<BalloonTailSection>({balloon}, 0, InspectorSectionSlot::balloonTail);
    click(empty.plusButton());
    EXPECT_EQ(anchors(page(0).elements[0]), QList<double>{0.25});
    EXPECT_FALSE(empty.minusButton()->isEnabled());
}

TEST_F(TextSectionsTest, TheTailControlsShowDefaultsAndFollowPanelListsThePanels)
{
    ComicElement balloon = ComicElement::make(Kind::balloon, {200, 200});
    balloon.balloonBubbleCount.reset();
    balloon.balloonTailAnchor.reset();
    balloon.balloonTailLength.reset();
    balloon.balloonTailWidth.reset();
    const ComicElement first = ComicElement::make(Kind::panel, {100, 100});
    const ComicElement second = ComicElement::make(Kind::panel, {300, 100});
    const ComicElement caption = ComicElement::make(Kind::caption, {100, 300});
    const ComicElement third = ComicElement::make(Kind::panel, {300, 300});
    // A fresh id matches none of the panels, as if the balloon followed one that is gone.
    balloon.attachedPanelID = QUuid::createUuid();
    auto& section = showSelected<BalloonTailSection>({first, second, balloon, caption, third}, 2,
                                                     InspectorSectionSlot::balloonTail);
    // Filling the controls with defaults must not write them to the element.
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(section.bubblesStepper()->value(), 1);
    // Both sides are slider positions, so the default goes through the same conversion as the
    // shown value and rounding cannot part them.
    EXPECT_EQ(section.positionSlider()->value(), section.positionSlider()->positionOf(0.38));
    EXPECT_EQ(section.lengthSlider()->value(), section.lengthSlider()->positionOf(0.22));
    EXPECT_EQ(section.thicknessSlider()->value(), section.thicknessSlider()->positionOf(0.28));

    QComboBox* follow = section.followPanelPicker();
    QStringList entries;
    for (int i = 0; i < follow->count(); ++i)
        entries.append(follow->itemText(i));
    // The numbers count panels alone, in page order: the third panel is the fifth element, after
    // the balloon and the caption, yet it is Panel 3.
    EXPECT_EQ(entries, (QStringList{u"None"_s, u"Panel 1"_s, u"Panel 2"_s, u"Panel 3"_s}));
    EXPECT_EQ(follow->currentIndex(), -1); // a stale id shows no entry
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test emits
    // it itself. Entry 0 is None, which makes entry 2 the second panel.
    follow->activated(2);
    EXPECT_EQ(page(0).elements[2].attachedPanelID, std::optional<QUuid>(second.id));
    follow->activated(0);
    EXPECT_EQ(page(0).elements[2].attachedPanelID, std::nullopt);

    // The stepper stops at its ends.
    QTest::keyClick(section.bubblesStepper(), Qt::Key_Down);
    // The stepper shows 1 for an unset count, and pressing Down there must leave the count unset
    // instead of storing that 1.
    EXPECT_EQ(page(0).elements[2].balloonBubbleCount, std::nullopt);
    section.bubblesStepper()->setValue(12);
    QTest::keyClick(section.bubblesStepper(), Qt::Key_Up);
    EXPECT_EQ(page(0).elements[2].balloonBubbleCount, 12);
}

// The warning follows the character count against the frame, and also the text layout the page
// prints with: a text well under the count that the layout cuts warns as well.
TEST_F(TextSectionsTest, TheOverflowWarningCountsGraphemesAndFollowsThePrintedLayout)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<double> fontSize;
        bool warns;
    };
    const QString emoji = u"👍🏽"_s; // a thumb and its skin tone: one grapheme, four UTF-16 units
    // Letters small enough for the layout to hold every one, so that only the count speaks.
    const double small = 6;
    const QString cutSentence = u"The rain kept falling on the old town while we waited inside"_s;
    // The frame holds 113 graphemes. In the third case 112 letters and the emoji make exactly 113,
    // but 116 UTF-16 units, so counting units would warn wrongly. The sentence has 60 characters,
    // well below 113, so its warning can come only from the layout at the unset font size.
    const QList<Case> cases{
        {"at the capacity", QString(113, u'a'), small, false},
        {"one over the capacity", QString(114, u'a'), small, true},
        {"graphemes, not UTF-16 units", QString(112, u'a') + emoji, small, false},
        {"60 characters the layout cuts", cutSentence, std::nullopt, true},
        {"a short text that fits", u"Short"_s, std::nullopt, false},
    };
    for (const Case& c : cases) {
        ComicElement caption = sized(Kind::caption, {220, 72});
        caption.text = c.text;
        caption.fontSize = c.fontSize;
        EXPECT_EQ(CaptionStylingSection::mayOverflow(caption), c.warns) << c.name;
    }
    EXPECT_EQ(CaptionStylingSection::graphemeCount(emoji), 1);
    EXPECT_EQ(CaptionStylingSection::overflowCapacity({220, 72}), 113);
    // By area alone this frame would get about 11 characters (1600 / 15840 of 113), so 20 shows
    // that small frames are granted more than their share.
    EXPECT_EQ(CaptionStylingSection::overflowCapacity({40, 40}), 20);

    // One caption for each outcome: the first warns because the layout cuts it, the second because
    // of its stored flag although the same short text fits in the third, which does not warn.
    ComicElement cut = sized(Kind::caption, {220, 72});
    cut.text = cutSentence;
    ComicElement flagged = sized(Kind::caption, {220, 72});
    flagged.text = u"Short"_s;
    flagged.captionHasOverflow = true;
    ComicElement fitting = sized(Kind::caption, {220, 72});
    fitting.text = u"Short"_s;
    auto& section = showSelected<CaptionStylingSection>({cut, flagged, fitting}, 0, InspectorSectionSlot::captionStyling);
    EXPECT_TRUE(section.showsRow(section.overflowWarning()));
    for (const auto& [element, warns] : {std::pair{flagged, true}, std::pair{fitting, false}}) {
        controller->state().setSelectedElementID(element.id);
        QApplication::processEvents();
        EXPECT_EQ(section.showsRow(section.overflowWarning()), warns) << element.text.toStdString();
    }
}

TEST_F(TextSectionsTest, TheThreadToggleWritesTwiceEachWayAndTheOrderStopsAtItsEnds)
{
    ComicElement caption = ComicElement::make(Kind::caption, {200, 200});
    auto& section = showSelected<CaptionStylingSection>({caption}, 0, InspectorSectionSlot::captionStyling);
    EXPECT_FALSE(section.showsRow(section.orderStepper()));
    EXPECT_FALSE(section.showsRow(section.flowButton()));

    click(section.threadToggle());
    const ComicElement connected = page(0).elements[0];
    ASSERT_TRUE(connected.captionThreadID);
    EXPECT_EQ(connected.captionThreadOrder, 1);
    // Connecting takes two undo steps, with a thread id and an order both newly stored.
    EXPECT_EQ(stack->count(), 2);
    EXPECT_TRUE(section.showsRow(section.orderStepper()));
    EXPECT_TRUE(section.showsRow(section.flowButton()));

    QTest::keyClick(section.orderStepper(), Qt::Key_Down);
    EXPECT_EQ(page(0).elements[0].captionThreadOrder, 1);
    section.orderStepper()->setValue(99);
    QTest::keyClick(section.orderStepper(), Qt::Key_Up);
    EXPECT_EQ(page(0).elements[0].captionThreadOrder, 99);

    // The stepper edits above have added steps of their own, so the count is taken again before
    // disconnecting.
    const int steps = stack->count();
    click(section.threadToggle());
    EXPECT_EQ(page(0).elements[0].captionThreadID, std::nullopt);
    EXPECT_EQ(page(0).elements[0].captionThreadOrder, std::nullopt);
    EXPECT_EQ(stack->count(), steps + 2);
    EXPECT_FALSE(section.showsRow(section.orderStepper()));
}

TEST_F(TextSectionsTest, AFlowThatDoesNotFitLeavesTheRestOnTheLastCaptionFlagged)
{
    const QUuid thread = QUuid::createUuid();
    ComicElement first = sized(Kind::caption, {60, 30});
    ComicElement second = sized(Kind::caption, {60, 30});
    first.captionThreadID = second.captionThreadID = thread;
    first.captionThreadOrder = 1;
    second.captionThreadOrder = 2;
    // Forty words and 39 spaces make 199 characters, more than two frames of 60 by 30 can hold.
    first.text = QStringList(40, u"word"_s).join(u' ');
    second.text = QString();
    auto& section = showSelected<CaptionStylingSection>({first, second}, 0, InspectorSectionSlot::captionStyling);
    click(section.flowButton());
    // The flow is one undo step, although it deals the text out over the thread.
    EXPECT_EQ(stack->count(), 1);
    const ComicElement last = page(0).elements[1];
    EXPECT_EQ(last.captionHasOverflow, true);
    // What does not fit is kept in the last caption, down to the final word, and flagged instead
    // of being cut off.
    EXPECT_TRUE(last.text.endsWith(u"word"_s));
    controller->state().setSelectedElementID(last.id);
    QApplication::processEvents();
    EXPECT_TRUE(section.showsRow(section.overflowWarning()));
}

TEST_F(TextSectionsTest, PathButtonsShowOnlyOnAPathAndReverseTheStraightPreset)
{
    ComicElement lettering = ComicElement::make(Kind::lettering, {200, 200});
    lettering.letteringMode.reset();
    lettering.letteringLineSpacing.reset();
    lettering.letteringShear.reset();
    lettering.letteringDepth.reset();
    lettering.letteringWarp.reset();
    lettering.glyphTiltDegrees.reset();
    auto& section = showSelected<LetteringLayoutSection>({lettering}, 0, InspectorSectionSlot::letteringLayout);
    EXPECT_EQ(section.modePicker()->currentText(), u"Block"_s);
    EXPECT_FALSE(section.showsPathRow());
    struct Shown {
        DoubleSlider* slider;
        double value;
    };
    // These are the values shown for the unset fields; a slider that started elsewhere would
    // misstate how the lettering is laid out.
    for (const Shown& shown : {Shown{section.lineSpacingSlider(), 2}, Shown{section.shearSlider(), 0.12},
                               Shown{section.depthSlider(), 4}, Shown{section.warpSlider(), 0},
                               Shown{section.tiltSlider(), 0}})
        EXPECT_EQ(shown.slider->value(), shown.slider->positionOf(shown.value)) << shown.value;
    EXPECT_EQ(stack->count(), 0);

    section.modePicker()->activated(2);
    EXPECT_EQ(page(0).elements[0].letteringMode, ComicLetteringMode::path);
    EXPECT_TRUE(section.showsPathRow());
    // Changing the mode alone does not enable Reverse; applying a preset does.
    EXPECT_FALSE(section.reverseButton()->isEnabled());
    click(section.straightButton());
    ASSERT_TRUE(section.reverseButton()->isEnabled());
    click(section.reverseButton());
    // Reversing keeps the points and turns their order round: the line now runs from 0.92 back to
    // 0.08 at the same height of 0.52.
    EXPECT_EQ(page(0).elements[0].letteringPath, (QList<CanvasPoint>{{0.92, 0.52}, {0.08, 0.52}}));
    click(section.curvedButton());
    EXPECT_EQ(page(0).elements[0].letteringPath, LetteringLayoutSection::curvedPath());

    section.modePicker()->activated(0);
    EXPECT_FALSE(section.showsPathRow());
    // Leaving path mode hides the buttons but keeps the path, so it is still there if the mode is
    // chosen again.
    EXPECT_EQ(page(0).elements[0].letteringPath, LetteringLayoutSection::curvedPath());
}
