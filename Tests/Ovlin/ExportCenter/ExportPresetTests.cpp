/*
 * Checks how choosing a preset rewrites the options of an ExportCenterModel and how the model
 * words those options for display. Each test opens a project through the fixture, which stores it
 * in a holder and builds the model on the holder's binding. The tests then change the model's
 * fields directly or through choosePreset() and read back options() or the text getters. The
 * table-driven tests open a new model for each row, so settings from one row cannot reach the
 * next.
 */
#include <gtest/gtest.h>

#include "ExportCenter/ExportCenterModel.h"
#include "Ovlin/ExportCenter/ExportCenterFixtures.h"

using namespace ExportCenterTest;

namespace {

struct PresetTest : ::testing::Test {
    // A fixture member outlives the models that are local to a test body, so the binding they were
    // built on stays usable until they are gone.
    ProjectHolder holder;

    ExportCenterModel open(ComicProject project)
    {
        // The project is stored before the binding is taken, so the model finds it there from the
        // start. A second open() in the same test replaces the project of the first.
        holder.project = std::move(project);
        // The list holds only pdf and png, yet the tests expect presets to set jpeg, epub and cbz
        // as well.
        return ExportCenterModel(holder.binding(), std::nullopt, {ComicExportFormat::pdf, ComicExportFormat::png});
    }
};

}

TEST_F(PresetTest, EachPresetSetsItsTenOptionsAndLeavesTheRest)
{
    using Format = ComicExportFormat;
    using Arrangement = ComicRasterArrangement;
    // These are the six options that differ between presets. The other four of the ten (bleed,
    // crop marks, color profile and packaging) get the same value from each preset and are checked
    // without a column.
    struct Row {
        ExportPreset preset;
        QString title;
        QString symbol;
        Format format;
        int dpi;
        double quality;
        Arrangement arrangement;
        int width;
        int spacing;
    };
    const QList<Row> rows = {
        {ExportPreset::print, QStringLiteral("Professional Print"), QStringLiteral("printer"), Format::pdf, 300, 0.9,
         Arrangement::pageImages, 0, 0},
        {ExportPreset::webtoon, QStringLiteral("Webtoon"), QStringLiteral("rectangle.portrait.on.rectangle.portrait"),
         Format::jpeg, 144, 0.88, Arrangement::webtoonStrip, 1600, 48},
        {ExportPreset::social, QStringLiteral("Social Carousel"), QStringLiteral("square.grid.3x3.square"), Format::jpeg,
         144, 0.88, Arrangement::socialCarousel, 1080, 0},
        {ExportPreset::images, QStringLiteral("Image Editing"), QStringLiteral("photo.stack"), Format::png, 300, 0.9,
         Arrangement::pageImages, 0, 0},
        {ExportPreset::ebook, QStringLiteral("eBook Reader"), QStringLiteral("books.vertical"), Format::epub, 144, 0.9,
         Arrangement::pageImages, 0, 0},
        {ExportPreset::comicReader, QStringLiteral("Comic Reader"), QStringLiteral("book.pages"), Format::cbz, 144, 0.9,
         Arrangement::pageImages, 0, 0},
    };
    // Fails when a preset is added to the enum without a row here, which the loop alone would not
    // notice.
    EXPECT_EQ(allCases<ExportPreset>().size(), rows.size());
    for (const Row& row : rows) {
        ExportCenterModel model = open(pagesProject(6));
        // Bleed, crop marks, profile and packaging start at values no preset uses, so a preset
        // that left one of them alone would fail below.
        model.bleed = 9;
        model.includeCropMarks = true;
        model.colorProfile = ComicExportColorProfile::displayP3;
        model.rasterPackaging = ComicRasterPackaging::zipArchive;
        // Scope, range and author are not part of a preset. They are set here to show that
        // choosePreset() keeps them.
        model.pageScope = ExportPageScope::range;
        model.pageRange = QStringLiteral("2-4");
        model.author = QStringLiteral("Ada");
        model.choosePreset(row.preset);

        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(displayName(row.preset), row.title);
        EXPECT_EQ(symbolName(row.preset), row.symbol);
        EXPECT_EQ(model.selectedPreset, row.preset);
        const ComicExportOptions options = model.options();
        EXPECT_EQ(options.format, row.format);
        EXPECT_EQ(options.dpi, row.dpi);
        // An exact comparison of doubles works because the preset's value is expected to pass
        // through without arithmetic.
        EXPECT_EQ(options.jpegQuality, row.quality);
        EXPECT_EQ(options.rasterArrangement, row.arrangement);
        EXPECT_EQ(options.targetPixelWidth, row.width);
        EXPECT_EQ(options.interPageSpacing, row.spacing);
        EXPECT_EQ(options.bleed, 0);
        EXPECT_FALSE(options.includeCropMarks);
        EXPECT_EQ(options.colorProfile, ComicExportColorProfile::sRGB);
        EXPECT_EQ(options.rasterPackaging, ComicRasterPackaging::automatic);
        // The range text counts pages from 1 and the indices count from 0, so "2-4" becomes 1, 2,
        // 3. The project has six pages, so nothing is cut off.
        EXPECT_EQ(options.pageIndices, QList<qint64>({1, 2, 3}));
        EXPECT_EQ(model.pageRange, QStringLiteral("2-4"));
        EXPECT_EQ(options.metadata.author, QStringLiteral("Ada"));
    }
    EXPECT_EQ(presetDescription(ExportPreset::comicReader), QStringLiteral("A CBZ archive with ComicInfo metadata."));
}

