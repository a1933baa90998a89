/*
 * Creates and accesses arrays whose element type is known only at run time. An access first
 * unwraps the Value to the array it holds, then checks the index, and a store also passes the new
 * value through fit(), so that an array holds only what its component type allows.
 */
#include "vuz/utils/reflect/ArrayReflection.h"

#include "vuz/utils/reflect/Class.h"

namespace vuz {

namespace {

// The result refers to the held array itself, not a copy, so set() can write through it. The cast
// gives null for another kind of object, which ends in the argument error.
Value::Array &reflectedArray(const Value &array) {
    auto *held = dynamic_cast<Value::Array *>(array.object().get());
    if (!held) throw ArgumentException("Argument is not an array");
    return *held;
}

// The signed test comes before the index is used as an unsigned subscript. With length 3, indexes
// 0 to 2 pass, while -1 and 3 are refused.
void checkIndex(const Value::Array &array, int32_t index) {
    int32_t length = static_cast<int32_t>(array.items.size());
    if (index < 0 || index >= length)
        throw IndexException("Index " + toText(index) + " out of bounds for length " + toText(length));
}

template <class T> bool is(const Class *type) {
    return type == Class::of<T>();
}

// The value as the element type holds it: numbers widened, references checked against the type.
Value fit(const Class *type, const Value &value) {
    try {
        if (is<bool>(type)) return unbox<bool>(value);
        if (is<int8_t>(type)) return unbox<int8_t>(value);
        if (is<int16_t>(type)) return unbox<int16_t>(value);
        if (is<int32_t>(type)) return unbox<int32_t>(value);
        if (is<int64_t>(type)) return unbox<int64_t>(value);
        if (is<float>(type)) return unbox<float>(value);
        if (is<double>(type)) return unbox<double>(value);
        if (is<char16_t>(type)) return unbox<char16_t>(value);
    } catch (const reflect_detail::UnfitValue &e) {
        throw ArgumentException("array element type mismatch", std::current_exception());
    }
    // Only reference types get here: null fits them all, another value must be of the type or one
    // derived from it.
    if (value.isNull() || type->isAssignableFrom(value.getType())) return value;
    throw ArgumentException("array element type mismatch");
}

Value zeroOf(const Class *type) {
    if (!type->isPrimitive()) return Value();
    if (is<bool>(type)) return false;
    return fit(type, Value(int8_t(0)));
}

} // namespace

Value ArrayReflection::newInstance(const Class *elementType, int32_t size) {
    // Both checks must come first: zeroOf() dereferences the type, and a negative size would turn
    // into a huge unsigned count.
    if (!elementType) throw NullReferenceException("elementType cannot be null.");
    if (size < 0) throw ArgumentException("Negative array size: " + toText(size));
    return Value(make<Value::Array>(elementType, std::vector<Value>(size, zeroOf(elementType))));
}

int32_t ArrayReflection::getLength(const Value &array) {
    return static_cast<int32_t>(reflectedArray(array).items.size());
}

Value ArrayReflection::get(const Value &array, int32_t index) {
    Value::Array &held = reflectedArray(array);
    checkIndex(held, index);
    return held.items[index];
}

void ArrayReflection::set(const Value &array, int32_t index, const Value &value) {
    Value::Array &held = reflectedArray(array);
    checkIndex(held, index);
    // A value that does not fit throws before the assignment, so the old element stays.
    held.items[index] = fit(held.componentType, value);
}

} // namespace vuz
