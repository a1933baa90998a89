/*
 * Builds, combines, inverts and applies 4x4 float matrices in column order, where the entry at
 * (row, column) sits at index row + 4 * column. Free functions over raw arrays do the arithmetic,
 * and both the member methods and the static span versions call them, the latter after checking
 * lengths. Rotations pass through a quaternion or a set of look-at axes, which rotationOf or the
 * callers turn into 3x3 entries. Many methods keep intermediate values in one process-wide Scratch
 * object, so they must not run on two threads at once, even on different matrices. Methods that
 * call each other rely on using different scratch fields.
 */
#include "vuz/math/Matrix4.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vuz/math/Affine2.h"
#include "vuz/math/ArrayBounds.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Vector3.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// Scratch objects shared by the whole process; the operations that use them are for one thread at a time.
struct Scratch {
    // Before using a field in a method, check which fields its callees write. The quaternion
    // rotate, setToScaling and setTranslation touch none of them, which lets avg hold its parts
    // here while it rebuilds the matrix.
    Quaternion quat;
    Quaternion quat2;
    Vector3 l_vez;
    Vector3 l_vex;
    Vector3 l_vey;
    Vector3 tmpVec;
    Matrix4 tmpMat;
    Vector3 right;
    Vector3 tmpForward;
    Vector3 tmpUp;
};

Scratch &scratch() {
    // Built on the first call, so it is ready even when a matrix is used during static
    // initialisation. The language guards the construction, not the later use of the fields.
    static Scratch s;
    return s;
}

// Copies the sixteen values into locals named by row and column, so the formulas read like the
// textbook ones and invert can overwrite v afterwards. The index order here must stay in step with
// the column order used by the rest of the code.
#define VUZ_M4_LOAD(v)                                                                                                 \
    float m00 = v[0], m10 = v[1], m20 = v[2], m30 = v[3], m01 = v[4], m11 = v[5], m21 = v[6], m31 = v[7], m02 = v[8],  \
          m12 = v[9], m22 = v[10], m32 = v[11], m03 = v[12], m13 = v[13], m23 = v[14], m33 = v[15]

// The determinant as one fixed sequence of 24 signed products, shared by every determinant and inverse.
float determinant(const float *v) {
    VUZ_M4_LOAD(v);
    // Each product takes one entry from each row and each column. With a bottom row of 0, 0, 0, 1
    // only the six products with m33 survive, and they make up the 3x3 determinant. Reordering the
    // terms would change the float rounding and so the low bits of results.
    return m30 * m21 * m12 * m03 - m20 * m31 * m12 * m03 - m30 * m11 * m22 * m03 + m10 * m31 * m22 * m03 +
           m20 * m11 * m32 * m03 - m10 * m21 * m32 * m03 - m30 * m21 * m02 * m13 + m20 * m31 * m02 * m13 +
           m30 * m01 * m22 * m13 - m00 * m31 * m22 * m13 - m20 * m01 * m32 * m13 + m00 * m21 * m32 * m13 +
           m30 * m11 * m02 * m23 - m10 * m31 * m02 * m23 - m30 * m01 * m12 * m23 + m00 * m31 * m12 * m23 +
           m10 * m01 * m32 * m23 - m00 * m11 * m32 * m23 - m20 * m11 * m02 * m33 + m10 * m21 * m02 * m33 +
           m20 * m01 * m12 * m33 - m00 * m21 * m12 * m33 - m10 * m01 * m22 * m33 + m00 * m11 * m22 * m33;
}

// Inverts in place; false, with the values untouched, when the determinant is exactly zero.
bool invert(float *v) {
    float d = determinant(v);
    // A determinant that is merely small passes and yields large entries; callers that need a
    // margin have to test det themselves.
    if (d == 0) return false;
    VUZ_M4_LOAD(v);
    // Each n is a cofactor already in its transposed place: n01 is built from rows 0, 2 and 3 and
    // columns 1, 2 and 3, so it belongs to entry m10. No bottom row of 0, 0, 0, 1 is assumed, so
    // projections can be inverted too.
    float n00 =
        m12 * m23 * m31 - m13 * m22 * m31 + m13 * m21 * m32 - m11 * m23 * m32 - m12 * m21 * m33 + m11 * m22 * m33;
    float n01 =
        m03 * m22 * m31 - m02 * m23 * m31 - m03 * m21 * m32 + m01 * m23 * m32 + m02 * m21 * m33 - m01 * m22 * m33;
    float n02 =
        m02 * m13 * m31 - m03 * m12 * m31 + m03 * m11 * m32 - m01 * m13 * m32 - m02 * m11 * m33 + m01 * m12 * m33;
    float n03 =
        m03 * m12 * m21 - m02 * m13 * m21 - m03 * m11 * m22 + m01 * m13 * m22 + m02 * m11 * m23 - m01 * m12 * m23;
    float n10 =
        m13 * m22 * m30 - m12 * m23 * m30 - m13 * m20 * m32 + m10 * m23 * m32 + m12 * m20 * m33 - m10 * m22 * m33;
    float n11 =
        m02 * m23 * m30 - m03 * m22 * m30 + m03 * m20 * m32 - m00 * m23 * m32 - m02 * m20 * m33 + m00 * m22 * m33;
    float n12 =
        m03 * m12 * m30 - m02 * m13 * m30 - m03 * m10 * m32 + m00 * m13 * m32 + m02 * m10 * m33 - m00 * m12 * m33;
    float n13 =
        m02 * m13 * m20 - m03 * m12 * m20 + m03 * m10 * m22 - m00 * m13 * m22 - m02 * m10 * m23 + m00 * m12 * m23;
    float n20 =
        m11 * m23 * m30 - m13 * m21 * m30 + m13 * m20 * m31 - m10 * m23 * m31 - m11 * m20 * m33 + m10 * m21 * m33;
    float n21 =
        m03 * m21 * m30 - m01 * m23 * m30 - m03 * m20 * m31 + m00 * m23 * m31 + m01 * m20 * m33 - m00 * m21 * m33;
    float n22 =
        m01 * m13 * m30 - m03 * m11 * m30 + m03 * m10 * m31 - m00 * m13 * m31 - m01 * m10 * m33 + m00 * m11 * m33;
    float n23 =
        m03 * m11 * m20 - m01 * m13 * m20 - m03 * m10 * m21 + m00 * m13 * m21 + m01 * m10 * m23 - m00 * m11 * m23;
    float n30 =
        m12 * m21 * m30 - m11 * m22 * m30 - m12 * m20 * m31 + m10 * m22 * m31 + m11 * m20 * m32 - m10 * m21 * m32;
    float n31 =
        m01 * m22 * m30 - m02 * m21 * m30 + m02 * m20 * m31 - m00 * m22 * m31 - m01 * m20 * m32 + m00 * m21 * m32;
    float n32 =
        m02 * m11 * m30 - m01 * m12 * m30 - m02 * m10 * m31 + m00 * m12 * m31 + m01 * m10 * m32 - m00 * m11 * m32;
    float n33 =
        m01 * m12 * m20 - m02 * m11 * m20 + m02 * m10 * m21 - m00 * m12 * m21 - m01 * m10 * m22 + m00 * m11 * m22;
    // Dividing once and multiplying sixteen times is part of the exact float result; dividing each
    // entry by d could round differently.
    float invD = 1.0f / d;
    v[0] = n00 * invD;
    v[1] = n10 * invD;
    v[2] = n20 * invD;
    v[3] = n30 * invD;
    v[4] = n01 * invD;
    v[5] = n11 * invD;
    v[6] = n21 * invD;
    v[7] = n31 * invD;
    v[8] = n02 * invD;
    v[9] = n12 * invD;
    v[10] = n22 * invD;
    v[11] = n32 * invD;
    v[12] = n03 * invD;
    v[13] = n13 * invD;
    v[14] = n23 * invD;
    v[15] = n33 * invD;
    return true;
}

