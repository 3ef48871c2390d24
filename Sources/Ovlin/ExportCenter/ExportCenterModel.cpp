/*
 * Holds the logic behind one export: it turns the chosen fields into engine options, a page
 * selection and the texts shown beside the controls. Presets and controls write the public fields,
 * and the other methods compute their answer from those fields and the project at each call, so
 * there is no derived state to refresh. A typed range passes through the helpers at the top, which
 * split it at commas and hyphens and mark the existing pages. selectedPageIndices() feeds the
 * options, the page count and the output descriptions, so a change to it shows in each of them.
 */
#include "ExportCenter/ExportCenterModel.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "Export/ComicExportService.h"
#include "Model/ComicLocalization.h"

namespace {


// The range grammar trims the Unicode space separators and the tab, but not line breaks, which
// QString::trimmed would also remove.
bool isRangeSpace(QChar character)
{
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

// The result is a view into the same characters, so the string it was cut from has to outlive it.
// Text made of spaces alone gives an empty view, which pageNumber() rejects.
QStringView trimmedOfSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isRangeSpace(text[begin]))
        ++begin;
    while (end > begin && isRangeSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// An optional "+" and one or more ASCII digits whose value fits a signed 64-bit integer;
// anything else is no number.
std::optional<qint64> pageNumber(QStringView piece)
{
    // One plus is dropped and no more: in "++5" the second plus meets the digit test below and the
    // piece is no number.
    if (piece.startsWith(QLatin1Char('+')))
        piece = piece.sliced(1);
    // Catches a lone "+" as well as an empty piece; without this the loop would not run and the
    // result would be 0.
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    for (QChar character : piece) {
        const char16_t unit = character.unicode();
        if (unit < u'0' || unit > u'9')
            return std::nullopt;
        const int digit = unit - u'0';
        // Tested before multiplying, because signed overflow is undefined behaviour. The largest
        // value ends in 7: after 922337203685477580 a digit 7 still passes, while for a digit 8
        // the limit drops to 922337203685477579 and the number is refused.
        if (value > (largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The numbers of one comma-separated part, in their order; empty and unreadable pieces drop out.
QList<qint64> partNumbers(QStringView part)
{
    QList<qint64> numbers;
    // The hyphen is purely a separator, so there are no negative numbers: "-3" and "3-" both give
    // the single number 3, and "1-x-4" gives 1 and 4.
    for (QStringView piece : part.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        if (std::optional<qint64> number = pageNumber(trimmedOfSpaces(piece)))
            numbers.append(*number);
    return numbers;
}

// Marks the 1-based pages from `first` to `last` that exist; the bounds are clipped to the
// document first, so huge bounds cost no more than the pages there are.
void markPages(std::vector<bool>& marked, qint64 first, qint64 last)
{
    const qint64 pageCount = qint64(marked.size());
    // With 5 pages, 4 to 9 becomes 4 to 5, and 8 to 9 becomes 8 to 5, which marks nothing. Raising
    // the lower bound to 1 keeps page - 1 from going below zero.
    const qint64 from = std::max<qint64>(first, 1);
    const qint64 to = std::min(last, pageCount);
    for (qint64 page = from; page <= to; ++page)
        marked[size_t(page - 1)] = true;
}

ComicExportMetadata metadata(const ExportCenterModel& model)
{
    return ComicExportMetadata(model.exportTitle, model.author, model.publisher, model.languageCode,
                               model.readingDirection);
}

}

ExportCenterModel::ExportCenterModel(Binding<ComicProject> project, std::optional<qint64> currentPageIndex,
                                     QList<ComicExportFormat> visibleFormats)
    : m_project(std::move(project)), m_currentPageIndex(currentPageIndex),
      m_visibleFormats(std::move(visibleFormats))
{
    // Needs m_project to be set, since the copy reads through it. It replaces the initial range
    // "1" and the book details; the other export choices keep their initial values.
    copyFromProject();
}

qint64 ExportCenterModel::pageCount() const
{
    return project().pages.size();
}

void ExportCenterModel::copyFromProject()
{
    // One local copy serves all the reads below; the settings reference points into it, so it has
    // to live until the function ends.
    const ComicProject current = project();
    const qint64 pages = current.pages.size();
    pageRange = pages > 0 ? QStringLiteral("1-") + QString::number(pages) : QString();
    exportTitle = current.title;
    const std::optional<ComicDocumentSettings>& settings = current.documentSettings;
    // Either the settings or the author inside them may be missing, and both cases end as an empty
    // text. The language has no second fallback: it is "en" only when there are no settings at
    // all.
    author = settings ? settings->author.value_or(QString()) : QString();
    publisher = settings ? settings->publisher.value_or(QString()) : QString();
    languageCode = settings ? settings->languageCode : QStringLiteral("en");
    readingDirection = settings ? settings->readingDirection.value_or(ComicReadingDirection::leftToRight)
                                : ComicReadingDirection::leftToRight;
}

void ExportCenterModel::choosePreset(ExportPreset preset)
{
    selectedPreset = preset;
    apply(preset);
}

void ExportCenterModel::apply(ExportPreset preset)
{
    const ExportPresetValues& values = presetValues(preset);
    format = values.format;
    dpi = values.dpi;
    // Bleed, crop marks, color profile and packaging do not come from the preset's values. They
    // are reset to the same state for every preset, so earlier manual choices in them do not
    // survive a change of destination.
    bleed = 0;
    includeCropMarks = false;
    colorProfile = ComicExportColorProfile::sRGB;
    jpegQuality = values.jpegQuality;
    rasterPackaging = ComicRasterPackaging::automatic;
    rasterArrangement = values.rasterArrangement;
    targetPixelWidth = values.targetPixelWidth;
    interPageSpacing = values.interPageSpacing;
}

ComicExportOptions ExportCenterModel::options() const
{
    std::optional<QList<qint64>> pageIndices;
    // An unset list and an empty list are kept apart: a range that matches no page hands on an
    // empty list instead of turning into a request for all pages.
    if (pageScope != ExportPageScope::all)
        pageIndices = selectedPageIndices();
    // The arguments match by position, and neighbours such as the width and the spacing are both
    // int, so swapping them would still compile.
    return ComicExportOptions(format, dpi, pageIndices, bleed, includeCropMarks, jpegQuality, colorProfile,
                              rasterPackaging, rasterArrangement, targetPixelWidth, interPageSpacing,
                              metadata(*this));
}

QList<ComicPreflightIssue> ExportCenterModel::preflight() const
{
    return ComicExportService::preflight(project(), options());
}

bool ExportCenterModel::hasBlockingIssue(const QList<ComicPreflightIssue>& issues)
{
    // Only the error severity counts, and an empty list gives false.
    return std::any_of(issues.begin(), issues.end(), [](const ComicPreflightIssue& issue) {
        return issue.severity == ComicPreflightSeverity::error;
    });
}

QList<qint64> ExportCenterModel::selectedPageIndices() const
{
    const qint64 pages = pageCount();
    QList<qint64> indices;
    switch (pageScope) {
    case ExportPageScope::all:
        for (qint64 index = 0; index < pages; ++index)
            indices.append(index);
        break;
    case ExportPageScope::current:
        // The index is taken as given, without a check against the page count. When there is no
        // current page the first page stands in, and a project without pages selects nothing.
        if (m_currentPageIndex)
            indices.append(*m_currentPageIndex);
        else if (pages > 0)
            indices.append(0);
        break;
    case ExportPageScope::range:
        indices = parsePageRange(pageRange, pages);
        break;
    }
    return indices;
}

// One number in a part selects that page, two select the span between them in either order, and
// none or more than two select nothing. With 6 pages, "5-3, 9, 1-2-3" gives the indices 2, 3 and
// 4: the span is turned round, 9 does not exist and the part with three numbers is ignored.
QList<qint64> ExportCenterModel::parsePageRange(const QString& text, qint64 pageCount)
{
    // Has to come before the cast to size_t, which would turn a negative count into a huge size.
    if (pageCount <= 0)
        return {};
    // One flag per page makes overlapping parts harmless and yields the indices in order whatever
    // order was typed.
    std::vector<bool> marked(size_t(pageCount), false);
    for (QStringView part : QStringView(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QList<qint64> numbers = partNumbers(part);
        if (numbers.size() == 1)
            markPages(marked, numbers[0], numbers[0]);
        else if (numbers.size() == 2)
            markPages(marked, std::min(numbers[0], numbers[1]), std::max(numbers[0], numbers[1]));
    }
    QList<qint64> indices;
    for (qint64 index = 0; index < pageCount; ++index)
        if (marked[size_t(index)])
            indices.append(index);
    return indices;
}

bool ExportCenterModel::isRasterFormat() const
{
    return format == ComicExportFormat::png || format == ComicExportFormat::jpeg
        || format == ComicExportFormat::tiff;
}

QString ExportCenterModel::pageSelectionDescription() const
{
    // A range has no text of its own here and would get the "All" text; refreshPages() asks for
    // this description only in the other two scopes.
    if (pageScope == ExportPageScope::current) {
        const qint64 page = m_currentPageIndex.value_or(0) + 1;
        return ComicLocalization::text("Page %1").arg(QString::number(page));
    }
    return ComicLocalization::text("All %1 pages").arg(QString::number(pageCount()));
}

QString ExportCenterModel::packagingDescription() const
{
    // The arrangement is tested first, so for a strip or a carousel the delivery setting does not
    // affect the text.
    if (rasterArrangement == ComicRasterArrangement::webtoonStrip)
        return ComicLocalization::text("Pages are joined vertically. Very long stories are safely split into numbered strips.");
    if (rasterArrangement == ComicRasterArrangement::socialCarousel)
        return ComicLocalization::text("Slides are numbered in reading order and collected in one ZIP when needed.");
    if (rasterPackaging == ComicRasterPackaging::automatic && selectedPageIndices().size() == 1)
        return ComicLocalization::text("A single selected page is saved as a direct %1 file.").arg(displayName(format));
    return ComicLocalization::text("Selected pages are named by page number and collected in one ZIP file.");
}

QString ExportCenterModel::exportButtonTitle() const
{
    return ComicLocalization::text("Export %1…").arg(displayName(format));
}

QString ExportCenterModel::jpegQualityText() const
{
    // Cuts off the fraction: 0.899 becomes 89.9 and reads "89%", where rounding would give 90.
    return QString::number(qint64(std::trunc(jpegQuality * 100))) + QLatin1Char('%');
}

QString ExportCenterModel::pointsText(double points)
{
    return ComicLocalization::text("%1 pt").arg(QString::number(points, 'f', 0));
}

QString ExportCenterModel::pixelsText(int pixels)
{
    return ComicLocalization::text("%1 px").arg(QString::number(pixels));
}

QString ExportCenterModel::bleedNote() const
{
    // The same test as cropMarksAvailable(), so the hint to add bleed appears exactly while crop
    // marks are unavailable.
    if (bleed != 0)
        return ComicLocalization::text("Artwork extends %1 pt beyond every page edge.").arg(QString::number(bleed, 'f', 0));
    return ComicLocalization::text("Add bleed before enabling crop marks.");
}

bool ExportCenterModel::showsBookDetails() const
{
    return format == ComicExportFormat::epub || format == ComicExportFormat::cbz;
}

QString ExportCenterModel::pageCountText() const
{
    return QString::number(selectedPageIndices().size());
}

QString ExportCenterModel::outputFileDescription() const
{
    if (isRasterFormat() && rasterPackaging == ComicRasterPackaging::automatic
        && selectedPageIndices().size() == 1)
        return format == ComicExportFormat::jpeg ? QStringLiteral("JPG") : rawValue(format).toUpper();
    return fileExtension(format).toUpper();
}

QString ExportCenterModel::outputSizeDescription() const
{
    // Answered before the selection is looked at, so a PDF reads "Vector" even when no page is
    // selected, while the other formats then show a dash.
    if (format == ComicExportFormat::pdf)
        return ComicLocalization::text("Vector");
    const QList<qint64> indices = selectedPageIndices();
    const QString none = QStringLiteral("\u2014");
    if (indices.isEmpty())
        return none;
    const QString width = QString::number(targetPixelWidth);
    if (rasterArrangement == ComicRasterArrangement::socialCarousel)
        return ComicLocalization::text("%1 \u00D7 %2 px each").arg(width, width);
    if (rasterArrangement == ComicRasterArrangement::webtoonStrip)
        return ComicLocalization::text("%1 px wide").arg(width);
    const ComicProject current = project();
    std::optional<QSize> largest;
    for (qint64 index : indices) {
        // A current page index may lie outside the project, so it is skipped here before it can be
        // used on the page list. If no index remains, the dash is returned.
        if (index < 0 || index >= current.pages.size())
            continue;
        const ComicPage& page = current.pages[index];
        const QSize pixels = ComicExportService::renderedPixelSize({page.width, page.height}, double(dpi), bleed);
        // Width and height grow separately, so the result may match no single page: 1000 × 2000
        // and 1500 × 1000 give 1500 × 2000.
        largest = largest ? largest->expandedTo(pixels) : pixels;
    }
    if (!largest)
        return none;
    return ComicLocalization::text("Up to %1 \u00D7 %2 px")
        .arg(QString::number(largest->width()), QString::number(largest->height()));
}

QString ExportCenterModel::colorDescription() const
{
    if (format == ComicExportFormat::pdf)
        return ComicLocalization::text("Document colors");
    return rawValue(colorProfile);
}
