/*
 * Draws whole pages and joins them into a PDF document. drawnDocument() settles the bleed and the
 * page list, declares the picture draws to a memo, then opens a device page for each index and
 * lets renderPlaced() fill it with background, master elements, page elements and crop marks. The
 * order matters: draws are declared before the first page, the painter begins after the first
 * newPage(), and it ends before finish(). The two public document functions differ in whether the
 * device keeps the bytes or writes them to an output.
 */
#include "Export/ComicPDFRenderer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "Export/ComicImageMemo.h"
#include "Export/ComicExportOutput.h"
#include "Export/ComicPDFDevice.h"
#include "Model/ComicProject.h"

namespace {

// Crop marks start this far beyond the trim corner, so that they stay clear of the cut.
constexpr double cropMarkGap = 2;
// The limit takes over from a bleed of 16 points, where 0.75 * 16 = 12.
constexpr double cropMarkMaximumReach = 12;
constexpr double cropMarkWidth = 0.5;
// How far the white underlay reaches beyond each side and end of a mark.
constexpr double cropMarkUnderlayMargin = 0.5;

// Must match the draws that really go through the memo, which are those of drawPanelOrImage().
// Balloons and stickers decode their own pictures, so counting them would announce draws that
// never come.
bool isDrawnThroughMemo(const ComicElement& element)
{
    return element.imageData
        && (element.kind == ComicElementKind::panel || element.kind == ComicElementKind::image);
}

// An absent list means all pages, but a list that is present and empty means none. For a project
// of three pages, 2, 0, 2, 9 gives 2, 0, 2.
QList<int> indicesToDraw(const ComicProject& project, const std::optional<QList<int>>& pageIndices)
{
    QList<int> indices;
    if (!pageIndices) {
        for (int index = 0; index < project.pages.size(); ++index)
            indices.append(index);
        return indices;
    }
    for (const int index : *pageIndices) {
        if (index >= 0 && index < project.pages.size())
            indices.append(index);
    }
    return indices;
}

void drawElement(const ComicElement& element, const ComicElementList& pageElements, QPainter& painter,
                 const ComicPDFRenderer::RenderContext& context)
{
    // The panel is sought among the page's own elements even when a master element is drawn, so a
    // master balloon can be clipped by a panel of the page but not by a master panel.
    const ComicElement* panel = ComicPDFRenderer::clippingPanel(element, pageElements);
    if (!panel) {
        ComicPDFRenderer::render(element, painter, context);
        return;
    }
    const CanvasRect& frame = panel->frame;
    QPainterPath outline = ComicPDFRenderer::elementPath(*panel, {frame.minX(), frame.minY(), frame.width(), frame.height()});
    outline.setFillRule(Qt::OddEvenFill);
    painter.save();
    // The clip is set before the element's rotation is applied, so it stays in place on the page
    // while the balloon turns inside it.
    painter.setClipPath(outline, Qt::IntersectClip);
    ComicPDFRenderer::render(element, painter, context);
    painter.restore();
}

} // namespace

void ComicPDFRenderer::expectDraws(ComicImageMemo& memo, const ComicProject& project, const QList<int>& indices)
{
    // A page listed twice declares its pictures twice, matching the two times it is drawn. The
    // indices must already be valid, since at() does not tolerate one outside the list.
    for (const int index : indices) {
        const ComicPage& page = project.pages.at(index);
        const auto expect = [&memo](const ComicElementList& elements) {
            for (const ComicElement& element : elements) {
                if (isDrawnThroughMemo(element))
                    memo.expectDraw(*element.imageData, ComicImageProcessor::Settings::of(element));
            }
        };
        expect(project.masterElements(page));
        expect(page.elements);
    }
}

double ComicPDFRenderer::effectiveBleed(double bleed)
{
    if (!(bleed > 0)) // also catches not a number
        return 0;
    // A bleed of 200, or an infinite one, becomes 144.
    return std::min(bleed, maximumBleed);
}

