/*
 * Copies bytes out from position onwards, giving fewer than requested near the end and -1 once
 * none are left.
 */
#include "vuz/utils/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace vuz {

int32_t ByteArrayInputStream::read(std::span<int8_t> buffer) {
    if (buffer.empty()) return 0;
    if (position >= bytes.size()) return -1;
    size_t n = std::min(buffer.size(), bytes.size() - position);
    std::memcpy(buffer.data(), bytes.data() + position, n);
    position += n;
    return static_cast<int32_t>(n);
}

} // namespace vuz
