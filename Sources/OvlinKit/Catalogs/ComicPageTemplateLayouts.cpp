// Generated once from the template tables by a transcription script; edit with care.
#include "ComicPageTemplateLayouts.h"

namespace {
using C = ComicTemplateCategory;
using T = ComicPageTemplate;
using K = ComicElementKind;
using P = ComicFillPattern;
using S = TemplateFrameSource;

// Hand-made layouts: x, y, width, height as fractions of the panel area, exactly as designed.
constexpr NormalizedTemplateRect k_heroWithSidebar[] = {
    {0, 0, 0.64, 1},
    {0.668, 0, 0.332, 0.486},
    {0.668, 0.514, 0.332, 0.486},
};
// The one frame fills the panel area edge to edge, so no gutter appears and x + width and y +
// height both come to 1.
constexpr NormalizedTemplateRect k_singlePanel[] = {
    {0, 0, 1, 1},
};
// Frames run row by row, so the full-width panel is third. Down the page the rows fill the area
// exactly: 0.31 + 0.028 = 0.338, then 0.338 + 0.324 + 0.028 = 0.69, and 0.69 + 0.31 = 1. Changing
// one height means moving every row below it.
constexpr NormalizedTemplateRect k_fivePanelGrid[] = {
    {0, 0, 0.486, 0.31},
    {0.514, 0, 0.486, 0.31},
    {0, 0.338, 1, 0.324},
    {0, 0.69, 0.486, 0.31},
    {0.514, 0.69, 0.486, 0.31},
};
// The splash comes first in panel order. Its 0.6 height plus the 0.028 gutter gives the lower
// row's y of 0.628, and the remaining 0.372 reaches the bottom edge.
constexpr NormalizedTemplateRect k_topSplash[] = {
    {0, 0, 1, 0.6},
    {0, 0.628, 0.486, 0.372},
    {0.514, 0.628, 0.486, 0.372},
};
constexpr NormalizedTemplateRect k_bottomSplash[] = {
    {0, 0, 0.486, 0.372},
    {0.514, 0, 0.486, 0.372},
    {0, 0.4, 1, 0.6},
};
// The middle panel of the lower row is 0.314 wide, not 0.315, because three equal widths at three
// decimals would not fill the row: 0.315 + 0.028 + 0.314 + 0.028 + 0.315 = 1. The other
// three-across rows of 0.315 panels use the same split.
constexpr NormalizedTemplateRect k_wideTopTriptych[] = {
    {0, 0, 1, 0.48},
    {0, 0.508, 0.315, 0.492},
    {0.343, 0.508, 0.314, 0.492},
    {0.685, 0.508, 0.315, 0.492},
};
constexpr NormalizedTemplateRect k_triptychTopWideBottom[] = {
    {0, 0, 0.315, 0.492},
    {0.343, 0, 0.314, 0.492},
    {0.685, 0, 0.315, 0.492},
    {0, 0.52, 1, 0.48},
};
// Holds the same numbers as the five-panel grid, but in its own table, so an edit to one does not
// carry over to the other.
constexpr NormalizedTemplateRect k_storyBeatFive[] = {
    {0, 0, 0.486, 0.31},
    {0.514, 0, 0.486, 0.31},
    {0, 0.338, 1, 0.324},
    {0, 0.69, 0.486, 0.31},
    {0.514, 0.69, 0.486, 0.31},
};
// The gap here is 0.025, not the shared gutter: five bands of 0.18 and four gaps of 0.025 add up
// to 0.9 + 0.1 = 1. Each y is therefore 0.205 below the one before. Evenly spaced rows with the
// 0.028 gutter would give slightly different frames.
constexpr NormalizedTemplateRect k_timelineFive[] = {
    {0, 0, 1, 0.18},
    {0, 0.205, 1, 0.18},
    {0, 0.41, 1, 0.18},
    {0, 0.615, 1, 0.18},
    {0, 0.82, 1, 0.18},
};
constexpr NormalizedTemplateRect k_chapterOpener[] = {
    {0, 0, 1, 1},
};
// Same arrangement as the top splash with a slightly shorter wide panel: 0.58 + 0.028 = 0.608,
// leaving 0.392 for the pair.
constexpr NormalizedTemplateRect k_openingTriptych[] = {
    {0, 0, 1, 0.58},
    {0, 0.608, 0.486, 0.392},
    {0.514, 0.608, 0.486, 0.392},
};
// The wide panel comes last here, at 0.392 + 0.028 = 0.42, and ends at 0.42 + 0.58 = 1.
constexpr NormalizedTemplateRect k_closingTriptych[] = {
    {0, 0, 0.486, 0.392},
    {0.514, 0, 0.486, 0.392},
    {0, 0.42, 1, 0.58},
};
// Not quite an even two-by-three grid: the first two rows are 0.31 high and the last takes what is
// left, 1 - 0.676 = 0.324. Replacing the table with a computed grid would shift the panels.
constexpr NormalizedTemplateRect k_dialogueSix[] = {
    {0, 0, 0.486, 0.31},
    {0.514, 0, 0.486, 0.31},
    {0, 0.338, 0.486, 0.31},
    {0.514, 0.338, 0.486, 0.31},
    {0, 0.676, 0.486, 0.324},
    {0.514, 0.676, 0.486, 0.324},
};
// The narrow panel sits left in the top row and right in the bottom row, so the vertical gutter
// starts at 0.3 above and at 0.672 below. The full-width panel between them is index 2.
constexpr NormalizedTemplateRect k_climaxFive[] = {
    {0, 0, 0.3, 0.31},
    {0.328, 0, 0.672, 0.31},
    {0, 0.338, 1, 0.4},
    {0, 0.766, 0.672, 0.234},
    {0.7, 0.766, 0.3, 0.234},
};
// The first and last panels are inset by 0.08 on both sides (0.08 + 0.84 = 0.92). Gaps are wider
// than the shared gutter: 0.038 between rows and 0.08 between the middle pair.
constexpr NormalizedTemplateRect k_flashbackFour[] = {
    {0.08, 0, 0.84, 0.3},
    {0, 0.338, 0.46, 0.324},
    {0.54, 0.338, 0.46, 0.324},
    {0.08, 0.7, 0.84, 0.3},
};
constexpr NormalizedTemplateRect k_chapterMosaic[] = {
    {0, 0, 0.62, 0.52},
    {0.648, 0, 0.352, 0.24},
    {0.648, 0.268, 0.352, 0.252},
    {0, 0.548, 0.3, 0.452},
    {0.328, 0.548, 0.672, 0.452},
};
// These frames overlap. The centre panel spans 0.18 to 0.82 both ways, while the top-left corner
// panel reaches x 0.28 and y 0.3, so they share an area 0.1 wide and 0.12 high. The centre panel
// is index 2, between the two upper and the two lower corners. Code using these frames must not
// assume that panels are disjoint.
constexpr NormalizedTemplateRect k_centerStage[] = {
    {0, 0, 0.28, 0.3},
    {0.72, 0, 0.28, 0.3},
    {0.18, 0.18, 0.64, 0.64},
    {0, 0.7, 0.28, 0.3},
    {0.72, 0.7, 0.28, 0.3},
};
// The tall panel is index 0, and the column beside it follows from top to bottom. The last of the
// three is 0.324 high, against 0.31 for the others, so that the column ends at 1.
constexpr NormalizedTemplateRect k_portraitFeature[] = {
    {0, 0, 0.67, 1},
    {0.698, 0, 0.302, 0.31},
    {0.698, 0.338, 0.302, 0.31},
    {0.698, 0.676, 0.302, 0.324},
};
// The lower row starts at 0.66 + 0.028 = 0.688, which leaves 0.312 for its three panels.
constexpr NormalizedTemplateRect k_landscapeFeature[] = {
    {0, 0, 1, 0.66},
    {0, 0.688, 0.315, 0.312},
    {0.343, 0.688, 0.314, 0.312},
    {0.685, 0.688, 0.315, 0.312},
};
// The wide panel changes sides between rows, so the vertical gutter lies at 0.58 to 0.608 above
// and at 0.392 to 0.42 below. Each row still adds up to 1.
constexpr NormalizedTemplateRect k_travelDiary[] = {
    {0, 0, 0.58, 0.48},
    {0.608, 0, 0.392, 0.48},
    {0, 0.508, 0.392, 0.492},
    {0.42, 0.508, 0.58, 0.492},
};
constexpr NormalizedTemplateRect k_polaroidFour[] = {
    {0.02, 0, 0.44, 0.46},
    {0.54, 0.03, 0.44, 0.46},
    {0.04, 0.53, 0.44, 0.44},
    {0.52, 0.51, 0.44, 0.46},
};
// The right-hand stack ends level with the large panel, 0.298 + 0.262 = 0.56, so the lower row can
// start at 0.588 across the full width.
constexpr NormalizedTemplateRect k_familyAlbumFive[] = {
    {0, 0, 0.58, 0.56},
    {0.608, 0, 0.392, 0.27},
    {0.608, 0.298, 0.392, 0.262},
    {0, 0.588, 0.392, 0.412},
    {0.42, 0.588, 0.58, 0.412},
};
// The upper band takes 0.48, and the pair below begins one gutter later at 0.508.
constexpr NormalizedTemplateRect k_panoramaThree[] = {
    {0, 0, 1, 0.48},
    {0, 0.508, 0.486, 0.492},
    {0.514, 0.508, 0.486, 0.492},
};
// The strip under the pair is third in panel order and gets the remaining height, 1 - 0.808 =
// 0.192.
constexpr NormalizedTemplateRect k_portraitPair[] = {
    {0, 0, 0.486, 0.78},
    {0.514, 0, 0.486, 0.78},
    {0, 0.808, 1, 0.192},
};
// Positions and sizes are irregular, yet no two frames overlap: the left column ends at 0.31 and
// 0.63 before the next frames at 0.35 and 0.7, the right one at 0.30 and 0.66 before 0.34 and
// 0.71. Check both neighbours when moving a frame.
constexpr NormalizedTemplateRect k_scrapbookSix[] = {
    {0.02, 0, 0.4, 0.31},
    {0.47, 0.02, 0.51, 0.28},
    {0, 0.35, 0.54, 0.28},
    {0.59, 0.34, 0.39, 0.32},
    {0.03, 0.7, 0.43, 0.3},
    {0.51, 0.71, 0.47, 0.27},
};
// The rail holds indexes 0 to 2 and the full-height panel is index 3, so the large panel is last
// in panel order.
constexpr NormalizedTemplateRect k_leftRail[] = {
    {0, 0, 0.3, 0.31},
    {0, 0.338, 0.3, 0.31},
    {0, 0.676, 0.3, 0.324},
    {0.328, 0, 0.672, 1},
};
// Not just a mirror of the left rail: the full-height panel is index 0 here and the rail follows
// it.
constexpr NormalizedTemplateRect k_rightRail[] = {
    {0, 0, 0.672, 1},
    {0.7, 0, 0.3, 0.31},
    {0.7, 0.338, 0.3, 0.31},
    {0.7, 0.676, 0.3, 0.324},
};
// The splash takes 0.72 of the height, so the row of three starts at 0.748 and is 0.252 high.
constexpr NormalizedTemplateRect k_actionSplash[] = {
    {0, 0, 1, 0.72},
    {0, 0.748, 0.315, 0.252},
    {0.343, 0.748, 0.314, 0.252},
    {0.685, 0.748, 0.315, 0.252},
};
constexpr NormalizedTemplateRect k_mangaFour[] = {
    {0, 0, 0.57, 0.46},
    {0.598, 0, 0.402, 0.46},
    {0, 0.488, 0.402, 0.512},
    {0.43, 0.488, 0.57, 0.512},
};
constexpr NormalizedTemplateRect k_asymmetricSeven[] = {
    {0, 0, 0.62, 0.34},
    {0.648, 0, 0.352, 0.34},
    {0, 0.368, 0.3, 0.28},
    {0.328, 0.368, 0.344, 0.28},
    {0.7, 0.368, 0.3, 0.28},
    {0, 0.676, 0.48, 0.324},
    {0.508, 0.676, 0.492, 0.324},
};
// Both panels of a row are 0.6 wide and the second starts at 0.4, so they overlap over their full
// height between x 0.4 and 0.6. The rows do not overlap and stand 0.06 apart.
constexpr NormalizedTemplateRect k_diagonalDuel[] = {
    {0, 0, 0.6, 0.47},
    {0.4, 0, 0.6, 0.47},
    {0, 0.53, 0.6, 0.47},
    {0.4, 0.53, 0.6, 0.47},
};
// The centre panel spans 0.2 to 0.8 both ways and overlaps each 0.3 corner panel by a square of
// 0.1. It sits at index 2 between the upper and lower corners.
constexpr NormalizedTemplateRect k_impactCenter[] = {
    {0, 0, 0.3, 0.3},
    {0.7, 0, 0.3, 0.3},
    {0.2, 0.2, 0.6, 0.6},
    {0, 0.7, 0.3, 0.3},
    {0.7, 0.7, 0.3, 0.3},
};
constexpr NormalizedTemplateRect k_speedlineFive[] = {
    {0, 0, 1, 0.4},
    {0, 0.428, 0.315, 0.272},
    {0.343, 0.428, 0.657, 0.272},
    {0, 0.728, 0.657, 0.272},
    {0.685, 0.728, 0.315, 0.272},
};
// The wide panel goes left, right, left down the page. The middle row is 0.344 high, which absorbs
// the rest after two rows of 0.3 and two gutters.
constexpr NormalizedTemplateRect k_mangaSix[] = {
    {0, 0, 0.57, 0.3},
    {0.598, 0, 0.402, 0.3},
    {0, 0.328, 0.402, 0.344},
    {0.43, 0.328, 0.57, 0.344},
    {0, 0.7, 0.57, 0.3},
    {0.598, 0.7, 0.402, 0.3},
};
// Seven panels in rows of two, two and three. The last row fits because 0.48 + 0.236 + 0.228 plus
// two gutters is 1.
constexpr NormalizedTemplateRect k_chaseSeven[] = {
    {0, 0, 0.65, 0.26},
    {0.678, 0, 0.322, 0.26},
    {0, 0.288, 0.322, 0.32},
    {0.35, 0.288, 0.65, 0.32},
    {0, 0.636, 0.48, 0.364},
    {0.508, 0.636, 0.236, 0.364},
    {0.772, 0.636, 0.228, 0.364},
};
// The large panel comes last and is inset by 0.12 on both sides (0.12 + 0.76 = 0.88), so it does
// not line up with the outer edges of the row above.
constexpr NormalizedTemplateRect k_villainReveal[] = {
    {0, 0, 0.3, 0.26},
    {0.328, 0, 0.344, 0.26},
    {0.7, 0, 0.3, 0.26},
    {0.12, 0.288, 0.76, 0.712},
};
// Below the lead panel are two rows of pairs of nearly equal height, 0.284 and 0.28; the
// difference makes the last row end exactly at 1.
constexpr NormalizedTemplateRect k_interview[] = {
    {0, 0, 1, 0.38},
    {0, 0.408, 0.486, 0.284},
    {0.514, 0.408, 0.486, 0.284},
    {0, 0.72, 0.486, 0.28},
    {0.514, 0.72, 0.486, 0.28},
};
constexpr NormalizedTemplateRect k_posterPortrait[] = {
    {0, 0, 1, 1},
};
constexpr NormalizedTemplateRect k_moviePoster[] = {
    {0, 0, 1, 1},
};
constexpr NormalizedTemplateRect k_albumCover[] = {
    {0, 0, 1, 1},
};
// The middle band has one tall panel on the left and two stacked on the right. Both sides must end
// at 0.728 (0.268 + 0.46 and 0.516 + 0.212), or the closing band at 0.756 would no longer be one
// gutter away.
constexpr NormalizedTemplateRect k_newsletter[] = {
    {0, 0, 1, 0.24},
    {0, 0.268, 0.486, 0.46},
    {0.514, 0.268, 0.486, 0.22},
    {0.514, 0.516, 0.486, 0.212},
    {0, 0.756, 1, 0.244},
};
// A band, then three across, then two across, starting at 0, 0.228 and 0.616. Each start is the
// previous start plus its height plus 0.028.
constexpr NormalizedTemplateRect k_scienceReport[] = {
    {0, 0, 1, 0.2},
    {0, 0.228, 0.315, 0.36},
    {0.343, 0.228, 0.314, 0.36},
    {0.685, 0.228, 0.315, 0.36},
    {0, 0.616, 0.486, 0.384},
    {0.514, 0.616, 0.486, 0.384},
};
constexpr NormalizedTemplateRect k_skillsSheet[] = {
    {0, 0, 1, 0.18},
    {0, 0.208, 0.486, 0.37},
    {0.514, 0.208, 0.486, 0.37},
    {0, 0.606, 0.315, 0.394},
    {0.343, 0.606, 0.314, 0.394},
    {0.685, 0.606, 0.315, 0.394},
};
constexpr NormalizedTemplateRect k_recipeCard[] = {
    {0, 0, 1, 0.44},
    {0, 0.468, 0.36, 0.532},
    {0.388, 0.468, 0.612, 0.252},
    {0.388, 0.748, 0.612, 0.252},
};
constexpr NormalizedTemplateRect k_eventFlyer[] = {
    {0, 0, 1, 0.68},
    {0, 0.708, 0.486, 0.292},
    {0.514, 0.708, 0.486, 0.292},
};
// The top and bottom bands are both 0.32 high, and the row of three between them keeps one gutter
// on either side: 0.348 + 0.304 + 0.028 = 0.68.
constexpr NormalizedTemplateRect k_socialCarousel[] = {
    {0, 0, 1, 0.32},
    {0, 0.348, 0.315, 0.304},
    {0.343, 0.348, 0.314, 0.304},
    {0.685, 0.348, 0.315, 0.304},
    {0, 0.68, 1, 0.32},
};

// One row for each template, in enum order. Computed layouts carry counts and a null pointer;
// hand-made ones carry a table and its length. The panel total is stored separately and has to
// agree: a grid of 2 and 3 gives 6, and a hand-made row repeats its table length, since a bare
// pointer does not know it. Too large a length would read past the table. Row order within a
// category matters wherever a template's position picks its theme: fivePanelGrid is at position
// 10, and 10 mod 7 gives slot 3.
constexpr TemplateLayoutRow kLayouts[] = {
    {T::blank, C::essentials, 0, S::none, 0, 0, nullptr, 0},
    {T::twoColumns, C::essentials, 2, S::columns, 2, 0, nullptr, 0},
    {T::threePanelStory, C::essentials, 3, S::rows, 3, 0, nullptr, 0},
    {T::fourPanelGrid, C::essentials, 4, S::grid, 2, 2, nullptr, 0},
    {T::heroWithSidebar, C::essentials, 3, S::handMade, 0, 0, k_heroWithSidebar, 3},
    {T::sixPanelGrid, C::essentials, 6, S::grid, 2, 3, nullptr, 0},
    {T::ninePanelGrid, C::essentials, 9, S::grid, 3, 3, nullptr, 0},
    {T::singlePanel, C::essentials, 1, S::handMade, 0, 0, k_singlePanel, 1},
    {T::twoRows, C::essentials, 2, S::rows, 2, 0, nullptr, 0},
    {T::threeColumns, C::essentials, 3, S::columns, 3, 0, nullptr, 0},
    {T::fivePanelGrid, C::essentials, 5, S::handMade, 0, 0, k_fivePanelGrid, 5},
    {T::eightPanelGrid, C::essentials, 8, S::grid, 2, 4, nullptr, 0},
    {T::twelvePanelGrid, C::essentials, 12, S::grid, 3, 4, nullptr, 0},
    {T::topSplash, C::story, 3, S::handMade, 0, 0, k_topSplash, 3},
    {T::bottomSplash, C::story, 3, S::handMade, 0, 0, k_bottomSplash, 3},
    {T::wideTopTriptych, C::story, 4, S::handMade, 0, 0, k_wideTopTriptych, 4},
    {T::triptychTopWideBottom, C::story, 4, S::handMade, 0, 0, k_triptychTopWideBottom, 4},
    {T::storyBeatFive, C::story, 5, S::handMade, 0, 0, k_storyBeatFive, 5},
    {T::timelineFive, C::story, 5, S::handMade, 0, 0, k_timelineFive, 5},
    {T::chapterOpener, C::story, 1, S::handMade, 0, 0, k_chapterOpener, 1},
    {T::openingTriptych, C::story, 3, S::handMade, 0, 0, k_openingTriptych, 3},
    {T::closingTriptych, C::story, 3, S::handMade, 0, 0, k_closingTriptych, 3},
    {T::dialogueSix, C::story, 6, S::handMade, 0, 0, k_dialogueSix, 6},
    {T::climaxFive, C::story, 5, S::handMade, 0, 0, k_climaxFive, 5},
    {T::flashbackFour, C::story, 4, S::handMade, 0, 0, k_flashbackFour, 4},
    {T::chapterMosaic, C::story, 5, S::handMade, 0, 0, k_chapterMosaic, 5},
    {T::centerStage, C::photos, 5, S::handMade, 0, 0, k_centerStage, 5},
    {T::photoTriptych, C::photos, 3, S::columns, 3, 0, nullptr, 0},
    {T::portraitFeature, C::photos, 4, S::handMade, 0, 0, k_portraitFeature, 4},
    {T::landscapeFeature, C::photos, 4, S::handMade, 0, 0, k_landscapeFeature, 4},
    {T::travelDiary, C::photos, 4, S::handMade, 0, 0, k_travelDiary, 4},
    {T::journalFour, C::photos, 4, S::grid, 2, 2, nullptr, 0},
    {T::beforeAfter, C::photos, 2, S::columns, 2, 0, nullptr, 0},
    {T::polaroidFour, C::photos, 4, S::handMade, 0, 0, k_polaroidFour, 4},
    {T::contactSheetSix, C::photos, 6, S::grid, 3, 2, nullptr, 0},
    {T::familyAlbumFive, C::photos, 5, S::handMade, 0, 0, k_familyAlbumFive, 5},
    {T::panoramaThree, C::photos, 3, S::handMade, 0, 0, k_panoramaThree, 3},
    {T::portraitPair, C::photos, 3, S::handMade, 0, 0, k_portraitPair, 3},
    {T::scrapbookSix, C::photos, 6, S::handMade, 0, 0, k_scrapbookSix, 6},
    {T::leftRail, C::action, 4, S::handMade, 0, 0, k_leftRail, 4},
    {T::rightRail, C::action, 4, S::handMade, 0, 0, k_rightRail, 4},
    {T::actionSplash, C::action, 4, S::handMade, 0, 0, k_actionSplash, 4},
    {T::mangaFour, C::action, 4, S::handMade, 0, 0, k_mangaFour, 4},
    {T::webtoonSix, C::action, 6, S::rows, 6, 0, nullptr, 0},
    {T::asymmetricSeven, C::action, 7, S::handMade, 0, 0, k_asymmetricSeven, 7},
    {T::cinematic, C::action, 4, S::rows, 4, 0, nullptr, 0},
    {T::diagonalDuel, C::action, 4, S::handMade, 0, 0, k_diagonalDuel, 4},
    {T::impactCenter, C::action, 5, S::handMade, 0, 0, k_impactCenter, 5},
    {T::speedlineFive, C::action, 5, S::handMade, 0, 0, k_speedlineFive, 5},
    {T::mangaSix, C::action, 6, S::handMade, 0, 0, k_mangaSix, 6},
    {T::chaseSeven, C::action, 7, S::handMade, 0, 0, k_chaseSeven, 7},
    {T::villainReveal, C::action, 4, S::handMade, 0, 0, k_villainReveal, 4},
    {T::tutorialSix, C::editorial, 6, S::grid, 2, 3, nullptr, 0},
    {T::interview, C::editorial, 5, S::handMade, 0, 0, k_interview, 5},
    {T::posterPortrait, C::editorial, 1, S::handMade, 0, 0, k_posterPortrait, 1},
    {T::moviePoster, C::editorial, 1, S::handMade, 0, 0, k_moviePoster, 1},
    {T::albumCover, C::editorial, 1, S::handMade, 0, 0, k_albumCover, 1},
    {T::squareStory, C::editorial, 4, S::grid, 2, 2, nullptr, 0},
    {T::widescreenStoryboard, C::editorial, 3, S::rows, 3, 0, nullptr, 0},
    {T::newsletter, C::editorial, 5, S::handMade, 0, 0, k_newsletter, 5},
    {T::scienceReport, C::editorial, 6, S::handMade, 0, 0, k_scienceReport, 6},
    {T::skillsSheet, C::editorial, 6, S::handMade, 0, 0, k_skillsSheet, 6},
    {T::recipeCard, C::editorial, 4, S::handMade, 0, 0, k_recipeCard, 4},
    {T::eventFlyer, C::editorial, 3, S::handMade, 0, 0, k_eventFlyer, 3},
    {T::socialCarousel, C::editorial, 5, S::handMade, 0, 0, k_socialCarousel, 5},
};

// The text belongs to the category, so an edit here changes the summary of all its templates. A
// new category also needs rows in the theme, pattern, header, badge and scene tables below.
constexpr TemplateCategoryRow kCategories[] = {
    {C::essentials, "A dependable panel system for everyday comics."},
    {C::story, "Pacing designed for reveals, chapters, and sequential beats."},
    {C::photos, "Large image areas for travel, family, and portrait stories."},
    {C::action, "Uneven rhythms and strong focal panels for energetic scenes."},
    {C::editorial, "Layouts for tutorials, interviews, posters, and storyboards."},
};

// Every category has slots 0 to 6, so a position taken mod 7 finds a row. The last number must
// match the fills listed: it is 4 for essentials slot 3 and action slot 0, and 3 elsewhere. With
// 13 templates, slots 0 to 5 serve two templates and slot 6 one. For example, fivePanelGrid uses
// essentials slot 3, whose four fills taken in turn bring the fifth panel back to #FFE072.
constexpr TemplateThemeRow kThemes[] = {
    {C::essentials, 0, "#FFFDF9", {"#E9EEF5", "#DDE7F5", "#F0E7DC"}, 3},
    {C::essentials, 1, "#F7FAFF", {"#CFE3FF", "#FFE2B8", "#D8F1E5"}, 3},
    {C::essentials, 2, "#FFF9F6", {"#FFD6CC", "#D9E7FF", "#FFF0AA"}, 3},
    {C::essentials, 3, "#FFFDF5", {"#FFE072", "#A9D6FF", "#FFB7AE", "#BDE8D1"}, 4},
    {C::essentials, 4, "#F9F7FF", {"#DDD5FF", "#FFDDBD", "#BDE9E6"}, 3},
    {C::essentials, 5, "#FFF8F2", {"#FFD0A8", "#C9E2FF", "#E7D1F2"}, 3},
    {C::essentials, 6, "#F7FCFA", {"#CDEEE4", "#F8D6DF", "#D6E0F5"}, 3},
    {C::story, 0, "#FFF9EC", {"#F7D995", "#FBE9BD", "#DCE7F5"}, 3},
    {C::story, 1, "#FAF7FF", {"#D8CEF2", "#F3CAD2", "#C9E1EA"}, 3},
    {C::story, 2, "#F4FBFA", {"#BFE3DC", "#F5D49A", "#C9D9ED"}, 3},
    {C::story, 3, "#FFF7F5", {"#F3C5B8", "#F7D9A8", "#D7DDF2"}, 3},
    {C::story, 4, "#F7FBF4", {"#CFE3B7", "#F3D6A0", "#CADDE5"}, 3},
    {C::story, 5, "#FFF8EE", {"#E9C89D", "#F4E0BF", "#CCD8E3"}, 3},
    {C::story, 6, "#F6F7FA", {"#CCD2DA", "#E9C1BE", "#E8D58D"}, 3},
    {C::photos, 0, "#F5FAFF", {"#C9E5F5", "#F7D8C9", "#D4E9E0"}, 3},
    {C::photos, 1, "#F8FBF7", {"#CEE6D4", "#F5D4BC", "#D8E1F1"}, 3},
    {C::photos, 2, "#FCF9FF", {"#DED2F3", "#F9E1A8", "#CBE8EA"}, 3},
    {C::photos, 3, "#F4FBFF", {"#BFE3F7", "#F7D890", "#D8D4F0"}, 3},
    {C::photos, 4, "#FFF8FA", {"#F4CED9", "#CDE7DD", "#D5DEF2"}, 3},
    {C::photos, 5, "#F6FCFC", {"#BEE8E6", "#D9D2F4", "#F4D3BB"}, 3},
    {C::photos, 6, "#FFFAF5", {"#EFD0AA", "#CFDDEA", "#DCE4C7"}, 3},
    {C::action, 0, "#FFF9F3", {"#FFE064", "#FFADA1", "#9DDEED", "#C4D5FF"}, 4},
    {C::action, 1, "#FFF7F2", {"#FFBE7A", "#FFD95E", "#B8D8FF"}, 3},
    {C::action, 2, "#F8FFF4", {"#D5ED75", "#9FE3E1", "#F5B9D2"}, 3},
    {C::action, 3, "#FFF8F7", {"#FFB3AA", "#B8D5FF", "#FFE477"}, 3},
    {C::action, 4, "#FAF7FF", {"#D7C0F2", "#DCEB83", "#F4C56E"}, 3},
    {C::action, 5, "#F7F8FA", {"#D6DAE0", "#F3AAA6", "#F1D47C"}, 3},
    {C::action, 6, "#FFF7F5", {"#F7B4CB", "#FFCA83", "#91DAD5"}, 3},
    {C::editorial, 0, "#F6FBFF", {"#CBE5F4", "#F5DEA0", "#D7E4EE"}, 3},
    {C::editorial, 1, "#FFFBF3", {"#EFE0BD", "#D5DEE8", "#F0C1B8"}, 3},
    {C::editorial, 2, "#F6FBF8", {"#CDE7D8", "#C9DDF1", "#F3D6A2"}, 3},
    {C::editorial, 3, "#FFF9F4", {"#F3D0B7", "#D6E4C8", "#D8DDF0"}, 3},
    {C::editorial, 4, "#FBF8FF", {"#DDCEF0", "#F3C4C7", "#D1E3EA"}, 3},
    {C::editorial, 5, "#F7F9FC", {"#D6DCE5", "#F2D27E", "#C6DFDD"}, 3},
    {C::editorial, 6, "#FFF8FB", {"#C8E4F0", "#F1C2D7", "#F3DA7F"}, 3},
};

// P::none is a real entry and counts towards the length: photos lists none and paper and so has 2.
// Dropping a none would change the list's length and the place of the entries after it.
constexpr TemplatePatternRow kPatterns[] = {
    {C::essentials, {P::none}, 1},
    {C::story, {P::paper, P::none, P::halftone}, 3},
    {C::photos, {P::none, P::paper}, 2},
    {C::action, {P::speedlines, P::halftone, P::none}, 3},
    {C::editorial, {P::crosshatch, P::none, P::paper}, 3},
};

// One row for each category. Photos departs from the others in both its font and its smaller 27,
// while action alone has a non-zero value in the column before the last.
constexpr HeaderLetteringStyle kHeaderStyles[] = {
    {C::essentials, "Bangers-Regular", 31, "#1F2328", "#1F2328", 0, 0},
    {C::story, "Bangers-Regular", 31, "#1F2328", "#F2D9A7", 0, 2},
    {C::photos, "Pacifico-Regular", 27, "#155BD0", "#DCEAF7", 0, 2},
    {C::action, "Bangers-Regular", 31, "#FF6B57", "#1F2328", 0.16, 4},
    {C::editorial, "BebasNeue-Regular", 31, "#1F2328", "#E8E2F1", 0, 2},
};

// One badge for each category, in the same row type as the scene elements. The inner braces hold
// nine optional settings matched by position, so each std::nullopt has to stay as a placeholder.
// Balloons fill the first three, and action also the fourth; the photos and editorial captions
// fill only the fifth. An empty optional is distinct from a stored false or 0.
constexpr DecorationRow kBadges[] = {
    {C::essentials, K::caption, "ADD YOUR PHOTOS", true, 0, 20, 150, std::nullopt, 38, "BebasNeue-Regular", 14, "#1F2328", "#1F2328", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::story, K::balloon, "A NEW STORY!", true, 0, 9, 150, std::nullopt, 58, "ComicNeue-Regular", 13, "#FFFFFF", "#1F2328", 2, {0.72, 0.18, 0.2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::photos, K::caption, "YOUR MOMENTS", true, 0, 20, 150, std::nullopt, 38, "BebasNeue-Regular", 15, "#155BD0", "#155BD0", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::action, K::balloon, "LET'S GO!", true, 0, 9, 150, std::nullopt, 58, "Bangers-Regular", 16, "#FFFFFF", "#1F2328", 2, {0.28, 0.18, 0.22, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::editorial, K::caption, "ADD YOUR STORY", true, 0, 20, 150, std::nullopt, 38, "BebasNeue-Regular", 15, "#6A4C93", "#6A4C93", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
};

// Story and action have two rows each and the other categories one, so a lookup has to go through
// the whole table instead of stopping at the first match or indexing by category. Unlike the
// badges, every row here fills the optional after the width-like 150 to 248 column, with values
// from 0.32 to 0.5. The lettering row is the only one to use the last four inner settings.
constexpr DecorationRow kScenes[] = {
    {C::essentials, K::balloon, "YOUR STORY!", false, 18, 22, 158, 0.34, 88, "ComicNeue-Regular", 14, "#FFFFFF", "#1F2328", 2.5, {0.72, 0.22, 0.24, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::story, K::caption, "ONCE UPON A MOMENT\u2026", false, 14, 14, 230, 0.46, 54, "ComicNeue-Regular", 14, "#1F2328", "#1F2328", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::story, K::balloon, "WHAT HAPPENS NEXT?", true, 0, 92, 172, 0.36, 96, "ComicNeue-Regular", 13, "#FFFFFF", "#1F2328", 2.5, {0.3, 0.24, 0.22, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::photos, K::caption, "A DAY TO REMEMBER", false, 18, 20, 210, 0.44, 52, "BebasNeue-Regular", 15, "#155BD0", "#FFFFFF", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::action, K::balloon, "LOOK OUT!", false, 16, 18, 150, 0.32, 88, "Bangers-Regular", 16, "#FFFFFF", "#1F2328", 3, {0.68, 0.25, 0.22, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {C::action, K::lettering, "KAPOW!", true, 0, 210, 248, 0.5, 116, "Bangers-Regular", 48, "#FFD60A", "#1F2328", 3.5, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 0.18, 8, -7}},
    {C::editorial, K::caption, "THE STORY AT A GLANCE", false, 16, 16, 218, 0.45, 50, "BebasNeue-Regular", 14, "#6A4C93", "#FFFFFF", 2, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
};
}

// The tables are private to this source file, and these functions hand out read-only views of
// them. Nothing is copied, and the views stay valid for the whole run because the arrays have
// static storage. Each span takes its length from the array, so an added row is included without
// further change.
std::span<const TemplateLayoutRow> templateLayoutRows() { return kLayouts; }
std::span<const TemplateCategoryRow> templateCategoryRows() { return kCategories; }
// A row's own colour count still has to be respected by the caller; the span covers only the
// number of rows.
std::span<const TemplateThemeRow> templateThemeRows() { return kThemes; }
std::span<const TemplatePatternRow> templatePatternRows() { return kPatterns; }
std::span<const HeaderLetteringStyle> headerLetteringStyles() { return kHeaderStyles; }
std::span<const DecorationRow> categoryBadgeRows() { return kBadges; }
// Rows come back in table order, so story yields its caption before its balloon, and action its
// balloon before its lettering.
std::span<const DecorationRow> sceneElementRows() { return kScenes; }
