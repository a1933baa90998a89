/*
 * Exercises the 4x4 column-major matrix used for 3D transforms: inverses, projections, view
 * matrices, interpolation and the array kernels that transform packed vectors. Calls on a matrix
 * change it in place and can be chained, so copies made beforehand hold the reference values. Many
 * checks reach one result by two routes, such as a member call and its static array form, and ask
 * for equal bits where the arithmetic should agree and for a tolerance where it differs. Several
 * error cases also check that a rejected call wrote nothing.
 */
#include "vuz/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "support/ValuePrinters.h"
#include "vuz/math/Affine2.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;
using vuz::test::EqualsValue;

namespace {
bool sameBits(const Matrix4 &a, const Matrix4 &b) {
    return std::memcmp(a.val, b.val, sizeof a.val) == 0;
}

// A tolerance of 0 demands equal values but still accepts 0.0 against -0.0, which the byte
// comparison above would reject.
void expectNear(const Matrix4 &actual, const Matrix4 &expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(actual.val[i], expected.val[i], tolerance) << i << "\n" << actual.toString();
}

void expectPointNear(const Vector3 &actual, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_TRUE(actual.epsilonEquals(x, y, z, tolerance)) << actual.toString();
}

// The axis is normalised first, so the rotation has determinant 1 and the whole transform has
// about 2 * 0.5 * 3 = 3, which keeps it invertible.
Matrix4 sampleTransform() {
    Matrix4 m;
    m.setToTranslation(1, -2, 3).rotate(Vector3(1, 2, 3).nor(), 40).scale(2, 0.5f, 3);
    return m;
}
} // namespace

TEST(Matrix4Test, IndexConstants) {
    // The index is row + 4 * column: M12 is 1 + 4 * 2 = 9, and the translation starts at M03 = 0 +
    // 4 * 3 = 12.
    EXPECT_EQ(Matrix4::M12, 9);
    EXPECT_EQ(Matrix4::M03, 12);
    EXPECT_EQ(Matrix4::M30, 3);
}

TEST(Matrix4Test, NewMatrixIsTheIdentity) {
    Matrix4 m;
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(sameBits(m, Matrix4(identity)));
    EXPECT_EQ(m.det(), 1.0f);
    EXPECT_TRUE(sameBits(m.inv(), Matrix4(identity)));
    // The text ends with a line break after the last row, unlike the text of Matrix3.
    EXPECT_EQ(Matrix4().toString(), "[1.0|0.0|0.0|0.0]\n[0.0|1.0|0.0|0.0]\n[0.0|0.0|1.0|0.0]\n[0.0|0.0|0.0|1.0]\n");
}

