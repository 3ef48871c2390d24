/*
 * Checks the state behind the export sheet: the page selection, the options made from it, the
 * sentences shown to the user and the checks that can block an export. A model reads its project
 * through a binding to the fixture's holder, takes its starting values from it when opened, and
 * has its fields set directly, as the sheet would do. Options, descriptions and checks are then
 * asked for again and must reflect the fields and the project as they are at that moment.
 */
#include <gtest/gtest.h>

#include "ExportCenter/ExportCenterModel.h"
#include "Ovlin/ExportCenter/ExportCenterFixtures.h"

using namespace ExportCenterTest;

namespace {

// ComicExportFormat::images is not among the shown formats, though a model can still be set to it,
// as the test of the descriptions does.
const QList<ComicExportFormat> shownFormats = {ComicExportFormat::pdf,  ComicExportFormat::png,
                                                ComicExportFormat::jpeg, ComicExportFormat::tiff,
                                                ComicExportFormat::epub, ComicExportFormat::cbz};

struct ModelTest : ::testing::Test {
    ProjectHolder holder;

    // The current page is an index counted from 0. The model is bound to the one holder of the
    // fixture, so opening a second model in a test also replaces the project that the first one's
    // binding reads.
    ExportCenterModel open(ComicProject project, std::optional<qint64> currentPage = std::nullopt)
    {
        holder.project = std::move(project);
        return ExportCenterModel(holder.binding(), currentPage, shownFormats);
    }
};

QList<QString> issueIDs(const QList<ComicPreflightIssue>& issues)
{
    QList<QString> ids;
    for (const ComicPreflightIssue& issue : issues)
        ids.append(issue.id);
    return ids;
}

}

