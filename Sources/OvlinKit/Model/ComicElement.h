#pragma once

#include "ComicRecords.h"

// One element of a page. The 62 fields are declared in their canonical order, which is also
// the order of equality comparison. Image bytes are a QByteArray: copies share them.
struct ComicElement {
    QUuid id;                                                   // 1
    ComicElementKind kind = ComicElementKind::panel;            // 2
    CanvasRect frame;                                           // 3
    QString text;                                               // 4
    QString fillHex;                                            // 5
    QString strokeHex;                                          // 6
    double strokeWidth = 0;                                     // 7
    double cornerRadius = 0;                                    // 8
    double rotationDegrees = 0;                                 // 9
    double opacity = 1;                                         // 10
    bool isLocked = false;                                      // 11
    std::optional<QByteArray> imageData;                        // 12
    std::optional<QString> assetIdentifier;                     // 13
    std::optional<ComicImageContentMode> imageContentMode;      // 14
    std::optional<double> imageScale;                           // 15
    std::optional<double> imageOffsetX;                         // 16
    std::optional<double> imageOffsetY;                         // 17
    std::optional<ComicImageFilter> imageFilter;                // 18
    std::optional<double> imageFilterIntensity;                 // 19
    std::optional<bool> instantAlphaEnabled;                    // 20
    std::optional<double> instantAlphaTolerance;                // 21
    std::optional<double> imageExposure;                        // 22
    std::optional<double> imageContrast;                        // 23
    std::optional<double> imageSaturation;                      // 24
    std::optional<double> imageWarmth;                          // 25
    std::optional<qint64> imageRotationQuarterTurns;            // 26
    std::optional<bool> imageFlipHorizontal;                    // 27
    std::optional<bool> imageFlipVertical;                      // 28
    std::optional<QString> fontName;                            // 29
    std::optional<double> fontSize;                             // 30
    std::optional<double> balloonTailAnchor;                    // 31
    std::optional<double> balloonTailLength;                    // 32
    std::optional<double> balloonTailWidth;                     // 33
    std::optional<bool> balloonTailReversed;                    // 34
    std::optional<bool> decorativeCapEnabled;                   // 35
    std::optional<double> letteringLineSpacing;                 // 36
    std::optional<double> letteringShear;                       // 37
    std::optional<double> letteringDepth;                       // 38
    std::optional<ComicFillPattern> fillPattern;                // 39
    std::optional<QString> imageStoragePath;                    // 40
    std::optional<QUuid> groupID;                               // 41
    std::optional<bool> isPinned;                               // 42
    std::optional<QUuid> styleID;                               // 43
    std::optional<ComicBlendMode> blendMode;                    // 44
    std::optional<QList<ComicBalloonTail>> balloonTails;        // 45
    std::optional<qint64> balloonBubbleCount;                   // 46
    std::optional<bool> clipsToPanel;                           // 47
    std::optional<QUuid> attachedPanelID;                       // 48
    std::optional<QUuid> captionThreadID;                       // 49
    std::optional<qint64> captionThreadOrder;                   // 50
    std::optional<bool> captionHasOverflow;                     // 51
    std::optional<QList<ComicTextRun>> textRuns;                // 52
    std::optional<ComicLetteringMode> letteringMode;            // 53
    std::optional<QList<CanvasPoint>> letteringPath;            // 54
    std::optional<double> letteringWarp;                        // 55
    std::optional<double> glyphTiltDegrees;                     // 56
    std::optional<QList<CanvasPoint>> freeformPoints;           // 57
    std::optional<QList<QList<CanvasPoint>>> compoundPaths;     // 58
    std::optional<ComicShapeOperation> shapeOperation;          // 59
    std::optional<QString> fillPresetID;                        // 60
    std::optional<ComicStrokeStyle> strokeStyle;                // 61
    std::optional<QUuid> scriptElementID;                       // 62

    // Member-wise in field order, except that image bytes shared by both sides count as equal
    // without being read: undo steps and edits compare whole projects whose elements share
    // their photos, and reading tens of megabytes each time would make every edit slow.
    bool operator==(const ComicElement& other) const;

    // A new element of `kind` centred on `center` (never clamped to the page).
    static ComicElement make(ComicElementKind kind, CanvasPoint center);

    // Sets every advanced field to what a new element of any kind starts with: no rotation, full
    // opacity, unlocked and unpinned, normal blending, one thought bubble, block lettering, clean
    // stroke and no shape operation.
    void setCommonAdvancedDefaults();

    // Fills the advanced fields a new element gets (isPinned, blendMode, balloonBubbleCount, ...)
    // where they are absent and gives a balloon without a tail list its one derived tail; used
    // only by the format migration (ComicProjectMigration.cpp).
    void normalizeAdvancedDefaults();

    // Copies the style's look onto the element and records it in styleID (ComicElementStyle.cpp).
    // A style without a fill preset clears the element's; font fields are only set, never cleared.
    void apply(const ComicElementStyle& style);

    // The tails a balloon draws (ComicBalloonTail.cpp): a present list as it stands (empty means
    // none); an absent list gives one tail, with a fresh id, made from the single-tail fields.
    QList<ComicBalloonTail> effectiveBalloonTails() const;

    // Whole-text traits, read from the first text run only (ComicTextRun.cpp). setTextTrait leaves
    // exactly one run covering the whole text: the first run kept (id and other fields), or a
    // new plain one.
    bool isTextBold() const;
    bool isTextItalic() const;
    bool isTextStrikethrough() const;
    void setTextTrait(ComicTextTrait trait, bool enabled);

    // New image bytes with neutral image settings and no storage path (ComicImagePlacement.cpp).
    void replaceImageData(const QByteArray& data, ComicImageContentMode contentMode);

    // Whether a page point lies in the element's shape (rotation, freeform outline and compound
    // holes included). Implemented with the hit testing in Editing/.
    bool containsCanvasPoint(CanvasPoint point) const;
    // Opacity at most 0.001: never found under a point and offers no snap lines.
    bool isEffectivelyHidden() const;
};
