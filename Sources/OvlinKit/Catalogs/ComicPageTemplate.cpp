/*
 * Turns a page template into a finished page and answers questions about templates, such as
 * category, colours, panel count and search text. The data sits in tables with one layout row per
 * template and further rows per category; this code looks up rows and does the geometry. Panel
 * frames are first worked out as fractions of the panel area, then makePage scales them to points
 * inside the margins and adds the heading elements. Lookups of layout and category rows fall back
 * to the first row, so those tables must not be empty.
 */
#include "ComicPageTemplate.h"

#include <algorithm>

#include "ComicPageTemplateLayouts.h"
#include "Model/ComicEnvironment.h"

namespace {
// Points. With the header band a page loses 2 * 28 + 72 = 128 points of height to the panels, and
// 56 points of width.
constexpr double kMargin = 28;
constexpr double kHeaderHeight = 72;
constexpr double kMinimumElementSize = 1;
const char* const kPanelStrokeHex = "#1F2328";

const TemplateLayoutRow& layoutRow(ComicPageTemplate tmpl)
{
    const auto rows = templateLayoutRows();
    for (const auto& row : rows)
        if (row.tmpl == tmpl)
            return row;
    return rows.front();
}

// The first row of a category counts, so this suits tables with one row per category. Tables with
// several, such as the scene elements and the colour themes, are walked by their own loops.
template <typename Row>
const Row& rowForCategory(std::span<const Row> rows, ComicTemplateCategory category)
{
    for (const auto& row : rows)
        if (row.category == category)
            return row;
    return rows.front();
}

// 0-based position of the template among the templates of its own category.
int positionInCategory(ComicPageTemplate tmpl)
{
    const ComicTemplateCategory own = category(tmpl);
    int position = 0;
    for (const auto& row : templateLayoutRows()) {
        // Tested before counting, so the template itself is not counted: in an order of A, B, A by
        // category, the second A gets position 1.
        if (row.tmpl == tmpl)
            return position;
        if (row.category == own)
            ++position;
    }
    return 0;
}

QList<NormalizedTemplateRect> evenlySpaced(qint64 count, bool alongX)
{
    QList<NormalizedTemplateRect> frames;
    // Returns early for zero, which would otherwise be a divisor below.
    if (count <= 0)
        return frames;
    const double g = ComicTemplateFrames::gutter;
    // The gaps are taken off first and the rest is shared out. With a gutter of 0.02, say, three
    // strips are (1 - 0.04) / 3 = 0.32 wide and start at 0, 0.34 and 0.68, so the last one ends at
    // 1.
    const double size = (1 - double(count - 1) * g) / double(count);
    frames.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const double offset = double(i) * (size + g);
        frames.append(alongX ? NormalizedTemplateRect{offset, 0, size, 1}
                             : NormalizedTemplateRect{0, offset, 1, size});
    }
    return frames;
}

// Keeps short or narrow pages loadable: an element below 1 point on either side is refused
// when a project is opened.
CanvasRect atLeastOnePoint(double x, double y, double width, double height)
{
    return CanvasRect(x, y, std::max(kMinimumElementSize, width), std::max(kMinimumElementSize, height));
}

// The values every element of a template page starts from.
ComicElement templateElement(ComicElementKind kind, const CanvasRect& frame)
{
    ComicElement element;
    element.id = ComicIdentifiers::make();
    element.kind = kind;
    element.frame = frame;
    element.cornerRadius = 0;
    // Sets the shared defaults before the caller fills in its own values; called later, it could
    // overwrite them.
    element.setCommonAdvancedDefaults();
    return element;
}

void applyExtras(ComicElement& element, const DecorationExtras& extras)
{
    // These fields are assigned without a test, so whatever the row holds replaces the value from
    // templateElement. Only the rotation keeps its earlier value when the row gives none.
    element.balloonTailAnchor = extras.balloonTailAnchor;
    element.balloonTailLength = extras.balloonTailLength;
    element.balloonTailWidth = extras.balloonTailWidth;
    element.balloonTailReversed = extras.balloonTailReversed;
    element.decorativeCapEnabled = extras.decorativeCapEnabled;
    element.letteringLineSpacing = extras.letteringLineSpacing;
    element.letteringShear = extras.letteringShear;
    element.letteringDepth = extras.letteringDepth;
    if (extras.rotationDegrees)
        element.rotationDegrees = *extras.rotationDegrees;
}

ComicElement decoration(const DecorationRow& row, const CanvasRect& frame)
{
    ComicElement element = templateElement(row.kind, frame);
    // The sample text is read as UTF-8 and may hold any character; font names and colours are read
    // as Latin-1.
    element.text = QString::fromUtf8(row.text);
    element.fontName = QString::fromLatin1(row.fontName);
    element.fontSize = row.fontSize;
    element.fillHex = QString::fromLatin1(row.fillHex);
    element.strokeHex = QString::fromLatin1(row.strokeHex);
    element.strokeWidth = row.strokeWidth;
    applyExtras(element, row.extras);
    return element;
}

