#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Document/Binding.h"
#include "Export/ComicExportOptions.h"
#include "Export/ComicPreflight.h"
#include "ExportCenter/ExportPreset.h"
#include "Model/ComicEnums.h"
#include "Model/ComicProject.h"

// Which pages an export covers: every page, the workspace's current page, or a typed range.
enum class ExportPageScope { all, current, range };

template <>
struct EnumTraits<ExportPageScope> {
    static constexpr bool translated = true;
    static constexpr std::array<EnumRow<ExportPageScope>, 3> rows = {{
        {ExportPageScope::all, "all", "All"},
        {ExportPageScope::current, "current", "Current"},
        {ExportPageScope::range, "range", "Range"},
    }};
};

// The choices of one export, as the export center sheet holds them while it is open, and every
// text and value the sheet derives from them and from the project. It reads the project through
// the binding at each use and never writes it; nothing here is cached or stored anywhere: a new
// sheet makes a new model with the initial values below and the opening copy.
//
// The option fields hold exactly what the controls and presets put in them; options() hands
// them on unchanged, and the export engine applies its own limits.
class ExportCenterModel {
public:
    // Takes the initial values, then copies the book details and the page range from the
    // project (copyFromProject).
    ExportCenterModel(Binding<ComicProject> project, std::optional<qint64> currentPageIndex,
                      QList<ComicExportFormat> visibleFormats);

    // --- State (initial values: "Professional Print" without its width and spacing) ---
    ComicExportFormat format = ComicExportFormat::pdf;
    int dpi = 300;
    ExportPageScope pageScope = ExportPageScope::all;
    QString pageRange = QStringLiteral("1");
    double bleed = 0;
    bool includeCropMarks = false;
    ComicExportColorProfile colorProfile = ComicExportColorProfile::sRGB;
    double jpegQuality = 0.9;
    ComicRasterPackaging rasterPackaging = ComicRasterPackaging::automatic;
    ComicRasterArrangement rasterArrangement = ComicRasterArrangement::pageImages;
    int targetPixelWidth = 1600;
    int interPageSpacing = 48;
    QString exportTitle;
    QString author;
    QString publisher;
    QString languageCode = QStringLiteral("en");
    ComicReadingDirection readingDirection = ComicReadingDirection::leftToRight;
    // The highlighted destination; it starts highlighted without its values being applied.
    ExportPreset selectedPreset = ExportPreset::print;

    // --- Inputs ---
    ComicProject project() const { return m_project.get(); }
    qint64 pageCount() const;
    const std::optional<qint64>& currentPageIndex() const { return m_currentPageIndex; }
    const QList<ComicExportFormat>& visibleFormats() const { return m_visibleFormats; }

    // The opening copy: the range of every page ("1-N", empty without pages), the project's
    // title, and the author, publisher, language and reading direction of its settings.
    void copyFromProject();

    // --- Presets ---
    // Highlights the preset and applies it, also when it is already highlighted.
    void choosePreset(ExportPreset preset);
    // Writes the preset's ten option fields; scope, range, book details and the highlight stay.
    void apply(ExportPreset preset);

    // --- Options and checks ---
    // Every field copied unchanged; no page list for "All", the selection otherwise (which may
    // be empty).
    ComicExportOptions options() const;
    // The export engine's checks for the project and options() as they are now.
    QList<ComicPreflightIssue> preflight() const;
    // Whether any issue of the whole result, shown or not, is an error.
    static bool hasBlockingIssue(const QList<ComicPreflightIssue>& issues);
    bool hasBlockingIssue() const { return hasBlockingIssue(preflight()); }

    // --- Page selection ---
    // The zero-based pages the scope selects, ascending, each once.
    QList<qint64> selectedPageIndices() const;
    // Reads a typed range such as "1-3, 5, 8" into zero-based page indices, ascending and
    // without duplicates. Never fails: what cannot be read selects nothing.
    static QList<qint64> parsePageRange(const QString& text, qint64 pageCount);

    // --- Descriptions ---
    // True for png, jpeg and tiff: the formats with arrangement and delivery controls.
    bool isRasterFormat() const;
    QString pageSelectionDescription() const;
    QString packagingDescription() const;
    // "Export PDF…" and the like.
    QString exportButtonTitle() const;

    // --- Quality and production ---
    // The quality as a whole percentage, truncated: 0.88 reads "88%".
    QString jpegQualityText() const;
    QString bleedText() const { return pointsText(bleed); }
    // A length in whole points ("9 pt") and a pixel count ("48 px"), as the steppers show them.
    static QString pointsText(double points);
    static QString pixelsText(int pixels);
    QString bleedNote() const;
    // The crop-mark toggle has nothing to mark without bleed (its value stays as it is).
    bool cropMarksAvailable() const { return bleed != 0; }
    bool showsBookDetails() const;

    // --- Output summary ---
    QString pageCountText() const;
    QString outputFileDescription() const;
    QString outputSizeDescription() const;
    QString colorDescription() const;

private:
    Binding<ComicProject> m_project;
    std::optional<qint64> m_currentPageIndex;
    QList<ComicExportFormat> m_visibleFormats;
};
