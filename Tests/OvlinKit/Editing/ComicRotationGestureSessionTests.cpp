#include <gtest/gtest.h>

#include "Editing/ComicRotationGestureSession.h"

// One degree a point to the right, from the rotation at the start, neither snapped nor wrapped;
// the element turns about its frame's centre, so the frame stays.
TEST(ComicRotationGestureSession, TurnsOneDegreeAPointFromTheStartAboutTheFrameCentre)
{
    ComicElement element = ComicElement::make(ComicElementKind::panel, {60, 50});
    element.frame = {10, 10, 100, 80};
    element.rotationDegrees = 10;
    const struct {
        CanvasPoint translation;
        double degrees;
    } cases[] = {
        {{90, 0}, 100},
        {{400, 25}, 410},
        {{-30, -200}, -20},
        {{0.5, 0}, 10.5},
        {{-370, 0}, -360},
    };
    const ComicRotationGestureSession session(element.rotationDegrees);
    ComicElement turned = element;
    for (const auto& c : cases) {
        turned = session.step(turned, c.translation);
        EXPECT_EQ(turned.rotationDegrees, c.degrees) << c.translation.x;
        EXPECT_EQ(turned.frame, element.frame) << c.translation.x;
    }
    EXPECT_EQ(session.origin(), 10);
}
