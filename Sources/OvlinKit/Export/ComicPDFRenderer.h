#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <optional>
#include <stop_token>
#include <utility>

#include "Catalogs/FontRegistry.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicImageDecoder.h"
#include "Model/ComicElementList.h"
#include "Model/ComicError.h"

struct ComicPage;
struct ComicProject;

class ComicImageMemo;
class QIODevice;
class QPainter;
class QPen;

// Draws pages and their elements with QPainter, on bitmaps and through the PDF device alike, in
// page space (points, origin at the page's top-left, y down). Whatever these helpers draw takes
// the painter's current transform, opacity and blending, so it turns and fades with its element.
// No state; any thread.
class ComicPDFRenderer {
public:
    ComicPDFRenderer() = delete;

    // ---- Element drawing (ComicPDFRendererElements.cpp) ----

    // What one export shares between the elements it draws.
    struct RenderContext {
        // Processed pictures of the export, reused across pages; without one every picture is
        // processed where it is drawn.
        ComicImageMemo* imageMemo = nullptr;
    };

    // Draws one element in page space: opacity, blend mode and rotation (clockwise, about the
    // centre of its frame), then its kind. Sides of the frame are raised to at least 1 point.
    // Never fails: a picture that cannot be read or processed is left out and the rest drawn.
    // Leaves the painter's state as it found it.
    static void render(const ComicElement& element, QPainter& painter, const RenderContext& context);
    static void render(const ComicElement& element, QPainter& painter);

    // The outline of a panel or image element in `rect` (its compound paths, else its freeform
    // points, else its rounded rectangle), without the element's rotation.
    static QPainterPath elementPath(const ComicElement& element, const QRectF& rect);

    // The element's frame with width and height each raised to at least 1 point.
    static QRectF drawingRect(const ComicElement& element);

    // The pen that outlines an element in `color` after its stroke style: dash lengths in points,
    // caps, miter joins at limit 10. Nothing when the stroke width is 0 or less.
    static std::optional<QPen> outlinePen(const ComicElement& element, const QColor& color);

    // The size lettering is set at: fontSize, else 0.58 of the drawing height up to 72; then
    // held to 4...512.
    static double letteringFontSize(const ComicElement& element);

    // Balloon text is drawn in one colour whatever the balloon's colours or the desktop's theme.
    static QColor balloonTextColor();

    // ---- Balloons, patterns, text and colours (ComicPDFRendererBalloons.cpp,
    //      ComicPDFRendererPatterns.cpp, ComicPDFRendererText.cpp) ----

    // The outline of a vector balloon drawn in `rect`: body ellipse, thought bubbles and tails
    // (from effectiveBalloonTails()). Fill it with the nonzero rule; stroke all of it.
    static QPainterPath balloonPath(const QRectF& rect, const ComicElement& element);

    // The pattern over `rect` in `color` (its alpha replaced by the pattern's), clipped to
    // `clipPath` under the even-odd rule. `none` draws nothing.
    static void drawPattern(ComicFillPattern pattern, const QPainterPath& clipPath, const QRectF& rect,
                            const QColor& color, QPainter& painter);

    // The element's font: fontSize (else `defaultSize`) clamped to 4...512, not a number as 4;
    // the face of fontName (or its portable substitute) when one exists, else the system font at
    // `weight` (QFont::Medium, DemiBold or Black as the caller draws). The canvas shows a name
    // this machine lacks as the system font instead of the portable substitute (`missing`).
    static QFont resolvedFont(const ComicElement& element, double defaultSize, QFont::Weight weight,
                              const FontRegistry& registry = FontRegistry::shared(),
                              ComicTextLayout::MissingFace missing = ComicTextLayout::MissingFace::portableFallback);

    // Caption text in the caption's rectangle, white, laid out as the canvas shows it
    // (ComicTextDrawing::captionLayout): leading-aligned, centred vertically, with its decorative
    // capital when the element asks for one.
    static void drawCaptionText(const ComicElement& element, const QRectF& rect, QPainter& painter,
                                const FontRegistry& registry = FontRegistry::shared());

    // A point and angle (radians) at `fraction` of a polyline's length.
    static std::pair<QPointF, double> samplePath(const QList<QPointF>& points, double fraction);

    // The element's text set character by character along its lettering path (or the default
    // arc) in `rect`, as the canvas shows it (ComicPathLettering::forElement).
    static void drawPathLettering(const ComicElement& element, const QRectF& rect, QPainter& painter,
                                  const FontRegistry& registry = FontRegistry::shared());

