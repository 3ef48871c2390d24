#pragma once

#include <QDialog>
#include <QList>
#include <functional>
#include <optional>

#include "Document/Binding.h"
#include "ExportCenter/ExportCenterModel.h"

class ExportIssueRow;
class ExportSection;
class ExportStepper;
class ExportTile;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

// What the export center reports to its presenter. Each is called on the main thread, inside
// the button's action.
struct ExportCenterCallbacks {
    // The export button: the options as shown. The sheet closes when the call returns.
    std::function<void(const ComicExportOptions& options)> onExport;
    // "Print…": the options as shown with the format replaced by pdf; the sheet closes when the
    // call (the whole print) returns.
    std::function<void(const ComicExportOptions& options)> onPrint;
    // An issue row's "Show": the presenter selects the issue's page and element and closes the
    // sheet.
    std::function<void(const ComicPreflightIssue& issue)> onLocateIssue;
    // An issue row's "Fix": the presenter moves the element inside its page; the sheet stays.
    std::function<void(const ComicPreflightIssue& issue)> onFixIssue;
};

// The export dialog of a document window: a window-modal sheet of fixed size, made anew for
// every opening, that collects the choices of one export (ExportCenterModel), shows them in
// titled cards with the output summary and the preflight list, and hands the options to the
// presenter. It never writes the project: a "Fix" goes through the presenter, which tells the
// sheet to refresh() when the project has changed.
//
// Every change of a choice refreshes the whole sheet: the preflight runs once per refresh and
// its one result feeds the list, the card symbol and both action buttons.
class ExportCenterView : public QDialog {
    Q_OBJECT

public:
    ExportCenterView(Binding<ComicProject> project, std::optional<qint64> currentPageIndex,
                     QList<ComicExportFormat> visibleFormats, ExportCenterCallbacks callbacks,
                     QWidget* parent = nullptr);

    const ExportCenterModel& model() const { return m_model; }
    // The issue rows the list can show, in order; rows past the current issues are hidden.
    const QList<ExportIssueRow*>& issueRows() const { return m_issueRows; }

public slots:
    // Shows the current choices and the current project again.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Runs a change of the choices, then refreshes.
    void change(const std::function<void(ExportCenterModel&)>& edit);
    void exportProject();
    void printProject();
    void fixIssue(const ComicPreflightIssue& issue);
    void locateIssue(const ComicPreflightIssue& issue);

    // Layout (ExportCenterView.cpp).
    void buildLayout();
    QWidget* buildHeader();
    QWidget* buildAdvancedFormat();
    QWidget* buildFooter();
    ExportSection* addSection(QVBoxLayout* column, const QString& title, const QString& systemImage);
    void applyColors();

    // Cards (ExportCenterSections.cpp and ExportCenterSettings.cpp).
    void buildDestination(ExportSection* card);
    void buildFormat(ExportSection* card);
    void buildPages(ExportSection* card);
    void buildQuality(ExportSection* card);
    void buildProduction(ExportSection* card);
    void buildMetadata(ExportSection* card);
    void buildSummary(ExportSection* card);
    void buildPreflight(ExportSection* card);
    void refreshChoices();
    void refreshPages();
    void refreshSettings();
    void refreshSummary();
    void refreshPreflight(const QList<ComicPreflightIssue>& issues, bool blocked);

    ExportCenterModel m_model;
    ExportCenterCallbacks m_callbacks;

    QList<ExportTile*> m_presetTiles;
    QList<ExportTile*> m_formatTiles;
    QToolButton* m_advancedToggle = nullptr;
    QWidget* m_advancedContent = nullptr;
    QLabel* m_formatDetail = nullptr;

    QButtonGroup* m_scope = nullptr;
    QLineEdit* m_rangeField = nullptr;
    QWidget* m_selectionRow = nullptr;
    QLabel* m_selectionValue = nullptr;
    QWidget* m_rasterRows = nullptr;
    QWidget* m_webtoonRows = nullptr;
    QComboBox* m_webtoonWidth = nullptr;
    ExportStepper* m_spacing = nullptr;
    QWidget* m_carouselRows = nullptr;
    QComboBox* m_carouselSize = nullptr;
    QComboBox* m_delivery = nullptr;
    QLabel* m_packaging = nullptr;

    QWidget* m_resolutionRow = nullptr;
    QComboBox* m_resolution = nullptr;
    QWidget* m_qualityRow = nullptr;
    QSlider* m_qualitySlider = nullptr;
    QLabel* m_qualityText = nullptr;
    QWidget* m_vectorRows = nullptr;
    QWidget* m_profileRow = nullptr;
    QButtonGroup* m_profile = nullptr;
    ExportStepper* m_bleed = nullptr;
    QCheckBox* m_cropMarks = nullptr;
    QLabel* m_bleedNote = nullptr;

    ExportSection* m_bookDetails = nullptr;
    QLineEdit* m_titleField = nullptr;
    QLineEdit* m_authorField = nullptr;
    QLineEdit* m_publisherField = nullptr;
    QLineEdit* m_languageField = nullptr;
    QComboBox* m_reading = nullptr;

    QLabel* m_summaryPages = nullptr;
    QLabel* m_summaryFile = nullptr;
    QLabel* m_summarySize = nullptr;
    QLabel* m_summaryColor = nullptr;

    ExportSection* m_preflightCard = nullptr;
    QList<ExportIssueRow*> m_issueRows;

    QPushButton* m_cancel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    // Labels in the secondary text colour, coloured again when the palette changes.
    QList<QLabel*> m_secondaryLabels;
};
