#include "Export/ComicPDFPaintEngine.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The composition modes Cairo's PDF surface writes natively: each one becomes a /BM entry of the
// graphics state (source-over writes none). Other modes are drawn as source-over.
struct BlendOperator {
    QPainter::CompositionMode mode;
    cairo_operator_t cairoOperator;
};

constexpr BlendOperator blendOperators[] = {
    { QPainter::CompositionMode_SourceOver, CAIRO_OPERATOR_OVER },
    { QPainter::CompositionMode_Multiply, CAIRO_OPERATOR_MULTIPLY },
    { QPainter::CompositionMode_Screen, CAIRO_OPERATOR_SCREEN },
    { QPainter::CompositionMode_Overlay, CAIRO_OPERATOR_OVERLAY },
    { QPainter::CompositionMode_Darken, CAIRO_OPERATOR_DARKEN },
    { QPainter::CompositionMode_Lighten, CAIRO_OPERATOR_LIGHTEN },
};

cairo_operator_t cairoOperator(QPainter::CompositionMode mode)
{
    for (const BlendOperator& entry : blendOperators) {
        if (entry.mode == mode)
            return entry.cairoOperator;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_matrix_t cairoMatrix(const QTransform& transform)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                      transform.dx(), transform.dy());
    return matrix;
}

// Cairo puts a context into a permanent error state when handed a matrix it cannot invert, so
// drawing under a degenerate transform (which shows nothing anyway) never reaches it.
bool isDrawableTransform(const QTransform& transform)
{
    if (!transform.isAffine())
        return false;
    const qreal determinant = transform.m11() * transform.m22() - transform.m12() * transform.m21();
    return std::isfinite(determinant) && std::abs(determinant) > 1e-12 && std::isfinite(transform.dx())
        && std::isfinite(transform.dy());
}

