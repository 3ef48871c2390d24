#include "CanvasElementView.h"

#include <QPaintDevice>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "Canvas/CanvasElementContent.h"
#include "Canvas/ComicImagePreviewCache.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/LetteringPathEditor.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Design/OVColors.h"
#include "Export/ComicDrawingTables.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr double outlineMiterLimit = 10;
constexpr double selectionOutset = 4;
constexpr double selectionLineWidth = 2;
constexpr int indicatorInterval = 80; // milliseconds between turns of the progress indicator
// Milliseconds a content bitmap drawn up to half a pixel off its place shows before it is made
// afresh at the exact place: long enough that a run of nudges, an undo or a drag keeps drawing
// the bitmaps it has.
constexpr int exactPictureDelay = 150;
// A layer wider or higher than this many pixels is not made: the element then draws directly.
constexpr int largestLayerSide = 16384;
// How far the transform handles and the knob reach beyond the handle box: half a handle and its
// ring at the sides, the knob's stack above.
constexpr double handlesReach = CanvasTransformHandles::handleDiameter / 2 + CanvasTransformHandles::ringWidth;
constexpr double knobReach = CanvasTransformHandles::knobStackCentreAbove
    + (CanvasTransformHandles::knobBarHeight + CanvasTransformHandles::knobSpacing + CanvasTransformHandles::knobDiameter) / 2
    + CanvasTransformHandles::ringWidth;

// The canvas rounds the joins of panel and image outlines; their dashes and caps are the page's.
constexpr Qt::PenJoinStyle canvasOutlineJoin = Qt::RoundJoin;

QRectF frameRect(const CanvasRect& frame)
{
    return {frame.minX(), frame.minY(), frame.width(), frame.height()};
}

}

CanvasElementView::CanvasElementView(const ComicElement& element, QObject* parent)
    : QObject(parent)
{
    m_indicatorTimer.setInterval(indicatorInterval);
    connect(&m_indicatorTimer, &QTimer::timeout, this, [this] {
        m_indicatorPhase = (m_indicatorPhase + 1) % ComicProgressIndicator::spokeCount;
        ++m_contentGeneration;
        emit changed();
    });
    m_exactPictureTimer.setSingleShot(true);
    m_exactPictureTimer.setInterval(exactPictureDelay);
    connect(&m_exactPictureTimer, &QTimer::timeout, this, [this] {
        m_takesShiftedPicture = false;
        emit changed();
    });
    setElement(element);
}

CanvasElementView::~CanvasElementView() = default;

void CanvasElementView::setElement(const ComicElement& element)
{
    // A move changes only where the element stands: what was made of its look stays.
    const bool sameLook = sameLookApartFromPlace(m_element, element);
    m_element = element;
    if (!sameLook)
        lookChanged();
    updateProcessedImage();
}

void CanvasElementView::lookChanged()
{
    ++m_contentGeneration;
    m_look.textChanged();
}

namespace {

bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || ComicImagePreviewCache::sameBytes(*a, *b);
}

}

bool CanvasElementView::sameElement(const ComicElement& a, const ComicElement& b)
{
    if (!sameBytes(a.imageData, b.imageData))
        return false;
    ComicElement left = a;
    ComicElement right = b;
    left.imageData.reset();
    right.imageData.reset();
    return left == right;
}

bool CanvasElementView::sameLookApartFromPlace(const ComicElement& a, const ComicElement& b)
{
    ComicElement placed = b;
    placed.frame.origin = a.frame.origin;
    return sameElement(a, placed);
}

void CanvasElementView::updateProcessedImage()
{
    const bool wantsPicture = (m_element.kind == ComicElementKind::panel || m_element.kind == ComicElementKind::image)
        && m_element.imageData.has_value();
    if (!wantsPicture) {
        m_processedImage.reset();
        updateIndicatorTimer();
        return;
    }
    if (!m_processedImage) {
        m_processedImage = std::make_unique<ProcessedComicImageView>();
        connect(m_processedImage.get(), &ProcessedComicImageView::imageChanged, this, [this] {
            ++m_contentGeneration;
            updateIndicatorTimer();
            emit changed();
        });
    }
    m_processedImage->setElement(m_element);
    updateIndicatorTimer();
}

