/*
 * Reads one byte as 0 to 255, or -1 when readChecked returns a negative count.
 */
#include "vuz/utils/InputStream.h"

#include "vuz/utils/ReadCount.h"

namespace vuz {

int32_t InputStream::read() {
    int8_t byte;
    return readChecked(*this, std::span<int8_t>(&byte, 1)) < 0 ? -1 : static_cast<uint8_t>(byte);
}

} // namespace vuz