#undef VUZ_M4_LOAD

// a = a * b; every operand is read before the first store, so a and b may be one array.
void multiply(float *a, const float *b) {
    // The product is collected in r because a is an operand too: writing a column early would
    // spoil the rows still to be computed from it.
    float r[16];
    for (int c = 0; c < 4; c++) {
        for (int row = 0; row < 4; row++) {
            r[row + 4 * c] =
                a[row] * b[4 * c] + a[row + 4] * b[1 + 4 * c] + a[row + 8] * b[2 + 4 * c] + a[row + 12] * b[3 + 4 * c];
        }
    }
    std::copy(r, r + 16, a);
}

// R(q) without normalisation, as r[row * 3 + column].
void rotationOf(float x, float y, float z, float w, float *r) {
    // For a unit quaternion this is a pure rotation; another length distorts the result, so
    // callers supply unit ones. A quarter turn about z, with z = w = sqrt(0.5), gives about r[0] =
    // 0, r[1] = -1, r[3] = 1 and r[4] = 0, taking x to y. The zero quaternion gives the identity.
    r[0] = 1 - 2 * (y * y + z * z);
    r[1] = 2 * (x * y - w * z);
    r[2] = 2 * (x * z + w * y);
    r[3] = 2 * (x * y + w * z);
    r[4] = 1 - 2 * (x * x + z * z);
    r[5] = 2 * (y * z - w * x);
    r[6] = 2 * (x * z - w * y);
    r[7] = 2 * (y * z + w * x);
    r[8] = 1 - 2 * (x * x + y * y);
}

// this = this * F where F's first three columns are the given 3x3 (f[row * 3 + column]) and its last the identity's.
void postMultiply3x3(float *val, const float *f) {
    for (int row = 0; row < 4; row++) {
        // Each row depends on its own old values only, so three locals are enough to work in
        // place. The fourth column is not touched, which keeps the translation, and the bottom row
        // is included so that a projective matrix is handled as well.
        float a0 = val[row], a1 = val[row + 4], a2 = val[row + 8];
        val[row] = a0 * f[0] + a1 * f[3] + a2 * f[6];
        val[row + 4] = a0 * f[1] + a1 * f[4] + a2 * f[7];
        val[row + 8] = a0 * f[2] + a1 * f[5] + a2 * f[8];
    }
}

// The unchecked kernels behind the strided transforms: each vector is read when its turn comes, so
// overlapping strides see the results of earlier vectors.
void mulVecKernel(const float *m, float *vecs, int offset, int count, int stride) {
    for (int i = 0; i < count; i++) {
        // The position is computed in ptrdiff_t because i * stride can exceed the int range for
        // large arrays or strides.
        float *v = vecs + (static_cast<std::ptrdiff_t>(offset) + static_cast<std::ptrdiff_t>(i) * stride);
        // The three components are read before any is stored, since each result needs all of them.
        // The vector counts as a point with w = 1 and the bottom row of the matrix is ignored.
        float x = v[0], y = v[1], z = v[2];
        float rx = x * m[0] + y * m[4] + z * m[8] + m[12];
        float ry = x * m[1] + y * m[5] + z * m[9] + m[13];
        float rz = x * m[2] + y * m[6] + z * m[10] + m[14];
        v[0] = rx;
        v[1] = ry;
        v[2] = rz;
    }
}

void prjKernel(const float *m, float *vecs, int offset, int count, int stride) {
    for (int i = 0; i < count; i++) {
        float *v = vecs + (static_cast<std::ptrdiff_t>(offset) + static_cast<std::ptrdiff_t>(i) * stride);
        float x = v[0], y = v[1], z = v[2];
        // The bottom row gives w, and dividing by it makes the perspective effect. For an affine
        // matrix w is 1 and the result equals that of mulVecKernel. A point whose w is zero is not
        // caught and yields infinite or NaN values.
        float invW = 1.0f / (x * m[3] + y * m[7] + z * m[11] + m[15]);
        float rx = (x * m[0] + y * m[4] + z * m[8] + m[12]) * invW;
        float ry = (x * m[1] + y * m[5] + z * m[9] + m[13]) * invW;
        float rz = (x * m[2] + y * m[6] + z * m[10] + m[14]) * invW;
        v[0] = rx;
        v[1] = ry;
        v[2] = rz;
    }
}

