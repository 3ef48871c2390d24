// The export center's setting cards: quality, production, book details and the output summary.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "Design/OVTypography.h"
#include "ExportCenter/ExportCenterControls.h"
#include "ExportCenter/ExportCenterView.h"
#include "ExportCenter/ExportSection.h"
#include "ExportCenter/ExportStepper.h"
#include "Model/ComicLocalization.h"

using namespace ExportCenterControls;

namespace {

// The quality slider moves in whole steps of 5 percent between 50 and 100 percent.
constexpr int qualityStepPercent = 5;
// The slider holds step numbers, not percents. 50 / 5 gives position 10 and 100 / 5 gives position
// 20, so there are eleven positions. Both divisions are whole-number ones, so another step size
// must divide 50 and 100 without a remainder to keep the ends of the range.
constexpr int qualityMinimumStep = 50 / qualityStepPercent;
constexpr int qualityMaximumStep = 100 / qualityStepPercent;
constexpr int qualitySliderWidth = 140;
constexpr int qualityTextWidth = 34;
constexpr int qualitySpacing = 8;


// The number beside each text is the dpi itself. buildQuality reads it back from the item data, so
// entries can be reordered or added without touching the handler.
QList<PickerChoice> resolutions()
{
    return {{ComicLocalization::text("Screen \u00B7 72 dpi"), 72},
            {ComicLocalization::text("Retina \u00B7 144 dpi"), 144},
            {ComicLocalization::text("Print \u00B7 300 dpi"), 300},
            {ComicLocalization::text("Archive \u00B7 600 dpi"), 600}};
}

// Percent steps make exactly the fractions 0.5, 0.55, ... 1.0 that the text reads back.
double qualityForStep(int step)
{
    // The product is formed in whole numbers and divided once: step 17 gives 85 and then 0.85.
    // Adding up 0.05 seventeen times would collect rounding errors instead.
    return (step * qualityStepPercent) / 100.0;
}

// The way back from qualityForStep, for showing a model value on the slider. It loses detail
// between steps, so its result is not meant to be written to the model.
int nearestQualityStep(double quality)
{
    // 0.88 becomes 17.6 and rounds to step 18, the position for 90 percent.
    const long step = std::lround(quality * 100 / qualityStepPercent);
    // A quality outside the slider's range lands on its nearest end: 0.3 gives step 6, which is
    // raised to 10. The explicit long is needed because lround returns long while the two limits
    // are int.
    return int(std::clamp<long>(step, qualityMinimumStep, qualityMaximumStep));
}

// The prompt is also set as the accessible name because a placeholder disappears as soon as the
// field has text.
QLineEdit* bookField(const QString& prompt, const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(prompt);
    field->setAccessibleName(prompt);
    return field;
}

QLabel* summaryValue(const char* name, QWidget* parent)
{
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setFont(OVTypography::label());
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The scroll area around the cards has no horizontal bar, so a long value has to wrap instead
    // of widening its card.
    value->setWordWrap(true);
    return value;
}

}

// Builds the rows for every format at once, and refreshSettings picks the visible ones: pdf shows
// only the vector rows, jpeg shows resolution and quality, and the other formats show resolution
// alone.
void ExportCenterView::buildQuality(ExportSection* card)
{
    m_resolution = picker(ComicLocalization::text("Resolution"), resolutions(), card);
    m_resolution->setObjectName(QStringLiteral("resolutionPicker"));
    // activated reports only a choice made by the user. Setting the index from code, as a refresh
    // may do, does not come back here as a change.
    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        const int dpi = m_resolution->itemData(index).toInt();
        change([dpi](ExportCenterModel& model) { model.dpi = dpi; });
    });
    // The row is kept as a member so that the label and its picker are hidden together.
    m_resolutionRow = labelledRow(ComicLocalization::text("Resolution"), m_resolution, card);
    card->contentLayout()->addWidget(m_resolutionRow);

    auto* quality = new QWidget(card);
    m_qualitySlider = new QSlider(Qt::Horizontal, quality);
    m_qualitySlider->setObjectName(QStringLiteral("jpegQualitySlider"));
    m_qualitySlider->setAccessibleName(ComicLocalization::text("JPEG quality"));
    m_qualitySlider->setRange(qualityMinimumStep, qualityMaximumStep);
    m_qualitySlider->setFixedWidth(qualitySliderWidth);
    // Connected after setRange on purpose: the slider starts at 0, so setting the range moves it
    // to 10 and emits valueChanged, which would write 0.5 into the model. The signal also fires
    // for setValue from code, which is why refreshSettings blocks it.
    connect(m_qualitySlider, &QSlider::valueChanged, this, [this](int step) {
        change([step](ExportCenterModel& model) { model.jpegQuality = qualityForStep(step); });
    });
    m_qualityText = new QLabel(quality);
    m_qualityText->setObjectName(QStringLiteral("jpegQualityText"));
    m_qualityText->setFont(OVTypography::label());
    // A fixed width keeps the slider in place when the text changes its length.
    m_qualityText->setFixedWidth(qualityTextWidth);
    m_qualityText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* qualityLayout = new QHBoxLayout(quality);
    qualityLayout->setContentsMargins(0, 0, 0, 0);
    qualityLayout->setSpacing(qualitySpacing);
    qualityLayout->addWidget(m_qualitySlider);
    qualityLayout->addWidget(m_qualityText);
    m_qualityRow = labelledRow(ComicLocalization::text("JPEG quality"), quality, card);
    m_qualityRow->setObjectName(QStringLiteral("jpegQualityRow"));
    card->contentLayout()->addWidget(m_qualityRow);

    // These rows only inform: they hold fixed text, change nothing in the model, and take the
    // place of the raster rows when the format is pdf.
    m_vectorRows = new QWidget(card);
    m_vectorRows->setObjectName(QStringLiteral("renderingRows"));
    auto* vector = new QVBoxLayout(m_vectorRows);
    vector->setContentsMargins(0, 0, 0, 0);
    auto* rendering = new QLabel(ComicLocalization::text("Vector, print-ready"), m_vectorRows);
    rendering->setFont(OVTypography::label());
    vector->addWidget(labelledRow(ComicLocalization::text("Rendering"), rendering, m_vectorRows));
    QLabel* note = noteLabel(ComicLocalization::text("Text and shapes stay sharp at any print size."), m_vectorRows);
    // applyColors colours the labels in this list after the whole layout is built, so a secondary
    // label has to be added here to get its colour and to follow palette changes.
    m_secondaryLabels.append(note);
    vector->addWidget(note);
    card->contentLayout()->addWidget(m_vectorRows);
}

