#include "CanvasElementLook.h"

#include "Export/ComicPictureScaling.h"
#include "Model/ComicElement.h"

// Laid out in frame-local coordinates, so that a move keeps the layout.
const QPainterPath& CanvasElementLook::textGlyphs(const ComicElement& element, const QSizeF& frameSize,
    ComicTextDrawing::BalloonBody body, const FontRegistry& registry)
{
    if (!m_textGlyphs)
        m_textGlyphs
            = ComicTextDrawing::elementText(element, QRectF(QPointF(), frameSize), body, registry).glyphs;
    return *m_textGlyphs;
}

const ComicDecodedImage& CanvasElementLook::decodedPicture(const QByteArray& bytes) const
{
    // Bytes still shared with the ones decoded are those bytes: no need to compare them.
    const bool same = m_decodedBytes
        && ((m_decodedBytes->constData() == bytes.constData() && m_decodedBytes->size() == bytes.size())
            || *m_decodedBytes == bytes);
    if (!same) {
        m_decoded = ComicImageDecoder::decode(bytes);
        m_decodedBytes = bytes;
    }
    return m_decoded;
}

const QImage& CanvasElementLook::pictureForPixels(const QImage& source, const QSize& pixels)
{
    // The raster painter draws 32-bit pixels; any other format would be converted again at
    // every repaint (every frame of a drag), so the picture is kept converted.
    const QImage::Format painted
        = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // Smooth scaling samples well down to half the size; below that, the picture is reduced
    // once and kept for the repaints that follow.
    if (!ComicPictureScaling::needsPrefilter(source.size(), pixels) && source.format() == painted)
        return source;
    if (m_scaledPicture.sourceKey != source.cacheKey() || m_scaledPicture.pixels != pixels) {
        const QImage scaled = ComicPictureScaling::prefiltered(source, pixels);
        m_scaledPicture = ScaledPicture { source.cacheKey(), pixels, scaled.convertToFormat(painted) };
    }
    return m_scaledPicture.image;
}