void rotKernel(const float *m, float *vecs, int offset, int count, int stride) {
    for (int i = 0; i < count; i++) {
        float *v = vecs + (static_cast<std::ptrdiff_t>(offset) + static_cast<std::ptrdiff_t>(i) * stride);
        float x = v[0], y = v[1], z = v[2];
        // Leaves out the fourth column, so a direction is turned and scaled but not moved.
        float rx = x * m[0] + y * m[4] + z * m[8];
        float ry = x * m[1] + y * m[5] + z * m[9];
        float rz = x * m[2] + y * m[6] + z * m[10];
        v[0] = rx;
        v[1] = ry;
        v[2] = rz;
    }
}

} // namespace

Matrix4::Matrix4(std::span<const float> values) {
    set(values);
}

Matrix4::Matrix4(const Quaternion &quaternion) {
    set(quaternion);
}

Matrix4::Matrix4(const Vector3 &position, const Quaternion &rotation, const Vector3 &scale) {
    set(position, rotation, scale);
}

Matrix4 &Matrix4::set(const Matrix4 &matrix) {
    return set(std::span<const float>(matrix.val));
}

Matrix4 &Matrix4::set(std::span<const float> values) {
    // Raised before the copy starts, so a short input changes nothing; values past the sixteenth
    // are ignored.
    ArrayBounds::require(values.size(), 16);
    std::copy(values.begin(), values.begin() + 16, val);
    return *this;
}

Matrix4 &Matrix4::set(const Quaternion &quaternion) {
    return set(quaternion.x, quaternion.y, quaternion.z, quaternion.w);
}

Matrix4 &Matrix4::set(float quaternionX, float quaternionY, float quaternionZ, float quaternionW) {
    return set(0.0f, 0.0f, 0.0f, quaternionX, quaternionY, quaternionZ, quaternionW);
}

Matrix4 &Matrix4::set(const Vector3 &position, const Quaternion &orientation) {
    return set(position.x, position.y, position.z, orientation.x, orientation.y, orientation.z, orientation.w);
}

// Writes all sixteen entries, so nothing of the old matrix survives. The quaternion is used as
// given, without being normalised.
Matrix4 &Matrix4::set(float translationX, float translationY, float translationZ, float quaternionX, float quaternionY,
                      float quaternionZ, float quaternionW) {
    float r[9];
    rotationOf(quaternionX, quaternionY, quaternionZ, quaternionW, r);
    val[M00] = r[0];
    val[M01] = r[1];
    val[M02] = r[2];
    val[M03] = translationX;
    val[M10] = r[3];
    val[M11] = r[4];
    val[M12] = r[5];
    val[M13] = translationY;
    val[M20] = r[6];
    val[M21] = r[7];
    val[M22] = r[8];
    val[M23] = translationZ;
    val[M30] = 0;
    val[M31] = 0;
    val[M32] = 0;
    val[M33] = 1;
    return *this;
}

Matrix4 &Matrix4::set(const Vector3 &position, const Quaternion &orientation, const Vector3 &scale) {
    return set(position.x, position.y, position.z, orientation.x, orientation.y, orientation.z, orientation.w, scale.x,
               scale.y, scale.z);
}

Matrix4 &Matrix4::set(float translationX, float translationY, float translationZ, float quaternionX, float quaternionY,
                      float quaternionZ, float quaternionW, float scaleX, float scaleY, float scaleZ) {
    float r[9];
    rotationOf(quaternionX, quaternionY, quaternionZ, quaternionW, r);
    // Each scale factor multiplies a whole column of the rotation, so a point is scaled first,
    // then rotated, then moved. With scale (2, 1, 1) and a quarter turn about z, the point (1, 0,
    // 0) becomes (2, 0, 0) and then (0, 2, 0).
    val[M00] = r[0] * scaleX;
    val[M01] = r[1] * scaleY;
    val[M02] = r[2] * scaleZ;
    val[M03] = translationX;
    val[M10] = r[3] * scaleX;
    val[M11] = r[4] * scaleY;
    val[M12] = r[5] * scaleZ;
    val[M13] = translationY;
    val[M20] = r[6] * scaleX;
    val[M21] = r[7] * scaleY;
    val[M22] = r[8] * scaleZ;
    val[M23] = translationZ;
    val[M30] = 0;
    val[M31] = 0;
    val[M32] = 0;
    val[M33] = 1;
    return *this;
}

// The axes fill the rows, not the columns, so the matrix turns a direction into its components
// along xAxis, yAxis and zAxis. The position goes into the last column unchanged.
Matrix4 &Matrix4::set(const Vector3 &xAxis, const Vector3 &yAxis, const Vector3 &zAxis, const Vector3 &pos) {
    val[M00] = xAxis.x;
    val[M01] = xAxis.y;
    val[M02] = xAxis.z;
    val[M10] = yAxis.x;
    val[M11] = yAxis.y;
    val[M12] = yAxis.z;
    val[M20] = zAxis.x;
    val[M21] = zAxis.y;
    val[M22] = zAxis.z;
    val[M03] = pos.x;
    val[M13] = pos.y;
    val[M23] = pos.z;
    val[M30] = 0;
    val[M31] = 0;
    val[M32] = 0;
    val[M33] = 1;
    return *this;
}

Matrix4 &Matrix4::trn(const Vector3 &vector) {
    return trn(vector.x, vector.y, vector.z);
}

