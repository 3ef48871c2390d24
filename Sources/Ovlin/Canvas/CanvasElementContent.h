#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "Export/ComicTextDrawing.h"

class CanvasElementLook;
class ComicDecodedImage;
class FontRegistry;
class ProcessedComicImageView;
class QPainter;
struct ComicElement;

// The content of an element's kind on the canvas, drawn in page space on the element's unturned
// frame; the element view turns, fades, blends and masks it around this. It is made for one
// paint from what the view holds and keeps nothing itself: what lasts between repaints is in
// the view's CanvasElementLook.
class CanvasElementContent {
public:
    // `processedImage`: the processed picture of a panel or image with image data, else null;
    // `indicatorPhase`: the turn of the progress indicator shown while it is processed.
    CanvasElementContent(const ComicElement& element, CanvasElementLook& look, const FontRegistry& registry,
        const ProcessedComicImageView* processedImage, int indicatorPhase);

    void paint(QPainter& painter, const QRectF& frame);

    // The title a sticker shows when its picture is missing.
    static QString missingAssetTitle();

private:
    void paintPanelOrImage(QPainter& painter, const QRectF& frame);
    void paintProcessedPicture(QPainter& painter, const QRectF& frame, const QPainterPath& outline);
    void paintBalloon(QPainter& painter, const QRectF& frame);
    void paintCaption(QPainter& painter, const QRectF& frame);
    // A balloon's or caption's outline in the element's stroke style.
    void strokeOutline(QPainter& painter, const QPainterPath& outline) const;
    // Caption, balloon and lettering text (CanvasTextPainting.cpp).
    void paintCaptionContent(QPainter& painter, const QRectF& frame);
    void paintBalloonText(QPainter& painter, const QRectF& frame, ComicTextDrawing::BalloonBody body);
    void paintOutlinedLettering(QPainter& painter, const QRectF& frame);
    void paintSticker(QPainter& painter, const QRectF& frame);
    void paintFittedPicture(QPainter& painter, const ComicDecodedImage& picture, const QRectF& frame);
    // The library picture of a balloon or sticker; empty when it does not decode.
    const ComicDecodedImage& decodedPicture() const;

    const ComicElement& m_element;
    CanvasElementLook& m_look;
    const FontRegistry& m_registry;
    const ProcessedComicImageView* m_processedImage;
    int m_indicatorPhase;
};