// Typed numbers count pages from 1, while the result holds indices from 0, sorted and without
// duplicates. The text splits at commas, and a range may run backwards: "8, 2, 5-3, 2" on 10 pages
// names page 8, page 2, pages 3 to 5 and page 2 again, which gives 1, 2, 3, 4, 7. Pages outside
// the book are cut off, so "0-2" leaves 0 and 1.
TEST(ExportCenterPageRange, ReadsTypedRangesIntoPageIndices)
{
    struct Case {
        QString text;
        qint64 pages;
        QList<qint64> selected;
    };
    // A side of a hyphen that is not a number drops out. If one number remains it stands for a
    // single page, so "-3" and "x-3" both give index 2 and "5-" gives 4. A part with two hyphens,
    // such as "1-2-3", selects nothing, and an empty part between commas does not disturb its
    // neighbours.
    const QList<Case> cases = {
        {QStringLiteral("1-3, 5, 8"), 10, {0, 1, 2, 4, 7}},
        {QStringLiteral("1-3, 5, 8"), 6, {0, 1, 2, 4}},
        {QStringLiteral("8, 2, 5-3, 2"), 10, {1, 2, 3, 4, 7}},
        {QStringLiteral("3-1"), 10, {0, 1, 2}},
        {QStringLiteral("0-2"), 10, {0, 1}},
        {QStringLiteral("0"), 10, {}},
        {QStringLiteral("99"), 10, {}},
        {QStringLiteral("1 - 3"), 10, {0, 1, 2}},
        {QStringLiteral("+2"), 10, {1}},
        {QStringLiteral("2 3"), 10, {}},
        {QStringLiteral("2\u20134"), 10, {}},
        {QStringLiteral("two"), 10, {}},
        {QStringLiteral("1-2-3"), 10, {}},
        {QStringLiteral("1-2, 3"), 10, {0, 1, 2}},
        {QStringLiteral("1,,2,"), 10, {0, 1}},
        {QStringLiteral("-3"), 10, {2}},
        {QStringLiteral("5-"), 10, {4}},
        {QStringLiteral("x-3"), 10, {2}},
        {QString(), 10, {}},
        {QStringLiteral("1"), 0, {}},
        // Spaces and tabs (any Unicode space separator) are trimmed; line breaks are not.
        {QStringLiteral("\t3 ,\t1\t-\t2"), 10, {0, 1, 2}},
        {QStringLiteral("\u00A04\u00A0"), 10, {3}},
        {QStringLiteral("\u20035\u3000"), 10, {4}},
        {QStringLiteral("\n3"), 10, {}},
        {QStringLiteral("3\r"), 10, {}},
        // Leading zeros, a bare plus sign, non-ASCII digits.
        {QStringLiteral("004"), 10, {3}},
        {QStringLiteral("+"), 10, {}},
        {QStringLiteral("\u0663"), 10, {}},
        // Numbers must fit a signed 64-bit integer; a dropped bound leaves a one-number part.
        {QStringLiteral("12345678901234567890"), 10, {}},
        {QStringLiteral("2-9223372036854775807"), 4, {1, 2, 3}},
        {QStringLiteral("2-9223372036854775808"), 4, {1}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(ExportCenterModel::parsePageRange(row.text, row.pages), row.selected)
            << row.text.toStdString() << " on " << row.pages << " pages";
}

TEST(ExportCenterPageRange, HugeBoundsAreClippedBeforeAnyPageIsVisited)
{
    // A range walked page by page would not end: these come back at once.
    EXPECT_EQ(ExportCenterModel::parsePageRange(QStringLiteral("1-99999999999999"), 5), QList<qint64>({0, 1, 2, 3, 4}));
    // On three pages the backward range clips to 1 to 3, and so does the one that starts at 0. The
    // two overlap completely, yet each page is listed once.
    EXPECT_EQ(ExportCenterModel::parsePageRange(QStringLiteral("9223372036854775807-1, 0-9223372036854775807"), 3),
              QList<qint64>({0, 1, 2}));
}

TEST_F(ModelTest, OpensWithTheInitialValuesAndTheProjectsCopy)
{
    ComicProject project = pagesProject(12);
    ComicDocumentSettings settings;
    settings.author = QStringLiteral("Ada");
    settings.publisher = QStringLiteral("Small Press");
    settings.languageCode = QStringLiteral("fr");
    settings.readingDirection = ComicReadingDirection::rightToLeft;
    project.documentSettings = settings;
    const ExportCenterModel model = open(project);

    EXPECT_EQ(model.pageRange, QStringLiteral("1-12"));
    EXPECT_EQ(model.pageScope, ExportPageScope::all);
    EXPECT_EQ(model.selectedPreset, ExportPreset::print);
    // The title in the metadata comes from the project itself, the other four values from its
    // document settings. The remaining values are what the model starts with.
    const ComicExportOptions expected(ComicExportFormat::pdf, 300, std::nullopt, 0, false, 0.9,
                                      ComicExportColorProfile::sRGB, ComicRasterPackaging::automatic,
                                      ComicRasterArrangement::pageImages, 1600, 48,
                                      ComicExportMetadata(QStringLiteral("Night Market"), QStringLiteral("Ada"),
                                                          QStringLiteral("Small Press"), QStringLiteral("fr"),
                                                          ComicReadingDirection::rightToLeft));
    EXPECT_EQ(model.options(), expected);
}

TEST_F(ModelTest, BookDetailsFallBackOnlyWithoutSettings)
{
    ComicProject bare = pagesProject(1);
    const ExportCenterModel withoutSettings = open(bare);
    EXPECT_EQ(withoutSettings.languageCode, QStringLiteral("en"));
    EXPECT_EQ(withoutSettings.author, QString());
    EXPECT_EQ(withoutSettings.publisher, QString());
    EXPECT_EQ(withoutSettings.readingDirection, ComicReadingDirection::leftToRight);

    ComicDocumentSettings settings;
    // Settings that exist are taken at their word, so an empty language stays empty and does not
    // become "en". A direction that is not set still falls back to left to right.
    settings.languageCode = QString();
    settings.readingDirection = std::nullopt;
    bare.documentSettings = settings;
    const ExportCenterModel emptyLanguage = open(bare);
    EXPECT_EQ(emptyLanguage.languageCode, QString());
    EXPECT_EQ(emptyLanguage.options().metadata.languageCode, QString());
    EXPECT_EQ(emptyLanguage.readingDirection, ComicReadingDirection::leftToRight);
}

TEST_F(ModelTest, AProjectWithoutPagesHasAnEmptyRangeAndBlocks)
{
    ExportCenterModel model = open(pagesProject(0));
    EXPECT_EQ(model.pageRange, QString());
    EXPECT_TRUE(model.hasBlockingIssue());
    EXPECT_EQ(issueIDs(model.preflight()), QList<QString>({QStringLiteral("pages")}));
    // Even the current page, which otherwise falls back to the first one, selects nothing when
    // there is no page.
    for (ExportPageScope scope : allCases<ExportPageScope>()) {
        model.pageScope = scope;
        EXPECT_TRUE(model.selectedPageIndices().isEmpty());
    }
}

TEST_F(ModelTest, OptionsNameThePagesOfEveryScopeButAll)
{
    ExportCenterModel model = open(pagesProject(5), 3);
    // No value at all stands for the whole book. That differs from the empty list further down,
    // which stands for a selection without pages.
    EXPECT_EQ(model.options().pageIndices, std::nullopt);
    model.pageScope = ExportPageScope::current;
    EXPECT_EQ(model.options().pageIndices, QList<qint64>({3}));
    model.pageScope = ExportPageScope::range;
    // Read as pages 2 to 4, so the indices are 1, 2 and 3.
    model.pageRange = QStringLiteral("4-2");
    EXPECT_EQ(model.options().pageIndices, QList<qint64>({1, 2, 3}));
    EXPECT_FALSE(model.hasBlockingIssue());

    // An empty selection is handed on as an empty list, which the checks refuse.
    model.pageRange = QString();
    EXPECT_EQ(model.options().pageIndices, QList<qint64>());
    EXPECT_TRUE(model.hasBlockingIssue());

    // Without a current page, "Current" is the first page.
    ExportCenterModel noCurrent = open(pagesProject(5));
    noCurrent.pageScope = ExportPageScope::current;
    EXPECT_EQ(noCurrent.options().pageIndices, QList<qint64>({0}));
    EXPECT_EQ(noCurrent.pageSelectionDescription(), QStringLiteral("Page 1"));
}

TEST_F(ModelTest, OptionsPassValuesOnUnclamped)
{
    ExportCenterModel model = open(pagesProject(1));
    // These values lie far outside a sensible range on purpose: the model hands them over as they
    // are, and the spaces around the title survive too.
    model.dpi = 5000;
    model.bleed = -4;
    model.jpegQuality = 3;
    model.targetPixelWidth = -1;
    model.exportTitle = QStringLiteral("  padded  ");
    const ComicExportOptions options = model.options();
    EXPECT_EQ(options.dpi, 5000);
    EXPECT_EQ(options.bleed, -4);
    EXPECT_EQ(options.jpegQuality, 3);
    EXPECT_EQ(options.targetPixelWidth, -1);
    EXPECT_EQ(options.metadata.title, QStringLiteral("  padded  "));
}

TEST_F(ModelTest, DescribesTheSelectionAndTheDelivery)
{
    ExportCenterModel model = open(pagesProject(1), 0);
    EXPECT_EQ(model.pageSelectionDescription(), QStringLiteral("All 1 pages"));
    model.pageScope = ExportPageScope::current;
    EXPECT_EQ(model.pageSelectionDescription(), QStringLiteral("Page 1"));

    model.format = ComicExportFormat::tiff;
    EXPECT_TRUE(model.isRasterFormat());
    EXPECT_EQ(model.packagingDescription(), QStringLiteral("A single selected page is saved as a direct TIFF file."));
    const QString zipSentence = QStringLiteral("Selected pages are named by page number and collected in one ZIP file.");
    // An explicit choice of ZIP wins even for a single page.
    model.rasterPackaging = ComicRasterPackaging::zipArchive;
    EXPECT_EQ(model.packagingDescription(), zipSentence);
    model.rasterPackaging = ComicRasterPackaging::automatic;
    model.pageScope = ExportPageScope::range;
    // The book has one page, so page 7 selects nothing. The sentence about a direct file needs
    // exactly one selected page, and an empty selection gets the ZIP sentence.
    model.pageRange = QStringLiteral("7");
    EXPECT_EQ(model.packagingDescription(), zipSentence);
    // The arrangement decides before the number of pages does: the selection is still empty, and
    // the sentence changes all the same.
    model.rasterArrangement = ComicRasterArrangement::socialCarousel;
    EXPECT_EQ(model.packagingDescription(),
              QStringLiteral("Slides are numbered in reading order and collected in one ZIP when needed."));
    model.rasterArrangement = ComicRasterArrangement::webtoonStrip;
    EXPECT_EQ(model.packagingDescription(),
              QStringLiteral("Pages are joined vertically. Very long stories are safely split into numbered strips."));

    for (ComicExportFormat format : {ComicExportFormat::pdf, ComicExportFormat::images, ComicExportFormat::epub,
                                     ComicExportFormat::cbz}) {
        model.format = format;
        EXPECT_FALSE(model.isRasterFormat()) << rawValue(format).toStdString();
    }
}

TEST_F(ModelTest, BlockingReadsTheWholeResult)
{
    const auto issue = [](ComicPreflightSeverity severity) {
        return ComicPreflightIssue(QUuid::createUuid().toString(), severity, QStringLiteral("m"), std::nullopt,
                                   std::nullopt, std::nullopt);
    };
    QList<ComicPreflightIssue> issues;
    // The only error sits at index 8 behind eight warnings, so a check that looked at just the
    // first few issues would miss it.
    for (int index = 0; index < 10; ++index)
        issues.append(issue(index == 8 ? ComicPreflightSeverity::error : ComicPreflightSeverity::warning));
    EXPECT_TRUE(ExportCenterModel::hasBlockingIssue(issues));
    // With the error replaced, nine warnings and one info remain, and neither kind blocks.
    issues[8] = issue(ComicPreflightSeverity::info);
    EXPECT_FALSE(ExportCenterModel::hasBlockingIssue(issues));
    EXPECT_FALSE(ExportCenterModel::hasBlockingIssue({}));
}

TEST_F(ModelTest, TheChecksFollowTheOptionsAndTheProject)
{
    ComicProject project = pagesProject(1);
    // This image element is what blocks the export, as removing it below shows.
    addPanel(project, {100, 100, 50, 50}, ComicElementKind::image);
    ExportCenterModel model = open(project);
    EXPECT_TRUE(model.hasBlockingIssue());

    // The project changes behind the open model, as it would in the window. The next check must
    // read it through the binding again and not from a copy taken at the start.
    holder.project.pages[0].elements.clear();
    EXPECT_FALSE(model.hasBlockingIssue());

    model.format = ComicExportFormat::png;
    model.dpi = 72;
    EXPECT_TRUE(issueIDs(model.preflight()).contains(QStringLiteral("low-resolution")));
    // The same project passes once the resolution is doubled, so the limit for this issue lies
    // above 72 and no higher than 144.
    model.dpi = 144;
    EXPECT_FALSE(issueIDs(model.preflight()).contains(QStringLiteral("low-resolution")));
}
