/*
 * Picks the treatment of an item at compile time through if constexpr chains, so a given T
 * compiles a single branch. In equalsOf, hashOf and textOf a reference or raw pointer is tried as
 * an Object first, then as a class with a fitting method of its own, and last by identity or type
 * name. equalsOf and hashOf belong together: items equal by one must hash alike by the other, as
 * hash tables need, so a change to a branch in one calls for a look at the other.
 */
#pragma once
// How containers treat their items, whatever their type: equality, hash code, text form, null test and
// natural order. References to objects use the objects' own virtual operations; strings hash over their
// UTF-16 units; numbers behave as boxed numbers (floats compare and hash by their bits); value classes use
// their own equals, hashCode, toString and compareTo.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "vuz/utils/Numbers.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace traits {
// Matches shared_ptr itself, not a const shared_ptr; the functions below deduce T from const T &,
// which drops that const.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<std::shared_ptr<T>> : std::true_type { using Element = T; };
template <class T>
concept Reference = IsRef<T>::value;
// What a reference or a raw pointer points to.
template <class T> struct Pointee { using type = std::remove_pointer_t<T>; };
template <class T> struct Pointee<std::shared_ptr<T>> { using type = T; };
template <class T>
concept Pointer = std::is_pointer_v<T>;
template <class T>
concept Number = std::is_arithmetic_v<T>;
template <class T>
concept HasEquals = requires(const T &a, const T &b) {
    { a.equals(b) } -> std::convertible_to<bool>;
};
template <class T>
concept HasHashCode = requires(const T &a) {
    { a.hashCode() } -> std::convertible_to<int32_t>;
};
template <class T>
concept HasToString = requires(const T &a) {
    { a.toString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasCompareTo = requires(const T &a, const T &b) {
    { a.compareTo(b) } -> std::convertible_to<int>;
};

// Finds the Object behind p, or null when there is none. A class derived from Object converts
// without a run-time check. Another polymorphic class may have a derived class that is also an
// Object, so it takes a dynamic_cast.
template <class T> const Object *asObject(const T *p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return p;
    else if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<const Object *>(p);
    else
        return nullptr;
}
} // namespace traits

// Numbers, strings and value classes are never null here, so 0 and "" count as real items.
template <class T> bool isNull(const T &value) {
    if constexpr (traits::Reference<T> || traits::Pointer<T>)
        return value == nullptr;
    else
        return false;
}

// The value that stands for "no item" in a slot of type T.
template <class T> T nullValue() {
    // A number gets 0 and a string "", so ObjectSet::get returns 0 both for an absent number and
    // for a stored 0.
    return T{};
}

template <class T> bool equalsOf(const T &a, const T &b) {
    if constexpr (traits::Reference<T> || traits::Pointer<T>) {
        // With a null on either side, the result is true only when both are null.
        if (a == nullptr || b == nullptr) return a == b;
        if (a == b) return true;
        using E = std::remove_cv_t<typename traits::Pointee<T>::type>;
        const E *pa = &*a;
        const E *pb = &*b;
        // When b is not an Object, equals receives null here, so implementations have to accept
        // it, as ObjectSet's does through dynamic_cast.
        if (const Object *oa = traits::asObject(pa)) return oa->equals(traits::asObject(pb));
        if constexpr (traits::HasEquals<E>) return pa->equals(*pb);
        // Identity is all that is left, and the pointers were already found to differ.
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        // hashOf uses the same bits, so floats that are equal here also hash alike.
        return canonicalBits(a) == canonicalBits(b);
    } else if constexpr (traits::Number<T> || std::is_enum_v<T>) {
        return a == b;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (traits::HasEquals<T>) {
        return a.equals(b);
    } else {
        return a == b;
    }
}

template <class T> int32_t hashOf(const T &value) {
    if constexpr (traits::Reference<T> || traits::Pointer<T>) {
        if (value == nullptr) return 0;
        using E = std::remove_cv_t<typename traits::Pointee<T>::type>;
        const E *p = &*value;
        if (const Object *o = traits::asObject(p)) return o->hashCode();
        if constexpr (traits::HasHashCode<E>) return p->hashCode();
        // Matches the identity comparison in equalsOf. A class with its own equals therefore needs
        // a hashCode too, or equal items would hash apart.
        return Object::identityHashCode(p);
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool is an integral type, so this branch must come before the integral ones.
        return value ? 1231 : 1237;
    } else if constexpr (std::is_same_v<T, float>) {
        return canonicalBits(value);
    } else if constexpr (std::is_same_v<T, double>) {
        int64_t bits = canonicalBits(value);
        return static_cast<int32_t>(bits ^ ushr(bits, 32));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
        int64_t v = static_cast<int64_t>(value);
        // Folds the high half into the low half: 2^32 + 5 has halves 1 and 5 and hashes to 4,
        // while -1 hashes to 0.
        return static_cast<int32_t>(v ^ ushr(v, 32));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<int32_t>(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int32_t>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return stringHash(value);
    } else {
        return value.hashCode();
    }
}

template <class T> std::string textOf(const T &value) {
    if constexpr (traits::Reference<T> || traits::Pointer<T>) {
        if (value == nullptr) return "null";
        using E = std::remove_cv_t<typename traits::Pointee<T>::type>;
        const E *p = &*value;
        if (const Object *o = traits::asObject(p)) return o->toString();
        if constexpr (traits::HasToString<E>) return p->toString();
        // For a polymorphic class typeid gives the type of the actual object, not the declared
        // one.
        return typeNameOf(typeid(*p)) + "@" + toHexString(Object::identityHashCode(p));
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                         std::is_same_v<T, char16_t>) {
        return toText(value);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
        return toText(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return toText(static_cast<int32_t>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else {
        return value.toString();
    }
}

// Natural order (compareTo); only the sign of the result is meaningful.
template <class T> int compareOf(const T &a, const T &b) {
    if constexpr (traits::Reference<T> || traits::Pointer<T>) {
        // Unlike equalsOf, ordering has no place for null, so even two nulls raise.
        if (a == nullptr || b == nullptr) throw NullReferenceException("Cannot compare a null item.");
        return a->compareTo(*b);
    } else if constexpr (std::is_floating_point_v<T>) {
        return compareFloat(a, b);
    } else if constexpr (traits::Number<T> || std::is_enum_v<T>) {
        // Compares rather than subtracts, since a difference could overflow; 3 against 5 gives -1.
        return a < b ? -1 : (b < a ? 1 : 0);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return compareStrings(a, b);
    } else {
        return a.compareTo(b);
    }
}

} // namespace vuz