// Adds to the translation after the transform held here, so x, y and z are in the outer space and
// are not rotated or scaled; translate is the counterpart that takes them in local space.
Matrix4 &Matrix4::trn(float x, float y, float z) {
    val[M03] += x;
    val[M13] += y;
    val[M23] += z;
    return *this;
}

Matrix4 &Matrix4::mul(const Matrix4 &matrix) {
    multiply(val, matrix.val);
    return *this;
}

Matrix4 &Matrix4::mulLeft(const Matrix4 &matrix) {
    // The product lands in its left operand, and matrix is const, so it is copied into the scratch
    // matrix first and the result is copied back.
    Matrix4 &tmpMat = scratch().tmpMat;
    tmpMat.set(matrix);
    multiply(tmpMat.val, val);
    return set(tmpMat);
}

Matrix4 &Matrix4::tra() {
    std::swap(val[M01], val[M10]);
    std::swap(val[M02], val[M20]);
    std::swap(val[M03], val[M30]);
    std::swap(val[M12], val[M21]);
    std::swap(val[M13], val[M31]);
    std::swap(val[M23], val[M32]);
    return *this;
}

Matrix4 &Matrix4::idt() {
    // In column order the diagonal entries sit at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; i++)
        val[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Matrix4 &Matrix4::inv() {
    // invert leaves the values alone when it fails, so after the exception the matrix is still the
    // old one.
    if (!invert(val)) throw RuntimeException("non-invertible matrix");
    return *this;
}

float Matrix4::det() const {
    return determinant(val);
}

// Takes only the upper-left part, so translation and the bottom row have no effect. A negative
// value means the transform mirrors.
float Matrix4::det3x3() const {
    return val[M00] * val[M11] * val[M22] + val[M01] * val[M12] * val[M20] + val[M02] * val[M10] * val[M21] -
           val[M00] * val[M12] * val[M21] - val[M01] * val[M10] * val[M22] - val[M02] * val[M11] * val[M20];
}

Matrix4 &Matrix4::setToProjection(float near, float far, float fovy, float aspectRatio) {
    idt();
    // Turns fovy from degrees into half its angle in radians; fd is the cotangent of that, so a 90
    // degree field gives fd = 1. The work is done in double and rounded once.
    float fd = static_cast<float>(1.0 / std::tan(static_cast<double>(fovy) * 0.017453292519943295 * 0.5));
    // Maps depth to -1..1 for a viewer looking along negative z. With near = 1 and far = 3, a1 is
    // -2 and a2 is -3: z = -1 gives (2 - 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1. near and
    // far must differ.
    float a1 = (far + near) / (near - far);
    float a2 = ((far + far) * near) / (near - far);
    val[M00] = fd / aspectRatio;
    val[M10] = 0;
    val[M20] = 0;
    val[M30] = 0;
    val[M01] = 0;
    val[M11] = fd;
    val[M21] = 0;
    val[M31] = 0;
    val[M02] = 0;
    val[M12] = 0;
    val[M22] = a1;
    // Makes w equal to -z, the distance in front of the viewer, which prj later divides by.
    val[M32] = -1;
    val[M03] = 0;
    val[M13] = 0;
    val[M23] = a2;
    val[M33] = 0;
    return *this;
}

// The four edges are measured on the near plane, and a and b shift a window that is off centre;
// both are zero for a symmetric one. With left = -1, right = 3 and near = 1, x and a are 0.5, so
// on the near plane x = 3 gives 1.5 - 0.5 = 1 and x = -1 gives -1.
Matrix4 &Matrix4::setToProjection(float left, float right, float bottom, float top, float near, float far) {
    float x = (near + near) / (right - left);
    float y = (near + near) / (top - bottom);
    float a = (right + left) / (right - left);
    float b = (top + bottom) / (top - bottom);
    float a1 = (far + near) / (near - far);
    float a2 = ((far + far) * near) / (near - far);
    val[M00] = x;
    val[M10] = 0;
    val[M20] = 0;
    val[M30] = 0;
    val[M01] = 0;
    val[M11] = y;
    val[M21] = 0;
    val[M31] = 0;
    val[M02] = a;
    val[M12] = b;
    val[M22] = a1;
    val[M32] = -1;
    val[M03] = 0;
    val[M13] = 0;
    val[M23] = a2;
    val[M33] = 0;
    return *this;
}

// Takes a corner and a size and turns them into edges. With near 0 and far 1, the z values from 0
// down to -1 fall within the depth range -1..1.
Matrix4 &Matrix4::setToOrtho2D(float x, float y, float width, float height) {
    return setToOrtho(x, x + width, y, y + height, 0, 1);
}

Matrix4 &Matrix4::setToOrtho2D(float x, float y, float width, float height, float near, float far) {
    return setToOrtho(x, x + width, y, y + height, near, far);
}

Matrix4 &Matrix4::setToOrtho(float left, float right, float bottom, float top, float near, float far) {
    // Maps each pair of edges to -1..1. With left = 0 and right = 800, xOrth is 0.0025 and tx is
    // -1, so 0 becomes -1 and 800 becomes 1. Opposite edges must differ, as their difference is
    // the divisor. Swapping bottom and top flips the y axis.
    float xOrth = 2 / (right - left);
    float yOrth = 2 / (top - bottom);
    float zOrth = -2 / (far - near);
    float tx = -(right + left) / (right - left);
    float ty = -(top + bottom) / (top - bottom);
    float tz = -(far + near) / (far - near);
    val[M00] = xOrth;
    val[M10] = 0;
    val[M20] = 0;
    val[M30] = 0;
    val[M01] = 0;
    val[M11] = yOrth;
    val[M21] = 0;
    val[M31] = 0;
    val[M02] = 0;
    val[M12] = 0;
    val[M22] = zOrth;
    val[M32] = 0;
    val[M03] = tx;
    val[M13] = ty;
    val[M23] = tz;
    val[M33] = 1;
    return *this;
}

Matrix4 &Matrix4::setTranslation(const Vector3 &vector) {
    return setTranslation(vector.x, vector.y, vector.z);
}

// Replaces the translation and keeps the rest of the matrix; setToTranslation resets the rest to
// the identity first.
Matrix4 &Matrix4::setTranslation(float x, float y, float z) {
    val[M03] = x;
    val[M13] = y;
    val[M23] = z;
    return *this;
}

Matrix4 &Matrix4::setToTranslation(const Vector3 &vector) {
    return setToTranslation(vector.x, vector.y, vector.z);
}

Matrix4 &Matrix4::setToTranslation(float x, float y, float z) {
    return idt().setTranslation(x, y, z);
}

Matrix4 &Matrix4::setToTranslationAndScaling(const Vector3 &translation, const Vector3 &scaling) {
    return setToTranslationAndScaling(translation.x, translation.y, translation.z, scaling.x, scaling.y, scaling.z);
}

// The result scales a point first and then moves it, so the translation itself is not scaled.
Matrix4 &Matrix4::setToTranslationAndScaling(float translationX, float translationY, float translationZ, float scalingX,
                                             float scalingY, float scalingZ) {
    idt().setTranslation(translationX, translationY, translationZ);
    val[M00] = scalingX;
    val[M11] = scalingY;
    val[M22] = scalingZ;
    return *this;
}

Matrix4 &Matrix4::setToRotation(const Vector3 &axis, float degrees) {
    // A zero angle gives the identity whatever the axis is, without going through the quaternion.
    if (degrees == 0) return idt();
    // The scratch quaternion is read at once by set, which does not use the scratch object, so
    // nothing can overwrite it in between.
    return set(scratch().quat.set(axis, degrees));
}

Matrix4 &Matrix4::setToRotationRad(const Vector3 &axis, float radians) {
    if (radians == 0) return idt();
    return set(scratch().quat.setFromAxisRad(axis, radians));
}

Matrix4 &Matrix4::setToRotation(float axisX, float axisY, float axisZ, float degrees) {
    if (degrees == 0) return idt();
    return set(scratch().quat.setFromAxis(axisX, axisY, axisZ, degrees));
}

Matrix4 &Matrix4::setToRotationRad(float axisX, float axisY, float axisZ, float radians) {
    if (radians == 0) return idt();
    return set(scratch().quat.setFromAxisRad(axisX, axisY, axisZ, radians));
}

Matrix4 &Matrix4::setToRotation(const Vector3 &v1, const Vector3 &v2) {
    return set(scratch().quat.setFromCross(v1, v2));
}

Matrix4 &Matrix4::setToRotation(float x1, float y1, float z1, float x2, float y2, float z2) {
    return set(scratch().quat.setFromCross(x1, y1, z1, x2, y2, z2));
}

Matrix4 &Matrix4::setFromEulerAngles(float yaw, float pitch, float roll) {
    return set(scratch().quat.setEulerAngles(yaw, pitch, roll));
}

Matrix4 &Matrix4::setFromEulerAnglesRad(float yaw, float pitch, float roll) {
    return set(scratch().quat.setEulerAnglesRad(yaw, pitch, roll));
}

Matrix4 &Matrix4::setToScaling(const Vector3 &vector) {
    return setToScaling(vector.x, vector.y, vector.z);
}

Matrix4 &Matrix4::setToScaling(float x, float y, float z) {
    idt();
    val[M00] = x;
    val[M11] = y;
    val[M22] = z;
    return *this;
}

namespace {
// The look-at axes of a direction and an up vector, into l_vex, l_vey and l_vez.
void lookAtAxes(Scratch &s, const Vector3 &direction, const Vector3 &up) {
    // The order matters, as l_vey is built from the two axes before it. For direction (0, 0, -1)
    // and up (0, 1, 0), l_vex is (1, 0, 0) and l_vey is (0, 1, 0). up need not be at right angles
    // to direction, but when the two are parallel the cross product is zero and there is no
    // sideways axis.
    s.l_vez.set(direction).nor();
    s.l_vex.set(direction).crs(up).nor();
    s.l_vey.set(s.l_vex).crs(s.l_vez).nor();
}
} // namespace

Matrix4 &Matrix4::setToLookAt(const Vector3 &direction, const Vector3 &up) {
    Scratch &s = scratch();
    lookAtAxes(s, direction, up);
    idt();
    // The axes go in as rows, which turns world directions into view ones. The third row is
    // negated so that the viewing direction ends up on negative z, as the projections expect.
    val[M00] = s.l_vex.x;
    val[M01] = s.l_vex.y;
    val[M02] = s.l_vex.z;
    val[M10] = s.l_vey.x;
    val[M11] = s.l_vey.y;
    val[M12] = s.l_vey.z;
    val[M20] = -s.l_vez.x;
    val[M21] = -s.l_vez.y;
    val[M22] = -s.l_vez.z;
    return *this;
}

Matrix4 &Matrix4::setToLookAt(const Vector3 &position, const Vector3 &target, const Vector3 &up) {
    Scratch &s = scratch();
    // Passing tmpVec on as the direction works because the direction overload writes only the
    // l_vex, l_vey and l_vez fields.
    s.tmpVec.set(target).sub(position);
    setToLookAt(s.tmpVec, up);
    // The translation is multiplied in on the right, so a point is first moved to put position at
    // the origin and then rotated into view space.
    return mul(s.tmpMat.setToTranslation(-position.x, -position.y, -position.z));
}

Matrix4 &Matrix4::setToWorld(const Vector3 &position, const Vector3 &forward, const Vector3 &up) {
    Scratch &s = scratch();
    // tmpForward must stay unnegated until both cross products are done; scl(-1) in the last line
    // changes it in place.
    s.tmpForward.set(forward).nor();
    s.right.set(s.tmpForward).crs(up).nor();
    s.tmpUp.set(s.right).crs(s.tmpForward).nor();
    return set(s.right, s.tmpUp, s.tmpForward.scl(-1), position);
}

// Blends entry by entry: 0 keeps this matrix and 1 gives the other one, with no clamping of alpha.
// A blend of two rotations is in general no longer a rotation; avg takes the parts separately to
// avoid that.
Matrix4 &Matrix4::lerp(const Matrix4 &matrix, float alpha) {
    for (int i = 0; i < 16; i++)
        val[i] = val[i] * (1 - alpha) + matrix.val[i] * alpha;
    return *this;
}

// w is the share of this matrix and 1 - w that of other, which is why slerp gets 1 - w.
Matrix4 &Matrix4::avg(const Matrix4 &other, float w) {
    Scratch &s = scratch();
    // The parts of both matrices are read out before setToScaling overwrites this one, so other
    // may be this same matrix. tmpForward, tmpUp and right serve here as plain storage for a scale
    // and two translations.
    getScale(s.tmpVec);
    other.getScale(s.tmpForward);
    getRotation(s.quat);
    other.getRotation(s.quat2);
    getTranslation(s.tmpUp);
    other.getTranslation(s.right);
    // Scaling followed by a rotation on the right leaves the factors on the rows, which is where
    // getScale measures them. The translation is set last and overwrites the column, so it is
    // neither scaled nor rotated.
    setToScaling(s.tmpVec.scl(w).add(s.tmpForward.scl(1 - w)));
    rotate(s.quat.slerp(s.quat2, 1 - w));
    return setTranslation(s.tmpUp.scl(w).add(s.right.scl(1 - w)));
}

namespace {
// Decomposes each transform, sums the weighted scales and translations and multiplies the rotations raised to
// their weights, then recomposes into `target`.
template <class WeightOf> void weightedAverage(Matrix4 &target, std::span<const Matrix4> t, WeightOf weightOf) {
    Scratch &s = scratch();
    // The first transform seeds the sums, so t must not be empty; both callers check that. tmpVec
    // collects the scales, quat the rotations and tmpForward the translations.
    float w = weightOf(0);
    s.tmpVec.set(t[0].getScale(s.tmpUp).scl(w));
    s.quat.set(t[0].getRotation(s.quat2).exp(w));
    s.tmpForward.set(t[0].getTranslation(s.tmpUp).scl(w));
    for (size_t i = 1; i < t.size(); i++) {
        // tmpUp and quat2 are refilled for each part and must not be used for the running sums.
        // Scales of 2 and 4 with weights 0.25 and 0.75 add up to 0.5 + 3 = 3.5.
        w = weightOf(i);
        s.tmpVec.add(t[i].getScale(s.tmpUp).scl(w));
        s.quat.mul(t[i].getRotation(s.quat2).exp(w));
        s.tmpForward.add(t[i].getTranslation(s.tmpUp).scl(w));
    }
    // Brings the accumulated product back to unit length, since rotate uses the quaternion as
    // given.
    s.quat.nor();
    // The target is first written here, after the last read of t, so it may itself be one of the
    // averaged matrices.
    target.setToScaling(s.tmpVec);
    target.rotate(s.quat);
    target.setTranslation(s.tmpForward);
}
} // namespace

Matrix4 &Matrix4::avg(std::span<const Matrix4> t) {
    // An empty span is stopped here, before the division by its size and the read of t[0].
    ArrayBounds::require(t.size(), 1);
    float w = 1.0f / static_cast<float>(t.size());
    weightedAverage(*this, t, [w](size_t) { return w; });
    return *this;
}

Matrix4 &Matrix4::avg(std::span<const Matrix4> t, std::span<const float> w) {
    ArrayBounds::require(t.size(), 1);
    // Checked up front so that too few weights leave this matrix and the scratch objects as they were.
    ArrayBounds::require(w.size(), t.size());
    // Weights are used as given, not divided by their sum: weights that add up to 2 double the
    // averaged scale and translation. Surplus weights are ignored.
    weightedAverage(*this, t, [w](size_t i) { return w[i]; });
    return *this;
}

// Spreads a 2D transform over the larger matrix. The third column of the 3x3, which holds the
// translation at m[6] and m[7], moves to the fourth column at 12 and 13, and the new third column
// passes z through unchanged.
Matrix4 &Matrix4::set(const Matrix3 &mat) {
    const float *m = mat.val;
    val[0] = m[0];
    val[1] = m[1];
    val[2] = m[2];
    val[3] = 0;
    val[4] = m[3];
    val[5] = m[4];
    val[6] = m[5];
    val[7] = 0;
    val[8] = 0;
    val[9] = 0;
    val[10] = 1;
    val[11] = 0;
    val[12] = m[6];
    val[13] = m[7];
    val[14] = 0;
    val[15] = m[8];
    return *this;
}

// The 2D translation m02 and m12 lands in the fourth column, and z is left unchanged by the
// resulting matrix.
Matrix4 &Matrix4::set(const Affine2 &affine) {
    val[M00] = affine.m00;
    val[M10] = affine.m10;
    val[M20] = 0;
    val[M30] = 0;
    val[M01] = affine.m01;
    val[M11] = affine.m11;
    val[M21] = 0;
    val[M31] = 0;
    val[M02] = 0;
    val[M12] = 0;
    val[M22] = 1;
    val[M32] = 0;
    val[M03] = affine.m02;
    val[M13] = affine.m12;
    val[M23] = 0;
    val[M33] = 1;
    return *this;
}

// Writes just the six entries of the 2D part, so the z row, the z column and the bottom row keep
// their values, unlike set, which resets them.
Matrix4 &Matrix4::setAsAffine(const Affine2 &affine) {
    val[M00] = affine.m00;
    val[M10] = affine.m10;
    val[M01] = affine.m01;
    val[M11] = affine.m11;
    val[M03] = affine.m02;
    val[M13] = affine.m12;
    return *this;
}

Matrix4 &Matrix4::setAsAffine(const Matrix4 &mat) {
    val[M00] = mat.val[M00];
    val[M10] = mat.val[M10];
    val[M01] = mat.val[M01];
    val[M11] = mat.val[M11];
    val[M03] = mat.val[M03];
    val[M13] = mat.val[M13];
    return *this;
}

Matrix4 &Matrix4::scl(const Vector3 &scale) {
    return scl(scale.x, scale.y, scale.z);
}

// Multiplies the diagonal only. On a matrix with rotation this differs from scale, which
// multiplies whole columns.
Matrix4 &Matrix4::scl(float x, float y, float z) {
    val[M00] *= x;
    val[M11] *= y;
    val[M22] *= z;
    return *this;
}

Matrix4 &Matrix4::scl(float scale) {
    return scl(scale, scale, scale);
}

Vector3 &Matrix4::getTranslation(Vector3 &position) const {
    return position.set(val[M03], val[M13], val[M23]);
}

Quaternion &Matrix4::getRotation(Quaternion &rotation, bool normalizeAxes) const {
    return rotation.setFromMatrix(normalizeAxes, *this);
}

Quaternion &Matrix4::getRotation(Quaternion &rotation) const {
    return rotation.setFromMatrix(*this);
}

// The squared length of the first row without the translation entry, so lengths can be compared
// without a square root.
float Matrix4::getScaleXSquared() const {
    return val[M00] * val[M00] + val[M01] * val[M01] + val[M02] * val[M02];
}
float Matrix4::getScaleYSquared() const {
    return val[M10] * val[M10] + val[M11] * val[M11] + val[M12] * val[M12];
}
float Matrix4::getScaleZSquared() const {
    return val[M20] * val[M20] + val[M21] * val[M21] + val[M22] * val[M22];
}

float Matrix4::getScaleX() const {
    // When the other two entries of the row are near zero, the length is taken as the size of the
    // diagonal entry, which avoids the square root and its rounding. Either way the sign is lost:
    // a scale of -2 reads as 2.
    return (MathUtils::isZero(val[M01]) && MathUtils::isZero(val[M02])) ? std::fabs(val[M00])
                                                                        : std::sqrt(getScaleXSquared());
}

float Matrix4::getScaleY() const {
    return (MathUtils::isZero(val[M10]) && MathUtils::isZero(val[M12])) ? std::fabs(val[M11])
                                                                        : std::sqrt(getScaleYSquared());
}

float Matrix4::getScaleZ() const {
    return (MathUtils::isZero(val[M20]) && MathUtils::isZero(val[M21])) ? std::fabs(val[M22])
                                                                        : std::sqrt(getScaleZSquared());
}

Vector3 &Matrix4::getScale(Vector3 &scale) const {
    float sx = getScaleX();
    float sy = getScaleY();
    float sz = getScaleZ();
    return scale.set(sx, sy, sz);
}

Matrix4 &Matrix4::toNormalMatrix() {
    // The translation is cleared before the transpose, which would otherwise carry it into the
    // bottom row. The inverse transpose keeps normals at right angles to stretched surfaces: a
    // scale of 2 on x becomes 0.5. A singular matrix raises from inv, with the translation already
    // cleared.
    val[M03] = 0;
    val[M13] = 0;
    val[M23] = 0;
    return inv().tra();
}

Matrix4 &Matrix4::translate(const Vector3 &translation) {
    return translate(translation.x, translation.y, translation.z);
}

Matrix4 &Matrix4::translate(float x, float y, float z) {
    // Equals multiplying by a translation on the right, where only the last column changes. Each
    // line reads its own row only, so no temporaries are needed. With a scale of 2 and M03 = 1,
    // translate(3, 0, 0) gives 2 * 3 + 1 = 7, while trn gives 4.
    val[M03] = val[M00] * x + val[M01] * y + val[M02] * z + val[M03];
    val[M13] = val[M10] * x + val[M11] * y + val[M12] * z + val[M13];
    val[M23] = val[M20] * x + val[M21] * y + val[M22] * z + val[M23];
    val[M33] = val[M30] * x + val[M31] * y + val[M32] * z + val[M33];
    return *this;
}

Matrix4 &Matrix4::rotate(const Vector3 &axis, float degrees) {
    // Skips a rotation that would change nothing, and so does not look at the axis.
    if (degrees == 0) return *this;
    return rotate(scratch().quat.set(axis, degrees));
}

Matrix4 &Matrix4::rotateRad(const Vector3 &axis, float radians) {
    if (radians == 0) return *this;
    return rotate(scratch().quat.setFromAxisRad(axis, radians));
}

Matrix4 &Matrix4::rotate(float axisX, float axisY, float axisZ, float degrees) {
    if (degrees == 0) return *this;
    return rotate(scratch().quat.setFromAxis(axisX, axisY, axisZ, degrees));
}

Matrix4 &Matrix4::rotateRad(float axisX, float axisY, float axisZ, float radians) {
    if (radians == 0) return *this;
    return rotate(scratch().quat.setFromAxisRad(axisX, axisY, axisZ, radians));
}

// Applies the rotation on the right, before the transform held here acts, and keeps the
// translation column. The other rotate overloads end here.
Matrix4 &Matrix4::rotate(const Quaternion &rotation) {
    float r[9];
    rotationOf(rotation.x, rotation.y, rotation.z, rotation.w, r);
    postMultiply3x3(val, r);
    return *this;
}

Matrix4 &Matrix4::rotate(const Vector3 &v1, const Vector3 &v2) {
    return rotate(scratch().quat.setFromCross(v1, v2));
}

Matrix4 &Matrix4::rotateTowardDirection(const Vector3 &direction, const Vector3 &up) {
    Scratch &s = scratch();
    lookAtAxes(s, direction, up);
    // The axes go in as columns, the transpose of the layout in setToLookAt, because this turns
    // the object toward the direction instead of turning the world into its view. Local negative z
    // ends up pointing along direction.
    float f[9] = {s.l_vex.x, s.l_vey.x, -s.l_vez.x, s.l_vex.y, s.l_vey.y, -s.l_vez.y, s.l_vex.z, s.l_vey.z, -s.l_vez.z};
    postMultiply3x3(val, f);
    return *this;
}

Matrix4 &Matrix4::rotateTowardTarget(const Vector3 &target, const Vector3 &up) {
    Scratch &s = scratch();
    // The direction runs from this matrix's translation to the target, so both must be in the same
    // space. A target at that very position leaves a zero direction and no usable axes.
    s.tmpVec.set(target.x - val[M03], target.y - val[M13], target.z - val[M23]);
    return rotateTowardDirection(s.tmpVec, up);
}

Matrix4 &Matrix4::scale(float scaleX, float scaleY, float scaleZ) {
    // Multiplying the first three columns equals a scaling on the right, so it acts before the
    // transform held here and the translation stays. The bottom row is included for projective
    // matrices.
    for (int row = 0; row < 4; row++) {
        val[row] *= scaleX;
        val[row + 4] *= scaleY;
        val[row + 8] *= scaleZ;
    }
    return *this;
}

void Matrix4::extract4x3Matrix(std::span<float> dst) const {
    ArrayBounds::require(dst.size(), 12);
    // Column after column without the bottom row, so the translation takes the last three places.
    const int order[12] = {M00, M10, M20, M01, M11, M21, M02, M12, M22, M03, M13, M23};
    for (int i = 0; i < 12; i++)
        dst[i] = val[order[i]];
}

bool Matrix4::hasRotationOrScaling() const {
    // Compares with a tolerance, so rounding noise does not count as rotation or scale.
    // Translation and the bottom row are not looked at.
    return !(MathUtils::isEqual(val[M00], 1) && MathUtils::isEqual(val[M11], 1) && MathUtils::isEqual(val[M22], 1) &&
             MathUtils::isZero(val[M01]) && MathUtils::isZero(val[M02]) && MathUtils::isZero(val[M10]) &&
             MathUtils::isZero(val[M12]) && MathUtils::isZero(val[M20]) && MathUtils::isZero(val[M21]));
}

std::string Matrix4::toString() const {
    std::string text;
    // Prints rows although storage is by columns, and ends each row with a line break, the last
    // one included.
    for (int row = 0; row < 4; row++) {
        text += "[" + toText(val[row]) + "|" + toText(val[row + 4]) + "|" + toText(val[row + 8]) + "|" +
                toText(val[row + 12]) + "]\n";
    }
    return text;
}

// Only the first sixteen values of each span are used, and both may be the same array.
void Matrix4::mul(std::span<float> mata, std::span<const float> matb) {
    ArrayBounds::require(mata.size(), 16);
    ArrayBounds::require(matb.size(), 16);
    multiply(mata.data(), matb.data());
}

void Matrix4::mulVec(std::span<const float> mat, std::span<float> vec) {
    ArrayBounds::require(mat.size(), 16);
    ArrayBounds::require(vec.size(), 3);
    // A single vector is the strided case with a count of 1, where the stride is never multiplied
    // by anything but zero.
    mulVecKernel(mat.data(), vec.data(), 0, 1, 0);
}

void Matrix4::prj(std::span<const float> mat, std::span<float> vec) {
    ArrayBounds::require(mat.size(), 16);
    ArrayBounds::require(vec.size(), 3);
    prjKernel(mat.data(), vec.data(), 0, 1, 0);
}

void Matrix4::rot(std::span<const float> mat, std::span<float> vec) {
    ArrayBounds::require(mat.size(), 16);
    ArrayBounds::require(vec.size(), 3);
    rotKernel(mat.data(), vec.data(), 0, 1, 0);
}

// Reports a singular matrix by returning false, where the member inv raises an exception.
bool Matrix4::inv(std::span<float> values) {
    ArrayBounds::require(values.size(), 16);
    return invert(values.data());
}

float Matrix4::det(std::span<const float> values) {
    ArrayBounds::require(values.size(), 16);
    return determinant(values.data());
}

// Expects numVecs of at least 1, which the callers ensure, and tests the whole range before a
// kernel writes anything.
void Matrix4::checkStrided(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride) {
    ArrayBounds::require(mat.size(), 16);
    int64_t first = offset;
    // Widened to 64 bits before multiplying, so a large count or stride cannot wrap round and slip
    // through. With a negative stride the last vector lies lowest, hence the min and max.
    int64_t last = offset + static_cast<int64_t>(numVecs - 1) * stride;
    int64_t lowest = std::min(first, last);
    // Adds 2 for the z component of the highest vector. With offset 0, 3 vectors and stride 5, the
    // last starts at 10 and ends at 12, so at least 13 floats are needed.
    int64_t highest = std::max(first, last) + 2;
    if (lowest < 0) ArrayBounds::outOfBounds(lowest, vecs.size());
    if (highest >= static_cast<int64_t>(vecs.size())) ArrayBounds::outOfBounds(highest, vecs.size());
}

void Matrix4::mulVec(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride) {
    // A count of zero or less does nothing and raises nothing, even for spans that are too short;
    // it has to be caught before checkStrided, which counts on at least one vector.
    if (numVecs < 1) return;
    checkStrided(mat, vecs, offset, numVecs, stride);
    mulVecKernel(mat.data(), vecs.data(), offset, numVecs, stride);
}

void Matrix4::prj(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride) {
    if (numVecs < 1) return;
    checkStrided(mat, vecs, offset, numVecs, stride);
    prjKernel(mat.data(), vecs.data(), offset, numVecs, stride);
}

void Matrix4::rot(std::span<const float> mat, std::span<float> vecs, int offset, int numVecs, int stride) {
    if (numVecs < 1) return;
    checkStrided(mat, vecs, offset, numVecs, stride);
    rotKernel(mat.data(), vecs.data(), offset, numVecs, stride);
}

} // namespace vuz
