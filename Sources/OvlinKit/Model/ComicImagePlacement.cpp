#include "ComicPage.h"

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
    auto target = elements.end();
    if (preferredPanelID) {
        target = std::find_if(elements.begin(), elements.end(), [&](const ComicElement& element) {
            return element.id == *preferredPanelID;
        });
        if (target != elements.end() && target->kind != ComicElementKind::panel)
            target = elements.end();
    }
    if (target == elements.end()) {
        target = std::find_if(elements.begin(), elements.end(), [](const ComicElement& element) {
            return element.kind == ComicElementKind::panel && !element.imageData;
        });
    }
    if (target == elements.end())
        return std::nullopt;
    target->replaceImageData(data, contentMode);
    return target->id;
}

std::optional<QUuid> ComicPage::panelID(CanvasPoint point, const std::optional<QUuid>& excluding) const
{
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (excluding && it->id == *excluding)
            continue;
        if (it->kind == ComicElementKind::panel && it->containsCanvasPoint(point))
            return it->id;
    }
    return std::nullopt;
}