TEST(Matrix4Test, InverseTimesMatrixIsNearIdentity) {
    Matrix4 samples[4];
    samples[0] = sampleTransform();
    samples[1].setToProjection(0.5f, 50, 67, 1.5f);
    samples[2].setToLookAt(Vector3(3, 4, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    float values[16] = {2, 1, 0, 3, -1, 3, 1, 0, 4, 0, 5, 1, 1, 2, 0, 6};
    samples[3].set(values);
    for (auto &m : samples) {
        SCOPED_TRACE(m.toString());
        Matrix4 inverse = m;
        inverse.inv();
        // Both orders are checked, since the inverse has to cancel the matrix from the right and
        // from the left.
        expectNear(m.cpy().mul(inverse), Matrix4(), 1e-4f);
        expectNear(inverse.cpy().mul(m), Matrix4(), 1e-4f);
        float raw[16];
        std::memcpy(raw, m.val, sizeof raw);
        // The array form reports success through its return value instead of raising, and must
        // produce the same bits as the member call.
        EXPECT_TRUE(Matrix4::inv(raw));
        EXPECT_EQ(std::memcmp(raw, inverse.val, sizeof raw), 0);
        EXPECT_EQ(Matrix4::det(m.val), m.det());
    }
}

TEST(Matrix4Test, SingularInverseRaisesAPlainRuntimeError) {
    Matrix4 m = sampleTransform();
    for (int row = 0; row < 4; row++)
        m.val[row + 4] = 0; // zero second column
    Matrix4 before = m;
    try {
        m.inv();
        // The engine's own type is caught first, so it cannot pass for the RuntimeException
        // expected in the next handler even if one derives from the other.
        ADD_FAILURE() << "no error";
    } catch (const VuzRuntimeException &) {
        ADD_FAILURE() << "must not be the engine's own error";
    } catch (const RuntimeException &e) {
        EXPECT_STREQ(e.what(), "non-invertible matrix");
    }
    EXPECT_TRUE(sameBits(m, before));
    float raw[16];
    std::memcpy(raw, before.val, sizeof raw);
    EXPECT_FALSE(Matrix4::inv(raw));
    EXPECT_EQ(std::memcmp(raw, before.val, sizeof raw), 0);
    // The normal matrix is built from an inverse, so it fails on this matrix too, which is still
    // singular because the failed call changed nothing.
    EXPECT_THROW(m.toNormalMatrix(), RuntimeException);

    // One NaN makes the determinant NaN, which is not equal to zero, so the matrix is not taken as
    // singular and the NaN reaches the sixteen entries.
    Matrix4 withNan;
    withNan.val[Matrix4::M12] = std::numeric_limits<float>::quiet_NaN();
    withNan.inv();
    for (float v : withNan.val)
        EXPECT_TRUE(std::isnan(v));
}

TEST(Matrix4Test, Determinants) {
    Matrix4 m;
    // Translation does not affect the determinant, so both forms give 2 * 3 * 4 = 24.
    m.setToTranslationAndScaling(7, 8, 9, 2, 3, 4);
    EXPECT_EQ(m.det(), 24.0f);
    EXPECT_EQ(m.det3x3(), 24.0f);
    EXPECT_EQ(m.val[Matrix4::M03], 7.0f);
    EXPECT_EQ(m.val[Matrix4::M22], 4.0f);
}

TEST(Matrix4Test, Projections) {
    Matrix4 p;
    p.val[Matrix4::M30] = 5; // every entry is written
    p.setToProjection(1, 100, 90, 1);
    // The scale is the cotangent of half the 90 degree field of view, worked out in double and
    // narrowed once so that it matches exactly.
    float fd = static_cast<float>(1.0 / std::tan(3.141592653589793 / 4));
    EXPECT_EQ(p.val[Matrix4::M00], fd);
    EXPECT_EQ(p.val[Matrix4::M11], fd);
    // With near 1 and far 100 the depth terms are (100 + 1) / (1 - 100) and 2 * 100 * 1 / (1 -
    // 100).
    EXPECT_EQ(p.val[Matrix4::M22], -101.0f / 99.0f);
    EXPECT_EQ(p.val[Matrix4::M23], -200.0f / 99.0f);
    EXPECT_EQ(p.val[Matrix4::M32], -1.0f);
    EXPECT_EQ(p.val[Matrix4::M33], 0.0f);
    EXPECT_EQ(p.val[Matrix4::M30], 0.0f);

    Matrix4 o;
    o.setToOrtho2D(0, 0, 800, 480);
    EXPECT_EQ(o.val[Matrix4::M00], 2.0f / 800);
    EXPECT_EQ(o.val[Matrix4::M11], 2.0f / 480);
    // A depth scale of -2 and offset of -1 are what near 0 and far 1 give. Across the width, x = 0
    // maps to -1 and x = 800 to 2 - 1 = 1.
    EXPECT_EQ(o.val[Matrix4::M22], -2.0f);
    EXPECT_EQ(o.val[Matrix4::M03], -1.0f);
    EXPECT_EQ(o.val[Matrix4::M13], -1.0f);
    EXPECT_EQ(o.val[Matrix4::M23], -1.0f);
    EXPECT_EQ(o.val[Matrix4::M33], 1.0f);

    // The off-centre form with a symmetric box matches the field-of-view form.
    Matrix4 offCentre;
    // A half height of 1 at near distance 1 spans 45 degrees on either side of the axis, the same
    // 90 degree view as above.
    offCentre.setToProjection(-1, 1, -1, 1, 1, 100);
    expectNear(offCentre, p, 1e-6f);
}

TEST(Matrix4Test, CompositionAppliesTheNewFactorFirst) {
    Matrix4 m;
    m.translate(1, 2, 3).scale(2, 2, 2);
    Vector3 p = Vector3(1, 1, 1).mul(m);
    EXPECT_THAT(p, EqualsValue(Vector3(3, 4, 5)));

    Matrix4 r;
    r.rotate(0, 0, 1, 90).translate(1, 0, 0);
    // The later translation acts first: the origin moves to (1, 0, 0), and the quarter turn about
    // z then carries it to (0, 1, 0).
    expectPointNear(Vector3(0, 0, 0).mul(r), 0, 1, 0);
    Matrix4 byQuat;
    byQuat.rotate(Quaternion().setFromAxis(0, 0, 1, 90)).translate(1, 0, 0);
    expectNear(byQuat, r, 0);
    Matrix4 byVectors;
    byVectors.rotate(Vector3(1, 0, 0), Vector3(0, 1, 0));
    expectPointNear(Vector3(1, 0, 0).mul(byVectors), 0, 1, 0);
}

TEST(Matrix4Test, ZeroAnglesChangeNothing) {
    Matrix4 m = sampleTransform();
    Matrix4 before = m;
    EXPECT_TRUE(sameBits(m.rotate(Vector3(0, 1, 0), 0), before));
    // Negative zero compares equal to zero, so it takes the same shortcut as 0.
    EXPECT_TRUE(sameBits(m.rotateRad(0, 1, 0, -0.0f), before));
    // The setTo forms replace the old content, so a zero angle yields the identity here, whereas
    // rotate leaves the matrix as it is.
    EXPECT_TRUE(sameBits(m.setToRotation(Vector3(0, 1, 0), 0), Matrix4()));
    EXPECT_TRUE(sameBits(sampleTransform().setToRotationRad(1, 0, 0, 0), Matrix4()));
    // NaN is not equal to zero, so it must not take the zero-angle shortcut and end up as the
    // identity.
    Matrix4 nanAngle;
    nanAngle.setToRotation(0, 0, 1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(nanAngle.val[Matrix4::M00]));
}

TEST(Matrix4Test, ProductsWithItselfAndFromTheLeft) {
    Matrix4 a = sampleTransform();
    Matrix4 squared = a;
    squared.mul(squared);
    Matrix4 copy = a;
    Matrix4 expected = a;
    expected.mul(copy);
    EXPECT_TRUE(sameBits(squared, expected));

    Matrix4 b;
    b.setToRotation(0, 1, 0, 25).trn(4, 5, 6);
    Matrix4 left = a;
    left.mulLeft(b);
    EXPECT_TRUE(sameBits(left, b.cpy().mul(a)));

    float raw[16];
    std::memcpy(raw, a.val, sizeof raw);
    // The same array is both factors and the destination, so old values must not be lost before
    // the product is complete.
    Matrix4::mul(raw, raw);
    EXPECT_EQ(std::memcmp(raw, expected.val, sizeof raw), 0);
    std::vector<float> fifteen(15, 1.0f);
    // Either argument may be the short one, and the full array must keep its content in both
    // cases.
    EXPECT_THROW(Matrix4::mul(raw, fifteen), IndexException);
    EXPECT_THROW(Matrix4::mul(fifteen, raw), IndexException);
    EXPECT_EQ(std::memcmp(raw, expected.val, sizeof raw), 0);
}

TEST(Matrix4Test, SclTouchesTheDiagonalAndScaleTheColumns) {
    Matrix4 m;
    for (int i = 0; i < 16; i++)
        m.val[i] = static_cast<float>(i + 1);
    Matrix4 scl = m;
    scl.scl(2);
    Matrix4 scale = m;
    scale.scale(2, 2, 2);
    for (int i = 0; i < 16; i++) {
        // scale multiplies the first three columns, bottom row included, and leaves the
        // translation in entries 12 to 15. Entry 3 therefore goes from 4 to 8 under scale but
        // stays 4 under scl.
        bool diagonal = i == Matrix4::M00 || i == Matrix4::M11 || i == Matrix4::M22;
        EXPECT_EQ(scl.val[i], m.val[i] * (diagonal ? 2 : 1)) << i;
        EXPECT_EQ(scale.val[i], m.val[i] * (i < 12 ? 2 : 1)) << i;
    }
}

TEST(Matrix4Test, ScaleQueries) {
    // The x scale is the length of the first row, so it loses its sign: -3 gives 3, and -3 with 4
    // gives sqrt(9 + 16) = 5. The square of 0.0000005 is too small to change 4 in a float, so the
    // last case stays at 2.
    struct Case {
        float m00, m01, m02, expected;
    } cases[] = {{-3, 0, 0, 3}, {-3, 4, 0, 5}, {2, 0, 0.0000005f, 2}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.expected);
        Matrix4 m;
        m.val[Matrix4::M00] = c.m00;
        m.val[Matrix4::M01] = c.m01;
        m.val[Matrix4::M02] = c.m02;
        EXPECT_EQ(m.getScaleX(), c.expected);
    }
    Matrix4 trs;
    trs.set(Vector3(1, 2, 3), Quaternion().setFromAxis(0, 0, 1, 30), Vector3(2, 3, 4));
    Vector3 scale;
    Vector3 translation;
    trs.getTranslation(translation);
    EXPECT_THAT(translation, EqualsValue(Vector3(1, 2, 3)));
    Matrix4 pureScale;
    pureScale.setToScaling(2, 3, 4);
    expectPointNear(pureScale.getScale(scale), 2, 3, 4, 0);
    EXPECT_EQ(pureScale.getScaleYSquared(), 9.0f);
    EXPECT_EQ(pureScale.getScaleZ(), 4.0f);
}

TEST(Matrix4Test, HasRotationOrScaling) {
    Matrix4 m;
    m.setToTranslation(5, 6, 7);
    EXPECT_FALSE(m.hasRotationOrScaling());
    // Entries are compared with the identity within a small tolerance, so rounding noise of this
    // size does not count as scaling.
    m.val[Matrix4::M00] = 1.0000005f;
    EXPECT_FALSE(m.hasRotationOrScaling());
    m.val[Matrix4::M00] = 1.1f;
    EXPECT_TRUE(m.hasRotationOrScaling());
    EXPECT_TRUE(Matrix4().setToRotation(0, 0, 1, 10).hasRotationOrScaling());
}

TEST(Matrix4Test, SetFromMatrix3AndAffineCopies) {
    float values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Matrix3 m3(values);
    Matrix4 m;
    m.set(m3);
    // The third column 7, 8, 9 moves to the fourth as 7, 8, 0, 9, and 0, 0, 1, 0 is put in as the
    // new third column.
    float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 1, 0, 7, 8, 0, 9};
    EXPECT_TRUE(sameBits(m, Matrix4(expected)));

    // Filling the target with -1 exposes a write outside the six entries that hold the 2D part: 0,
    // 1, 4, 5, 12 and 13.
    Matrix4 target;
    for (int i = 0; i < 16; i++)
        target.val[i] = -1;
    target.setAsAffine(m);
    float affine[16] = {1, 2, -1, -1, 4, 5, -1, -1, -1, -1, -1, -1, 7, 8, -1, -1};
    EXPECT_TRUE(sameBits(target, Matrix4(affine)));

    float rows[12];
    m.extract4x3Matrix(rows);
    // The bottom entry of each column is dropped, so the 9 disappears and the last column comes
    // out as 7, 8, 0.
    float expectedRows[12] = {1, 2, 3, 4, 5, 6, 0, 0, 1, 7, 8, 0};
    EXPECT_EQ(std::memcmp(rows, expectedRows, sizeof rows), 0);
    std::vector<float> eleven(11, -5.0f);
    EXPECT_THROW(m.extract4x3Matrix(eleven), IndexException);
    EXPECT_EQ(eleven[0], -5.0f);

    std::vector<float> fifteen(15, 1.0f);
    Matrix4 untouched = m;
    EXPECT_THROW(m.set(fifteen), IndexException);
    EXPECT_TRUE(sameBits(m, untouched));
}

