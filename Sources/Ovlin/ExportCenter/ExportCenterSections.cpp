// The export center's choice cards: destinations, formats, pages and the preflight list.

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "ExportCenter/ExportCenterControls.h"
#include "ExportCenter/ExportCenterView.h"
#include "ExportCenter/ExportIssueRow.h"
#include "ExportCenter/ExportSection.h"
#include "ExportCenter/ExportStepper.h"
#include "ExportCenter/ExportTile.h"
#include "Model/ComicLocalization.h"

using namespace ExportCenterControls;

namespace {

// The build functions place a tile by dividing its index by the column count: in three columns,
// index 4 lands in row 1, column 1, both counted from zero.
constexpr int presetColumns = 3;
constexpr int formatColumns = 6;
constexpr int tileSpacing = 8;
constexpr int issueRowSpacing = 8;
// The list shows the first issues only; the blocking flag still reads them all.
constexpr int shownIssueCount = 8;
constexpr int detailSymbolSide = 13;


ExportTile::Metrics presetMetrics()
{
    QFont title = OVTypography::label();
    title.setWeight(QFont::DemiBold);
    // These values fill the members of ExportTile::Metrics by position, so their order has to
    // follow that struct; formatMetrics() depends on it in the same way.
    return {21, 24, 64, 1.0, title, 2};
}

ExportTile::Metrics formatMetrics()
{
    QFont title = OVTypography::body();
    title.setWeight(QFont::DemiBold);
    return {22, 26, 66, 2.0, title, 1};
}

// The symbol of each format's tile.
QString formatSymbol(ComicExportFormat format)
{
    // There is no default branch, so a compiler can warn when a new format is not handled. The cbz
    // case leaves the switch and shares the final return, which also serves any value not listed.
    switch (format) {
    case ComicExportFormat::pdf:
        return QStringLiteral("doc.richtext");
    case ComicExportFormat::images:
    case ComicExportFormat::png:
        return QStringLiteral("photo");
    case ComicExportFormat::jpeg:
        return QStringLiteral("photo.badge.arrow.down");
    case ComicExportFormat::tiff:
        return QStringLiteral("photo.artframe");
    case ComicExportFormat::epub:
        return QStringLiteral("books.vertical");
    case ComicExportFormat::cbz:
        break;
    }
    return QStringLiteral("book.pages");
}

// The grid is created without a parent. The caller has to add it to a card's layout, which then
// takes ownership of it.
QGridLayout* tileGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(tileSpacing);
    grid->setVerticalSpacing(tileSpacing);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// Each number is both the label and the stored value, so a width set elsewhere that is not in this
// list leaves the picker without a selection.
QList<PickerChoice> webtoonWidths()
{
    QList<PickerChoice> choices;
    for (int width : {1080, 1440, 1600, 2000})
        choices.append({ExportCenterModel::pixelsText(width), width});
    return choices;
}

QList<PickerChoice> carouselSizes()
{
    QList<PickerChoice> choices;
    for (int side : {1080, 1440})
        choices.append({ComicLocalization::text("%1 \u00D7 %2 px").arg(QString::number(side), QString::number(side)), side});
    return choices;
}

}

// Tiles are appended in the order of allCases<ExportPreset>(), and refreshChoices() matches tile
// and preset by that position alone. Skipping or reordering a tile here would highlight the wrong
// one.
void ExportCenterView::buildDestination(ExportSection* card)
{
    auto* grid = tileGrid();
    const QList<ExportPreset> presets = allCases<ExportPreset>();
    for (qsizetype index = 0; index < presets.size(); ++index) {
        const ExportPreset preset = presets[index];
        auto* tile = new ExportTile(symbolName(preset), displayName(preset), presetMetrics(), card);
        tile->setObjectName(QStringLiteral("presetTile"));
        tile->setToolTip(presetDescription(preset));
        // The preset is captured by value because the loop variable is gone by the time of a
        // click. The handler only changes the model; the highlight itself is set in
        // refreshChoices().
        connect(tile, &ExportTile::clicked, this, [this, preset] {
            change([preset](ExportCenterModel& model) { model.choosePreset(preset); });
        });
        m_presetTiles.append(tile);
        grid->addWidget(tile, int(index / presetColumns), int(index % presetColumns));
    }
    for (int column = 0; column < presetColumns; ++column)
        grid->setColumnStretch(column, 1);
    card->contentLayout()->addLayout(grid);
}