cairo_fill_rule_t cairoFillRule(Qt::FillRule rule)
{
    return rule == Qt::OddEvenFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t cairoCap(Qt::PenCapStyle cap)
{
    switch (cap) {
    case Qt::SquareCap:
        return CAIRO_LINE_CAP_SQUARE;
    case Qt::RoundCap:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t cairoJoin(Qt::PenJoinStyle join)
{
    switch (join) {
    case Qt::BevelJoin:
        return CAIRO_LINE_JOIN_BEVEL;
    case Qt::RoundJoin:
        return CAIRO_LINE_JOIN_ROUND;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// Cairo's (and PDF's) miter limit is the ratio of the miter's length to the line width. Qt's
// SvgMiterJoin means the same ratio; Qt's MiterJoin counts pen widths from the joint to the tip,
// half a miter length, so its limit is twice as long in PDF terms.
double cairoMiterLimit(const QPen& pen)
{
    const double limit = pen.joinStyle() == Qt::MiterJoin ? 2 * pen.miterLimit() : pen.miterLimit();
    return std::max(limit, 1.0);
}

bool isClosedSubpath(const QPainterPath& path, int start, int end)
{
    if (end - start < 2)
        return false;
    const QPainterPath::Element first = path.elementAt(start);
    const QPainterPath::Element last = path.elementAt(end - 1);
    return qFuzzyCompare(first.x, last.x) && qFuzzyCompare(first.y, last.y);
}

// Appends a QPainterPath to Cairo's current path. QPainterPath has no close marker: Qt strokes a
// subpath whose end meets its start as closed (joined, not capped), so the same subpaths are
// closed for Cairo.
void appendPath(cairo_t* context, const QPainterPath& path)
{
    const int count = path.elementCount();
    int subpathStart = 0;
    auto closeIfClosed = [&](int end) {
        if (isClosedSubpath(path, subpathStart, end))
            cairo_close_path(context);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            if (i > 0)
                closeIfClosed(i);
            subpathStart = i;
            cairo_move_to(context, element.x, element.y);
            break;
        case QPainterPath::LineToElement:
            cairo_line_to(context, element.x, element.y);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= count)
                return;
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            cairo_curve_to(context, element.x, element.y, c2.x, c2.y, end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (count > 0)
        closeIfClosed(count);
}

void setSourceColor(cairo_t* context, const QColor& color, qreal opacity)
{
    float red = 0, green = 0, blue = 0, alpha = 0;
    color.toRgb().getRgbF(&red, &green, &blue, &alpha);
    cairo_set_source_rgba(context, red, green, blue, alpha * opacity);
}

// A copy of the pixels that Cairo owns: the PDF surface writes a page's images when the page
// ends, long after the caller's QImage may be gone. Null when Cairo cannot make the surface.
cairo_surface_t* cairoOwnedCopy(const QImage& image, bool opaque = false)
{
    const bool hasAlpha = !opaque && image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(hasAlpha ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
    cairo_surface_t* surface = cairo_image_surface_create(hasAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                          pixels.width(), pixels.height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Both are native-endian 32-bit words, alpha premultiplied: the rows copy as they are.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const size_t rowBytes = size_t(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(data + size_t(y) * stride, pixels.constScanLine(y), rowBytes);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Hands Cairo its own reference to the bytes for as long as the surface lives.
void attachMimeData(cairo_surface_t* surface, const char* mimeType, const QByteArray& bytes)
{
    auto* held = new QByteArray(bytes);
    const cairo_status_t status = cairo_surface_set_mime_data(
        surface, mimeType, reinterpret_cast<const unsigned char*>(held->constData()), (unsigned long)held->size(),
        [](void* data) { delete static_cast<QByteArray*>(data); }, held);
    if (status != CAIRO_STATUS_SUCCESS)
        delete held;
}

QPainterPath pathOfRegion(const QRegion& region)
{
    QPainterPath path;
    path.addRegion(region);
    return path;
}

} // namespace

ComicPDFPaintEngine::ComicPDFPaintEngine()
    : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | AlphaBlend | Antialiasing
                   | ConstantOpacity | BlendModes | PaintOutsidePaintEvent)
{
}

void ComicPDFPaintEngine::setContext(cairo_t* context)
{
    m_context = context;
}

bool ComicPDFPaintEngine::begin(QPaintDevice*)
{
    if (!m_context)
        return false;
    resetState();
    // Each painter starts from Cairo's defaults; end() undoes whatever it changed.
    cairo_save(m_context);
    cairo_reset_clip(m_context);
    return true;
}

bool ComicPDFPaintEngine::end()
{
    if (m_context)
        cairo_restore(m_context);
    resetState();
    return true;
}

void ComicPDFPaintEngine::resetState()
{
    m_pen = QPen();
    m_brush = QBrush();
    m_transform = QTransform();
    m_opacity = 1.0;
    m_compositionMode = QPainter::CompositionMode_SourceOver;
    m_smoothImages = false;
    m_clipPaths.clear();
    m_clipEnabled = false;
}

void ComicPDFPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    // The transform first: a clip given in the same update is in its coordinates.
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & DirtyCompositionMode)
        m_compositionMode = state.compositionMode();
    if (flags & DirtyHints)
        m_smoothImages = state.renderHints().testFlag(QPainter::SmoothPixmapTransform);

    bool clipChanged = false;
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        const Qt::ClipOperation operation = state.clipOperation();
        if (operation == Qt::NoClip || operation == Qt::ReplaceClip)
            m_clipPaths.clear();
        if (operation != Qt::NoClip) {
            const QPainterPath clip = (flags & DirtyClipPath) ? state.clipPath() : pathOfRegion(state.clipRegion());
            // Under a degenerate transform the clip covers nothing, as the empty path says.
            m_clipPaths.append(isDrawableTransform(m_transform) ? m_transform.map(clip) : QPainterPath());
            m_clipEnabled = true;
        }
        clipChanged = true;
    }
    if (flags & DirtyClipEnabled) {
        m_clipEnabled = state.isClipEnabled();
        clipChanged = true;
    }
    if (clipChanged)
        rebuildClip();
}

// Cairo keeps the clip in device space; the paths are stored there too, so the clip is rebuilt
// from scratch whenever QPainter changes it (QPainter replays its clips on restore()).
void ComicPDFPaintEngine::rebuildClip()
{
    if (!m_context)
        return;
    cairo_reset_clip(m_context);
    if (!m_clipEnabled)
        return;
    cairo_identity_matrix(m_context);
    for (const QPainterPath& clip : std::as_const(m_clipPaths)) {
        cairo_new_path(m_context);
        appendPath(m_context, clip);
        cairo_set_fill_rule(m_context, cairoFillRule(clip.fillRule()));
        cairo_clip(m_context);
    }
}

bool ComicPDFPaintEngine::canDraw() const
{
    // A context that failed (a refused write, say) draws nothing more; it would only waste the
    // work, and Cairo leaks the source pattern it is given once it is in error.
    return m_context && cairo_status(m_context) == CAIRO_STATUS_SUCCESS && isDrawableTransform(m_transform);
}

void ComicPDFPaintEngine::applyCompositionMode()
{
    cairo_set_operator(m_context, cairoOperator(m_compositionMode));
}

void ComicPDFPaintEngine::fillCurrentPath(Qt::FillRule rule)
{
    if (m_brush.style() != Qt::SolidPattern)
        return;
    setSourceColor(m_context, m_brush.color(), m_opacity);
    cairo_set_fill_rule(m_context, cairoFillRule(rule));
    cairo_fill_preserve(m_context);
}

// Sets the stroke parameters of the pen; false when the pen draws nothing.
bool ComicPDFPaintEngine::applyPen()
{
    const qreal width = m_pen.widthF();
    if (m_pen.style() == Qt::NoPen || m_pen.brush().style() != Qt::SolidPattern || !(width > 0))
        return false;
    cairo_set_line_width(m_context, width);
    cairo_set_line_cap(m_context, cairoCap(m_pen.capStyle()));
    cairo_set_line_join(m_context, cairoJoin(m_pen.joinStyle()));
    cairo_set_miter_limit(m_context, cairoMiterLimit(m_pen));

    if (m_pen.style() == Qt::SolidLine) {
        cairo_set_dash(m_context, nullptr, 0, 0);
    } else {
        // QPen gives dash lengths and the offset in units of the pen width.
        const qreal unit = width;
        std::vector<double> dashes;
        double total = 0;
        for (qreal length : m_pen.dashPattern()) {
            dashes.push_back(std::max<double>(length, 0) * unit);
            total += dashes.back();
        }
        // Cairo refuses a pattern that is all gaps; Qt draws nothing for it either.
        if (!(total > 0) || !std::isfinite(total))
            return false;
        cairo_set_dash(m_context, dashes.data(), int(dashes.size()), m_pen.dashOffset() * unit);
    }
    setSourceColor(m_context, m_pen.color(), m_opacity);
    return true;
}

void ComicPDFPaintEngine::strokeCurrentPath()
{
    if (!applyPen())
        return;
    if (m_pen.isCosmetic()) {
        // A cosmetic pen keeps its width on the page whatever the transform.
        cairo_save(m_context);
        cairo_identity_matrix(m_context);
        cairo_stroke_preserve(m_context);
        cairo_restore(m_context);
    } else {
        cairo_stroke_preserve(m_context);
    }
}

void ComicPDFPaintEngine::drawPath(const QPainterPath& path)
{
    if (!canDraw() || path.isEmpty())
        return;
    const cairo_matrix_t matrix = cairoMatrix(m_transform);
    cairo_set_matrix(m_context, &matrix);
    applyCompositionMode();
    cairo_new_path(m_context);
    appendPath(m_context, path);
    fillCurrentPath(path.fillRule());
    strokeCurrentPath();
    cairo_new_path(m_context);
}

void ComicPDFPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 1)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    if (mode == PolylineMode) {
        const QBrush brush = m_brush;
        m_brush = QBrush();
        drawPath(path);
        m_brush = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void ComicPDFPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        QPainterPath path;
        path.addRect(rects[i]);
        drawPath(path);
    }
}

void ComicPDFPaintEngine::drawLines(const QLineF* lines, int lineCount)
{
    QPainterPath path;
    for (int i = 0; i < lineCount; ++i) {
        path.moveTo(lines[i].p1());
        path.lineTo(lines[i].p2());
    }
    const QBrush brush = m_brush;
    m_brush = QBrush();
    drawPath(path);
    m_brush = brush;
}

void ComicPDFPaintEngine::drawEllipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    drawPath(path);
}

void ComicPDFPaintEngine::drawPoints(const QPointF* points, int pointCount)
{
    // Points are squares or dots of the pen's width; a pen of width 0 draws none, as it strokes
    // nothing.
    if (m_pen.style() == Qt::NoPen || !(m_pen.widthF() > 0))
        return;
    QPaintEngine::drawPoints(points, pointCount);
}

void ComicPDFPaintEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(target, pixmap.toImage(), source);
}

void ComicPDFPaintEngine::setNextImageSource(const QImage& image, QByteArray uniqueID, QByteArray jpeg)
{
    m_nextImageSource = ImageSource{image.cacheKey(), std::move(uniqueID), std::move(jpeg)};
}

void ComicPDFPaintEngine::drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                                    Qt::ImageConversionFlags)
{
    std::optional<ImageSource> imageSource = std::exchange(m_nextImageSource, std::nullopt);
    if (imageSource && imageSource->cacheKey != image.cacheKey())
        imageSource.reset();
    if (!canDraw() || image.isNull() || target.isEmpty() || source.isEmpty())
        return;
    paintImage(target, image, source, imageSource);
}