void ExportCenterView::buildProduction(ExportSection* card)
{
    // The call fills m_profile with the button group, so the connection below has to come after
    // it.
    QWidget* profile = segments(ComicLocalization::text("Color profile"), {ComicLocalization::text("sRGB"), ComicLocalization::text("Display P3")}, m_profile, card);
    profile->setObjectName(QStringLiteral("colorProfilePicker"));
    connect(m_profile, &QButtonGroup::idClicked, this, [this](int id) {
        // The button id serves as an index into allCases, so the segment texts above must stay in
        // the order of the enum's cases. refreshSettings makes the opposite conversion with
        // indexOf.
        change([id](ExportCenterModel& model) { model.colorProfile = allCases<ComicExportColorProfile>().value(id); });
    });
    m_profileRow = labelledRow(ComicLocalization::text("Color profile"), profile, card);
    card->contentLayout()->addWidget(m_profileRow);

    m_bleed = new ExportStepper(ComicLocalization::text("Bleed"), 0, 36, 3, &ExportCenterModel::pointsText, card);
    m_bleed->setObjectName(QStringLiteral("bleedStepper"));
    connect(m_bleed, &ExportStepper::valueStepped, this, [this](double value) {
        change([value](ExportCenterModel& model) { model.bleed = value; });
    });
    card->contentLayout()->addWidget(labelledRow(ComicLocalization::text("Bleed"), m_bleed, card));

    m_cropMarks = new QCheckBox(ComicLocalization::text("Include crop marks"), card);
    m_cropMarks->setObjectName(QStringLiteral("cropMarksToggle"));
    // toggled also fires when code changes the state, unlike clicked.
    connect(m_cropMarks, &QCheckBox::toggled, this, [this](bool on) {
        change([on](ExportCenterModel& model) { model.includeCropMarks = on; });
    });
    card->contentLayout()->addWidget(m_cropMarks);

    // Starts empty; refreshSettings fills in the text the model gives for the current choices.
    m_bleedNote = noteLabel(QString(), card);
    m_bleedNote->setObjectName(QStringLiteral("bleedNote"));
    m_secondaryLabels.append(m_bleedNote);
    card->contentLayout()->addWidget(m_bleedNote);
}