void CanvasElementView::updateIndicatorTimer()
{
    const bool turning = m_processedImage && m_processedImage->showsProgressIndicator()
        && m_processedImage->isProcessing();
    if (turning && !m_indicatorTimer.isActive())
        m_indicatorTimer.start();
    else if (!turning)
        m_indicatorTimer.stop();
}

// ---- Composition ----

void CanvasElementView::paint(QPainter& painter)
{
    // Processing may have ended without a new picture (bytes that do not decode).
    updateIndicatorTimer();
    const CanvasContentPicture::Drawn content = paintContentPicture(painter);
    if (content == CanvasContentPicture::Drawn::nothing) {
        if (drawsThroughLayer())
            paintThroughLayer(painter);
        else
            paintMasked(painter);
    }
    const CanvasContentPicture::Drawn outline = paintSelectionOutline(painter);
    paintOverlays(painter);
    if (content == CanvasContentPicture::Drawn::shifted || outline == CanvasContentPicture::Drawn::shifted) {
        m_exactPictureTimer.start();
    } else {
        m_takesShiftedPicture = true;
        m_exactPictureTimer.stop();
    }
}

std::optional<CanvasElementView::ContentPictureArea> CanvasElementView::contentPictureArea()
{
    ContentPictureArea area;
    area.opacity = std::clamp(finiteOr(m_element.opacity, 1), 0.0, 1.0);
    area.frame = frameRect(m_element.frame);
    if (area.opacity <= 0 || !(area.frame.width() > 0) || !(area.frame.height() > 0))
        return std::nullopt;
    // Nothing outside the page shows: the bitmap holds what the element paints on the page only.
    area.visible = paintBounds();
    if (m_canvasSize.width > 0 && m_canvasSize.height > 0)
        area.visible &= QRectF(0, 0, m_canvasSize.width, m_canvasSize.height);
    if (area.visible.isEmpty())
        return std::nullopt;
    return area;
}

CanvasContentPicture::Drawn CanvasElementView::paintContentPicture(QPainter& painter)
{
    if (!CanvasContentPicture::suits(painter))
        return CanvasContentPicture::Drawn::nothing;
    const std::optional<ContentPictureArea> area = contentPictureArea();
    if (!area)
        return CanvasContentPicture::Drawn::exact;
    return m_contentPicture.draw(painter, m_contentGeneration, area->frame, area->visible, area->opacity,
                                 ComicDrawingTables::compositionMode(m_element.blendMode), m_takesShiftedPicture,
                                 [this](QPainter& content) { paintMasked(content); });
}

// A page of many selected elements would spend most of its paint filling the dashes of their
// outlines: the outline is kept as a bitmap too, made afresh when the frame's size, the corner
// radius (the look), the scale or the theme changes.
CanvasContentPicture::Drawn CanvasElementView::paintSelectionOutline(QPainter& painter)
{
    if (!showsSelectionOutline()) {
        m_outlinePicture = {};
        return CanvasContentPicture::Drawn::exact;
    }
    const auto stroke = [this](QPainter& outline) {
        outline.save();
        outline.setRenderHint(QPainter::Antialiasing, true);
        outline.strokePath(selectionOutline(), selectionOutlinePen());
        outline.restore();
    };
    CanvasContentPicture::Drawn drawn = CanvasContentPicture::Drawn::nothing;
    if (CanvasContentPicture::suits(painter))
        drawn = m_outlinePicture.draw(painter, m_contentGeneration, selectionBox(), overlayOutlineBounds(), 1,
                                      QPainter::CompositionMode_SourceOver, m_takesShiftedPicture, stroke);
    if (drawn == CanvasContentPicture::Drawn::nothing)
        stroke(painter);
    return drawn;
}