TEST(Matrix4Test, RotationsAndQuaternions) {
    Quaternion q = Quaternion().setFromAxis(Vector3(1, 2, 2).nor(), 75);
    Matrix4 m(q);
    Quaternion back;
    m.getRotation(back);
    // A quaternion and its negative describe the same rotation, so the dot product may come back
    // as 1 or -1.
    EXPECT_NEAR(std::fabs(back.dot(q)), 1.0f, 1e-6f);
    Matrix4 euler;
    euler.setFromEulerAngles(30, 20, 10);
    Matrix4 viaQuat(Quaternion().setEulerAngles(30, 20, 10));
    EXPECT_TRUE(sameBits(euler, viaQuat));
    Matrix4 fromCross;
    fromCross.setToRotation(0, 0, 1, 1, 0, 0);
    expectPointNear(Vector3(0, 0, 1).mul(fromCross), 1, 0, 0);

    Matrix4 trs(Vector3(1, 2, 3), q, Vector3(2, 2, 2));
    Matrix4 composed;
    composed.setToTranslation(1, 2, 3).rotate(q).scale(2, 2, 2);
    expectNear(trs, composed, 1e-6f);

    // The normal matrix of a rotation with translation is the rotation alone.
    Matrix4 normal = Matrix4(Vector3(5, 6, 7), q, Vector3(1, 1, 1));
    // The normal matrix is the transposed inverse of the 3x3 part. For a rotation the inverse is
    // already the transpose, so the two steps cancel out.
    normal.toNormalMatrix();
    expectNear(normal, Matrix4(q), 1e-5f);
}

