#include "vuz/utils/Reader.h"

namespace vuz {

int32_t Reader::read() {
    char16_t unit;
    int32_t n;
    while ((n = read(std::span<char16_t>(&unit, 1))) == 0) {
    }
    return n < 0 ? -1 : unit;
}

} // namespace vuz