TEST_F(PresetTest, OnlyATilePressChangesTheHighlight)
{
    ExportCenterModel model = open(pagesProject(2));
    model.choosePreset(ExportPreset::webtoon);
    // Editing one option by hand neither clears the highlight nor resets the rest of the preset,
    // so the strip arrangement stays while the format is pdf.
    model.format = ComicExportFormat::pdf;
    EXPECT_EQ(model.selectedPreset, ExportPreset::webtoon);
    EXPECT_EQ(model.rasterArrangement, ComicRasterArrangement::webtoonStrip);
    // Pressing the highlighted tile again must write its values again. An early return for an
    // unchanged preset would leave the format at pdf.
    model.choosePreset(ExportPreset::webtoon);
    EXPECT_EQ(model.format, ComicExportFormat::jpeg);

    // apply() alone writes the values without highlighting.
    model.apply(ExportPreset::ebook);
    EXPECT_EQ(model.selectedPreset, ExportPreset::webtoon);
    EXPECT_EQ(model.format, ComicExportFormat::epub);
}

TEST_F(PresetTest, QualityAndBleedTexts)
{
    ExportCenterModel model = open(pagesProject(1));
    EXPECT_EQ(model.jpegQualityText(), QStringLiteral("90%"));
    model.choosePreset(ExportPreset::webtoon);
    EXPECT_EQ(model.jpegQualityText(), QStringLiteral("88%"));
    // Fractions such as 0.55 have no exact binary form, so the text has to round to the whole
    // percent; cutting off the decimals could show one percent too few.
    for (int percent = 50; percent <= 100; percent += 5) {
        model.jpegQuality = percent / 100.0;
        EXPECT_EQ(model.jpegQualityText(), QString::number(percent) + QLatin1Char('%'));
    }

    // Choosing the webtoon preset above left bleed at 0, the state in which crop marks are
    // unavailable and the note asks for bleed first.
    EXPECT_EQ(model.bleedNote(), QStringLiteral("Add bleed before enabling crop marks."));
    EXPECT_FALSE(model.cropMarksAvailable());
    model.bleed = 3;
    EXPECT_EQ(model.bleedText(), QStringLiteral("3 pt"));
    EXPECT_EQ(model.bleedNote(), QStringLiteral("Artwork extends 3 pt beyond every page edge."));
    EXPECT_TRUE(model.cropMarksAvailable());
}

