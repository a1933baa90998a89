#pragma once
// Names of an enumeration's constants in ordinal order, behind the values(), valueOf and text forms that the
// engine's enumerations offer. An enumeration takes part by specialising EnumNames:
//
//     template <> struct EnumNames<Input::Orientation> {
//         static constexpr std::string_view type = "vuz::Input::Orientation";
//         static constexpr std::array<std::string_view, 2> names{"Landscape", "Portrait"};
//     };

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "vuz/utils/Exceptions.h"

namespace vuz {

template <class E> struct EnumNames;

// Every constant in ordinal order, a fresh array each call.
template <class E> auto enumValues() {
    constexpr size_t count = EnumNames<E>::names.size();
    std::array<E, count> values{};
    for (size_t i = 0; i < count; i++)
        values[i] = static_cast<E>(i);
    return values;
}

template <class E> std::string_view enumName(E value) {
    auto index = static_cast<size_t>(value);
    return index < EnumNames<E>::names.size() ? EnumNames<E>::names[index] : std::string_view();
}

// The constant with exactly that name; any other name is an argument error.
template <class E> E enumValueOf(std::string_view name) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); i++)
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    throw ArgumentException("No enum constant " + std::string(EnumNames<E>::type) + "." + std::string(name));
}

} // namespace vuz
