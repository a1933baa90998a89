/*
 * Gives the HdpiMode values their text names and converts both ways through the shared enum
 * helpers.
 */
#include "vuz/graphics/glutils/HdpiMode.h"

#include "vuz/utils/EnumNames.h"

namespace vuz {

// The names follow the order of the enumerators, Logical then Pixels.
template <> struct EnumNames<HdpiMode> {
    static constexpr std::string_view type = "vuz::HdpiMode";
    static constexpr std::array<std::string_view, 2> names{"Logical", "Pixels"};
};

std::vector<HdpiMode> hdpiModeValues() {
    auto values = enumValues<HdpiMode>();
    return {values.begin(), values.end()};
}

std::string_view nameOf(HdpiMode mode) {
    return enumName(mode);
}

HdpiMode hdpiModeValueOf(std::string_view name) {
    return enumValueOf<HdpiMode>(name);
}

} // namespace vuz