// Makes a tile for each visible format, paired by position with visibleFormats() just as the
// destinations are with their presets. The detail line below the grid starts empty and gets its
// text in refreshChoices().
void ExportCenterView::buildFormat(ExportSection* card)
{
    auto* grid = tileGrid();
    const QList<ComicExportFormat>& formats = m_model.visibleFormats();
    for (qsizetype index = 0; index < formats.size(); ++index) {
        const ComicExportFormat format = formats[index];
        auto* tile = new ExportTile(formatSymbol(format), displayName(format), formatMetrics(), card);
        tile->setObjectName(QStringLiteral("formatTile"));
        // The tile itself shows only the format's name, and the detail line describes only the
        // chosen format. The accessible name and description give a screen reader both for every
        // tile.
        tile->setAccessibleName(ComicLocalization::text("Export as %1").arg(displayName(format)));
        tile->setAccessibleDescription(detail(format));
        connect(tile, &ExportTile::clicked, this, [this, format] {
            change([format](ExportCenterModel& model) { model.format = format; });
        });
        m_formatTiles.append(tile);
        grid->addWidget(tile, int(index / formatColumns), int(index % formatColumns));
    }
    // All six columns get the same stretch even when fewer formats are visible, so the tiles keep
    // their share of the width instead of spreading over the whole card.
    for (int column = 0; column < formatColumns; ++column)
        grid->setColumnStretch(column, 1);
    card->contentLayout()->addLayout(grid);

    auto* detailRow = new QWidget(card);
    auto* symbol = new QLabel(detailRow);
    // The size is in logical pixels; passing the device pixel ratio gets a pixmap with enough
    // detail for a high-density screen.
    symbol->setPixmap(SymbolIcon::icon(QStringLiteral("info.circle"))
                          .pixmap(QSize(detailSymbolSide, detailSymbolSide), devicePixelRatioF()));
    m_formatDetail = noteLabel(QString(), detailRow);
    m_formatDetail->setObjectName(QStringLiteral("formatDetail"));
    m_secondaryLabels.append(m_formatDetail);
    auto* layout = new QHBoxLayout(detailRow);
    layout->setContentsMargins(0, 0, 0, 0);
    // The symbol takes no stretch and stays at the top, so it remains beside the first line when
    // the detail text wraps.
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(m_formatDetail, 1);
    card->contentLayout()->addWidget(detailRow);
}