TEST(Matrix4Test, ViewMatrices) {
    Matrix4 lookAt;
    // The view looks along negative z with y up, so asking for exactly that direction needs no
    // rotation.
    lookAt.setToLookAt(Vector3(0, 0, -1), Vector3(0, 1, 0));
    expectNear(lookAt, Matrix4(), 0);

    Matrix4 view;
    view.setToLookAt(Vector3(3, 4, 5), Vector3(1, 1, 1), Vector3(0, 1, 0));
    float distance = Vector3(3, 4, 5).dst(Vector3(1, 1, 1));
    // The eye becomes the origin and the target lies straight ahead on negative z, here at sqrt(4
    // + 9 + 16), about 5.39.
    expectPointNear(Vector3(1, 1, 1).mul(view), 0, 0, -distance);
    expectPointNear(Vector3(3, 4, 5).mul(view), 0, 0, 0);

    Matrix4 world;
    world.setToWorld(Vector3(1, 2, 3), Vector3(0, 0, -1), Vector3(0, 1, 0));
    expectNear(world, Matrix4().setToTranslation(1, 2, 3), 0);

    Vector3 direction = Vector3(1, -2, 3).nor();
    Matrix4 turned;
    turned.rotateTowardDirection(direction, Vector3(0, 1, 0));
    // The view rotation takes world directions into view space. Its transpose is its inverse,
    // which turns an object from the default direction towards the given one.
    expectNear(turned, lookAt.setToLookAt(direction, Vector3(0, 1, 0)).tra(), 1e-6f);
    Matrix4 placed;
    // The position is taken from the matrix's own translation, so adding the direction to (4, 5,
    // 6) makes a target that calls for the same turn.
    placed.setToTranslation(4, 5, 6).rotateTowardTarget(Vector3(4, 5, 6).add(direction), Vector3(0, 1, 0));
    expectNear(placed, Matrix4().setToTranslation(4, 5, 6).mul(turned), 1e-5f);
}

