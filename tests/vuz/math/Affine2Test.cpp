/*
 * Checks a 2D affine transform stored as two rows of three values, with the third row fixed at 0,
 * 0, 1. Operations without a prefix multiply on the right and so act on a point first, while the
 * pre variants multiply on the left and act last. Results are compared by value where signed zeros
 * do not matter and bit by bit where two ways of calculating must agree exactly.
 */
#include "vuz/math/Affine2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/FloatBits.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Vector2.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::bitsOf;

namespace {
// Compares without tolerance, so the inputs must give exact floats. 0 and -0 count as equal here.
void expectValues(const Affine2 &a, float m00, float m01, float m02, float m10, float m11, float m12) {
    EXPECT_EQ(a.m00, m00);
    EXPECT_EQ(a.m01, m01);
    EXPECT_EQ(a.m02, m02);
    EXPECT_EQ(a.m10, m10);
    EXPECT_EQ(a.m11, m11);
    EXPECT_EQ(a.m12, m12);
}

// Compares the raw bits, so it also tells -0 from 0. A failure prints the position in the order
// m00, m01, m02, m10, m11, m12.
void expectSameAffineBits(const Affine2 &a, const Affine2 &b) {
    const float x[] = {a.m00, a.m01, a.m02, a.m10, a.m11, a.m12}, y[] = {b.m00, b.m01, b.m02, b.m10, b.m11, b.m12};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bitsOf(x[i]), bitsOf(y[i])) << i;
}
} // namespace

TEST(Affine2Test, IdentityTranslationAndApply) {
    Affine2 a;
    EXPECT_TRUE(a.isIdt());
    a.translate(3, 4);
    EXPECT_FALSE(a.isIdt());
    EXPECT_TRUE(a.isTranslation());
    Vector2 t;
    a.getTranslation(t);
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, 4);
    a.setToRotation(90);
    // A quarter turn yields exact zeros and ones, and setting the rotation also drops the earlier
    // translation.
    expectValues(a, 0, -1, 0, 1, 0, 0);
    Vector2 p(1, 0);
    a.applyTo(p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1);
}

TEST(Affine2Test, ZeroRotationsLeaveBitsUnchanged) {
    Affine2 a;
    a.setToTrnRotScl(1.5f, -2, 33, 0.3f, 7);
    const Affine2 before = a;
    // Angles that are not exact in floats are used beforehand, so any real multiplication or
    // rounding in these four calls could show up in the bits.
    a.rotate(0).rotateRad(0).preRotate(0).preRotateRad(0);
    expectSameAffineBits(a, before);
    a.setToTrnRotScl(1, 2, 0, 3, 4);
    expectValues(a, 3, 0, 1, 0, 4, 2);
    // expectValues cannot see the sign of zero, so a -0 from negating the sine has to be ruled out
    // separately.
    EXPECT_FALSE(std::signbit(a.m01));
}

TEST(Affine2Test, PostAndPreOperationsDiffer) {
    Affine2 a, b;
    // Translating after the scaling is itself scaled, so 1 becomes 2; preTranslate adds the plain
    // 1.
    a.setToScaling(2, 2).translate(1, 0);
    EXPECT_EQ(a.m02, 2);
    b.setToScaling(2, 2).preTranslate(1, 0);
    EXPECT_EQ(b.m02, 1);
    a.setToScaling(2, 3).preScale(2, 2);
    expectValues(a, 4, 0, 0, 0, 6, 0);
    // rotate and preRotate by 90 both act on the identity the same way.
    a.idt().rotate(90);
    b.idt().preRotate(90);
    expectSameAffineBits(a, b);
    // The x shear adds twice the y to x: 1 + 2 * 1 = 3, with y unchanged.
    a.setToShearing(2, 0);
    Vector2 p(1, 1);
    a.applyTo(p);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 1);
    a.idt().shear(2, 0);
    b.idt().preShear(2, 0);
    expectSameAffineBits(a, b);
}

TEST(Affine2Test, ProductsComposeInOrder) {
    Affine2 translation, scaling, product;
    translation.setToTranslation(5, 0);
    scaling.setToScaling(2, 2);
    product.setToProduct(translation, scaling); // scale first, then translate
    Vector2 p(1, 1);
    product.applyTo(p);
    // (1, 1) is scaled to (2, 2) and then moved by 5 to (7, 2). In the other order x would be (1 +
    // 5) * 2 = 12.
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 2);
    Affine2 m = translation;
    m.mul(scaling);
    expectSameAffineBits(m, product);
    m = scaling;
    m.preMul(translation);
    expectSameAffineBits(m, product);
    Affine2 self;
    self.setToTrnRotScl(1, 2, 30, 2, 3);
    Affine2 copy = self;
    // The argument is also the target, so all factors must be read before the first result is
    // written. The product of two separate copies gives the reference.
    self.mul(self);
    copy.setToProduct(Affine2(copy), Affine2(copy));
    expectSameAffineBits(self, copy);
}

TEST(Affine2Test, Inverse) {
    Affine2 a;
    // A zero scale makes the determinant 0. The error has to come before anything is written, as
    // the unchanged values below show.
    a.setToScaling(0, 1);
    try {
        a.inv();
        FAIL() << "expected an error";
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Can't invert a singular affine matrix");
    }
    expectValues(a, 0, 0, 0, 0, 1, 0);
    a.setToTrnScl(1, 2, 2, 4).inv();
    // The scales 2 and 4 invert to 0.5 and 0.25, and the translation becomes -1 / 2 and -2 / 4,
    // both -0.5.
    expectValues(a, 0.5f, -0.0f, -0.5f, -0.0f, 0.25f, -0.5f);
    EXPECT_EQ(Affine2().setToTrnScl(1, 2, 2, 4).det(), 8);
}

TEST(Affine2Test, Text) {
    Affine2 a;
    a.setToTranslation(3, 4.5f);
    EXPECT_EQ(a.toString(), "[1.0|0.0|3.0]\n[0.0|1.0|4.5]\n[0.0|0.0|1.0]");
}

TEST(Affine2Test, SetFromMatrices) {
    Matrix3 m3;
    // Numbering the entries shows the column order: the first row takes entries 0, 3 and 6, which
    // hold 1, 4 and 7. The third row, 3, 6 and 9, is left out.
    for (int i = 0; i < 9; i++)
        m3.val[i] = static_cast<float>(i + 1);
    Affine2 a;
    a.set(m3);
    expectValues(a, 1, 4, 7, 2, 5, 8);
    Matrix4 m4;
    for (int i = 0; i < 16; i++)
        m4.val[i] = static_cast<float>(i + 1);
    a.set(m4);
    // The translation comes from the fourth column, 13 and 14; the z column with 9 and 10 is
    // skipped.
    expectValues(a, 1, 5, 13, 2, 6, 14);
}
