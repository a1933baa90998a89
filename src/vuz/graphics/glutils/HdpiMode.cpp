#include "vuz/graphics/glutils/HdpiMode.h"

#include <string>

#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {
const char *const MODES[] = {"Logical", "Pixels"};
} // namespace

std::vector<HdpiMode> hdpiModeValues() {
    return {HdpiMode::Logical, HdpiMode::Pixels};
}

std::string_view nameOf(HdpiMode mode) {
    return MODES[static_cast<size_t>(mode)];
}

HdpiMode hdpiModeValueOf(std::string_view name) {
    for (HdpiMode mode : hdpiModeValues())
        if (nameOf(mode) == name) return mode;
    throw ArgumentException("No enum constant vuz::HdpiMode." + std::string(name));
}

} // namespace vuz