// Builds the rows for every scope and arrangement at once and connects each control a single time.
// Later changes go through refreshPages(), which shows, hides and syncs these widgets but creates
// none.
void ExportCenterView::buildPages(ExportSection* card)
{
    // The titles have to stand in the order of allCases<ExportPageScope>(), because a button's id
    // is used as a position in that list, here on a click and in refreshPages() on the way back.
    QWidget* scope = segments(ComicLocalization::text("Pages"), {displayName(ExportPageScope::all), displayName(ExportPageScope::current),
                                                   displayName(ExportPageScope::range)},
                              m_scope, card);
    scope->setObjectName(QStringLiteral("pageScope"));
    connect(m_scope, &QButtonGroup::idClicked, this, [this](int id) {
        // value() gives the default scope for an id outside the list, where operator[] would be
        // invalid.
        change([id](ExportCenterModel& model) { model.pageScope = allCases<ExportPageScope>().value(id); });
    });
    card->contentLayout()->addWidget(scope);

    m_rangeField = new QLineEdit(card);
    m_rangeField->setObjectName(QStringLiteral("pageRangeField"));
    m_rangeField->setPlaceholderText(ComicLocalization::text("For example: 1-3, 5, 8"));
    m_rangeField->setAccessibleName(ComicLocalization::text("Page range"));
    // textEdited reports typing but not setText(), so text written by the program does not come
    // back as a change.
    connect(m_rangeField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The inner lambda holds the text by reference, so change() has to run it before this
        // handler returns.
        change([&text](ExportCenterModel& model) { model.pageRange = text; });
    });
    card->contentLayout()->addWidget(m_rangeField);

    m_selectionValue = new QLabel(card);
    m_selectionValue->setObjectName(QStringLiteral("selectionValue"));
    m_selectionValue->setFont(OVTypography::label());
    m_selectionRow = labelledRow(ComicLocalization::text("Selection"), m_selectionValue, card);
    card->contentLayout()->addWidget(m_selectionRow);

    // Holds everything that applies to png, jpeg and tiff only. The webtoon and carousel rows are
    // nested in it, so hiding this one widget hides them too.
    m_rasterRows = new QWidget(card);
    auto* raster = new QVBoxLayout(m_rasterRows);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setSpacing(12);

    m_webtoonRows = new QWidget(m_rasterRows);
    auto* webtoon = new QVBoxLayout(m_webtoonRows);
    webtoon->setContentsMargins(0, 0, 0, 0);
    m_webtoonWidth = picker(ComicLocalization::text("Webtoon width"), webtoonWidths(), m_webtoonRows);
    m_webtoonWidth->setObjectName(QStringLiteral("webtoonWidthPicker"));
    // activated reports a choice by the user and not a selection set in code, which lets
    // refreshPages() sync the picker without writing to the model.
    connect(m_webtoonWidth, &QComboBox::activated, this, [this](int index) {
        const int width = m_webtoonWidth->itemData(index).toInt();
        change([width](ExportCenterModel& model) { model.targetPixelWidth = width; });
    });
    webtoon->addWidget(labelledRow(ComicLocalization::text("Webtoon width"), m_webtoonWidth, m_webtoonRows));
    // The stepper works with doubles while the spacing is a whole number of pixels, so the shown
    // text and the stored value both go through the same int conversion.
    m_spacing = new ExportStepper(ComicLocalization::text("Page spacing"), 0, 200, 8,
                                  [](double value) { return ExportCenterModel::pixelsText(int(value)); }, m_webtoonRows);
    m_spacing->setObjectName(QStringLiteral("pageSpacingStepper"));
    connect(m_spacing, &ExportStepper::valueStepped, this, [this](double value) {
        change([value](ExportCenterModel& model) { model.interPageSpacing = int(value); });
    });
    webtoon->addWidget(labelledRow(ComicLocalization::text("Page spacing"), m_spacing, m_webtoonRows));
    raster->addWidget(m_webtoonRows);

    m_carouselRows = new QWidget(m_rasterRows);
    auto* carousel = new QVBoxLayout(m_carouselRows);
    carousel->setContentsMargins(0, 0, 0, 0);
    m_carouselSize = picker(ComicLocalization::text("Carousel size"), carouselSizes(), m_carouselRows);
    m_carouselSize->setObjectName(QStringLiteral("carouselSizePicker"));
    connect(m_carouselSize, &QComboBox::activated, this, [this](int index) {
        const int side = m_carouselSize->itemData(index).toInt();
        // The slide side is stored in the same field as the webtoon width, so a choice in either
        // picker replaces the other's value.
        change([side](ExportCenterModel& model) { model.targetPixelWidth = side; });
    });
    carousel->addWidget(labelledRow(ComicLocalization::text("Carousel size"), m_carouselSize, m_carouselRows));
    QLabel* carouselNote =
        noteLabel(ComicLocalization::text("Every selected page is fitted onto a consistent square slide without cropping."), m_carouselRows);
    m_secondaryLabels.append(carouselNote);
    carousel->addWidget(carouselNote);
    raster->addWidget(m_carouselRows);

    // The enum values travel through the items as ints and are cast back on a choice. The cast is
    // valid because the items hold nothing but the two values given here, and refreshPages() looks
    // them up by the same int.
    m_delivery = picker(ComicLocalization::text("Image delivery"),
                        {{ComicLocalization::text("Automatic"), int(ComicRasterPackaging::automatic)},
                         {ComicLocalization::text("Always ZIP"), int(ComicRasterPackaging::zipArchive)}},
                        m_rasterRows);
    m_delivery->setObjectName(QStringLiteral("imageDeliveryPicker"));
    connect(m_delivery, &QComboBox::activated, this, [this](int index) {
        const auto packaging = ComicRasterPackaging(m_delivery->itemData(index).toInt());
        change([packaging](ExportCenterModel& model) { model.rasterPackaging = packaging; });
    });
    raster->addWidget(labelledRow(ComicLocalization::text("Image delivery"), m_delivery, m_rasterRows));
    m_packaging = noteLabel(QString(), m_rasterRows);
    m_packaging->setObjectName(QStringLiteral("packagingDescription"));
    m_secondaryLabels.append(m_packaging);
    raster->addWidget(m_packaging);
    card->contentLayout()->addWidget(m_rasterRows);
}