ComicElement headerLettering(ComicPageTemplate tmpl, double pageWidth, double margin)
{
    const HeaderLetteringStyle& style = rowForCategory(headerLetteringStyles(), category(tmpl));
    // A page 800 points wide gives 800 - 56 - 166 = 578. Below a page width of 402 the floor of
    // 180 applies, and the lettering may then reach past the right margin. It stands at 12 to 70
    // points from the top, clear of the panels, which start at 100.
    const double width = std::max(180.0, pageWidth - 2 * margin - 166);
    ComicElement element = templateElement(ComicElementKind::lettering, atLeastOnePoint(margin, 12, width, 58));
    element.text = displayName(tmpl).toUpper();
    element.fontName = QString::fromLatin1(style.fontName);
    element.fontSize = style.fontSize;
    element.fillHex = QString::fromLatin1(style.fillHex);
    element.strokeHex = QString::fromLatin1(style.strokeHex);
    element.strokeWidth = 0;
    element.letteringLineSpacing = 2;
    element.letteringShear = style.letteringShear;
    element.letteringDepth = style.letteringDepth;
    return element;
}

ComicElement categoryBadge(ComicTemplateCategory own, double pageWidth, double margin)
{
    const DecorationRow& row = rowForCategory(categoryBadgeRows(), own);
    // The right edge lies on the right margin. Here yOffset counts from the top of the page,
    // whereas for scene elements it counts from the top of the panel area, and the row's width
    // share is not used.
    return decoration(row, atLeastOnePoint(pageWidth - margin - row.widthCap, row.yOffset, row.widthCap, row.height));
}

ComicElementList sceneElements(ComicTemplateCategory own, double pageWidth, double margin, double headerHeight)
{
    const double areaWidth = pageWidth - 2 * margin;
    const double areaTop = margin + headerHeight;
    ComicElementList elements;
    for (const auto& row : sceneElementRows()) {
        if (row.category != own)
            continue;
        // With a share of 0.5 and a cap of 300, an 600 point page has an area of 544 and gives
        // 272; an 800 point page would give 372 and is held at 300. A row without a share uses the
        // cap as its width.
        double width = row.widthShare ? std::min(row.widthCap, *row.widthShare * areaWidth) : row.widthCap;
        // Raised to the minimum before x is worked out, so that a right-aligned element still ends
        // on the margin. For such an element xOffset is ignored.
        width = std::max(kMinimumElementSize, width);
        const double x = row.rightAligned ? pageWidth - margin - width : margin + row.xOffset;
        elements.append(decoration(row, atLeastOnePoint(x, areaTop + row.yOffset, width, row.height)));
    }
    return elements;
}

// Header lettering, category badge and sample elements; nothing without a header band.
ComicElementList decorativeElements(ComicPageTemplate tmpl, double pageWidth, double margin, double headerHeight)
{
    if (!(headerHeight > 0))
        return {};
    ComicElementList elements;
    elements.append(headerLettering(tmpl, pageWidth, margin));
    elements.append(categoryBadge(category(tmpl), pageWidth, margin));
    elements.append(sceneElements(category(tmpl), pageWidth, margin, headerHeight));
    return elements;
}
}

namespace ComicTemplateFrames {
QList<NormalizedTemplateRect> columns(qint64 count)
{
    return evenlySpaced(count, true);
}

QList<NormalizedTemplateRect> rows(qint64 count)
{
    return evenlySpaced(count, false);
}

QList<NormalizedTemplateRect> grid(qint64 columns, qint64 rows)
{
    QList<NormalizedTemplateRect> frames;
    if (columns <= 0 || rows <= 0)
        return frames;
    const double w = (1 - double(columns - 1) * gutter) / double(columns);
    const double h = (1 - double(rows - 1) * gutter) / double(rows);
    frames.reserve(columns * rows);
    // Frames run row by row from the left: with three columns, index 4 is column 1 of row 1. Panel
    // colours and patterns are handed out in this order.
    for (qint64 i = 0; i < columns * rows; ++i) {
        const qint64 column = i % columns;
        const qint64 row = i / columns;
        frames.append({double(column) * (w + gutter), double(row) * (h + gutter), w, h});
    }
    return frames;
}
}

ComicTemplateCategory category(ComicPageTemplate tmpl)
{
    return layoutRow(tmpl).category;
}

