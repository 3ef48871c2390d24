/*
 * Tests the parts the inspector's sections are built from: bindings, number parsing and
 * formatting, the slider, the text field and the confirmation box. Most of them need no project,
 * because a Store stands in for the model and counts the writes that reach it through its binding.
 * The counts matter as much as the values: refreshing a control must never write, while an action
 * of the user must write exactly once.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorAlerts.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorTextField.h"
#include "Inspector/LocaleNumberField.h"
#include "Model/ComicPage.h"

namespace {

// A value held by the test, with a count of the writes that reached it.
template <typename T>
struct Store {
    T value{};
    int writes = 0;

    // Both lambdas capture this, so the Store must outlive the binding and every control made from
    // it, and must not be moved in between.
    Binding<T> binding()
    {
        return Binding<T>([this] { return value; },
                          [this](const T& written) {
                              value = written;
                              ++writes;
                          });
    }
};

}

TEST(InspectorBindingsTest, OptionalFieldsReadTheirDefaultAndStorePresentValues)
{
    Store<std::optional<bool>> pinned;
    const Binding<bool> pin = optionalBoolBinding(pinned.binding());
    EXPECT_FALSE(pin.get());
    // Set to true and then to false, the field ends as a present false and does not go back to
    // absent.
    pin.set(true);
    pin.set(false);
    EXPECT_EQ(pinned.value, false);

    Store<std::optional<double>> inset;
    const Binding<double> safeArea = optionalDoubleBinding(inset.binding(), 18);
    EXPECT_EQ(safeArea.get(), 18);
    // Reading the default of 18 does not store it. Setting the same 18 does, although get()
    // returned it already.
    EXPECT_EQ(inset.writes, 0);
    safeArea.set(18);
    EXPECT_EQ(inset.value, 18.0);

    Store<std::optional<qint64>> bubbles;
    EXPECT_EQ(optionalIntBinding(bubbles.binding(), 1).get(), 1);
    optionalIntBinding(bubbles.binding(), 1).set(1);
    EXPECT_EQ(bubbles.value, qint64(1));

    Store<std::optional<ComicShapeOperation>> shape;
    EXPECT_EQ(optionalEnumBinding(shape.binding()).get(), ComicShapeOperation::none);
    // Still absent after the read above.
    EXPECT_FALSE(shape.value);
}

TEST(InspectorBindingsTest, AMemberWriteReplacesTheWholeOwnerOnce)
{
    Store<ComicPage> page;
    page.value.name = QStringLiteral("Page 1");
    page.value.width = 612;
    const Binding<double> width = memberBinding(page.binding(), &ComicPage::width);

    width.set(1224);

    // The member binding reads the page, changes the width in it and sets it back whole: one
    // write, with the name carried along.
    EXPECT_EQ(page.writes, 1);
    EXPECT_EQ(page.value.width, 1224);
    EXPECT_EQ(page.value.name, QStringLiteral("Page 1"));
}

TEST(InspectorBindingsTest, PickerLabelsLowerEveryLetterButTheFirst)
{
    // Only the first letter stays a capital, so the inner one of cleanPaper is lost.
    EXPECT_EQ(pickerLabel(ComicPageTexture::cleanPaper), QStringLiteral("Cleanpaper"));
    // The enumerator ends in an underscore because union is a C++ keyword, and the label must not
    // show it.
    EXPECT_EQ(pickerLabel(ComicShapeOperation::union_), QStringLiteral("Union"));
    EXPECT_EQ(pickerLabel(ComicBlendMode::normal), QStringLiteral("Normal"));
    // An empty string has no first letter to keep and has to come back empty.
    EXPECT_EQ(pickerLabel(QString()), QString());
}

TEST(LocaleNumberFieldTest, FormatsInTheLocaleWithoutNeedlessDigits)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(LocaleNumberField::format(612, english), QStringLiteral("612"));
    EXPECT_EQ(LocaleNumberField::format(1224.5, english), QStringLiteral("1,224.5"));
    EXPECT_EQ(LocaleNumberField::format(1224.5, german), QStringLiteral("1.224,5"));
    // As a double this sum is 0.30000000000000004, so the extra digits have to be rounded away.
    EXPECT_EQ(LocaleNumberField::format(0.1 + 0.2, english), QStringLiteral("0.3"));
    // Rounds to zero and must then lose its sign too, or the field would read "-0".
    EXPECT_EQ(LocaleNumberField::format(-0.0001, english), QStringLiteral("0"));
    EXPECT_EQ(LocaleNumberField::format(-12.25, english), QStringLiteral("-12.25"));
}

TEST(LocaleNumberFieldTest, ParsesInTheLocaleAndRefusesWhatWouldNotOpen)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString origin = QStringLiteral("Enter a number from -100000 to 100000.");
    const QString finite = QStringLiteral("Enter a finite number.");
    // An entry has three outcomes: a value, a refusal with its reason, or neither. The last is for
    // text that is empty or no number.
    struct Case {
        QString text;
        QLocale locale;
        std::optional<NumberFieldLimits> limits;
        std::optional<double> value;
        QString refusal;
    };
    // -1e400 is beyond the range of a double, and its message is the one about finite numbers
    // although limits are given, so that check comes before the limits. -100000 passes and
    // -100000.5 does not: the ends of the range belong to it.
    const QList<Case> cases = {
        {"1,224.5", english, std::nullopt, 1224.5, {}},
        {" 12 ", english, std::nullopt, 12, {}},
        {"12,5", german, std::nullopt, 12.5, {}},
        {"", english, std::nullopt, std::nullopt, {}},
        {"12px", english, std::nullopt, std::nullopt, {}},
        {"-100000", english, NumberFieldLimitsFor::origin, -100000, {}},
        {"-100000.5", english, NumberFieldLimitsFor::origin, std::nullopt, origin},
        {"-inf", english, std::nullopt, std::nullopt, finite},
        {"-1e400", english, NumberFieldLimitsFor::origin, std::nullopt, finite},
        {"3.5", english, NumberFieldLimitsFor::fontSize, std::nullopt, QStringLiteral("Enter a number from 4 to 512.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The locale is passed in, so the result does not depend on the machine that runs the
        // tests.
        const NumberFieldEntry entry = LocaleNumberField::parse(c.text, c.limits, c.locale);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.refusal, c.refusal);
    }
}

TEST(DoubleSliderTest, OnlyTheUsersMovementWritesAndNeverARoundedStoredValue)
{
    Store<double> opacity;
    opacity.value = 0.33333;
    DoubleSlider slider(opacity.binding(), 0, 1);
    slider.refresh();
    // 0.33333 lands between two positions and is shown at 333. The stored value keeps its digits,
    // since refresh only moves the handle.
    EXPECT_EQ(slider.value(), 333);
    EXPECT_EQ(opacity.writes, 0);
    EXPECT_EQ(opacity.value, 0.33333);
    EXPECT_EQ(slider.width(), 120);

    // One step on from 333 is 334, written as 0.334. The finer digits go only now that the user
    // has moved the slider.
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(opacity.writes, 1);
    EXPECT_DOUBLE_EQ(opacity.value, 0.334);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(opacity.value, 1.0);
    slider.refresh();
    EXPECT_EQ(opacity.writes, 2);

    // NaN has no place on the slider, so the handle goes to 0, and the stored NaN is not replaced
    // by that 0.
    opacity.value = std::nan("");
    slider.refresh();
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(opacity.writes, 2);
}

TEST(InspectorTextFieldTest, WritesEachKeystrokeAndLeavesUndoToTheWindow)
{
    Store<QString> name;
    name.value = QStringLiteral("Page");
    QWidget window;
    InspectorTextField field(name.binding(), &window);
    field.refresh();
    EXPECT_EQ(name.writes, 0);

    // The cursor goes to the end so that the keys add to "Page". The space and the digit are two
    // keystrokes and so two writes.
    field.setCursorPosition(field.text().size());
    QTest::keyClicks(&field, QStringLiteral(" 1"));
    EXPECT_EQ(name.writes, 2);
    EXPECT_EQ(name.value, QStringLiteral("Page 1"));

    // The field's own history would bring back "Page " here.
    QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral("Page 1"));
    EXPECT_EQ(name.writes, 2);

    // A change from outside shows after refresh and is not written back as if it had been typed.
    name.value = QStringLiteral("Cover");
    field.refresh();
    EXPECT_EQ(field.text(), QStringLiteral("Cover"));
    EXPECT_EQ(name.writes, 2);
}

TEST(InspectorAlertsTest, AConfirmationRunsItsActionOnlyForTheDestructiveButton)
{
    QWidget window;
    window.show();
    for (const QString& answer : {QStringLiteral("Cancel"), QStringLiteral("Remove Photo")}) {
        int confirmed = 0;
        int closed = 0;
        // A QPointer turns null once the box is deleted, which the last check of the loop uses.
        QPointer<QMessageBox> box = InspectorAlerts::openConfirmation(
            &window, QStringLiteral("Remove this panel photo?"), QStringLiteral("Message"),
            QStringLiteral("Remove Photo"), [&] { ++confirmed; }, [&] { ++closed; });
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(box->isVisible());
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer)
                chosen = button;
        }
        ASSERT_NE(chosen, nullptr);
        // The roles matter as well as the texts, since platforms use them to place the buttons.
        EXPECT_EQ(box->buttonRole(chosen), answer == QStringLiteral("Cancel") ? QMessageBox::RejectRole
                                                                               : QMessageBox::DestructiveRole);
        chosen->click();
        // Deferred deletions wait for an event loop, and none is running here, so they are
        // delivered by hand for all objects.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(confirmed, answer == QStringLiteral("Cancel") ? 0 : 1);
        // The closing callback runs once for either answer, the confirming one only for the
        // destructive button.
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(box.isNull());
    }
}
