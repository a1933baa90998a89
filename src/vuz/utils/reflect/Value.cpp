/*
 * Answers questions about a boxed value by visiting the variant, with one branch for each group of
 * alternatives chosen at compile time. Null and enumeration constants are handled here, and the
 * rest goes to Class, equalsOf or textOf.
 */
#include "vuz/utils/reflect/Value.h"

#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

// Any other alternative, such as a number or string, gives null rather than an error.
Ref<Object> Value::object() const {
    const Ref<Object> *held = std::get_if<Ref<Object>>(&data_);
    return held ? *held : nullptr;
}

const Class *Value::getType() const {
    return std::visit(
        [](const auto &held) -> const Class * {
            using H = std::decay_t<decltype(held)>;
            // A Value built from a null Ref holds monostate, so it takes this branch and does not
            // reach Class::of with a null object.
            if constexpr (std::is_same_v<H, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<H, EnumConstant>)
                return held.type;
            else if constexpr (std::is_same_v<H, Ref<Object>>)
                return Class::of(*held);
            else
                return Class::of<H>();
        },
        data_);
}

bool Value::equals(const Value &other) const {
    // Kinds must match first, which also keeps the std::get below from throwing. An int32_t 1 and
    // an int64_t 1 are therefore unequal.
    if (data_.index() != other.data_.index()) return false;
    return std::visit(
        [&other](const auto &held) {
            using H = std::decay_t<decltype(held)>;
            const H &that = std::get<H>(other.data_);
            if constexpr (std::is_same_v<H, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<H, EnumConstant>)
                return held.type == that.type && held.value == that.value;
            else
                return equalsOf(held, that);
        },
        data_);
}

std::string Value::toString() const {
    return std::visit(
        [](const auto &held) -> std::string {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<H, EnumConstant>)
                return held.type->constantName(held.value);
            else
                return textOf(held);
        },
        data_);
}

// Puts the held value into the message: asking a Value of 5 for a string reports "The value holds
// 5 of another kind."
void Value::throwWrongKind() const {
    throw CastException("The value holds " + toString() + " of another kind.");
}

const Class *Value::Array::getBoxedType() const {
    return Class::arrayOf(componentType);
}

} // namespace vuz
