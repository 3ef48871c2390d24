/*
 * Builds new elements from a table of defaults for each kind and decides when two elements are
 * equal. A new element takes its size, text, colours and stroke from the table, then the advanced
 * defaults common to all kinds, and lettering gets a font on top. Equality settles the same object
 * first, then the image bytes, then a tuple of references to the other fields.
 */
#include "ComicElement.h"

#include "ComicEnvironment.h"

#include <tuple>

namespace {
struct KindDefaults {
    ComicElementKind kind;
    CanvasSize size;
    const char* text;
    const char* fillHex;
    const char* strokeHex;
    double strokeWidth;
    double cornerRadius;
};

// The look of a freshly created element of each kind.
constexpr KindDefaults kKindDefaults[] = {
    {ComicElementKind::panel, {220, 160}, "", "#E9EEF5", "#1F2328", 2, 0},
    {ComicElementKind::balloon, {180, 100}, "Your words here!", "#FFFFFF", "#1F2328", 2, 12},
    {ComicElementKind::caption, {220, 72}, "Meanwhile\u2026", "#155BD0", "#155BD0", 2, 12},
    {ComicElementKind::lettering, {260, 110}, "VROSK!", "#FF6B57", "#1F2328", 2, 12},
    {ComicElementKind::image, {220, 160}, "", "#DDE7F5", "#1F2328", 2, 12},
    {ComicElementKind::sticker, {180, 180}, "", "#FFFFFF00", "#FFFFFF00", 0, 12},
};

// A kind without a row falls back to the first one, the panel's, so a new kind needs its own row
// to get its own look. The reference points into the static table and stays valid.
const KindDefaults& defaultsFor(ComicElementKind kind)
{
    for (const auto& row : kKindDefaults)
        if (row.kind == kind)
            return row;
    return kKindDefaults[0];
}
}

// Overwrites whatever the fields held. The optional ones become present, which matters for
// equality: a blendMode of normal differs from an absent one.
void ComicElement::setCommonAdvancedDefaults()
{
    rotationDegrees = 0;
    opacity = 1;
    isLocked = false;
    isPinned = false;
    blendMode = ComicBlendMode::normal;
    balloonBubbleCount = 1;
    clipsToPanel = false;
    captionHasOverflow = false;
    letteringMode = ComicLetteringMode::block;
    letteringWarp = 0;
    glyphTiltDegrees = 0;
    shapeOperation = ComicShapeOperation::none;
    strokeStyle = ComicStrokeStyle::clean;
}

ComicElement ComicElement::make(ComicElementKind kind, CanvasPoint center)
{
    const KindDefaults& defaults = defaultsFor(kind);
    ComicElement element;
    element.id = ComicIdentifiers::make();
    element.kind = kind;
    // The frame is stored by its origin, so half the size is taken off: a 220 by 160 panel centred
    // on (300, 200) starts at (190, 120).
    element.frame = CanvasRect(center.x - defaults.size.width / 2, center.y - defaults.size.height / 2,
                               defaults.size.width, defaults.size.height);
    // Read as UTF-8 because the caption's ellipsis lies outside Latin-1; the colours are plain
    // ASCII.
    element.text = QString::fromUtf8(defaults.text);
    element.fillHex = QString::fromLatin1(defaults.fillHex);
    element.strokeHex = QString::fromLatin1(defaults.strokeHex);
    element.strokeWidth = defaults.strokeWidth;
    element.cornerRadius = defaults.cornerRadius;
    element.setCommonAdvancedDefaults();
    // Other kinds leave fontName and fontSize absent.
    if (kind == ComicElementKind::lettering) {
        element.fontName = QStringLiteral("Bangers-Regular");
        element.fontSize = 48;
    }
    return element;
}

namespace {

bool sameImageBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    // An absent image differs from a present but empty one.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // Copies of one QByteArray point at the same bytes: equal without reading them.
    if (a->size() == b->size() && a->constData() == b->constData())
        return true;
    // Separate buffers can still hold the same picture, for instance one loaded twice, so here the
    // contents decide.
    return *a == *b;
}

// Every field but the image bytes, in field order. A field added to the element must be added
// here too; the size check below fails until it is.
auto fieldsOtherThanImage(const ComicElement& e)
{
    // The tuple holds references, so nothing is copied, but it must not outlive the element.
    return std::tie(e.id, e.kind, e.frame, e.text, e.fillHex, e.strokeHex, e.strokeWidth,
                    e.cornerRadius, e.rotationDegrees, e.opacity, e.isLocked, e.assetIdentifier,
                    e.imageContentMode, e.imageScale, e.imageOffsetX, e.imageOffsetY,
                    e.imageFilter, e.imageFilterIntensity, e.instantAlphaEnabled,
                    e.instantAlphaTolerance, e.imageExposure, e.imageContrast,
                    e.imageSaturation, e.imageWarmth, e.imageRotationQuarterTurns,
                    e.imageFlipHorizontal, e.imageFlipVertical, e.fontName, e.fontSize,
                    e.balloonTailAnchor, e.balloonTailLength, e.balloonTailWidth,
                    e.balloonTailReversed, e.decorativeCapEnabled, e.letteringLineSpacing,
                    e.letteringShear, e.letteringDepth, e.fillPattern, e.imageStoragePath,
                    e.groupID, e.isPinned, e.styleID, e.blendMode, e.balloonTails,
                    e.balloonBubbleCount, e.clipsToPanel, e.attachedPanelID, e.captionThreadID,
                    e.captionThreadOrder, e.captionHasOverflow, e.textRuns, e.letteringMode,
                    e.letteringPath, e.letteringWarp, e.glyphTiltDegrees, e.freeformPoints,
                    e.compoundPaths, e.shapeOperation, e.fillPresetID, e.strokeStyle,
                    e.scriptElementID);
}

}

// The number is the struct's size in bytes with this platform's Qt and standard library types, so
// changing a field's type can trip the check as well as adding a field.
static_assert(sizeof(ComicElement) == 1032,
              "a field was added to ComicElement: add it to fieldsOtherThanImage()");

bool ComicElement::operator==(const ComicElement& other) const
{
    // Page lists share their elements between copies: one element is equal to itself unread.
    if (this == &other)
        return true;
    // When the images differ, the tuples are never built.
    return sameImageBytes(imageData, other.imageData)
        && fieldsOtherThanImage(*this) == fieldsOtherThanImage(other);
}
