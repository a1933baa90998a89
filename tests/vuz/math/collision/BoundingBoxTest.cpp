/*
 * Pins down how an axis-aligned box behaves when it is set, grown, tested and transformed. The box
 * stores its centre and size beside its two corners, so expectBox compares the four fields
 * together and catches an operation that moves a corner but leaves the rest stale. Several tests
 * start from the empty box made by inf(), which grows from nothing to whatever is added first. A
 * tolerance is given just for the rotated boxes, where rounding comes in.
 */
#include "vuz/math/collision/BoundingBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector3.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
// The expected centre and size are derived from the corners: (1,2,0) and (3,5,4) give (2,3.5,2)
// and (2,3,4). The vectors are copied with cpy() first because add, scl and sub change the one
// they are called on.
void expectBox(const BoundingBox &box, Vector3 min, Vector3 max, float tolerance = 0) {
    EXPECT_TRUE(box.min.epsilonEquals(min, tolerance)) << box.toString();
    EXPECT_TRUE(box.max.epsilonEquals(max, tolerance)) << box.toString();
    Vector3 centre = min.cpy().add(max).scl(0.5f);
    EXPECT_TRUE(box.cnt.epsilonEquals(centre, tolerance)) << box.cnt.toString();
    EXPECT_TRUE(box.dim.epsilonEquals(max.cpy().sub(min), tolerance)) << box.dim.toString();
}

BoundingBox unitBox() {
    return BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1));
}
} // namespace

TEST(BoundingBoxTest, NewAndEmptyBoxes) {
    BoundingBox box;
    expectBox(box, Vector3(0, 0, 0), Vector3(0, 0, 0));
    EXPECT_TRUE(box.isValid());
    box.inf();
    EXPECT_FALSE(box.isValid());
    EXPECT_TRUE(std::isinf(box.min.x));
    // With infinite corners a computed midpoint could be NaN, so the empty box holds a zero
    // centre.
    EXPECT_THAT(box.cnt, EqualsValue(Vector3(0, 0, 0)));
    box.ext(Vector3(1, 2, 3));
    expectBox(box, Vector3(1, 2, 3), Vector3(1, 2, 3));

    BoundingBox sphere;
    sphere.inf().ext(Vector3(0, 0, 0), 2);
    expectBox(sphere, Vector3(-2, -2, -2), Vector3(2, 2, 2));

    std::vector<Vector3> points = {{1, 5, 0}, {3, 2, 4}, {-1, 3, 1}};
    BoundingBox around;
    around.set(points);
    expectBox(around, Vector3(-1, 2, 0), Vector3(3, 5, 4));
    // No points gives the invalid empty box, not a zero-sized box at the origin.
    around.set(std::span<const Vector3>());
    EXPECT_FALSE(around.isValid());
}

TEST(BoundingBoxTest, CornersInAnyOrder) {
    // Corners are sorted axis by axis: y comes as 5 and then 2, so 2 goes to min and 5 to max.
    BoundingBox box(Vector3(1, 5, 0), Vector3(3, 2, 4));
    expectBox(box, Vector3(1, 2, 0), Vector3(3, 5, 4));
    Vector3 corner;
    // The digits stand for x, y and z; 0 takes min and 1 takes max, so 011 is (1,5,4).
    EXPECT_THAT(box.getCorner011(corner), EqualsValue(Vector3(1, 5, 4)));
    EXPECT_THAT(box.getCorner100(corner), EqualsValue(Vector3(3, 2, 0)));
    EXPECT_EQ(box.getWidth(), 2.0f);
    EXPECT_EQ(box.getHeight(), 3.0f);
    EXPECT_EQ(box.getDepth(), 4.0f);
    EXPECT_EQ(box.getCenterY(), 3.5f);
    BoundingBox copy;
    copy.set(box);
    expectBox(copy, Vector3(1, 2, 0), Vector3(3, 5, 4));
    copy.set(copy.max, copy.min); // its own corners, swapped
    expectBox(copy, Vector3(1, 2, 0), Vector3(3, 5, 4));
    copy.clr();
    expectBox(copy, Vector3(0, 0, 0), Vector3(0, 0, 0));
}