    // A model colour for drawing: "#" stripped from both ends, then six hexadecimal digits (an
    // optional sign first, as a signed number whose low 24 bits are red, green and blue) or
    // eight ("RRGGBBAA", alpha last); anything else is white.
    static QColor platformColor(const QString& hex);

    // Image bytes as a picture to draw, through the framework's one decoding core.
    static ComicDecodedImage decodedImage(const QByteArray& bytes);
    // ---- Pages and the PDF document (ComicPDFRendererPages.cpp) ----

    // Why a PDF document could not be made.
    class RenderError : public ComicError {
    public:
        enum class Case { cannotCreateConsumer, cannotCreateContext };

        static RenderError cannotCreateConsumer()
        {
            return RenderError(Case::cannotCreateConsumer,
                               QStringLiteral("Ovlin could not prepare the PDF output."));
        }
        static RenderError cannotCreateContext()
        {
            return RenderError(Case::cannotCreateContext,
                               QStringLiteral("Ovlin could not create the PDF drawing context."));
        }

        Case errorCase() const noexcept { return m_case; }

    private:
        RenderError(Case errorCase, QString message) : ComicError(std::move(message)), m_case(errorCase) { }

        Case m_case;
    };

    // The project's pages as one PDF document, a page per index in the given order (all pages
    // when `pageIndices` is absent; duplicates drawn each time, indices outside the project
    // skipped). Each page's media box is its size plus the effective bleed on every side.
    // Throws RenderError, or ComicCancelled at the next page to draw once `stop` is requested.
    static QByteArray render(const ComicProject& project, const std::optional<QList<int>>& pageIndices,
                             double bleed, bool includeCropMarks, std::stop_token stop = {});
    // The same document written to `output` as its pages end, so that it never waits in memory
    // whole. A write the output refuses throws ComicWriteError; after any throw the output holds
    // part of a document, which the caller discards.
    static void render(const ComicProject& project, const std::optional<QList<int>>& pageIndices, double bleed,
                       bool includeCropMarks, QIODevice& output, std::stop_token stop = {});

    // Declares to `memo` every picture draw of the pages at `indices` (each a page of the
    // project), so that a picture shared by several pages is processed once and let go after its
    // last page. Every export that draws several pages through one memo calls it first.
    static void expectDraws(ComicImageMemo& memo, const ComicProject& project, const QList<int>& indices);

    // The widest bleed an export draws, in points.
    static constexpr double maximumBleed = 144;
    // The requested bleed held to 0...144 points; not a number counts as 0.
    static double effectiveBleed(double bleed);

    // One page placed in its media box (points, origin at the media box's top-left, y down):
    // the background over the whole media box, the page drawn in page space offset by the bleed,
    // then the crop marks when wanted and the bleed is positive. The PDF pages and the raster
    // pages are both drawn through this; raster callers scale the painter first.
    static void renderPlaced(const ComicPage& page, const ComicElementList& masterElements, double bleed,
                             bool includeCropMarks, QPainter& painter, const RenderContext& context);
    static void renderPlaced(const ComicPage& page, const ComicElementList& masterElements, double bleed,
                             bool includeCropMarks, QPainter& painter);

    // Draws one page in page space: the background, the master elements, then the page's own
    // elements, balloons that ask for it clipped to their panel. The background is extended by
    // `bleed` on every side so that a trim that drifts into the bleed still shows it.
    static void render(const ComicPage& page, const ComicElementList& masterElements, QPainter& painter,
                       const RenderContext& context, double bleed = 0);
    static void render(const ComicPage& page, const ComicElementList& masterElements, QPainter& painter);

    // The panel a balloon is clipped to: the panel its attachedPanelID names, else the topmost
    // panel containing the centre of its frame; nothing for other kinds, balloons that do not
    // ask for clipping, or when no panel qualifies.
    static const ComicElement* clippingPanel(const ComicElement& element, const ComicElementList& pageElements);

    // The eight crop-mark strokes of a page of `width` by `height` with effective bleed `bleed`,
    // in its media box, y down: on the extensions of the trim edges, from 2 points beyond each
    // trim corner to min(0.75 * bleed, 12) beyond it.
    static QList<QLineF> cropMarkSegments(double width, double height, double bleed);

    // The crop marks of `page` in its media box: black at opacity 0.7, 0.5 points wide.
    static void drawCropMarks(const ComicPage& page, double bleed, QPainter& painter);
};
