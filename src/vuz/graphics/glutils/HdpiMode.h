#pragma once
// Whether viewport and scissor coordinates are logical units of the graphics service or back-buffer pixels.

#include <string_view>
#include <vector>

namespace vuz {

enum class HdpiMode { Logical, Pixels };

std::vector<HdpiMode> hdpiModeValues();
HdpiMode hdpiModeValueOf(std::string_view name);
std::string_view nameOf(HdpiMode mode);

} // namespace vuz
