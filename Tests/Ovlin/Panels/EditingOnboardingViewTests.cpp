/*
 * Runs the onboarding sheet as a visible dialog and steps through it with clicks and keys. The
 * helpers look widgets up afresh by text, default flag or object name, so a check sees the state
 * after the latest step. Sheet owns the dialog and counts the start callback, which arrives
 * through the event loop after the dialog has finished. Tests therefore process events before they
 * trust the final count, including where it must stay 0.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Panels/EditingOnboardingView.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"

namespace {

// Hidden buttons count as absent, so a null result is how the tests see that a step offers no
// Back. It also means the sheet must be shown before the search.
QPushButton* button(const EditingOnboardingView& view, const QString& title)
{
    for (QPushButton* candidate : view.findChildren<QPushButton*>())
        if (candidate->text() == title && candidate->isVisible())
            return candidate;
    return nullptr;
}

// Goes by the default flag because the button's text changes from "Continue" to "Choose a
// Template" on the last step.
QPushButton* primaryButton(const EditingOnboardingView& view)
{
    for (QPushButton* candidate : view.findChildren<QPushButton*>())
        if (candidate->isDefault())
            return candidate;
    return nullptr;
}

// The widths come in the order findChildren() returns the markers, which the tests expect to be
// the order of the steps.
QList<int> markerWidths(const EditingOnboardingView& view)
{
    QList<int> widths;
    for (const QWidget* marker : view.findChildren<QWidget*>(QStringLiteral("stepMarker")))
        widths.append(marker->width());
    return widths;
}

// A shown sheet and the number of times it started.
struct Sheet {
    // The callback captures this Sheet's address, so a Sheet has to stay where it was built.
    explicit Sheet(QList<EditingOnboardingStep> steps = editingOnboardingSteps())
        : view(std::move(steps), [this] { ++starts; })
    {
        view.show();
        // A widget gets the keyboard focus only in the active window; without this, the checks of
        // Return would have no focus widget to aim at.
        QApplication::setActiveWindow(&view);
    }
    // Declared before `view`, so the counter exists before the dialog that writes to it and is
    // destroyed after it.
    int starts = 0;
    EditingOnboardingView view;
};

// Return as the user presses it: to the widget that has the focus.
void pressReturn(QWidget& window)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, Qt::Key_Return);
}

}

TEST(EditingOnboardingView, IsAFixedWindowModalSheetWithTheFiveSteps)
{
    Sheet sheet;
    EXPECT_EQ(sheet.view.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.view.size(), QSize(620, 460));
    // Equal minimum and maximum sizes are what make the window fixed.
    EXPECT_EQ(sheet.view.minimumSize(), sheet.view.maximumSize());
    EXPECT_EQ(sheet.view.step(), 0);
    ASSERT_EQ(sheet.view.steps().size(), 5);
    EXPECT_EQ(sheet.view.steps()[3].symbol, QStringLiteral("bubble.left.and.bubble.right"));
    EXPECT_EQ(sheet.view.steps()[4].title, QStringLiteral("Preflight and publish"));
    expectIconOnlyControlsLabelled(sheet.view);

    // The button row spans the sheet inside its 40-point margins; the text column is 430 wide
    // and centred.
    QPushButton* skip = button(sheet.view, QStringLiteral("Skip"));
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->geometry().left(), 40);
    // QRect::right() is the last pixel inside the rectangle, hence the 1 taken off: 620 - 40 - 1 =
    // 579.
    EXPECT_EQ(primaryButton(sheet.view)->geometry().right(), 620 - 40 - 1);
    const auto labels = sheet.view.findChildren<QLabel*>();
    const auto text = std::find_if(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == editingOnboardingSteps()[0].text;
    });
    ASSERT_NE(text, labels.end());
    EXPECT_EQ((*text)->width(), 430);
    // The centre is rounded down for the same reason: 430 pixels from 95 end at 524, and (95 +
    // 524) / 2 gives 309.
    EXPECT_EQ((*text)->geometry().center().x(), 310 - 1);
}

TEST(EditingOnboardingView, EachStepShowsItsButtonsAndMarker)
{
    Sheet sheet;
    const struct {
        int step;
        bool back;
        const char* primary;
    } steps[] = {
        {0, false, "Continue"},
        {1, true, "Continue"},
        {2, true, "Continue"},
        {3, true, "Continue"},
        {4, true, "Choose a Template"},
    };
    const auto check = [&](const auto& expected) {
        SCOPED_TRACE(expected.step);
        EXPECT_EQ(sheet.view.step(), expected.step);
        EXPECT_EQ(button(sheet.view, QStringLiteral("Back")) != nullptr, expected.back);
        EXPECT_EQ(primaryButton(sheet.view)->text(), QString::fromLatin1(expected.primary));
        // Five narrow markers, then the current one widened: step 2 expects 8, 8, 28, 8, 8.
        QList<int> widths(5, 8);
        widths[expected.step] = 28;
        EXPECT_EQ(markerWidths(sheet.view), widths);
        const auto labels = sheet.view.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == sheet.view.steps()[expected.step].title;
        }));
    };
    for (const auto& expected : steps) {
        check(expected);
        // The last step is left alone, since its primary button would close the sheet before the
        // way back is tested.
        if (expected.step < 4)
            primaryButton(sheet.view)->click();
    }
    // And back again: the wide marker moves with the step.
    for (int step = 3; step >= 0; --step) {
        button(sheet.view, QStringLiteral("Back"))->click();
        check(steps[step]);
    }
    EXPECT_TRUE(sheet.view.isVisible());
    EXPECT_EQ(sheet.starts, 0);
}

// In a QDialog an auto-default button that gets the focus takes over Return. Here Return must
// still continue, whichever button has the focus.
TEST(EditingOnboardingView, ReturnContinuesEvenWhenSkipHasTheFocus)
{
    Sheet sheet;
    QPushButton* skip = button(sheet.view, QStringLiteral("Skip"));
    skip->setFocus();
    // Without the focus on Skip, Return would go elsewhere and the test could pass without proving
    // anything.
    ASSERT_EQ(QApplication::focusWidget(), skip);
    pressReturn(sheet.view);
    EXPECT_EQ(sheet.view.step(), 1);
    EXPECT_TRUE(sheet.view.isVisible());

    QPushButton* back = button(sheet.view, QStringLiteral("Back"));
    ASSERT_NE(back, nullptr);
    back->setFocus();
    pressReturn(sheet.view);
    // Had Return pressed Back, the step would be 0 here.
    EXPECT_EQ(sheet.view.step(), 2);
}

TEST(EditingOnboardingView, ChooseATemplateClosesAndThenStartsOnce)
{
    Sheet sheet;
    QSignalSpy finished(&sheet.view, &QDialog::finished);
    // Starts at -1 so that a signal that never came cannot be taken for one that came before the
    // start.
    int startsWhenFinished = -1;
    QObject::connect(&sheet.view, &QDialog::finished, [&] { startsWhenFinished = sheet.starts; });
    for (int step = 0; step < 4; ++step)
        primaryButton(sheet.view)->click();
    button(sheet.view, QStringLiteral("Choose a Template"))->click();

    EXPECT_FALSE(sheet.view.isVisible());
    EXPECT_EQ(sheet.view.result(), QDialog::Accepted);
    EXPECT_EQ(finished.count(), 1);
    // The order matters: the sheet is finished first, and the start still waits in the event loop
    // at that point.
    EXPECT_EQ(startsWhenFinished, 0);
    EXPECT_EQ(sheet.starts, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.starts, 1);
    // A second round shows that the start was queued once and does not repeat.
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.starts, 1);
}

TEST(EditingOnboardingView, SkipEscAndCloseCloseWithoutStarting)
{
    const std::function<void(Sheet&)> closings[] = {
        [](Sheet& sheet) { button(sheet.view, QStringLiteral("Skip"))->click(); },
        [](Sheet& sheet) { QTest::keyClick(&sheet.view, Qt::Key_Escape); },
        [](Sheet& sheet) { sheet.view.close(); },
    };
    for (std::size_t index = 0; index < std::size(closings); ++index) {
        SCOPED_TRACE(index);
        // Each way of closing gets a new sheet, because the one before is already finished.
        Sheet sheet;
        for (int step = 0; step < 4; ++step) // on the last step, where the primary would start
            primaryButton(sheet.view)->click();
        QSignalSpy finished(&sheet.view, &QDialog::finished);
        closings[index](sheet);
        EXPECT_FALSE(sheet.view.isVisible());
        EXPECT_EQ(finished.count(), 1);
        // Gives a wrongly queued start the chance to run; without it a count of 0 would mean
        // little.
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet.starts, 0);
    }
}

// Step 0 is both first and last here, so it must have no Back, one wide marker and the closing
// button's text, and Return must finish the sheet.
TEST(EditingOnboardingView, WithOneStepTheFirstStepIsTheLast)
{
    Sheet sheet({editingOnboardingSteps()[2]});
    EXPECT_EQ(button(sheet.view, QStringLiteral("Back")), nullptr);
    EXPECT_EQ(primaryButton(sheet.view)->text(), QStringLiteral("Choose a Template"));
    EXPECT_EQ(markerWidths(sheet.view), QList<int>{28});
    pressReturn(sheet.view);
    EXPECT_FALSE(sheet.view.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.starts, 1);
}