QString summary(ComicPageTemplate tmpl)
{
    // The summary belongs to the category, so all templates of one category share the same text.
    const auto& row = rowForCategory(templateCategoryRows(), category(tmpl));
    return ComicLocalization::text(QString::fromUtf8(row.summary));
}

QString systemImage(ComicPageTemplate tmpl)
{
    return symbolName(tmpl);
}

QString searchableText(ComicPageTemplate tmpl)
{
    const QString text = displayName(tmpl) + QLatin1Char(' ') + summary(tmpl) + QLatin1Char(' ')
        + displayName(category(tmpl));
    return text.toLower();
}

QList<NormalizedTemplateRect> normalizedFrames(ComicPageTemplate tmpl)
{
    const TemplateLayoutRow& row = layoutRow(tmpl);
    // The source decides how the row's numbers are read: first is the count for columns and for
    // rows, first and second are columns and rows of a grid, and hand-made layouts use the frame
    // array with its count.
    switch (row.source) {
    case TemplateFrameSource::none:
        return {};
    case TemplateFrameSource::columns:
        return ComicTemplateFrames::columns(row.first);
    case TemplateFrameSource::rows:
        return ComicTemplateFrames::rows(row.first);
    case TemplateFrameSource::grid:
        return ComicTemplateFrames::grid(row.first, row.second);
    case TemplateFrameSource::handMade:
        return QList<NormalizedTemplateRect>(row.frames, row.frames + row.frameCount);
    }
    return {};
}

qint64 panelCount(ComicPageTemplate tmpl)
{
    // Counted from the real frames, so it always agrees with the number of panels makePage
    // creates.
    return normalizedFrames(tmpl).size();
}

ComicTemplateColorTheme colorTheme(ComicPageTemplate tmpl)
{
    const ComicTemplateCategory own = category(tmpl);
    // Themes repeat after seven templates of a category: the eighth has position 7 and takes slot
    // 0 again.
    const int slot = positionInCategory(tmpl) % 7;
    for (const auto& row : templateThemeRows()) {
        if (row.category != own || row.slot != slot)
            continue;
        ComicTemplateColorTheme theme;
        theme.pageHex = QString::fromLatin1(row.pageHex);
        for (int i = 0; i < row.panelHexCount; ++i)
            theme.panelHexes.append(QString::fromLatin1(row.panelHexes[i]));
        return theme;
    }
    // A category and slot without a theme row give a default theme with no panel colours, which
    // makePage allows for.
    return {};
}

ComicPage makePage(ComicPageTemplate tmpl, qint64 number, double width, double height)
{
    const double headerHeight = tmpl == ComicPageTemplate::blank ? 0 : kHeaderHeight;
    const ComicTemplateColorTheme theme = colorTheme(tmpl);
    const TemplatePatternRow& patterns = rowForCategory(templatePatternRows(), category(tmpl));
    const QList<NormalizedTemplateRect> frames = normalizedFrames(tmpl);

    const double areaX = kMargin;
    const double areaY = kMargin + headerHeight;
    const double areaWidth = width - 2 * kMargin;
    // On a page 100 points high this is 100 - 56 - 72 = -28. The panel heights then come out
    // negative, and atLeastOnePoint raises them to 1.
    const double areaHeight = height - 2 * kMargin - headerHeight;

    ComicElementList elements;
    elements.reserve(frames.size() + 5);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const NormalizedTemplateRect& f = frames[i];
        ComicElement panel = templateElement(ComicElementKind::panel,
            atLeastOnePoint(areaX + f.x * areaWidth, areaY + f.y * areaHeight, f.width * areaWidth, f.height * areaHeight));
        // Colours are reused in turn: with four of them, the fifth panel gets the first again. An
        // empty list must be caught first, as it would make the divisor zero.
        panel.fillHex = theme.panelHexes.isEmpty() ? QString() : theme.panelHexes[i % theme.panelHexes.size()];
        panel.strokeHex = QString::fromLatin1(kPanelStrokeHex);
        panel.strokeWidth = 2;
        // Patterns cycle separately from colours, so the two may repeat at different intervals.
        // The row's count must be at least 1 for any template with panels.
        panel.fillPattern = patterns.patterns[i % patterns.count];
        elements.append(panel);
    }
    // Added after the panels, so the panels keep the first places in the element list, in frame
    // order.
    elements.append(decorativeElements(tmpl, width, kMargin, headerHeight));

    ComicPage page;
    page.id = ComicIdentifiers::make();
    // The number only goes into the name, which is not translated; it does not place the page
    // within a project.
    page.name = QStringLiteral("Page ") + QString::number(number);
    page.width = width;
    page.height = height;
    page.backgroundHex = theme.pageHex;
    page.elements = elements;
    page.bleed = 0;
    page.safeAreaInset = 18;
    page.guides = QList<ComicGuide>();
    return page;
}