bool CanvasElementView::prepareContentPictureElsewhere(const QPainter& painter)
{
    m_preparedPicture.reset();
    // Panels and images draw placeholder symbols (icons) and processed pictures; balloons and
    // stickers with image data draw decoded pictures the view keeps. Text and drawn shapes read
    // only the element and the glyphs, which paintBounds lays out here, on the GUI thread.
    const bool drawnElsewhere = m_element.kind == ComicElementKind::caption
        || m_element.kind == ComicElementKind::lettering
        || (m_element.kind == ComicElementKind::balloon && !m_element.imageData);
    if (!drawnElsewhere || !CanvasContentPicture::suits(painter))
        return false;
    const std::optional<ContentPictureArea> area = contentPictureArea();
    if (!area)
        return false;
    const std::optional<CanvasContentPicture::Placement> placement
        = CanvasContentPicture::placement(painter, area->frame, area->visible);
    if (!placement)
        return false;
    const CanvasContentPicture::Fit kept = m_contentPicture.fit(m_contentGeneration, *placement);
    if (kept == CanvasContentPicture::Fit::exact || (kept == CanvasContentPicture::Fit::shifted && m_takesShiftedPicture))
        return false;
    m_preparedPicture = placement;
    return true;
}

qint64 CanvasElementView::preparedPictureArea() const
{
    return m_preparedPicture ? qint64(m_preparedPicture->pixels.width()) * m_preparedPicture->pixels.height() : 0;
}

void CanvasElementView::renderPreparedContentPicture()
{
    if (!m_preparedPicture)
        return;
    m_contentPicture.render(m_contentGeneration, *m_preparedPicture,
                            [this](QPainter& content) { paintMasked(content); });
    m_preparedPicture.reset();
}

std::optional<QRectF> CanvasElementView::maskRect() const
{
    if (!m_panelClipFrame)
        return std::nullopt;
    return frameRect(*m_panelClipFrame);
}

ComicTextDrawing::BalloonBody CanvasElementView::balloonBody() const
{
    const bool picture = m_element.kind == ComicElementKind::balloon && m_element.imageData && !decodedPicture().isEmpty();
    return picture ? ComicTextDrawing::BalloonBody::picture : ComicTextDrawing::BalloonBody::drawn;
}

QRectF CanvasElementView::paintBounds()
{
    const QRectF frame = frameRect(m_element.frame);
    QRectF drawn = frame;
    // Text may stand out of its frame: a first line taller than its box, a decorative capital.
    if (!m_element.text.isEmpty() && frame.width() > 0 && frame.height() > 0
        && (m_element.kind == ComicElementKind::caption || m_element.kind == ComicElementKind::balloon
            || m_element.kind == ComicElementKind::lettering))
        drawn |= m_look.textGlyphs(m_element, frame.size(), balloonBody(), *m_registry)
                     .boundingRect()
                     .translated(frame.topLeft());
    // Outlines, lettering's outline copies and extrusion, path lettering around its path, and a
    // pixel of antialiasing.
    double margin = std::max(finiteOr(m_element.strokeWidth, 0), 0.0) + ComicTextDrawing::outlineWidth(m_element)
        + ComicTextDrawing::depth(m_element) + 1;
    if (m_element.kind == ComicElementKind::lettering && m_element.letteringMode == ComicLetteringMode::path)
        margin += std::min(m_element.frame.height(), 72.0) + frame.width() / 2;
    drawn.adjust(-margin, -margin, margin, margin);
    const QPointF centre = frame.center();
    const QTransform turn = QTransform::fromTranslate(-centre.x(), -centre.y())
        * QTransform().rotate(finiteOr(m_element.rotationDegrees, 0)) * QTransform::fromTranslate(centre.x(), centre.y());
    QRectF bounds = turn.mapRect(drawn);
    if (const std::optional<QRectF> mask = maskRect())
        bounds &= *mask;
    return bounds;
}

