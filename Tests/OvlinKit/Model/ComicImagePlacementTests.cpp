/*
 * Covers how pictures get into elements: replacing an element's image, choosing the panel that
 * receives a photo, finding the panel under a point, and deciding between fit and fill. Elements
 * later in a page's list lie further front, and both panel searches depend on that order: placing
 * a photo looks for a free panel from the back, while a point finds the frontmost panel. Most
 * checks compare whole elements or pages, so an unintended change to another field fails as well.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "Model/ComicImagePlacement.h"
#include "Model/ComicPage.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::elementAt;

// An element that has been given a photo and then edited: zoomed, moved, filtered, flipped, and
// stored by a package.
ComicElement editedPhoto(ComicElementKind kind)
{
    ComicElement e = elementAt(kind, {10, 10, 200, 100});
    e.imageData = QByteArray("old bytes");
    e.assetIdentifier = QStringLiteral("Stickers/star.png");
    e.imageStoragePath = QStringLiteral("Assets/0a1b.image");
    // From here to the flips, each value differs from the one replaceImageData() sets, so a
    // setting that is not reset cannot go unnoticed.
    e.imageContentMode = ComicImageContentMode::fit;
    e.imageScale = 2.5;
    e.imageOffsetX = -40;
    e.imageOffsetY = 12;
    e.imageFilter = ComicImageFilter::noir;
    e.imageFilterIntensity = 0.4;
    e.instantAlphaEnabled = true;
    e.instantAlphaTolerance = 0.5;
    e.imageExposure = 0.7;
    e.imageContrast = 1.3;
    e.imageSaturation = 0.2;
    e.imageWarmth = -0.6;
    e.imageRotationQuarterTurns = 3;
    e.imageFlipHorizontal = true;
    e.imageFlipVertical = true;
    e.clipsToPanel = true;
    return e;
}

TEST(ComicImagePlacement, ReplacingAnImageStartsFromNeutralSettings)
{
    const ComicElement before = editedPhoto(ComicElementKind::panel);
    ComicElement element = before;
    element.replaceImageData(QByteArray("new bytes"), ComicImageContentMode::fill);

    ComicElement expected = before;
    expected.imageData = QByteArray("new bytes");
    expected.imageContentMode = ComicImageContentMode::fill;
    expected.imageScale = 1;
    expected.imageOffsetX = 0;
    expected.imageOffsetY = 0;
    expected.imageFilter = ComicImageFilter::none;
    // Neutral does not mean zero throughout: intensity, contrast, saturation and scale rest at 1,
    // and the alpha tolerance at 0.18.
    expected.imageFilterIntensity = 1;
    expected.instantAlphaEnabled = false;
    expected.instantAlphaTolerance = 0.18;
    expected.imageExposure = 0;
    expected.imageContrast = 1;
    expected.imageSaturation = 1;
    expected.imageWarmth = 0;
    expected.imageRotationQuarterTurns = 0;
    expected.imageFlipHorizontal = false;
    expected.imageFlipVertical = false;
    // The path belonged to the old bytes as a package stored them, so it must not stay beside the
    // new ones.
    expected.imageStoragePath.reset();
    // The asset identifier, the clipping and everything else stay as they were.
    EXPECT_EQ(element, expected);

    // An element that never had an image gets every setting present.
    ComicElement fresh = ComicElement::make(ComicElementKind::sticker, {0, 0});
    fresh.replaceImageData(QByteArray("x"), ComicImageContentMode::fit);
    // These are optionals, so each only has to be set; a flip that holds false or a warmth of 0
    // passes.
    EXPECT_TRUE(fresh.imageScale && fresh.imageFilter && fresh.imageFilterIntensity && fresh.imageWarmth
                && fresh.imageRotationQuarterTurns && fresh.imageFlipHorizontal && fresh.imageFlipVertical);
    EXPECT_FALSE(fresh.assetIdentifier.has_value());
}

class ComicPanelPlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = ComicPage::blank(1);
        image = elementAt(ComicElementKind::image, {0, 0, 50, 50}); // not a panel, never chosen
        withPhoto = editedPhoto(ComicElementKind::panel);
        freeBack = elementAt(ComicElementKind::panel, {0, 200, 100, 100});
        freeFront = elementAt(ComicElementKind::panel, {200, 200, 100, 100});
        balloon = elementAt(ComicElementKind::balloon, {0, 0, 50, 50});
        // Back to front: withPhoto is the rearmost panel but already has an image, which makes
        // freeBack at index 2 the first free one.
        page.elements = {image, withPhoto, freeBack, freeFront, balloon};
    }

    // The pointer leads into page.elements and holds only until that list is changed. An unknown
    // id gives null.
    const ComicElement* find(const QUuid& id) const
    {
        for (const ComicElement& e : page.elements)
            if (e.id == id)
                return &e;
        return nullptr;
    }

    ComicPage page;
    ComicElement image, withPhoto, freeBack, freeFront, balloon;
};

TEST_F(ComicPanelPlacement, PreferredPanelOrTheBackmostFreeOne)
{
    const QByteArray photo("photo");
    // A preferred id counts if it names a panel, even one that already has a photo, which is then
    // replaced. An id of another kind of element, or of none, is ignored and the backmost free
    // panel is used.
    const struct {
        const char* name;
        std::optional<QUuid> preferred;
        QUuid receiver;
    } cases[] = {
        {"no preference", std::nullopt, freeBack.id},
        {"a panel that already shows a photo", withPhoto.id, withPhoto.id},
        {"a free panel further front", freeFront.id, freeFront.id},
        {"a balloon", balloon.id, freeBack.id},
        {"an image element", image.id, freeBack.id},
        {"an id on no element", QUuid::createUuid(), freeBack.id},
    };
    const ComicPage original = page;
    for (const auto& c : cases) {
        // Each row needs the untouched page: a photo left in freeBack by the row before would push
        // the next one on to freeFront.
        page = original;
        const ComicPage& before = original;
        EXPECT_EQ(page.placeImageInPanel(photo, c.preferred, ComicImageContentMode::fill),
                  std::optional(c.receiver)) << c.name;
        const ComicElement* receiver = find(c.receiver);
        ASSERT_TRUE(receiver);
        EXPECT_EQ(receiver->imageData, std::optional(photo)) << c.name;
        EXPECT_EQ(receiver->imageScale, std::optional(1.0)) << c.name;
        // Matters for withPhoto, which starts with a storage path.
        EXPECT_FALSE(receiver->imageStoragePath.has_value()) << c.name;
        // Only the receiving panel changed.
        for (qsizetype i = 0; i < page.elements.size(); ++i) {
            // Comparing by position also shows that the elements keep their order.
            if (page.elements[i].id != c.receiver) {
                EXPECT_EQ(page.elements[i], before.elements[i]) << c.name << " " << i;
            }
        }
    }
}

TEST_F(ComicPanelPlacement, NoFreePanelChangesNothing)
{
    // Indexes 2 and 3 are freeBack and freeFront. With both filled and withPhoto already taken, no
    // panel is free.
    page.elements.writable(2).imageData = QByteArray("a");
    page.elements.writable(3).imageData = QByteArray(); // empty bytes are still an image
    const ComicPage before = page;
    EXPECT_EQ(page.placeImageInPanel(QByteArray("photo"), std::nullopt, ComicImageContentMode::fit), std::nullopt);
    EXPECT_EQ(page.placeImageInPanel(QByteArray("photo"), balloon.id, ComicImageContentMode::fit), std::nullopt);
    EXPECT_EQ(page, before);

    // The same answer when the page has no panel at all.
    page.elements = {image, balloon};
    EXPECT_EQ(page.placeImageInPanel(QByteArray("photo"), std::nullopt, ComicImageContentMode::fit), std::nullopt);
}

TEST(ComicPanelUnderPoint, FrontmostPanelSkippingTheExcludedOne)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement back = elementAt(ComicElementKind::panel, {0, 0, 200, 200});
    ComicElement front = elementAt(ComicElementKind::panel, {100, 100, 200, 200});
    front.isLocked = true;
    front.opacity = 0; // hidden and locked panels are found like any other
    ComicElement cover = elementAt(ComicElementKind::caption, {0, 0, 400, 400});
    page.elements = {back, front, cover};

    // On both axes the back panel spans 0 to 200 and the front one 100 to 300, so 150 lies in
    // both, 50 only in the back and 250 only in the front. The caption spans 0 to 400 and lies
    // over them all, yet it is not a panel and must not block the search.
    const CanvasPoint overlap{150, 150};
    const CanvasPoint onlyBack{50, 50};
    const CanvasPoint onlyFront{250, 250};
    // Edges belong to the panel: x = 300 is the front panel's far side, 100 + 200, and still hits.
    const struct {
        const char* name;
        CanvasPoint point;
        std::optional<QUuid> excluding;
        std::optional<QUuid> expected;
    } cases[] = {
        {"overlap", overlap, std::nullopt, front.id},
        {"overlap, front excluded", overlap, front.id, back.id},
        {"overlap, back excluded", overlap, back.id, front.id},
        {"overlap, caption excluded", overlap, cover.id, front.id},
        {"back only, back excluded", onlyBack, back.id, std::nullopt},
        {"front only, front excluded", onlyFront, front.id, std::nullopt},
        {"on the back panel's corner", {0, 0}, std::nullopt, back.id},
        {"on the front panel's far edge", {300, 180}, std::nullopt, front.id},
        {"under the caption only", {350, 350}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.panelID(c.point, c.excluding), c.expected) << c.name;
}

TEST(ComicPanelUnderPoint, FollowsTheDrawnShape)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement triangle = elementAt(ComicElementKind::panel, {0, 0, 100, 100});
    // Outline points are fractions of the frame. The point (20, 20) becomes (0.2, 0.2), whose sum
    // 0.4 is below 1 and so inside; (80, 80) sums to 1.6 and is outside.
    triangle.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 0}, {0, 1}}; // upper-left half
    ComicElement turned = elementAt(ComicElementKind::panel, {200, 0, 100, 100});
    // The panel turns about its centre (250, 50), and its tips reach 50 * sqrt(2), about 70.7,
    // from there. The upper tip is thus near y = -20.7, so (250, -15) is inside although the frame
    // starts at y = 0.
    turned.rotationDegrees = 45;
    ComicElement ring = elementAt(ComicElementKind::panel, {0, 200, 100, 100});
    // The inner path runs the opposite way to the outer one, so it is a hole under both the
    // even-odd and the nonzero rule. It spans 25 to 75 within the frame, so (50, 250) falls in it
    // and (10, 250) does not.
    ring.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                                   {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}};
    page.elements = {triangle, turned, ring};

    const struct {
        const char* name;
        CanvasPoint point;
        std::optional<QUuid> expected;
    } cases[] = {
        {"inside the freeform outline", {20, 20}, triangle.id},
        {"in the frame, outside the outline", {80, 80}, std::nullopt},
        {"turned panel's centre", {250, 50}, turned.id},
        // The frame's corner lies outside the square turned by 45 degrees.
        {"corner of the unrotated frame", {202, 2}, std::nullopt},
        {"tip of the turned square, outside the frame", {250, -15}, turned.id},
        {"in the ring", {10, 250}, ring.id},
        {"in the hole", {50, 250}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.panelID(c.point), c.expected) << c.name;
}

}

// The import and the photo story compare a picture's shape with its frame's alike, each at its
// own ratio.
TEST(ComicImagePlacement, APictureFitsAFrameWhoseShapeIsFarFromItsOwn)
{
    // The ratio is the larger aspect over the smaller, with aspect as width over height: 4/3
    // against 300/400 is 1.333 / 0.75 = 1.78, above 1.55, so the picture is fitted. Reaching the
    // ratio is enough, and 1.75 is exact in binary, so that row does not hang on rounding. A
    // height of 0 counts as 1, which makes the aspect 100. Comparisons with NaN are false, and the
    // result then has to be fill.
    const struct {
        double pictureAspect;
        CanvasSize frame;
        double fitRatio;
        ComicImageContentMode expected;
    } cases[] = {
        {4.0 / 3, {300, 400}, 1.55, ComicImageContentMode::fit},   // 1.78 apart
        {4.0 / 3, {400, 400}, 1.55, ComicImageContentMode::fill},  // 1.33 apart
        {4.0 / 3, {300, 400}, 1.75, ComicImageContentMode::fit},
        {1.75, {100, 100}, 1.75, ComicImageContentMode::fit},      // exactly at the ratio
        {1.7499, {100, 100}, 1.75, ComicImageContentMode::fill},
        {1, {175, 100}, 1.75, ComicImageContentMode::fit},          // a wide frame alike
        {1, {100, 0}, 1.55, ComicImageContentMode::fit},           // height counts as at least 1
        {std::nan(""), {100, 100}, 1.55, ComicImageContentMode::fill},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicImagePlacement::contentMode(c.pictureAspect, c.frame, c.fitRatio), c.expected)
            << c.pictureAspect << " in " << c.frame.width << "x" << c.frame.height << " at " << c.fitRatio;
}