// Draws the pixels of `source` (image pixel coordinates) into `target` (user space). Only the
// pixels that `source` touches are copied into the document.
void ComicPDFPaintEngine::paintImage(const QRectF& target, const QImage& image, const QRectF& source,
                                     const std::optional<ImageSource>& imageSource)
{
    const QRect pixels = source.toAlignedRect() & image.rect();
    if (pixels.isEmpty())
        return;
    const bool whole = pixels == image.rect();
    const bool passesJPEG = whole && imageSource && !imageSource->jpeg.isEmpty();
    cairo_surface_t* surface = cairoOwnedCopy(whole ? image : image.copy(pixels), passesJPEG);
    if (!surface)
        return;
    if (whole && imageSource) {
        // Cairo writes one image object per unique id in the document, however many pages show
        // it, and the JPEG's own bytes (DCTDecode) in place of deflated pixels.
        if (!imageSource->uniqueID.isEmpty())
            attachMimeData(surface, CAIRO_MIME_TYPE_UNIQUE_ID, imageSource->uniqueID);
        if (passesJPEG)
            attachMimeData(surface, CAIRO_MIME_TYPE_JPEG, imageSource->jpeg);
    }

    cairo_save(m_context);
    const cairo_matrix_t matrix = cairoMatrix(m_transform);
    cairo_set_matrix(m_context, &matrix);
    applyCompositionMode();
    if (QRectF(pixels) != source) {
        // A fractional or partly outside source rectangle: keep to the target.
        cairo_rectangle(m_context, target.x(), target.y(), target.width(), target.height());
        cairo_clip(m_context);
    }
    cairo_translate(m_context, target.x(), target.y());
    cairo_scale(m_context, target.width() / source.width(), target.height() / source.height());
    cairo_translate(m_context, pixels.x() - source.x(), pixels.y() - source.y());
    cairo_set_source_surface(m_context, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_context), m_smoothImages ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(m_context, m_opacity);
    cairo_restore(m_context);
    // The context's page now holds its own reference until the page is written.
    cairo_surface_destroy(surface);
}

QPaintEngine::Type ComicPDFPaintEngine::type() const
{
    return User;
}
