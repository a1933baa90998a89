/*
 * Checks the 3x3 column-major matrix used for 2D homogeneous transforms, from its index layout and
 * determinant to its inverse, products, conversions and text form. The tests chain calls that
 * change a matrix in place, then compare it with hand-written values or with the same result
 * reached another way. Copies taken before a call serve as the reference, because the call
 * overwrites its receiver. Exact results are compared by bits or by value, while rounded ones such
 * as inverses get a tolerance.
 */
#include "vuz/math/Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/Affine2.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
// Compares raw bytes, so 0.0 and -0.0 differ and a NaN equals another NaN with the same bits,
// unlike a float comparison.
bool sameMatrix3Bits(const Matrix3 &a, const Matrix3 &b) {
    return std::memcmp(a.val, b.val, sizeof a.val) == 0;
}

// Maps (x, y) as a 2D point through the homogeneous 3x3.
Vector3 mapPoint(const Matrix3 &m, float x, float y) {
    return Vector3(x, y, 1).mul(m);
}
} // namespace

// Storage runs column by column: the index is row + 3 * column, so M12 is 1 + 3 * 2 = 7 and M21 is
// 2 + 3 * 1 = 5.
TEST(Matrix3Test, IndexConstants) {
    EXPECT_EQ(Matrix3::M12, 7);
    EXPECT_EQ(Matrix3::M21, 5);
    EXPECT_EQ(Matrix3::M02, 6);
}

TEST(Matrix3Test, IdentityDeterminantAndInverse) {
    Matrix3 m;
    EXPECT_EQ(m.det(), 1.0f);
    Matrix3 identity;
    EXPECT_TRUE(sameMatrix3Bits(m.inv(), identity));
}

TEST(Matrix3Test, InverseTimesMatrixIsNearIdentity) {
    Matrix3 samples[3];
    samples[0].setToRotation(37).translate(3, -2).scale(2, 0.5f);
    float values[9] = {2, 1, 0, -1, 3, 1, 4, 0, 5};
    samples[1].set(values);
    samples[2].setToRotation(Vector3(0, 0.6f, 0.8f), 71).scl(4);
    for (auto &m : samples) {
        SCOPED_TRACE(m.toString());
        Matrix3 inverse = m;
        inverse.inv();
        Matrix3 product = m;
        product.mul(inverse);
        Matrix3 identity;
        for (int i = 0; i < 9; i++)
            EXPECT_NEAR(product.val[i], identity.val[i], 1e-5f) << i;
    }
}

TEST(Matrix3Test, SingularInverseRaisesAndKeepsValues) {
    float values[9] = {1, 0, 2, 3, 0, 4, 5, 0, 6}; // second row all zero
    Matrix3 m(values);
    Matrix3 before = m;
    try {
        m.inv();
        ADD_FAILURE() << "no error";
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Can't invert a singular matrix");
    }
    EXPECT_TRUE(sameMatrix3Bits(m, before));

    // A NaN determinant does not compare equal to zero, so inversion goes ahead and spreads NaN
    // through the nine entries instead of raising.
    float nan = std::numeric_limits<float>::quiet_NaN();
    values[0] = nan;
    Matrix3 withNan(values);
    withNan.inv();
    for (float v : withNan.val)
        EXPECT_TRUE(std::isnan(v));
}

TEST(Matrix3Test, Rotations) {
    Matrix3 m;
    m.setToRotationRad(MathUtils::HALF_PI);
    // The float nearest to half pi is not exactly half pi, so its cosine is tiny but not zero,
    // while the sine still rounds to 1.
    EXPECT_EQ(m.val[Matrix3::M00], static_cast<float>(std::cos(static_cast<double>(MathUtils::HALF_PI))));
    EXPECT_NE(m.val[Matrix3::M00], 0.0f);
    EXPECT_EQ(m.val[Matrix3::M10], 1.0f);
    EXPECT_EQ(m.val[Matrix3::M01], -1.0f);

    Matrix3 r;
    r.setToRotation(90);
    EXPECT_NEAR(r.getRotation(), 90.0f, 1e-4f);
    EXPECT_EQ(Matrix3().getRotation(), 0.0f);

    Matrix3 odd;
    odd.translate(1, 2).scale(3, 4);
    Matrix3 untouched = odd;
    EXPECT_TRUE(sameMatrix3Bits(odd.rotate(0), untouched));
    // A zero angle leaves the bits alone, but 360 degrees goes through a real product, whose
    // rounding alters them.
    EXPECT_FALSE(sameMatrix3Bits(odd.rotate(360), untouched));

    // The axis form uses the table cosine and sine.
    Matrix3 axis;
    axis.setToRotation(Vector3(0, 0, 1), 90);
    EXPECT_EQ(axis.val[Matrix3::M00], MathUtils::cosDeg(90));
    EXPECT_EQ(axis.val[Matrix3::M10], MathUtils::sinDeg(90));
    Vector3 turned = Vector3(1, 0, 0).mul(axis);
    EXPECT_NEAR(turned.x, 0, 1e-3f);
    EXPECT_NEAR(turned.y, 1, 1e-3f);
}

