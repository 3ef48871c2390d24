/*
 * Checks the export sheet as a dialog: its opening state, its two action buttons, its keys, and
 * the rows that appear or vanish with the choices made. A choice changes the model, the model's
 * preflight yields the issues, and those decide the rows shown and whether Print and Export are
 * enabled. A click that goes through reaches a callback with the options and closes the sheet.
 * Page indices in the options count from zero, while the texts and the typed ranges count from
 * one. The Sheet harness supplies the project and records the callbacks.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ExportCenter/ExportIssueRow.h"
#include "ExportCenter/ExportSection.h"
#include "ExportCenter/ExportStepper.h"
#include "ExportCenter/ExportTile.h"
#include "Ovlin/ExportCenter/ExportCenterSheet.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"

using namespace ExportCenterTest;

TEST(ExportCenterView, OpensAsAFixedSheetWithTheInitialChoices)
{
    Sheet sheet(pagesProject(12));
    ExportCenterView& view = *sheet.view;
    EXPECT_EQ(view.windowModality(), Qt::WindowModal);
    EXPECT_EQ(view.size(), QSize(820, 760));
    // Equal minimum and maximum sizes are what keep the user from resizing the sheet.
    EXPECT_EQ(view.minimumSize(), view.maximumSize());

    EXPECT_EQ(sheet.exportButton()->text(), QStringLiteral("Export PDF…"));
    EXPECT_TRUE(sheet.exportButton()->isDefault());
    // A QPushButton inside a dialog is autoDefault unless told otherwise, and such a button takes
    // Return while it has the focus. Each of the others must have that switched off so that Return
    // keeps meaning Export.
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (button != sheet.exportButton()) {
            EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        }
    }
    EXPECT_EQ(sheet.highlightedPreset(), QStringLiteral("Professional Print"));
    EXPECT_FALSE(sheet.shows(sheet.section(QStringLiteral("Format"))));
    EXPECT_FALSE(sheet.shows(sheet.section(QStringLiteral("Book Details"))));
    EXPECT_EQ(sheet.text("selectionValue"), QStringLiteral("All 12 pages"));
    EXPECT_FALSE(sheet.shows(sheet.child<QLineEdit>("pageRangeField")));
    // The range field is filled in while still hidden, so a switch to the range scope starts from
    // all pages and not from an empty text.
    EXPECT_EQ(sheet.child<QLineEdit>("pageRangeField")->text(), QStringLiteral("1-12"));
    EXPECT_EQ(sheet.section(QStringLiteral("Preflight"))->systemImage(), QStringLiteral("checkmark.seal"));
    // The good news is a row as well, so a project without issues shows one row, not none.
    EXPECT_EQ(sheet.shownRows().size(), 1);
    EXPECT_EQ(sheet.shownRows()[0]->message(), QStringLiteral("Ready to export 12 page(s)."));
    EXPECT_TRUE(sheet.printButton()->isEnabled());
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
    expectIconOnlyControlsLabelled(view);
}

TEST(ExportCenterView, ChoicesAreForgottenBetweenOpenings)
{
    const ComicProject project = pagesProject(12);
    // The temporary Sheet lives until the end of this statement, and the options are copied out of
    // it before it is destroyed.
    ComicExportOptions initial = Sheet(project).view->model().options();
    {
        Sheet sheet(project);
        sheet.pressPreset(QStringLiteral("Webtoon"));
        sheet.chooseScope(ExportPageScope::range);
        sheet.typeRange(QStringLiteral("3"));
        sheet.pressFormat(QStringLiteral("EPUB"));
        QTest::keyClicks(sheet.child<QLineEdit>("titleField"), QStringLiteral(" Two"));
        // Guards the comparison after reopening: if the choices above had not changed the options,
        // finding the initial ones again would prove nothing.
        ASSERT_NE(sheet.view->model().options(), initial);
        Sheet::click(sheet.child<QPushButton>("cancelButton"));
        EXPECT_FALSE(sheet.view->isVisible());
        EXPECT_EQ(sheet.view->result(), QDialog::Rejected);
        EXPECT_FALSE(sheet.calledBack());
    }
    // The first sheet has been destroyed at the end of its block, so the new one shares nothing
    // with it but the project.
    Sheet reopened(project);
    EXPECT_EQ(reopened.view->model().options(), initial);
    EXPECT_EQ(reopened.view->model().pageRange, QStringLiteral("1-12"));
    EXPECT_EQ(reopened.view->model().exportTitle, QStringLiteral("Night Market"));
    EXPECT_EQ(reopened.highlightedPreset(), QStringLiteral("Professional Print"));
    EXPECT_FALSE(reopened.shows(reopened.section(QStringLiteral("Format"))));
}

TEST(ExportCenterView, AProjectWithoutPagesBlocksBothButtons)
{
    Sheet sheet(pagesProject(0));
    // With no pages the range text is empty, not a range such as 1-0.
    EXPECT_EQ(sheet.view->model().pageRange, QString());
    EXPECT_FALSE(sheet.printButton()->isEnabled());
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    EXPECT_EQ(sheet.section(QStringLiteral("Preflight"))->systemImage(), QStringLiteral("xmark.octagon"));
    ASSERT_EQ(sheet.shownRows().size(), 1);
    ExportIssueRow* row = sheet.shownRows()[0];
    EXPECT_EQ(row->message(), QStringLiteral("No valid pages are selected."));
    EXPECT_EQ(row->look().symbolName, QStringLiteral("xmark.octagon.fill"));
    // The message concerns the selection as a whole and no single element, so there is nothing to
    // move or to select and both row buttons stay hidden.
    EXPECT_FALSE(sheet.shows(row->fixButton()));
    EXPECT_FALSE(sheet.shows(row->showButton()));
}

TEST(ExportCenterView, TheFormatTilesNameTheExportButtonAndKeepThePreset)
{
    Sheet sheet(pagesProject(1));
    const struct {
        const char* tile;
        const char* button;
        const char* detail;
    } formats[] = {
        {"PNG", "Export PNG…", "Lossless page images with crisp text and graphics."},
        {"JPEG", "Export JPEG…", "Compact page images for the web, messages, and social sharing."},
        {"TIFF", "Export TIFF…", "High-fidelity page images for professional image workflows."},
        {"EPUB", "Export EPUB…", "A fixed-layout EPUB 3 book for compatible readers."},
        {"CBZ", "Export CBZ…", "A comic book archive for CBZ readers."},
        {"PDF", "Export PDF…", "A print-ready, multi-page document."},
    };
    // PDF stands last in the table because the sheet already opens on it. Coming after CBZ, its
    // press is a real change that the button text has to follow.
    for (const auto& format : formats) {
        sheet.pressFormat(QString::fromUtf8(format.tile));
        EXPECT_EQ(sheet.exportButton()->text(), QString::fromUtf8(format.button));
        EXPECT_EQ(sheet.text("formatDetail"), QString::fromUtf8(format.detail));
        EXPECT_TRUE(sheet.tile("formatTile", QString::fromUtf8(format.tile))->isSelected());
        EXPECT_EQ(sheet.tile("formatTile", QString::fromUtf8(format.tile))->accessibleName(),
                  QStringLiteral("Export as ") + QString::fromUtf8(format.tile));
    }
    // Six format presses later the highlight is still the one the sheet opened with.
    EXPECT_EQ(sheet.highlightedPreset(), QStringLiteral("Professional Print"));
}

TEST(ExportCenterView, PrintAndExportHandOverTheOptionsShownThenClose)
{
    ComicProject project = pagesProject(4);
    project.documentSettings = ComicDocumentSettings{};
    project.documentSettings->author = QStringLiteral("Ada");
    // Index 2 is the third of the four pages, so the current scope must yield exactly that index.
    Sheet printing(project, 2);
    printing.pressFormat(QStringLiteral("JPEG"));
    printing.chooseScope(ExportPageScope::current);
    // Copied before the click, as the state that the callback's argument is compared with.
    const ComicExportOptions shown = printing.view->model().options();
    Sheet::click(printing.printButton());
    ASSERT_EQ(printing.prints.size(), 1);
    ComicExportOptions expected = shown;
    // Print replaces only the format: the sheet shows JPEG, the callback receives PDF, and the
    // remaining options have to equal those on the sheet.
    expected.format = ComicExportFormat::pdf;
    EXPECT_EQ(printing.prints[0], expected);
    EXPECT_EQ(printing.prints[0].pageIndices, QList<qint64>({2}));
    EXPECT_EQ(printing.prints[0].metadata.author, QStringLiteral("Ada"));
    EXPECT_FALSE(printing.view->isVisible());
    EXPECT_TRUE(printing.exports.isEmpty());

    Sheet exporting(project);
    exporting.pressFormat(QStringLiteral("TIFF"));
    Sheet::click(exporting.exportButton());
    ASSERT_EQ(exporting.exports.size(), 1);
    // The Sheet still owns the closed view, so its model can be read after the export.
    EXPECT_EQ(exporting.exports[0], exporting.view->model().options());
    EXPECT_EQ(exporting.exports[0].format, ComicExportFormat::tiff);
    // All pages are expressed by an absent list, not by the indices 0 to 3. An empty list would
    // mean something else, namely no page at all.
    EXPECT_EQ(exporting.exports[0].pageIndices, std::nullopt);
    EXPECT_FALSE(exporting.view->isVisible());
}

TEST(ExportCenterView, BothButtonsFollowThePreflightOfTheFormatShown)
{
    // 20,000 points at 300 dpi is far past the raster limit; a PDF has none.
    Sheet sheet(pagesProject(1, 20000, 792));
    EXPECT_TRUE(sheet.printButton()->isEnabled());
    // At 72 points to the inch the page becomes 20,000 / 72 × 300, about 83,333 pixels wide,
    // against a limit of 12,000.
    sheet.pressFormat(QStringLiteral("JPEG"));
    // Print hands over a PDF whatever format is chosen, yet it is disabled here: both buttons go
    // by the preflight of the format on the sheet.
    EXPECT_FALSE(sheet.printButton()->isEnabled());
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    ASSERT_FALSE(sheet.shownRows().isEmpty());
    EXPECT_EQ(sheet.shownRows()[0]->message(),
              QStringLiteral("Page 1 would exceed the 12,000-pixel export limit. Lower the resolution or bleed."));
    // The issue concerns the page and not an element, so the row has nothing to select on the
    // canvas.
    EXPECT_FALSE(sheet.shows(sheet.shownRows()[0]->showButton()));
    sheet.pressFormat(QStringLiteral("PDF"));
    EXPECT_TRUE(sheet.printButton()->isEnabled());
}

TEST(ExportCenterView, ReturnExportsOnlyWhileEnabledAndEscapeCallsNothing)
{
    Sheet blocked(pagesProject(3));
    blocked.chooseScope(ExportPageScope::range);
    // The project has pages 1 to 3, so 7 selects nothing and Export is disabled.
    blocked.typeRange(QStringLiteral("7"));
    ASSERT_FALSE(blocked.exportButton()->isEnabled());
    // The key goes to the range field, which typeRange left focused, and travels from there to the
    // dialog, where a disabled default button must not fire.
    press(*blocked.view, Qt::Key_Return);
    EXPECT_TRUE(blocked.view->isVisible());
    EXPECT_FALSE(blocked.calledBack());

    // The same sheet is used on purpose: it has to recover once the range is valid again. Page 2
    // as typed becomes index 1 in the options.
    blocked.typeRange(QStringLiteral("2"));
    ASSERT_EQ(QApplication::focusWidget(), blocked.child<QLineEdit>("pageRangeField"));
    press(*blocked.view, Qt::Key_Return);
    ASSERT_EQ(blocked.exports.size(), 1);
    EXPECT_EQ(blocked.exports[0].pageIndices, QList<qint64>({1}));
    EXPECT_FALSE(blocked.view->isVisible());

    Sheet escaping(pagesProject(3));
    // Escape has to close the sheet even with the focus on Print, and without triggering that
    // button.
    escaping.child<QPushButton>("printButton")->setFocus();
    press(*escaping.view, Qt::Key_Escape);
    EXPECT_FALSE(escaping.view->isVisible());
    EXPECT_EQ(escaping.view->result(), QDialog::Rejected);
    EXPECT_FALSE(escaping.calledBack());
}

TEST(ExportCenterView, ThePagesCardFollowsScopeAndFormat)
{
    Sheet sheet(pagesProject(1));
    // No current page was passed to the Sheet, and the scope still names page 1.
    sheet.chooseScope(ExportPageScope::current);
    EXPECT_EQ(sheet.text("selectionValue"), QStringLiteral("Page 1"));
    sheet.chooseScope(ExportPageScope::all);
    EXPECT_EQ(sheet.text("selectionValue"), QStringLiteral("All 1 pages"));
    // The PDF chosen at the start is a single document, so the image delivery picker has no place
    // until an image format is picked.
    EXPECT_FALSE(sheet.shows(sheet.child<QComboBox>("imageDeliveryPicker")));

    sheet.pressFormat(QStringLiteral("TIFF"));
    EXPECT_TRUE(sheet.shows(sheet.child<QComboBox>("imageDeliveryPicker")));
    EXPECT_FALSE(sheet.shows(sheet.child<QComboBox>("webtoonWidthPicker")));
    EXPECT_EQ(sheet.text("packagingDescription"),
              QStringLiteral("A single selected page is saved as a direct TIFF file."));
    sheet.choose("imageDeliveryPicker", int(ComicRasterPackaging::zipArchive));
    EXPECT_EQ(sheet.text("packagingDescription"),
              QStringLiteral("Selected pages are named by page number and collected in one ZIP file."));

    // A typed range survives a switch of scope and back.
    sheet.chooseScope(ExportPageScope::range);
    EXPECT_TRUE(sheet.shows(sheet.child<QLineEdit>("pageRangeField")));
    // Neither part names a page of this one-page project, so the count is 0. The text itself is
    // left as typed and not tidied up or reset.
    sheet.typeRange(QStringLiteral("x, 9"));
    EXPECT_EQ(sheet.text("summaryPages"), QStringLiteral("0"));
    sheet.chooseScope(ExportPageScope::all);
    sheet.chooseScope(ExportPageScope::range);
    EXPECT_EQ(sheet.child<QLineEdit>("pageRangeField")->text(), QStringLiteral("x, 9"));
    EXPECT_EQ(sheet.view->model().pageRange, QStringLiteral("x, 9"));
}

TEST(ExportCenterView, TheRasterRowsKeepTheirValuesWhileHidden)
{
    Sheet sheet(pagesProject(2));
    sheet.pressPreset(QStringLiteral("Webtoon"));
    ExportStepper* spacing = sheet.child<ExportStepper>("pageSpacingStepper");
    EXPECT_TRUE(sheet.shows(spacing));
    EXPECT_EQ(spacing->text(), QStringLiteral("48 px"));
    Sheet::click(spacing->increaseButton());
    // One press adds 8, taking the preset's 48 to 56.
    EXPECT_EQ(sheet.view->model().interPageSpacing, 56);
    // From 56 the limit of 200 is reached after 18 presses, since 18 × 8 = 144. The button is then
    // disabled, and click() on a disabled button does nothing, so the remaining presses cannot go
    // past it.
    for (int press = 0; press < 30; ++press)
        spacing->increaseButton()->click();
    EXPECT_EQ(sheet.view->model().interPageSpacing, 200);
    EXPECT_FALSE(spacing->increaseButton()->isEnabled());
    sheet.choose("webtoonWidthPicker", 2000);

    sheet.pressFormat(QStringLiteral("EPUB"));
    EXPECT_FALSE(sheet.shows(spacing));
    // PNG brings the spacing row back because a format tile leaves the strip arrangement of the
    // Webtoon preset alone. The values set before the row was hidden must come back with it.
    sheet.pressFormat(QStringLiteral("PNG"));
    EXPECT_TRUE(sheet.shows(spacing));
    EXPECT_EQ(spacing->text(), QStringLiteral("200 px"));
    EXPECT_EQ(sheet.child<QComboBox>("webtoonWidthPicker")->currentText(), QStringLiteral("2000 px"));

    // A preset tile does change the arrangement, so the strip's row gives way to the carousel's
    // size picker.
    sheet.pressPreset(QStringLiteral("Social Carousel"));
    EXPECT_FALSE(sheet.shows(spacing));
    EXPECT_TRUE(sheet.shows(sheet.child<QComboBox>("carouselSizePicker")));
    EXPECT_EQ(sheet.child<QComboBox>("carouselSizePicker")->currentText(), QStringLiteral("1080 \u00D7 1080 px"));
}

TEST(ExportCenterView, IssueRowsOfferFixAndShowByIssue)
{
    ComicProject project = pagesProject(1);
    // The panel spans x 580 to 680 and so crosses the right edge of the page.
    const ComicElement sticking = addPanel(project, {580, 100, 100, 100});
    Sheet sheet(project);
    ASSERT_EQ(sheet.shownRows().size(), 1);
    ExportIssueRow* row = sheet.shownRows()[0];
    EXPECT_EQ(row->message(), QStringLiteral("An element on page 1 extends beyond the bleed area."));
    EXPECT_EQ(row->look().symbolName, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(row->look().color, issueLook(ComicPreflightSeverity::warning).color);
    EXPECT_TRUE(sheet.shows(row->fixButton()));
    EXPECT_TRUE(sheet.shows(row->showButton()));
    EXPECT_EQ(row->fixButton()->toolTip(), QStringLiteral("Move this element fully inside its page"));
    EXPECT_EQ(row->showButton()->toolTip(), QStringLiteral("Select this item on the canvas"));
    // A warning leaves the export enabled, and the card keeps its seal icon. Only errors change
    // both.
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
    EXPECT_EQ(sheet.section(QStringLiteral("Preflight"))->systemImage(), QStringLiteral("checkmark.seal"));

    // The view itself stays open after Show, so the same row can be used again below. Closing the
    // center is left to the window that receives the callback.
    Sheet::click(row->showButton());
    ASSERT_EQ(sheet.located.size(), 1);
    EXPECT_EQ(sheet.located[0].elementID, sticking.id);

    // Fix goes to the presenter; the sheet stays and shows the project as it now is.
    Sheet::click(row->fixButton());
    ASSERT_EQ(sheet.fixed.size(), 1);
    // The issue ID is built from its kind and the element's UUID, in upper case and without
    // braces. A change of either part breaks this match.
    EXPECT_EQ(sheet.fixed[0].id, QStringLiteral("overflow-") + sticking.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(sheet.view->isVisible());
    // The rows are fetched again, because the list now reflects the moved element and the earlier
    // row pointer must not be relied on.
    ASSERT_EQ(sheet.shownRows().size(), 1);
    EXPECT_EQ(sheet.shownRows()[0]->message(), QStringLiteral("Ready to export 1 page(s)."));
    EXPECT_FALSE(sheet.shows(sheet.shownRows()[0]->showButton()));
    EXPECT_TRUE(sheet.exports.isEmpty());

    // A missing image: red, "Show" only, and blocking.
    ComicProject missing = pagesProject(1);
    // An image element without any picture data is enough to raise this error.
    addPanel(missing, {100, 100, 100, 100}, ComicElementKind::image);
    Sheet blocked(missing);
    ASSERT_EQ(blocked.shownRows().size(), 1);
    ExportIssueRow* red = blocked.shownRows()[0];
    EXPECT_EQ(red->message(), QStringLiteral("Page 1 contains a missing image."));
    EXPECT_EQ(red->look().symbolName, QStringLiteral("xmark.octagon.fill"));
    EXPECT_FALSE(blocked.shows(red->fixButton()));
    EXPECT_TRUE(blocked.shows(red->showButton()));
    EXPECT_FALSE(blocked.exportButton()->isEnabled());
    EXPECT_FALSE(blocked.printButton()->isEnabled());
}

TEST(ExportCenterView, AnErrorPastTheEighthRowStillBlocks)
{
    ComicProject project = pagesProject(1);
    // Eight panels at y 10, 70 and so on up to 430, each from x 580 to 680, give eight warnings.
    // They have to be added before the image, so that its error comes ninth, behind the rows that
    // are shown.
    for (int index = 0; index < 8; ++index)
        addPanel(project, {580.0, 10.0 + index * 60, 100, 50});
    addPanel(project, {100, 100, 100, 100}, ComicElementKind::image);
    // A panel from x -90 to -40 lies wholly outside the page and gives the tenth issue, so the
    // error is not simply the last one either.
    addPanel(project, {-90, 700, 50, 50});
    Sheet sheet(project);
    ASSERT_EQ(sheet.view->model().preflight().size(), 10);
    ASSERT_EQ(sheet.shownRows().size(), 8);
    // All eight visible rows are warnings, which shows that the error is not moved to the front.
    for (ExportIssueRow* row : sheet.shownRows())
        EXPECT_EQ(row->issue()->severity, ComicPreflightSeverity::warning);
    // The icon and both buttons must go by the full list of ten issues. Judged by the eight rows
    // shown, the export would look possible.
    EXPECT_EQ(sheet.section(QStringLiteral("Preflight"))->systemImage(), QStringLiteral("xmark.octagon"));
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    EXPECT_FALSE(sheet.printButton()->isEnabled());
}

TEST(ExportCenterView, LowResolutionWarnsOnlyAt72Dpi)
{
    Sheet sheet(pagesProject(1));
    // An image format is needed first, as the resolution picker is hidden for PDF.
    sheet.pressFormat(QStringLiteral("PNG"));
    const QString warning = QStringLiteral("72 dpi is best for screens and may look soft when printed.");
    // Asks for the rows anew on each call, so the two checks see the state after their own choice
    // of resolution.
    const auto warns = [&] {
        for (ExportIssueRow* row : sheet.shownRows())
            if (row->message() == warning)
                return true;
        return false;
    };
    sheet.choose("resolutionPicker", 72);
    EXPECT_TRUE(warns());
    sheet.choose("resolutionPicker", 144);
    EXPECT_FALSE(warns());
}