TEST(BoundingBoxTest, Containment) {
    BoundingBox box = unitBox();
    EXPECT_TRUE(box.contains(Vector3(1, 1, 1)));
    EXPECT_TRUE(box.contains(Vector3(0, 0.5f, 1)));
    EXPECT_FALSE(box.contains(Vector3(1.001f, 0.5f, 0.5f)));
    EXPECT_FALSE(box.contains(Vector3(0.5f, 0.5f, -0.001f)));
    EXPECT_TRUE(box.contains(BoundingBox(Vector3(0, 0, 0), Vector3(1, 0.5f, 1))));
    EXPECT_FALSE(box.contains(BoundingBox(Vector3(0, 0, 0), Vector3(1, 1.5f, 1))));

    // The empty box contains every box but no point, and intersects nothing.
    BoundingBox empty;
    empty.inf();
    EXPECT_TRUE(empty.contains(box));
    EXPECT_FALSE(empty.contains(Vector3(0, 0, 0)));
    EXPECT_FALSE(empty.intersects(box));
}

TEST(BoundingBoxTest, Intersection) {
    BoundingBox a = unitBox();
    // Touching counts as intersecting: offset 1 puts the second box at x 1 to 2, sharing the plane
    // x = 1, while 1.001 leaves a gap.
    struct Case {
        Vector3 offset;
        bool intersects;
    } cases[] = {{{1, 0, 0}, true},
                 {{1.001f, 0, 0}, false},
                 {{0, -1, 0}, true},
                 {{0.5f, 0.5f, 0.5f}, true},
                 {{0, 0, 1.001f}, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.offset.toString());
        BoundingBox b(c.offset, c.offset.cpy().add(1));
        EXPECT_EQ(a.intersects(b), c.intersects);
    }
}

TEST(BoundingBoxTest, Growth) {
    BoundingBox box = unitBox();
    box.ext(2, -1, 0.5f);
    expectBox(box, Vector3(0, -1, 0), Vector3(2, 1, 1));
    BoundingBox empty;
    empty.inf();
    box.ext(empty);
    expectBox(box, Vector3(0, -1, 0), Vector3(2, 1, 1));
    empty.ext(box);
    expectBox(empty, Vector3(0, -1, 0), Vector3(2, 1, 1));
}

TEST(BoundingBoxTest, TransformsRefitAroundTheCorners) {
    Matrix4 rotation;
    rotation.setToRotation(Vector3(0, 0, 1), 45);
    BoundingBox box = unitBox();
    // Turning by 45 degrees sends (1,0) to (r,r), (0,1) to (-r,r) and (1,1) to (0,2r), which gives
    // the bounds below.
    box.mul(rotation);
    float r = 0.70710677f;
    expectBox(box, Vector3(-r, 0, 0), Vector3(r, 2 * r, 1), 1e-5f);

    BoundingBox grown;
    grown.inf().ext(unitBox(), rotation);
    expectBox(grown, Vector3(-r, 0, 0), Vector3(r, 2 * r, 1), 1e-5f);
    Matrix4 shift;
    shift.setToTranslation(10, 0, 0);
    // The box is both source and target here: its shifted image reaches x = 10 + r, and the union
    // keeps the old -r.
    grown.ext(grown, shift);
    expectBox(grown, Vector3(-r, 0, 0), Vector3(10 + r, 2 * r, 1), 1e-5f);
}

TEST(BoundingBoxTest, Text) {
    EXPECT_EQ(unitBox().toString(), "[" + Vector3(0, 0, 0).toString() + "|" + Vector3(1, 1, 1).toString() + "]");
    EXPECT_EQ(unitBox().toString(), "[(0.0,0.0,0.0)|(1.0,1.0,1.0)]");
}