TEST(Matrix4Test, InterpolationAndAverages) {
    Matrix4 a;
    a.setToTranslation(0, 0, 0);
    Matrix4 b;
    b.setToTranslation(10, 20, 30);
    expectNear(a.cpy().lerp(b, 0.25f), Matrix4().setToTranslation(2.5f, 5, 7.5f), 0);

    Matrix4 avg = a;
    // The weight belongs to the receiver here, unlike the lerp factor above: 0.75 * 0 + 0.25 * 10
    // = 2.5.
    avg.avg(b, 0.75f);
    expectNear(avg, Matrix4().setToTranslation(2.5f, 5, 7.5f), 1e-5f);

    Matrix4 r1(Quaternion().setFromAxis(0, 0, 1, 20));
    Matrix4 r2(Quaternion().setFromAxis(0, 0, 1, 60));
    Matrix4 both[2] = {r1, r2};
    Matrix4 mean;
    mean.avg(both);
    expectNear(mean, Matrix4(Quaternion().setFromAxis(0, 0, 1, 40)), 1e-5f);
    // Weights shift the mean towards the first rotation: 0.75 * 20 + 0.25 * 60 = 30 degrees, where
    // equal shares gave 40.
    float weights[2] = {0.75f, 0.25f};
    mean.avg(both, weights);
    expectNear(mean, Matrix4(Quaternion().setFromAxis(0, 0, 1, 30)), 1e-5f);

    Matrix4 untouched = sampleTransform();
    Matrix4 before = untouched;
    // An empty list is rejected, as is a weight list of another length than the matrix list, and
    // neither failure may alter the receiver.
    EXPECT_THROW(untouched.avg(std::span<const Matrix4>()), IndexException);
    float oneWeight[1] = {1};
    EXPECT_THROW(untouched.avg(both, oneWeight), IndexException);
    EXPECT_TRUE(sameBits(untouched, before));
}

