#include "vuz/utils/InputStream.h"

namespace vuz {

int32_t InputStream::read() {
    int8_t byte;
    int32_t n;
    while ((n = read(std::span<int8_t>(&byte, 1))) == 0) {
    }
    return n < 0 ? -1 : static_cast<uint8_t>(byte);
}

} // namespace vuz
