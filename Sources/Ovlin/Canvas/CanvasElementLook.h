#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QSizeF>
#include <optional>

#include "Export/ComicImageDecoder.h"
#include "Export/ComicTextDrawing.h"

class FontRegistry;
struct ComicElement;

// What an element view keeps of its element's look between repaints: the laid-out text, the
// decoded library picture of a balloon or sticker, and the last picture scaled down to the pixels
// it covered. A move keeps all three: the text is laid out in frame-local coordinates.
class CanvasElementLook {
public:
    // Forgets the text layout: the look changed. The pictures are kept by the bytes and the
    // image they were made from, and made again only when those change.
    void textChanged() { m_textGlyphs.reset(); }

    // The element's text glyphs in the shared layout, in frame-local coordinates ((0, 0) the
    // frame's top-left), laid out once per look.
    const QPainterPath& textGlyphs(const ComicElement& element, const QSizeF& frameSize,
        ComicTextDrawing::BalloonBody body, const FontRegistry& registry);
    // The library picture held in `bytes`, decoded once per image bytes.
    const ComicDecodedImage& decodedPicture(const QByteArray& bytes) const;
    // A bitmap scaled down near the pixels it covers, so that a large picture does not sample
    // coarsely and is not scaled again on every repaint.
    const QImage& pictureForPixels(const QImage& source, const QSize& pixels);

private:
    struct ScaledPicture {
        qint64 sourceKey = 0;
        QSize pixels;
        QImage image;
    };

    std::optional<QPainterPath> m_textGlyphs;
    mutable std::optional<QByteArray> m_decodedBytes; // the bytes m_decoded was made from
    mutable ComicDecodedImage m_decoded;
    ScaledPicture m_scaledPicture;
};
