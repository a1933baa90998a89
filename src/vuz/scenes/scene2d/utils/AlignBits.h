#pragma once
// The alignment bits that widgets and layout groups combine; a file that reads them unqualified says
// `using namespace align_bits;`.

namespace vuz::align_bits {

inline constexpr int CENTER = 1, TOP = 2, BOTTOM = 4, LEFT = 8, RIGHT = 16;

} // namespace vuz::align_bits
