/*
 * Decides how a picture fills its frame, finds the panel it belongs in and writes the bytes there.
 * placeImageInPanel() asks panelForImage() for a target and hands the data to replaceImageData(),
 * which also resets the adjustments; panelID() answers the separate question of which panel lies
 * under a point.
 */
#include "ComicImagePlacement.h"

#include <algorithm>

#include "ComicPage.h"

ComicImageContentMode ComicImagePlacement::contentMode(double pictureAspect, CanvasSize frame, double fitRatio)
{
    const double frameAspect = frame.width / std::max(frame.height, 1.0);
    // Taking the larger quotient makes tall and wide mismatches count alike: aspect 0.5 or 2 in a
    // 300 by 300 frame both give 2, which is fit for a fitRatio of 1.5.
    const double ratio = std::max(pictureAspect / frameAspect, frameAspect / pictureAspect);
    return ratio >= fitRatio ? ComicImageContentMode::fit : ComicImageContentMode::fill;
}

void ComicElement::replaceImageData(const QByteArray& data, ComicImageContentMode contentMode)
{
    imageData = data;
    imageContentMode = contentMode;
    // A new photo starts from neutral adjustments, whatever the previous one was given.
    imageScale = 1;
    imageOffsetX = 0;
    imageOffsetY = 0;
    imageFilter = ComicImageFilter::none;
    imageFilterIntensity = 1;
    instantAlphaEnabled = false;
    instantAlphaTolerance = 0.18;
    imageExposure = 0;
    imageContrast = 1;
    imageSaturation = 1;
    imageWarmth = 0;
    imageRotationQuarterTurns = 0;
    imageFlipHorizontal = false;
    imageFlipVertical = false;
    // The stored file holds the old bytes; the package writer stores the new ones afresh.
    imageStoragePath.reset();
}

std::optional<QUuid> ComicPage::placeImageInPanel(const QByteArray& data,
                                                  const std::optional<QUuid>& preferredPanelID,
                                                  ComicImageContentMode contentMode)
{
    const ComicElement* found = panelForImage(preferredPanelID);
    if (!found)
        return std::nullopt;
    // The search gave a read-only pointer, but writing goes by index, so the element is found
    // again by its address.
    for (qsizetype index = 0; index < elements.size(); ++index) {
        if (&elements.at(index) == found) {
            ComicElement& target = elements.writable(index);
            target.replaceImageData(data, contentMode);
            return target.id;
        }
    }
    return std::nullopt;
}

const ComicElement* ComicPage::panelForImage(const std::optional<QUuid>& preferredPanelID) const
{
    // A preferred panel is taken even when it already holds a picture; an unknown id or another
    // kind of element falls through to the first empty panel.
    if (preferredPanelID) {
        for (const ComicElement& element : elements)
            if (element.id == *preferredPanelID && element.kind == ComicElementKind::panel)
                return &element;
    }
    for (const ComicElement& element : elements)
        if (element.kind == ComicElementKind::panel && !element.imageData)
            return &element;
    return nullptr;
}

std::optional<QUuid> ComicPage::panelID(CanvasPoint point, const std::optional<QUuid>& excluding) const
{
    // From the end, so where panels overlap the later one wins.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (excluding && it->id == *excluding)
            continue;
        if (it->kind == ComicElementKind::panel && it->containsCanvasPoint(point))
            return it->id;
    }
    return std::nullopt;
}