const ComicElement* ComicPDFRenderer::clippingPanel(const ComicElement& element, const ComicElementList& pageElements)
{
    if (element.kind != ComicElementKind::balloon || !element.clipsToPanel.value_or(false))
        return nullptr;
    // The named panel wins even if the balloon's centre lies outside it. An ID that matches
    // nothing, or an element that is not a panel, falls back to the search by position.
    if (element.attachedPanelID) {
        const auto named = std::find_if(pageElements.begin(), pageElements.end(), [&](const ComicElement& candidate) {
            return candidate.id == *element.attachedPanelID && candidate.kind == ComicElementKind::panel;
        });
        if (named != pageElements.end())
            return &*named;
    }
    const CanvasPoint centre = element.frame.center();
    // Elements are drawn in list order, so the last one is on top and the search runs backwards.
    // The result points into pageElements and is valid only while that list is left alone.
    for (auto it = pageElements.rbegin(); it != pageElements.rend(); ++it) {
        if (it->kind == ComicElementKind::panel && it->containsCanvasPoint(centre))
            return &*it;
    }
    return nullptr;
}

void ComicPDFRenderer::render(const ComicPage& page, const ComicElementList& masterElements, QPainter& painter,
                              const RenderContext& context, double bleed)
{
    painter.save();
    // A page of 100 by 200 with a bleed of 10 is filled from (-10, -10) over 120 by 220. The bleed
    // is used as given, so callers pass one already held to its range.
    painter.fillRect(QRectF(-bleed, -bleed, page.width + 2 * bleed, page.height + 2 * bleed),
                     platformColor(page.backgroundHex));
    // Master elements go first and so lie beneath everything the page itself holds.
    for (const ComicElement& element : masterElements)
        drawElement(element, page.elements, painter, context);
    for (const ComicElement& element : page.elements)
        drawElement(element, page.elements, painter, context);
    painter.restore();
}

void ComicPDFRenderer::render(const ComicPage& page, const ComicElementList& masterElements, QPainter& painter)
{
    render(page, masterElements, painter, RenderContext());
}

QList<QLineF> ComicPDFRenderer::cropMarkSegments(double width, double height, double bleed)
{
    const double b = bleed;
    // With a bleed of 12, c is 9 and the left trim edge is at 12, so the horizontal mark at the
    // top left runs from x = 3 to x = 10 at y = 12.
    const double c = std::min(0.75 * b, cropMarkMaximumReach);
    const double g = cropMarkGap;
    const double left = b, right = b + width, top = b, bottom = b + height;
    return {
        {left - c, top, left - g, top},         {left, top - c, left, top - g},
        {right + g, top, right + c, top},       {right, top - c, right, top - g},
        {left - c, bottom, left - g, bottom},   {left, bottom + g, left, bottom + c},
        {right + g, bottom, right + c, bottom}, {right, bottom + g, right, bottom + c},
    };
}