TEST_F(PresetTest, TheSummaryDescribesTheOutput)
{
    using Format = ComicExportFormat;
    // choose brings a fresh model into the state under test; the four strings are the summary
    // expected afterwards. name only labels a failure.
    struct Row {
        const char* name;
        std::function<void(ExportCenterModel&)> choose;
        QString pages;
        QString file;
        QString size;
        QString color;
    };
    const QString sRGB = QStringLiteral("sRGB");
    // Builds a setup step for a row. The defaults select page 1 at 72 dpi, where one point is one
    // pixel and the size text equals the page size.
    const auto pick = [](Format format, int dpi = 72, QString range = QStringLiteral("1")) {
        // Captures by value because the returned function runs after pick() has returned and its
        // parameters are gone.
        return [=](ExportCenterModel& model) {
            model.format = format;
            model.dpi = dpi;
            model.pageScope = ExportPageScope::range;
            model.pageRange = range;
        };
    };
    // Sizes are points times dpi / 72, with the largest width and height taken separately: pages
    // of 612 × 792 and 1000 × 500 give 1000 × 792, which neither page has. At 300 dpi the width
    // 612 gives 2550, while the height is expected as 3301, one above the exact 3300, so a change
    // in rounding shows up here.
    const QList<Row> rows = {
        {"pdf", pick(Format::pdf, 600, QStringLiteral("1-2")), QStringLiteral("2"), QStringLiteral("PDF"),
         QStringLiteral("Vector"), QStringLiteral("Document colors")},
        {"png one page", pick(Format::png), QStringLiteral("1"), QStringLiteral("PNG"),
         QStringLiteral("Up to 612 \u00D7 792 px"), sRGB},
        {"png two pages", pick(Format::png, 72, QStringLiteral("1-2")), QStringLiteral("2"), QStringLiteral("ZIP"),
         QStringLiteral("Up to 1000 \u00D7 792 px"), sRGB},
        {"png always zip",
         [&](ExportCenterModel& model) {
             // One png page is described as PNG under automatic packaging; asking for an archive
             // turns the same page into ZIP.
             pick(Format::png)(model);
             model.rasterPackaging = ComicRasterPackaging::zipArchive;
         },
         QStringLiteral("1"), QStringLiteral("ZIP"), QStringLiteral("Up to 612 \u00D7 792 px"), sRGB},
        {"jpeg", pick(Format::jpeg, 300), QStringLiteral("1"), QStringLiteral("JPG"),
         QStringLiteral("Up to 2550 \u00D7 3301 px"), sRGB},
        {"tiff with bleed",
         [&](ExportCenterModel& model) {
             // Bleed is added on both sides before scaling: (612 + 18) × 2 = 1260 and (792 + 18) ×
             // 2 = 1620.
             pick(Format::tiff, 144)(model);
             model.bleed = 9;
         },
         QStringLiteral("1"), QStringLiteral("TIFF"), QStringLiteral("Up to 1260 \u00D7 1620 px"), sRGB},
        {"epub, display P3",
         [&](ExportCenterModel& model) {
             pick(Format::epub)(model);
             model.colorProfile = ComicExportColorProfile::displayP3;
         },
         QStringLiteral("1"), QStringLiteral("EPUB"), QStringLiteral("Up to 612 \u00D7 792 px"),
         QStringLiteral("displayP3")},
        {"cbz", pick(Format::cbz), QStringLiteral("1"), QStringLiteral("CBZ"), QStringLiteral("Up to 612 \u00D7 792 px"),
         sRGB},
        {"carousel",
         [&](ExportCenterModel& model) {
             // The preset leaves the page scope alone, so both pages count. The width is changed
             // after the preset, which would otherwise put it back to 1080; the slides are square,
             // so the height follows it.
             model.choosePreset(ExportPreset::social);
             model.targetPixelWidth = 1440;
         },
         QStringLiteral("2"), QStringLiteral("ZIP"), QStringLiteral("1440 \u00D7 1440 px each"), sRGB},
        {"webtoon as epub",
         [&](ExportCenterModel& model) {
             // The arrangement outlives the change of format: the epub is still described as a
             // strip, by width only.
             model.choosePreset(ExportPreset::webtoon);
             model.targetPixelWidth = 2000;
             model.format = Format::epub;
         },
         QStringLiteral("2"), QStringLiteral("EPUB"), QStringLiteral("2000 px wide"), sRGB},
        {"empty selection", pick(Format::png, 72, QStringLiteral("9")), QStringLiteral("0"), QStringLiteral("ZIP"),
         QStringLiteral("\u2014"), sRGB},
    };
    for (const Row& row : rows) {
        ComicProject project = pagesProject(2);
        // A second page that is wider but lower than the first makes the two maxima come from
        // different pages.
        project.pages[1].width = 1000;
        project.pages[1].height = 500;
        ExportCenterModel model = open(project);
        // Runs on the fresh model before any text is read, since the getters are expected to
        // reflect the fields as they are now.
        row.choose(model);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(model.pageCountText(), row.pages);
        EXPECT_EQ(model.outputFileDescription(), row.file);
        EXPECT_EQ(model.outputSizeDescription(), row.size);
        EXPECT_EQ(model.colorDescription(), row.color);
    }
}