QRectF CanvasElementView::paintedBounds()
{
    QRectF bounds = paintBounds();
    if (m_canvasSize.width > 0 && m_canvasSize.height > 0)
        bounds &= QRectF(0, 0, m_canvasSize.width, m_canvasSize.height);
    const QRectF overlays = overlayBounds();
    return overlays.isNull() ? bounds : bounds.united(overlays);
}

QRectF CanvasElementView::overlayBounds() const
{
    QRectF bounds;
    if (showsSelectionOutline())
        bounds = overlayOutlineBounds();
    if (showsTransformHandles())
        bounds |= selectionBox().adjusted(-handlesReach, -knobReach, handlesReach, handlesReach);
    if (showsLetteringPathEditor()) {
        // The editor lies in the turned frame; its handles reach half their size past a point.
        const double reach = LetteringPathEditor::handleDiameter / 2 + LetteringPathEditor::ringWidth;
        const QRectF turned = ComicLetteringPathGestureSession::unitToPage(m_element).mapRect(QRectF(0, 0, 1, 1));
        bounds |= turned.adjusted(-reach, -reach, reach, reach);
    }
    return bounds;
}

bool CanvasElementView::drawsThroughLayer() const
{
    return m_element.opacity < 1
        || ComicDrawingTables::compositionMode(m_element.blendMode) != QPainter::CompositionMode_SourceOver;
}

void CanvasElementView::paintMasked(QPainter& painter)
{
    painter.save();
    if (const std::optional<QRectF> mask = maskRect())
        painter.setClipRect(*mask, Qt::IntersectClip);
    paintTurnedContent(painter);
    painter.restore();
}

void CanvasElementView::paintTurnedContent(QPainter& painter)
{
    const QRectF frame = frameRect(m_element.frame);
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QPointF centre = frame.center();
    painter.translate(centre);
    // y points down: a positive angle turns clockwise.
    painter.rotate(finiteOr(m_element.rotationDegrees, 0));
    painter.translate(-centre);
    CanvasElementContent content(m_element, m_look, *m_registry, m_processedImage.get(), m_indicatorPhase);
    content.paint(painter, frame);
    painter.restore();
}

