#pragma once

// The paint engine behind ComicPDFDevice: it turns QPainter's calls into Cairo calls on the
// device's PDF context. Framework-internal: it exposes Cairo, which only the framework links.

#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cairo.h>
#include <optional>

class ComicPDFPaintEngine final : public QPaintEngine {
public:
    ComicPDFPaintEngine();

    // The context of the document being written; null when there is none (before the first
    // page, after finishing). begin() refuses to paint without one.
    void setContext(cairo_t* context);

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;

    using QPaintEngine::drawEllipse;
    using QPaintEngine::drawLines;
    using QPaintEngine::drawPoints;
    using QPaintEngine::drawPolygon;
    using QPaintEngine::drawRects;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawEllipse(const QRectF& rect) override;
    void drawPoints(const QPointF* points, int pointCount) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags = Qt::AutoColor) override;

    Type type() const override;

    // Tells how the next drawImage of `image` (the same image, by cache key, drawn whole) is
    // embedded: as one image object for every draw with the same `uniqueID` in the document,
    // and, when `jpeg` is given, as those JPEG bytes in place of its pixels, which must be the
    // opaque decoding of them. Any other draw ignores it and forgets it.
    void setNextImageSource(const QImage& image, QByteArray uniqueID, QByteArray jpeg);

private:
    struct ImageSource {
        qint64 cacheKey = 0;
        QByteArray uniqueID;
        QByteArray jpeg;
    };

    void resetState();
    void rebuildClip();
    bool canDraw() const;
    void fillCurrentPath(Qt::FillRule rule);
    bool applyPen();
    void strokeCurrentPath();
    void applyCompositionMode();
    void paintImage(const QRectF& target, const QImage& image, const QRectF& source,
                    const std::optional<ImageSource>& imageSource);

    cairo_t* m_context = nullptr;
    std::optional<ImageSource> m_nextImageSource;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    qreal m_opacity = 1.0;
    QPainter::CompositionMode m_compositionMode = QPainter::CompositionMode_SourceOver;
    bool m_smoothImages = false;
    // The clip in device space: the intersection of these paths, each with its fill rule.
    QList<QPainterPath> m_clipPaths;
    bool m_clipEnabled = false;
};