// Creates a fixed set of rows once; refreshPreflight() refills and hides them instead of building
// new ones. Each row gets callbacks that pass its issue to fixIssue() or locateIssue().
void ExportCenterView::buildPreflight(ExportSection* card)
{
    auto* rows = new QVBoxLayout;
    rows->setSpacing(issueRowSpacing);
    for (int index = 0; index < shownIssueCount; ++index) {
        auto* row = new ExportIssueRow([this](const ComicPreflightIssue& issue) { fixIssue(issue); },
                                       [this](const ComicPreflightIssue& issue) { locateIssue(issue); }, card);
        // Without this the empty rows would appear together with the card before any issue has
        // been put in them.
        row->setVisible(false);
        m_issueRows.append(row);
        rows->addWidget(row);
    }
    card->contentLayout()->addLayout(rows);
}

// Tiles and their highlights.
void ExportCenterView::refreshChoices()
{
    const QList<ExportPreset> presets = allCases<ExportPreset>();
    // Every tile is set, not just the chosen one, so the previous highlight is cleared in the same
    // pass.
    for (qsizetype index = 0; index < m_presetTiles.size(); ++index)
        m_presetTiles[index]->setSelected(presets[index] == m_model.selectedPreset);
    const QList<ComicExportFormat>& formats = m_model.visibleFormats();
    // A format that is not among the visible ones leaves all tiles unselected, while the detail
    // line below still describes it.
    for (qsizetype index = 0; index < m_formatTiles.size(); ++index)
        m_formatTiles[index]->setSelected(formats[index] == m_model.format);
    syncLabel(m_formatDetail, detail(m_model.format));
}

// Hidden rows keep their controls' values: only the rows' visibility follows the choices.
void ExportCenterView::refreshPages()
{
    syncSegments(m_scope, int(allCases<ExportPageScope>().indexOf(m_model.pageScope)));
    const bool isRange = m_model.pageScope == ExportPageScope::range;
    m_rangeField->setVisible(isRange);
    // Synced even while the field is hidden, so it already holds the current range when the scope
    // changes to it.
    syncText(m_rangeField, m_model.pageRange);
    m_selectionRow->setVisible(!isRange);
    if (!isRange)
        syncLabel(m_selectionValue, m_model.pageSelectionDescription());

    m_rasterRows->setVisible(m_model.isRasterFormat());
    // These two tests look at the arrangement only. For a format that is not raster, the hidden
    // parent keeps the rows out of sight whatever the result.
    m_webtoonRows->setVisible(m_model.rasterArrangement == ComicRasterArrangement::webtoonStrip);
    m_carouselRows->setVisible(m_model.rasterArrangement == ComicRasterArrangement::socialCarousel);
    // Both pickers read the one shared width. A value of 1080 or 1440 selects an item in each,
    // while 1600 or 2000 leaves the carousel picker without a selection.
    syncPicker(m_webtoonWidth, m_model.targetPixelWidth);
    syncPicker(m_carouselSize, m_model.targetPixelWidth);
    m_spacing->setValue(m_model.interPageSpacing);
    syncPicker(m_delivery, int(m_model.rasterPackaging));
    syncLabel(m_packaging, m_model.packagingDescription());
}

void ExportCenterView::refreshPreflight(const QList<ComicPreflightIssue>& issues, bool blocked)
{
    // The symbol follows the flag and not the list, so issues that do not block still leave the
    // seal in place.
    m_preflightCard->setSystemImage(blocked ? QStringLiteral("xmark.octagon") : QStringLiteral("checkmark.seal"));
    // Runs over the rows, not the issues, so rows left from a longer list are hidden again. With 3
    // issues, rows 0 to 2 are filled and 3 to 7 hidden; with 11, the last three get no row.
    for (qsizetype index = 0; index < m_issueRows.size(); ++index) {
        ExportIssueRow* row = m_issueRows[index];
        // Guards the access to the list, and fills the row before it is made visible so that it
        // does not appear with an earlier issue.
        if (index < issues.size())
            row->showIssue(issues[index]);
        row->setVisible(index < issues.size());
    }
}