void ComicPDFRenderer::drawCropMarks(const ComicPage& page, double bleed, QPainter& painter)
{
    QPainterPath marks;
    // Each segment starts with its own moveTo(), which keeps the eight marks from being joined to
    // one another.
    for (const QLineF& segment : cropMarkSegments(page.width, page.height, bleed)) {
        marks.moveTo(segment.p1());
        marks.lineTo(segment.p2());
    }
    painter.save();
    // A thin white underlay first, so that the marks show over a dark bleed as well as a light one.
    QPen underlay(QColor(255, 255, 255), cropMarkWidth + 2 * cropMarkUnderlayMargin);
    underlay.setCapStyle(Qt::SquareCap);
    underlay.setJoinStyle(Qt::MiterJoin);
    // At 1.5 points wide, the underlay shows 0.5 points of white on each side of the mark. Stroked
    // later, it would hide the mark.
    painter.strokePath(marks, underlay);
    QPen pen(QColor(0, 0, 0), cropMarkWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Lowered only now, so the underlay keeps the painter's full opacity. Multiplying, not
    // setting, lets the marks fade with whatever opacity the caller chose.
    painter.setOpacity(painter.opacity() * 0.7);
    painter.strokePath(marks, pen);
    painter.restore();
}

void ComicPDFRenderer::renderPlaced(const ComicPage& page, const ComicElementList& masterElements, double bleed,
                                    bool includeCropMarks, QPainter& painter, const RenderContext& context)
{
    painter.save();
    painter.translate(bleed, bleed);
    render(page, masterElements, painter, context, bleed);
    painter.restore();
    // The marks are measured in the media box, so the offset for the page must be undone first.
    // They come after the page because its background covers the bleed area they stand in.
    if (bleed > 0 && includeCropMarks)
        drawCropMarks(page, bleed, painter);
}

void ComicPDFRenderer::renderPlaced(const ComicPage& page, const ComicElementList& masterElements, double bleed,
                                    bool includeCropMarks, QPainter& painter)
{
    renderPlaced(page, masterElements, bleed, includeCropMarks, painter, RenderContext());
}

namespace {

// Draws the pages into `device` and ends the document; false when Cairo failed.
std::optional<QByteArray> drawnDocument(ComicPDFDevice& device, const ComicProject& project,
                                        const std::optional<QList<int>>& pageIndices, double bleed,
                                        bool includeCropMarks, std::stop_token stop, QIODevice* output)
{
    // Held to its range once here, so the media box, the page offset and the crop marks all use
    // the same value.
    const double b = ComicPDFRenderer::effectiveBleed(bleed);
    const QList<int> indices = indicesToDraw(project, pageIndices);

    // The memo lasts for one document. The context holds a plain pointer to it, so it must outlive
    // the drawing below.
    ComicImageMemo memo;
    ComicPDFRenderer::expectDraws(memo, project, indices);
    const ComicPDFRenderer::RenderContext context{&memo};

    QPainter painter;
    for (const int index : indices) {
        // Cancellation is looked at between pages; a page already begun is drawn to its end.
        if (stop.stop_requested())
            throw ComicCancelled();
        // Tested before newPage(), so that a refused write is reported as a write error and not as
        // a missing drawing context.
        if (output && device.outputFailed())
            throw ComicExportOutput::writeError(*output);
        const ComicPage& page = project.pages.at(index);
        // A page of 400 by 600 with a bleed of 9 gets a media box of 418 by 618.
        if (!device.newPage({page.width + 2 * b, page.height + 2 * b}, b))
            throw ComicPDFRenderer::RenderError::cannotCreateContext();
        // The paint engine refuses to begin without a context, which exists only once a page has
        // been opened. The painter then stays active across the remaining pages.
        if (!painter.isActive() && !painter.begin(&device))
            throw ComicPDFRenderer::RenderError::cannotCreateContext();
        ComicPDFRenderer::renderPlaced(page, project.masterElements(page), b, includeCropMarks, painter, context);
    }
    // With no page to draw the painter was never begun, yet finish() is still called. Otherwise
    // the painter must end first, while the engine still has its context.
    if (painter.isActive())
        painter.end();
    std::optional<QByteArray> pdf = device.finish();
    // Catches a write refused during the last page or in finish() itself, and comes before the
    // test of the result so that the more exact error is thrown.
    if (output && device.outputFailed())
        throw ComicExportOutput::writeError(*output);
    if (!pdf)
        throw ComicPDFRenderer::RenderError::cannotCreateConsumer();
    return pdf;
}

}

QByteArray ComicPDFRenderer::render(const ComicProject& project, const std::optional<QList<int>>& pageIndices,
                                    double bleed, bool includeCropMarks, std::stop_token stop)
{
    ComicPDFDevice device;
    // Dereferencing is sound because drawnDocument() throws when there is no document and never
    // returns an empty optional.
    return *drawnDocument(device, project, pageIndices, bleed, includeCropMarks, std::move(stop), nullptr);
}

void ComicPDFRenderer::render(const ComicProject& project, const std::optional<QList<int>>& pageIndices, double bleed,
                              bool includeCropMarks, QIODevice& output, std::stop_token stop)
{
    ComicPDFDevice device(&output);
    // The returned value is dropped, as the document has gone to the output; failures arrive as
    // exceptions.
    drawnDocument(device, project, pageIndices, bleed, includeCropMarks, std::move(stop), &output);
}
