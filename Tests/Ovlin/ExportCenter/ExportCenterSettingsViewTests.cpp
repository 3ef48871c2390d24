/*
 * Operates the export sheet's preset tiles, format tiles and setting controls, then compares what
 * the sheet shows with what its model holds. The steps of a test build on one another, because one
 * Sheet lives through the whole test and keeps the choices made so far. Two things are checked
 * apart: whether a control is shown or enabled, and the value behind it, which has to outlast
 * hiding or disabling. Values are read from labels found by object name, from the model, or from
 * the options that the export callback recorded.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "ExportCenter/ExportSection.h"
#include "ExportCenter/ExportStepper.h"
#include "ExportCenter/ExportTile.h"
#include "Ovlin/ExportCenter/ExportCenterSheet.h"

using namespace ExportCenterTest;

TEST(ExportCenterSettings, EachPresetTileRelabelsTheExportAndTheSummary)
{
    // One page matters here: the summary then names the image type itself, such as JPG. The
    // two-page comic of the window tests gets ZIP for the same Webtoon tile.
    Sheet sheet(pagesProject(1));
    const struct {
        const char* tile;
        const char* button;
        const char* file;
        const char* size;
    } presets[] = {
        {"Webtoon", "Export JPEG…", "JPG", "1600 px wide"},
        {"Social Carousel", "Export JPEG…", "JPG", "1080 \u00D7 1080 px each"},
        {"Image Editing", "Export PNG…", "PNG", "Up to 2550 \u00D7 3301 px"},
        {"eBook Reader", "Export EPUB…", "EPUB", "Up to 1224 \u00D7 1584 px"},
        {"Comic Reader", "Export CBZ…", "CBZ", "Up to 1224 \u00D7 1584 px"},
        {"Professional Print", "Export PDF…", "PDF", "Vector"},
    };
    // The presets run one after another on the same sheet, so each row also shows that a preset
    // replaces what the one before it had set.
    for (const auto& preset : presets) {
        const QString title = QString::fromUtf8(preset.tile);
        sheet.pressPreset(title);
        SCOPED_TRACE(preset.tile);
        EXPECT_EQ(sheet.highlightedPreset(), title);
        EXPECT_EQ(sheet.exportButton()->text(), QString::fromUtf8(preset.button));
        EXPECT_EQ(sheet.text("summaryFile"), QString::fromUtf8(preset.file));
        EXPECT_EQ(sheet.text("summarySize"), QString::fromUtf8(preset.size));
    }
    EXPECT_EQ(sheet.tile("presetTile", QStringLiteral("Webtoon"))->toolTip(),
              QStringLiteral("Join pages into a vertical strip ready for scrolling platforms."));

    // A format tile leaves the highlight and the arrangement; the highlighted tile re-applies.
    sheet.pressPreset(QStringLiteral("Webtoon"));
    sheet.pressFormat(QStringLiteral("PDF"));
    EXPECT_EQ(sheet.highlightedPreset(), QStringLiteral("Webtoon"));
    EXPECT_EQ(sheet.view->model().rasterArrangement, ComicRasterArrangement::webtoonStrip);
    sheet.pressPreset(QStringLiteral("Webtoon"));
    EXPECT_EQ(sheet.exportButton()->text(), QStringLiteral("Export JPEG…"));
}

TEST(ExportCenterSettings, TheQualityCardFollowsTheFormat)
{
    // The sheet opens on PDF, so the first expectations describe the card for PDF before any tile
    // is pressed.
    Sheet sheet(pagesProject(1));
    QWidget* rendering = sheet.child<QWidget>("renderingRows");
    QWidget* qualityRow = sheet.child<QWidget>("jpegQualityRow");
    QWidget* resolution = sheet.child<QWidget>("resolutionPicker");
    QWidget* profile = sheet.child<QWidget>("colorProfilePicker");
    EXPECT_TRUE(sheet.shows(rendering));
    EXPECT_FALSE(sheet.shows(resolution));
    EXPECT_FALSE(sheet.shows(qualityRow));
    EXPECT_FALSE(sheet.shows(profile));
    EXPECT_EQ(sheet.text("summaryColor"), QStringLiteral("Document colors"));

    sheet.pressFormat(QStringLiteral("JPEG"));
    EXPECT_FALSE(sheet.shows(rendering));
    EXPECT_TRUE(sheet.shows(resolution));
    EXPECT_TRUE(sheet.shows(qualityRow));
    EXPECT_TRUE(sheet.shows(profile));
    EXPECT_EQ(sheet.text("jpegQualityText"), QStringLiteral("90%"));

    // A preset's quality between the slider's steps stays until the slider moves.
    sheet.pressPreset(QStringLiteral("Webtoon"));
    EXPECT_EQ(sheet.text("jpegQualityText"), QStringLiteral("88%"));
    // The refresh comes before the model is read: 0.88 lies between two slider positions, so a
    // slider that wrote its rounded position back during a refresh would change the value here.
    sheet.view->refresh();
    EXPECT_EQ(sheet.view->model().jpegQuality, 0.88);
    QSlider* slider = sheet.child<QSlider>("jpegQualitySlider");
    EXPECT_EQ(slider->width(), 140);
    QTest::keyClick(slider, Qt::Key_Right);
    // One key press takes 0.88 to 0.95, a position of the slider, instead of adding a step to
    // 0.88. EXPECT_EQ compares doubles exactly, so the model must hold the same double as the
    // literal, not a sum that is off by a rounding error.
    EXPECT_EQ(sheet.view->model().jpegQuality, 0.95);
    EXPECT_EQ(sheet.text("jpegQualityText"), QStringLiteral("95%"));
    // The repeated presses have to end at exactly 1.0, the top of the range, and not run past it.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(sheet.view->model().jpegQuality, 1.0);

    // PNG is made of pixels too, so the resolution picker stays while the JPEG quality row goes.
    sheet.pressFormat(QStringLiteral("PNG"));
    EXPECT_FALSE(sheet.shows(qualityRow));
    EXPECT_TRUE(sheet.shows(resolution));
}

TEST(ExportCenterSettings, CropMarksWaitForBleedButKeepTheirValue)
{
    Sheet sheet(pagesProject(1));
    ExportStepper* bleed = sheet.child<ExportStepper>("bleedStepper");
    QCheckBox* cropMarks = sheet.child<QCheckBox>("cropMarksToggle");
    EXPECT_EQ(bleed->text(), QStringLiteral("0 pt"));
    EXPECT_FALSE(cropMarks->isEnabled());
    EXPECT_FALSE(bleed->decreaseButton()->isEnabled());
    EXPECT_EQ(sheet.text("bleedNote"), QStringLiteral("Add bleed before enabling crop marks."));

    Sheet::click(bleed->increaseButton());
    EXPECT_EQ(bleed->text(), QStringLiteral("3 pt"));
    EXPECT_EQ(sheet.text("bleedNote"), QStringLiteral("Artwork extends 3 pt beyond every page edge."));
    // Fatal on failure, because click() does nothing on a disabled checkbox and the checks below
    // would then fail for a misleading reason.
    ASSERT_TRUE(cropMarks->isEnabled());
    cropMarks->click();
    Sheet::click(bleed->decreaseButton());
    EXPECT_FALSE(cropMarks->isEnabled());
    EXPECT_TRUE(cropMarks->isChecked());
    // The options carry the stored tick as it is, so whoever reads them can meet crop marks
    // switched on together with a bleed of 0.
    EXPECT_TRUE(sheet.view->model().options().includeCropMarks);
    EXPECT_EQ(sheet.view->model().options().bleed, 0);

    // The first press above went from 0 to 3 pt. At that step twenty presses would reach 60, so 36
    // shows the upper limit, which is met after twelve.
    for (int press = 0; press < 20; ++press)
        bleed->increaseButton()->click();
    EXPECT_EQ(sheet.view->model().bleed, 36);
}

TEST(ExportCenterSettings, BookDetailsShowForBooksAndTravelAlways)
{
    ComicProject project = pagesProject(1);
    // The settings object is assigned first so that its language code can be set through the
    // arrow. The code is left empty, and the language field must then be blank.
    project.documentSettings = ComicDocumentSettings{};
    project.documentSettings->languageCode = QString();
    Sheet sheet(project);
    ExportSection* details = sheet.section(QStringLiteral("Book Details"));
    sheet.pressFormat(QStringLiteral("EPUB"));
    ASSERT_TRUE(sheet.shows(details));
    EXPECT_EQ(sheet.child<QLineEdit>("languageField")->text(), QString());
    // keyClicks types at the cursor and clears nothing, so the exact texts expected below need
    // both fields to start empty. The spaces around the name are part of the test: they must come
    // through to the exported metadata untrimmed.
    QTest::keyClicks(sheet.child<QLineEdit>("authorField"), QStringLiteral(" Ada "));
    QTest::keyClicks(sheet.child<QLineEdit>("languageField"), QStringLiteral("zh-Hans"));
    sheet.choose("readingPicker", int(ComicReadingDirection::rightToLeft));

    sheet.pressFormat(QStringLiteral("PNG"));
    EXPECT_FALSE(sheet.shows(details));
    sheet.pressFormat(QStringLiteral("CBZ"));
    EXPECT_TRUE(sheet.shows(details));
    EXPECT_EQ(sheet.child<QLineEdit>("authorField")->text(), QStringLiteral(" Ada "));

    // PDF hides the book card, yet the details typed while EPUB was chosen still have to be in the
    // exported options.
    sheet.pressFormat(QStringLiteral("PDF"));
    Sheet::click(sheet.exportButton());
    ASSERT_EQ(sheet.exports.size(), 1);
    // A reference into the recorded list, good only while no further export is appended to it.
    const ComicExportMetadata& metadata = sheet.exports[0].metadata;
    EXPECT_EQ(metadata.author, QStringLiteral(" Ada "));
    EXPECT_EQ(metadata.languageCode, QStringLiteral("zh-Hans"));
    EXPECT_EQ(metadata.readingDirection, ComicReadingDirection::rightToLeft);
    EXPECT_EQ(metadata.title, QStringLiteral("Night Market"));
}