TEST(Matrix3Test, CompositionAppliesTheNewFactorFirst) {
    Matrix3 m;
    // Scaling is added last but acts on the point first: (1, 1) becomes (2, 2), then the
    // translation gives (4, 5).
    m.translate(2, 3).scale(2, 2);
    Vector3 p = mapPoint(m, 1, 1);
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.y, 5.0f);

    Matrix3 a;
    a.setToRotation(30).trn(1, 2);
    Matrix3 expected = a;
    Matrix3 copy = a;
    expected.mul(copy);
    Matrix3 squared = a;
    // The receiver is also the argument here, so no entry may be overwritten while the product
    // still needs its old value.
    squared.mul(squared);
    EXPECT_TRUE(sameMatrix3Bits(squared, expected));

    Matrix3 b;
    b.setToScaling(2, 3);
    Matrix3 left = a;
    left.mulLeft(b);
    Matrix3 manual = b;
    manual.mul(a);
    EXPECT_TRUE(sameMatrix3Bits(left, manual));
}

TEST(Matrix3Test, DirectChanges) {
    Matrix3 m;
    m.setToTranslation(5, 6);
    m.scl(2);
    EXPECT_EQ(m.val[Matrix3::M00], 2.0f);
    EXPECT_EQ(m.val[Matrix3::M11], 2.0f);
    EXPECT_EQ(m.val[Matrix3::M22], 1.0f);
    EXPECT_EQ(m.val[Matrix3::M02], 5.0f);
    // The z of 100 is ignored in both calls: M00 becomes 2 * 3 = 6, M12 becomes 6 + 1 = 7 and M22
    // stays 1.
    m.scl(Vector3(3, 4, 100)).trn(Vector3(1, 1, 100));
    EXPECT_EQ(m.val[Matrix3::M00], 6.0f);
    EXPECT_EQ(m.val[Matrix3::M11], 8.0f);
    EXPECT_EQ(m.val[Matrix3::M22], 1.0f);
    EXPECT_EQ(m.val[Matrix3::M12], 7.0f);

    float values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Matrix3 t(values);
    t.transpose();
    float expected[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    EXPECT_TRUE(sameMatrix3Bits(t, Matrix3(expected)));
    EXPECT_EQ(Matrix3(values).det(), 0.0f);
}

TEST(Matrix3Test, SetFromMatrix4AndShortArrays) {
    Matrix4 m4;
    for (int i = 0; i < 16; i++)
        m4.val[i] = static_cast<float>(i);
    Matrix3 m;
    m.set(m4);
    float expected[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    EXPECT_TRUE(sameMatrix3Bits(m, Matrix3(expected)));

    std::vector<float> eight(8, 1.0f);
    Matrix3 before = m;
    // A failed set must leave the matrix as it was, so the length has to be checked before the
    // first write.
    EXPECT_THROW(m.set(eight), IndexException);
    EXPECT_TRUE(sameMatrix3Bits(m, before));
    EXPECT_THROW(Matrix3{std::span<const float>(eight)}, IndexException);
}

TEST(Matrix3Test, Text) {
    EXPECT_EQ(Matrix3().toString(), "[1.0|0.0|0.0]\n[0.0|1.0|0.0]\n[0.0|0.0|1.0]");
    Matrix3 m;
    m.setToTranslation(2, 3);
    EXPECT_EQ(m.toString(), "[1.0|0.0|2.0]\n[0.0|1.0|3.0]\n[0.0|0.0|1.0]");
}

TEST(Matrix3Test, TwoDimensionalForms) {
    Affine2 affine;
    affine.setToTrnRotScl(3, 4, 30, 2, 5);
    Matrix3 m;
    m.set(affine);
    Vector2 p(1.5f, -2);
    Vector3 mapped = mapPoint(m, p.x, p.y);
    Vector2 expected = p;
    affine.applyTo(expected);
    EXPECT_EQ(mapped.x, expected.x);
    EXPECT_EQ(mapped.y, expected.y);
    EXPECT_EQ(m.val[Matrix3::M20], 0.0f);
    EXPECT_EQ(m.val[Matrix3::M22], 1.0f);

    Vector2 out;
    EXPECT_THAT(m.getTranslation(out), EqualsValue(Vector2(3, 4)));
    Matrix3 scaling;
    // The scaling already present stretches the translate step to (3, 4), whereas trn below adds
    // straight to the entries and gives (6, 7).
    scaling.setToScaling(Vector2(3, 4)).translate(Vector2(1, 1)).scale(Vector2(2, 2));
    EXPECT_THAT(scaling.getScale(out), EqualsValue(Vector2(6, 8)));
    EXPECT_THAT(scaling.getTranslation(out), EqualsValue(Vector2(3, 4)));
    scaling.setToTranslation(Vector2(5, 6)).trn(Vector2(1, 1)).scl(Vector2(2, 3));
    float expectedValues[9] = {2, 0, 0, 0, 3, 0, 6, 7, 1};
    EXPECT_TRUE(sameMatrix3Bits(scaling, Matrix3(expectedValues)));
}