TEST(Matrix4Test, OneVectorArrayFunctions) {
    Matrix4 m = sampleTransform();
    Vector3 source(0.5f, -1.5f, 2);
    float v[3] = {source.x, source.y, source.z};
    Matrix4::mulVec(m.val, v);
    EXPECT_THAT(Vector3(v[0], v[1], v[2]), EqualsValue(source.cpy().mul(m)));
    float r[3] = {source.x, source.y, source.z};
    // Direction vectors go through the rotation and scaling part alone, so the translation must
    // have no effect here.
    Matrix4::rot(m.val, r);
    EXPECT_THAT(Vector3(r[0], r[1], r[2]), EqualsValue(source.cpy().rot(m)));

    Matrix4 projection;
    projection.setToProjection(1, 100, 60, 1.3f);
    float p[3] = {source.x, source.y, source.z};
    Matrix4::prj(projection.val, p);
    EXPECT_THAT(Vector3(p[0], p[1], p[2]), EqualsValue(source.cpy().prj(projection)));

    std::vector<float> two = {1, 2};
    EXPECT_THROW(Matrix4::mulVec(m.val, two), IndexException);
    EXPECT_EQ(two[0], 1.0f);
    std::vector<float> shortMatrix(15);
    EXPECT_THROW(Matrix4::prj(shortMatrix, p), IndexException);
}

TEST(Matrix4Test, StridedKernelsMatchTheOneVectorForms) {
    Matrix4 projection;
    projection.setToProjection(1, 100, 60, 1.3f);
    Matrix4 m = sampleTransform().mulLeft(projection);
    std::span<const float> matrix(m.val);
    using OneVector = void (*)(std::span<const float>, std::span<float>);
    using Strided = void (*)(std::span<const float>, std::span<float>, int, int, int);
    // The pointer types of the two members select the overload, which is why the same function
    // name can fill both.
    struct Kernel {
        const char *name;
        OneVector one;
        Strided strided;
    } kernels[] = {{"mulVec", &Matrix4::mulVec, &Matrix4::mulVec},
                   {"prj", &Matrix4::prj, &Matrix4::prj},
                   {"rot", &Matrix4::rot, &Matrix4::rot}};
    // The layouts cover tightly packed vectors, gaps, a zero stride with one vector, and a
    // backward walk starting at 13, 9, 5 and 1. The second one ends on the last float, index 2 + 3
    // * 5 + 2 = 19.
    struct Layout {
        int offset, count, stride;
    } layouts[] = {{0, 5, 3}, {2, 4, 5}, {1, 1, 0}, {13, 4, -4}};
    for (auto &k : kernels) {
        for (auto &l : layouts) {
            SCOPED_TRACE(std::string(k.name) + " offset " + std::to_string(l.offset) + " stride " +
                         std::to_string(l.stride));
            std::vector<float> data(20);
            for (size_t i = 0; i < data.size(); i++)
                data[i] = 0.25f * static_cast<float>(i) - 2;
            std::vector<float> expected = data;
            for (int i = 0; i < l.count; i++) {
                // The expected data comes from one call per vector in the same order. Since the
                // whole buffer is compared afterwards, a write into a gap would also show up.
                k.one(matrix, std::span<float>(expected).subspan(l.offset + i * l.stride, 3));
            }
            k.strided(matrix, data, l.offset, l.count, l.stride);
            EXPECT_EQ(std::memcmp(data.data(), expected.data(), data.size() * sizeof(float)), 0);
        }
    }
}

