/*
 * Drives a name-entry sheet the way a user would, with simulated keys and clicks, and checks when
 * it saves and closes. Each test builds a SheetFixture, whose callback appends every name the
 * sheet hands over to a list. An empty list therefore proves that nothing was saved, and
 * visibility shows whether the sheet closed.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Story/SavePageTemplateView.h"

namespace {

// The sheet over a parent window, shown with the name field focused, as the window shows it.
struct SheetFixture {
    // The callback captures this, so a fixture must stay where it was built; a copy or move would
    // leave the sheet writing to the old object's list.
    explicit SheetFixture(const QString& name)
    {
        window.resize(800, 600);
        window.show();
        sheet = std::make_unique<SavePageTemplateView>(
            name, [this](const QString& typed) { saved.append(typed); }, &window);
        sheet->show();
        sheet->activateWindow();
        sheet->nameField()->setFocus();
    }

    // Declared before sheet so that it is destroyed after it; a parent widget deletes the children
    // it still has, which the unique_ptr would then delete again.
    QWidget window;
    std::unique_ptr<SavePageTemplateView> sheet;
    QStringList saved;
};

TEST(SavePageTemplateView, StartsWithTheSuggestedNameAsAWindowModalSheet440Wide)
{
    SheetFixture shown(QStringLiteral("Cover Template"));
    EXPECT_EQ(shown.sheet->name(), "Cover Template");
    EXPECT_EQ(shown.sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(shown.sheet->width(), SavePageTemplateView::sheetWidth);
    EXPECT_EQ(shown.sheet->nameField()->placeholderText(), "Template name");
    EXPECT_TRUE(shown.sheet->saveButton()->isDefault());
    EXPECT_TRUE(shown.sheet->saveButton()->isEnabled());
}

TEST(SavePageTemplateView, ABlankNameDisablesSaveAndReturnDoesNothing)
{
    SheetFixture shown(QStringLiteral("Cover"));
    shown.sheet->nameField()->clear();
    // Three spaces make the field non-empty but still blank, so a plain emptiness check would not
    // pass here.
    QTest::keyClicks(shown.sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(shown.sheet->saveButton()->isEnabled());
    QTest::keyClick(shown.sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(shown.sheet->isVisible());
    EXPECT_TRUE(shown.saved.isEmpty());

    // The text is now three spaces and an x, and one visible character is enough to enable Save
    // again.
    QTest::keyClick(shown.sheet->nameField(), Qt::Key_X);
    EXPECT_TRUE(shown.sheet->saveButton()->isEnabled());
}

TEST(SavePageTemplateView, SaveHandsOverTheNameAsTypedAndCloses)
{
    // Braces are needed: with parentheses this line would declare a function instead of a fixture.
    SheetFixture shown{QString()};
    QSignalSpy accepted(shown.sheet.get(), &QDialog::accepted);
    QTest::keyClicks(shown.sheet->nameField(), QStringLiteral(" x "));
    QTest::mouseClick(shown.sheet->saveButton(), Qt::LeftButton);
    // The outer spaces must survive the sheet; trimming belongs to the library's save, as
    // SaveTrimsTheNameAndCleansThePage checks.
    EXPECT_EQ(shown.saved, QStringList{" x "});
    EXPECT_FALSE(shown.sheet->isVisible());
    EXPECT_EQ(accepted.count(), 1);
}

TEST(SavePageTemplateView, ReturnWithANameSavesAndCloses)
{
    SheetFixture shown(QStringLiteral("Cover Template"));
    QTest::keyClick(shown.sheet->nameField(), Qt::Key_Return);
    EXPECT_EQ(shown.saved, QStringList{"Cover Template"});
    EXPECT_FALSE(shown.sheet->isVisible());
}

TEST(SavePageTemplateView, EscapeAndCancelReportNothing)
{
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancel");
        // Each pass closes its sheet, so the second way out needs a fresh one.
        SheetFixture shown(QStringLiteral("Cover Template"));
        QSignalSpy rejected(shown.sheet.get(), &QDialog::rejected);
        if (byEscape)
            QTest::keyClick(shown.sheet->nameField(), Qt::Key_Escape);
        else
            QTest::mouseClick(shown.sheet->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(shown.saved.isEmpty());
        EXPECT_FALSE(shown.sheet->isVisible());
        EXPECT_EQ(rejected.count(), 1);
    }
}

} // namespace