// The book fields take any text as typed; the export engine makes a usable language code.
void ExportCenterView::buildMetadata(ExportSection* card)
{
    m_titleField = bookField(ComicLocalization::text("Title"), "titleField", card);
    m_authorField = bookField(ComicLocalization::text("Author"), "authorField", card);
    m_publisherField = bookField(ComicLocalization::text("Publisher"), "publisherField", card);
    // textEdited fires for the user's typing but not for setText, so writing the model's text back
    // in a refresh starts no new change. Capturing the text by reference is sound because change
    // runs the edit before it returns.
    connect(m_titleField, &QLineEdit::textEdited, this,
            [this](const QString& text) { change([&text](ExportCenterModel& model) { model.exportTitle = text; }); });
    connect(m_authorField, &QLineEdit::textEdited, this,
            [this](const QString& text) { change([&text](ExportCenterModel& model) { model.author = text; }); });
    connect(m_publisherField, &QLineEdit::textEdited, this,
            [this](const QString& text) { change([&text](ExportCenterModel& model) { model.publisher = text; }); });
    card->contentLayout()->addWidget(m_titleField);
    card->contentLayout()->addWidget(m_authorField);
    card->contentLayout()->addWidget(m_publisherField);

    auto* languageRow = new QWidget(card);
    m_languageField = bookField(ComicLocalization::text("Language (for example, en or zh-Hans)"), "languageField", languageRow);
    connect(m_languageField, &QLineEdit::textEdited, this,
            [this](const QString& text) { change([&text](ExportCenterModel& model) { model.languageCode = text; }); });
    // The picker stores each direction as the int value of its enum case. The handler casts it
    // back, so the order of the entries does not matter.
    m_reading = picker(ComicLocalization::text("Reading"),
                       {{ComicLocalization::text("Left to Right"), int(ComicReadingDirection::leftToRight)},
                        {ComicLocalization::text("Right to Left"), int(ComicReadingDirection::rightToLeft)}},
                       languageRow);
    m_reading->setObjectName(QStringLiteral("readingPicker"));
    connect(m_reading, &QComboBox::activated, this, [this](int index) {
        const auto direction = ComicReadingDirection(m_reading->itemData(index).toInt());
        change([direction](ExportCenterModel& model) { model.readingDirection = direction; });
    });
    auto* readingLabel = new QLabel(ComicLocalization::text("Reading"), languageRow);
    auto* language = new QHBoxLayout(languageRow);
    language->setContentsMargins(0, 0, 0, 0);
    language->addWidget(m_languageField, 1);
    language->addWidget(readingLabel);
    language->addWidget(m_reading);
    card->contentLayout()->addWidget(languageRow);

    QLabel* note = noteLabel(ComicLocalization::text("The first exported page is marked as the book cover."), card);
    m_secondaryLabels.append(note);
    card->contentLayout()->addWidget(note);
}

// The values start empty and have no handlers: refreshSummary writes them from the model, and the
// user cannot edit them here.
void ExportCenterView::buildSummary(ExportSection* card)
{
    m_summaryPages = summaryValue("summaryPages", card);
    m_summaryFile = summaryValue("summaryFile", card);
    m_summarySize = summaryValue("summarySize", card);
    m_summaryColor = summaryValue("summaryColor", card);
    card->contentLayout()->addWidget(labelledRow(ComicLocalization::text("Pages"), m_summaryPages, card, RowContent::fillsRest));
    card->contentLayout()->addWidget(labelledRow(ComicLocalization::text("File"), m_summaryFile, card, RowContent::fillsRest));
    card->contentLayout()->addWidget(labelledRow(ComicLocalization::text("Size"), m_summarySize, card, RowContent::fillsRest));
    card->contentLayout()->addWidget(labelledRow(ComicLocalization::text("Color"), m_summaryColor, card, RowContent::fillsRest));
}

// A quality between the slider's steps (a preset's 0.88) stays in the model, and its text reads
// from the model, until the slider is moved.
void ExportCenterView::refreshSettings()
{
    // The format decides which rows show, but hidden controls are synced too, so a row that
    // reappears already holds the current choice.
    const bool isPDF = m_model.format == ComicExportFormat::pdf;
    m_resolutionRow->setVisible(!isPDF);
    syncPicker(m_resolution, m_model.dpi);
    m_qualityRow->setVisible(m_model.format == ComicExportFormat::jpeg);
    // Steps are compared, not qualities: with 0.88 in the model and the slider at 18 there is
    // nothing to move.
    if (m_qualitySlider->value() != nearestQualityStep(m_model.jpegQuality)) {
        // Without the blocker, moving the slider to 18 for a preset's 0.88 would emit
        // valueChanged, store 0.9 in the model and enter refresh a second time from inside this
        // one.
        const QSignalBlocker blocker(m_qualitySlider);
        m_qualitySlider->setValue(nearestQualityStep(m_model.jpegQuality));
    }
    syncLabel(m_qualityText, m_model.jpegQualityText());
    m_vectorRows->setVisible(isPDF);

    m_profileRow->setVisible(!isPDF);
    syncSegments(m_profile, int(allCases<ComicExportColorProfile>().indexOf(m_model.colorProfile)));
    m_bleed->setValue(m_model.bleed);
    syncChecked(m_cropMarks, m_model.includeCropMarks);
    // Only the box is disabled; the stored choice in includeCropMarks is left as it is.
    m_cropMarks->setEnabled(m_model.cropMarksAvailable());
    syncLabel(m_bleedNote, m_model.bleedNote());

    // Hiding the card clears nothing: the texts stay in the model and are there again when a
    // format with book details is chosen.
    m_bookDetails->setVisible(m_model.showsBookDetails());
    syncText(m_titleField, m_model.exportTitle);
    syncText(m_authorField, m_model.author);
    syncText(m_publisherField, m_model.publisher);
    syncText(m_languageField, m_model.languageCode);
    syncPicker(m_reading, int(m_model.readingDirection));
}

// Each text is derived from the model anew, so refresh can call this after any change without
// knowing which choice was changed.
void ExportCenterView::refreshSummary()
{
    syncLabel(m_summaryPages, m_model.pageCountText());
    syncLabel(m_summaryFile, m_model.outputFileDescription());
    syncLabel(m_summarySize, m_model.outputSizeDescription());
    syncLabel(m_summaryColor, m_model.colorDescription());
}
