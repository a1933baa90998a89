/*
 * Writes the engine's math values and objects to a stream as the text of their toString(), for
 * GoogleTest's failure messages. The PrintTo overloads all pass to one template, and they stand in
 * the namespace of the value classes because gtest finds them by argument-dependent lookup. The
 * full class definitions are needed only here, so the header gets by with forward declarations.
 */
#include "support/ValuePrinters.h"

#include <ostream>

#include "vuz/math/Affine2.h"
#include "vuz/math/Circle.h"
#include "vuz/math/Matrix3.h"
#include "vuz/math/Matrix4.h"
#include "vuz/math/Plane.h"
#include "vuz/math/Quaternion.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/math/collision/BoundingBox.h"
#include "vuz/math/collision/Ray.h"

namespace vuz {

namespace {
template <class T> void printText(const T &value, std::ostream *out) {
    *out << value.toString();
}
} // namespace

void PrintTo(const Affine2 &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const BoundingBox &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Circle &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Matrix3 &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Matrix4 &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Plane &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Quaternion &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Ray &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Rectangle &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Vector2 &value, std::ostream *out) {
    printText(value, out);
}
void PrintTo(const Vector3 &value, std::ostream *out) {
    printText(value, out);
}

// Null is tested first because a Ref may be empty, and toString() needs an object to be called on.
void test::printObject(const Object *object, std::ostream *out) {
    if (object == nullptr)
        *out << "null";
    else
        *out << object->toString();
}

} // namespace vuz
