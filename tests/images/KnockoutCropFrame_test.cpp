/*
 * Checks the crop frame's two pure helpers against tables of cases. HitTestCropFrame takes a frame
 * given as left, top, width and height, a point and a grab distance, and returns the part name
 * under the point ("C", an edge letter, two corner letters, or empty). It also writes the pointer
 * shape for that part. DragCropFrame moves the named part of the frame by a mouse delta and keeps
 * the result inside the picture. Both tables use a grab of 20.
 */
#include "images/KnockoutCropFrame.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(CropFrame, HitTestAsATable) {
    using P = KnockoutPointer;
    struct Case {
        KnockoutCropBox frame;
        float x, y;
        const char* part;
        P pointer;
    } cases[] = {
        // Frame (100, 50) to (300, 200), grab 20.
        {{100, 50, 200, 150}, 200, 125, "C", P::SizeAll},
        {{100, 50, 200, 150}, 200, 55, "T", P::SizeNS},
        {{100, 50, 200, 150}, 200, 30.5f, "T", P::SizeNS}, // just outside, within the grab
        {{100, 50, 200, 150}, 200, 30, "", P::Arrow},      // the grab is strict
        {{100, 50, 200, 150}, 200, 195, "B", P::SizeNS},
        {{100, 50, 200, 150}, 105, 125, "L", P::SizeWE},
        {{100, 50, 200, 150}, 295, 125, "R", P::SizeWE},
        {{100, 50, 200, 150}, 120, 125, "", P::Arrow}, // neither inside the bands nor near the edge
        {{100, 50, 200, 150}, 105, 55, "LT", P::SizeNWSE},
        {{100, 50, 200, 150}, 295, 195, "RB", P::SizeNWSE},
        {{100, 50, 200, 150}, 295, 55, "RT", P::SizeNESW},
        {{100, 50, 200, 150}, 105, 195, "LB", P::SizeNESW},
        {{100, 50, 200, 150}, 10, 10, "", P::Arrow},
        // Small frames: the corners in their order decide.
        {{0, 0, 30, 30}, 15, 15, "LT", P::SizeNWSE},
        {{0, 0, 60, 30}, 50, 15, "RB", P::SizeNWSE}, // RB before RT
        {{0, 0, 60, 30}, 50, 5, "RT", P::SizeNESW},
        {{0, 0, 40, 40}, 20, 20, "", P::Arrow},
    };
    for (const Case& c : cases) {
        // The pointer starts as Hand, so the Arrow cases prove that the call writes the pointer
        // even when no part is hit.
        P pointer = P::Hand;
        EXPECT_EQ(HitTestCropFrame(c.frame, c.x, c.y, 20, pointer), q(c.part)) << c.x << "," << c.y;
        EXPECT_EQ(pointer, c.pointer) << c.x << "," << c.y;
    }
}

// The frame is clamped to the picture and kept at least 40 wide and high. For example, R by -390
// on a width of 400 gives 10, which is raised to 40. L by +390 puts left at 490, which is stopped
// at 500 - 40 = 460. For C, left 150 + 300 = 450 with width 200 would pass 500, so left becomes
// 300, and top 0 is lifted to 50. An edge handle ignores the other axis, so "R within" drops dy
// 99.
TEST(CropFrame, DragsAsATable) {
    const KnockoutCropBox picture{100, 50, 400, 300}; // right 500, bottom 350
    struct Case {
        const char* name;
        const char* handle;
        KnockoutCropBox atPress;
        qint32 dx, dy;
        KnockoutCropBox after;
    } cases[] = {
        {"R narrowed below 40 stays 40", "R", picture, -390, 0, {100, 50, 40, 300}},
        {"R past the picture's right edge is cut back", "R", {150, 50, 200, 300}, 200, 0, {150, 50, 350, 300}},
        {"R within", "R", {150, 50, 200, 300}, 30, 99, {150, 50, 230, 300}},
        {"L past right - 40 stops there", "L", picture, 390, 0, {460, 50, 40, 300}},
        {"L left of the picture stops at its edge", "L", {150, 50, 200, 300}, -80, 0, {100, 50, 250, 300}},
        {"L within", "L", {150, 50, 200, 300}, -30, 0, {120, 50, 230, 300}},
        {"T past bottom - 40", "T", picture, 0, 400, {100, 310, 400, 40}},
        {"B narrowed below 40", "B", picture, 0, -500, {100, 50, 400, 40}},
        {"LT moves both", "LT", picture, 10, 10, {110, 60, 390, 290}},
        {"RB moves both", "RB", picture, -10, -20, {100, 50, 390, 280}},
        {"RT", "RT", picture, -10, 20, {100, 70, 390, 280}},
        {"LB", "LB", picture, 10, -20, {110, 50, 390, 280}},
        {"C held inside the picture, right and top", "C", {150, 100, 200, 100}, 300, -100, {300, 50, 200, 100}},
        {"C held inside the picture, left and bottom", "C", {150, 100, 200, 100}, -100, 400, {100, 250, 200, 100}},
        {"C within", "C", {150, 100, 200, 100}, 7, -9, {157, 91, 200, 100}},
        {"no handle: the frame stays", "", {150, 100, 200, 100}, 7, -9, {150, 100, 200, 100}},
    };
    // The closing 20 is the same grab distance that the hit test uses.
    for (const Case& c : cases)
        EXPECT_EQ(DragCropFrame(q(c.handle), c.atPress, picture, c.dx, c.dy, 20), c.after) << c.name;
}