// Opacity and blending act on the element as a whole: its content is drawn, turned and masked
// into a transparent layer at the painter's pixel density, which is then composited once.
// Drawn directly, an outline over its own fill would show through twice.
void CanvasElementView::paintThroughLayer(QPainter& painter)
{
    const double opacity = std::clamp(finiteOr(m_element.opacity, 1), 0.0, 1.0);
    if (opacity <= 0)
        return;
    QRectF visible = paintBounds();
    if (painter.hasClipping())
        visible &= painter.clipBoundingRect();
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRect pixels = (world * QTransform::fromScale(ratio, ratio)).mapRect(visible).toAlignedRect();
    if (pixels.isEmpty() || pixels.width() > largestLayerSide || pixels.height() > largestLayerSide) {
        if (!pixels.isEmpty())
            paintMasked(painter);
        return;
    }

    QImage layer(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    const QPointF origin = QPointF(pixels.topLeft()) / ratio;
    {
        QPainter layerPainter(&layer);
        layerPainter.setTransform(world * QTransform::fromTranslate(-origin.x(), -origin.y()));
        paintMasked(layerPainter);
    }

    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(ComicDrawingTables::compositionMode(m_element.blendMode));
    painter.drawImage(origin, layer);
    painter.restore();
}

// ---- Overlays ----

void CanvasElementView::paintOverlays(QPainter& painter) const
{
    if (showsLetteringPathEditor() && m_pathEditorPainter)
        m_pathEditorPainter(painter, *this);
    if (showsTransformHandles() && m_handlesPainter)
        m_handlesPainter(painter, *this);
}

bool CanvasElementView::showsLetteringPathEditor() const
{
    return m_isPrimarySelection && m_element.kind == ComicElementKind::lettering
        && m_element.letteringMode == ComicLetteringMode::path && !m_element.isLocked;
}

bool CanvasElementView::showsTransformHandles() const
{
    return m_isPrimarySelection && !m_element.isLocked;
}

QRectF CanvasElementView::overlayOutlineBounds() const
{
    const double half = selectionLineWidth / 2;
    return selectionBox().adjusted(-half, -half, half, half);
}

QRectF CanvasElementView::selectionBox() const
{
    return frameRect(m_element.frame).adjusted(-selectionOutset, -selectionOutset, selectionOutset, selectionOutset);
}

QPainterPath CanvasElementView::selectionOutline() const
{
    return ComicShapeGeometry::roundedRectangle(selectionBox(), std::max(m_element.cornerRadius, 0.0),
                                                ComicShapeGeometry::CornerStyle::continuous);
}

QPen CanvasElementView::selectionOutlinePen()
{
    QPen pen(OVColors::accent(), selectionLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(outlineMiterLimit);
    // Dash lengths in pen widths: 5 points on, 3 off.
    pen.setDashPattern({5 / selectionLineWidth, 3 / selectionLineWidth});
    pen.setDashOffset(0);
    return pen;
}

std::optional<QString> CanvasElementView::placeholderTitle() const
{
    if (m_element.kind != ComicElementKind::sticker)
        return std::nullopt;
    if (m_element.imageData && !decodedPicture().isEmpty())
        return std::nullopt;
    return CanvasElementContent::missingAssetTitle();
}

const ComicDecodedImage& CanvasElementView::decodedPicture() const
{
    return m_look.decodedPicture(*m_element.imageData);
}

// ---- Accessibility ----

QString CanvasElementView::accessibilityLabel() const
{
    return accessibilityLabel(m_element);
}

QString CanvasElementView::accessibilityIdentifier() const
{
    return accessibilityIdentifier(m_element);
}

QString CanvasElementView::accessibilityLabel(const ComicElement& element)
{
    return ComicLocalization::text(QStringLiteral("%1 element")).arg(displayName(element.kind));
}

QString CanvasElementView::accessibilityIdentifier(const ComicElement& element)
{
    return QStringLiteral("canvas-element-") + rawValue(element.kind) + QLatin1Char('-')
        + element.id.toString(QUuid::WithoutBraces).toUpper();
}

// ---- Rules ----

std::optional<QPen> CanvasElementView::viewStrokeStyle(const ComicElement& element, const QColor& color)
{
    return ComicDrawingTables::outlinePen(element, color, canvasOutlineJoin);
}

QFont CanvasElementView::elementFont(const ComicElement& element, double defaultSize, QFont::Weight weight,
                                     const FontRegistry& registry)
{
    return ComicTextDrawing::elementFont(element, defaultSize, weight, registry);
}

QList<ComicBalloonTail> CanvasElementView::resolvedBalloonTails(const ComicElement& element)
{
    return element.effectiveBalloonTails();
}

QSizeF CanvasElementView::imageOffset(const ComicElement& element)
{
    return ComicDrawingTables::pictureOffset(element, QSizeF(element.frame.width(), element.frame.height()));
}

QRectF CanvasElementView::importedImageRect(const ComicElement& element, const QSizeF& imageSize)
{
    const QRectF frame(0, 0, element.frame.width(), element.frame.height());
    // An offset counts in halves of the whole frame, in fit mode too.
    return ComicDrawingTables::pictureRect(element, frame, imageSize, ComicDrawingTables::OffsetBase::frame);
}

QColor CanvasElementView::balloonTextColor()
{
    return ComicTextDrawing::balloonTextColor();
}
