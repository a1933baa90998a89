#pragma once
// GoogleTest printers for the engine's value classes and object references, from their text forms, so that
// a failed comparison shows the values rather than "false"; and EqualsValue, the matcher for value classes
// compared by their equals().

#include <concepts>
#include <iosfwd>

#include <gmock/gmock.h>

#include "vuz/utils/Object.h"

namespace vuz {

class Affine2;
class BoundingBox;
class Circle;
class Matrix3;
class Matrix4;
class Plane;
class Quaternion;
class Ray;
class Rectangle;
class Vector2;
class Vector3;

void PrintTo(const Affine2 &value, std::ostream *out);
void PrintTo(const BoundingBox &value, std::ostream *out);
void PrintTo(const Circle &value, std::ostream *out);
void PrintTo(const Matrix3 &value, std::ostream *out);
void PrintTo(const Matrix4 &value, std::ostream *out);
void PrintTo(const Plane &value, std::ostream *out);
void PrintTo(const Quaternion &value, std::ostream *out);
void PrintTo(const Ray &value, std::ostream *out);
void PrintTo(const Rectangle &value, std::ostream *out);
void PrintTo(const Vector2 &value, std::ostream *out);
void PrintTo(const Vector3 &value, std::ostream *out);

namespace test {
// "null", or the object's toString().
void printObject(const Object *object, std::ostream *out);
} // namespace test

// Any reference to an engine object prints as its text form (a type only declared where the comparison stands
// prints as gtest's default, its address).
template <class T>
requires requires { sizeof(T); } && std::derived_from<T, Object>
void PrintTo(const Ref<T> &object, std::ostream *out) {
    test::printObject(object.get(), out);
}

namespace test {
// Matches a value whose equals() accepts the expected one; both print through the printers above.
MATCHER_P(EqualsValue, expected, "equals " + testing::PrintToString(expected)) {
    return arg.equals(expected);
}
} // namespace test

} // namespace vuz