TEST(Matrix4Test, StridedKernelsSeeEarlierResultsWhenStridesOverlap) {
    Matrix4 m;
    m.setToTranslation(1, 0, 0);
    float data[5] = {0, 0, 0, 0, 0};
    // Vector 0 writes 1, 0, 0 from index 0, vector 1 writes the same from index 1 and vector 2
    // from index 2, which leaves 1, 1, 1, 0, 0.
    Matrix4::mulVec(m.val, data, 0, 3, 1);
    // Vector 1 starts at the y of vector 0, already written.
    float expected[5] = {1, 1, 1, 0, 0};
    EXPECT_EQ(std::memcmp(data, expected, sizeof data), 0);
}

TEST(Matrix4Test, StridedKernelsCheckTheirRangesBeforeWriting) {
    Matrix4 m;
    m.setToTranslation(1, 2, 3);
    // With a positive stride the highest index used is offset + (count - 1) * stride + 2, so the
    // first case reaches 0 + 3 * 3 + 2 = 11. With a negative stride the last vector starts lowest,
    // at 6 - 2 * 4 = -2. The final case gives 2147483646 * 3 + 2 = 6442450940, which does not fit
    // in 32 bits, so the check has to use wider arithmetic.
    struct Case {
        int offset, count, stride;
        const char *message;
    } cases[] = {
        {0, 4, 3, "Index 11 out of bounds for length 10"},
        {8, 1, 3, "Index 10 out of bounds for length 10"},
        {-1, 2, 3, "Index -1 out of bounds for length 10"},
        {6, 3, -4, "Index -2 out of bounds for length 10"},
        {0, 2147483647, 3, "Index 6442450940 out of bounds for length 10"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<float> data(10, 7.0f);
        try {
            Matrix4::prj(m.val, data, c.offset, c.count, c.stride);
            ADD_FAILURE() << "no error";
        } catch (const IndexException &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(data, std::vector<float>(10, 7.0f));
    }
    std::vector<float> data(10, 7.0f);
    Matrix4::rot(m.val, data, -50, 0, 3); // no vectors: nothing is touched or checked
    std::vector<float> shortMatrix(12);
    EXPECT_THROW(Matrix4::mulVec(shortMatrix, data, 0, 1, 3), IndexException);
    // This vector ends on the last valid index, 7 + 2 = 9, so the range check must accept it.
    Matrix4::mulVec(m.val, data, 7, 1, 3);
    EXPECT_EQ(data[7], 8.0f);
    EXPECT_EQ(data[9], 10.0f);
}

TEST(Matrix4Test, AffineForms) {
    Affine2 affine;
    affine.setToTrnRotScl(3, 4, 30, 2, 5);
    Matrix4 m;
    // A stale value is planted to show that set rewrites the entries the affine has no value for,
    // while setAsAffine below leaves them alone.
    m.val[Matrix4::M22] = 9;
    m.set(affine);
    float expected[16] = {affine.m00, affine.m10, 0, 0, affine.m01, affine.m11, 0, 0,
                          0,          0,          1, 0, affine.m02, affine.m12, 0, 1};
    EXPECT_TRUE(sameBits(m, Matrix4(expected)));

    Matrix4 partial;
    for (int i = 0; i < 16; i++)
        partial.val[i] = -1;
    partial.setAsAffine(affine);
    float expectedPartial[16] = {affine.m00, affine.m10, -1, -1, affine.m01, affine.m11, -1, -1,
                                 -1,         -1,         -1, -1, affine.m02, affine.m12, -1, -1};
    EXPECT_TRUE(sameBits(partial, Matrix4(expectedPartial)));
}
