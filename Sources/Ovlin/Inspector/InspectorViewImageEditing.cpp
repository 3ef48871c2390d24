// The picture adjustments of the Image Editing section, kept apart from the frame's own code.
#include "Inspector/InspectorView.h"

namespace {

constexpr int quarterTurnsPerTurn = 4;
constexpr double imageEditingDefaultTolerance = 0.18;

// Present and not `neutral`; a stored value that is not a number differs from every neutral.
bool movedFrom(const std::optional<double>& value, double neutral)
{
    // Absent counts as not moved. The comparison is exact, so callers must pass the very number
    // resetImageEditing stores, as the shared tolerance constant ensures.
    return value && !(*value == neutral);
}

}

void InspectorView::rotateImage(const Binding<ComicElement>& element, int step)
{
    ComicElement changed = element.get();
    // An absent rotation with step -1 gives -1. The remainder keeps that sign, so adding 4 before
    // the second modulo makes it 3; from 3, step 1 gives 4 and wraps to 0.
    const qint64 turns = changed.imageRotationQuarterTurns.value_or(0) + step;
    changed.imageRotationQuarterTurns = ((turns % quarterTurnsPerTurn) + quarterTurnsPerTurn) % quarterTurnsPerTurn;
    element.set(changed);
}

void InspectorView::resetImageEditing(const Binding<ComicElement>& element)
{
    // Working on a full copy keeps the picture and every field not named below, and the single set
    // makes the reset one undo step. Afterwards hasImageEdits answers false, so a new adjustment
    // has to be added to both functions.
    ComicElement changed = element.get();
    changed.imageContentMode = ComicImageContentMode::fill;
    changed.imageScale = 1;
    changed.imageOffsetX = 0;
    changed.imageOffsetY = 0;
    changed.imageExposure = 0;
    changed.imageContrast = 1;
    changed.imageSaturation = 1;
    changed.imageWarmth = 0;
    changed.imageRotationQuarterTurns = 0;
    changed.imageFlipHorizontal = false;
    changed.imageFlipVertical = false;
    changed.imageFilter = ComicImageFilter::none;
    changed.imageFilterIntensity = 1;
    changed.instantAlphaEnabled = false;
    changed.instantAlphaTolerance = imageEditingDefaultTolerance;
    element.set(changed);
}

bool InspectorView::isImageOffCentre(const ComicElement& element)
{
    return movedFrom(element.imageScale, 1) || movedFrom(element.imageOffsetX, 0)
           || movedFrom(element.imageOffsetY, 0);
}

bool InspectorView::hasImageEdits(const ComicElement& element)
{
    const auto isOn = [](const std::optional<bool>& flag) { return flag.value_or(false); };
    // An absent content mode counts as unedited, like fill. Filter intensity and alpha tolerance
    // count even while no filter is chosen or instant alpha is off.
    return element.imageContentMode == ComicImageContentMode::fit || isImageOffCentre(element)
           || movedFrom(element.imageExposure, 0) || movedFrom(element.imageContrast, 1)
           || movedFrom(element.imageSaturation, 1) || movedFrom(element.imageWarmth, 0)
           || element.imageRotationQuarterTurns.value_or(0) != 0
           || isOn(element.imageFlipHorizontal) || isOn(element.imageFlipVertical)
           || element.imageFilter.value_or(ComicImageFilter::none) != ComicImageFilter::none
           || movedFrom(element.imageFilterIntensity, 1) || isOn(element.instantAlphaEnabled)
           || movedFrom(element.instantAlphaTolerance, imageEditingDefaultTolerance);
}
