#include "vuz/utils/InputStream.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

int32_t InputStream::checkedCount(int32_t count, size_t size) {
    if (count == -1 || (count >= 0 && static_cast<size_t>(count) <= size && (count > 0 || size == 0))) return count;
    throw IOException("The stream's read gave " + toText(count) + " for a buffer of " +
                      toText(static_cast<int64_t>(size)) + " bytes");
}

int32_t InputStream::read() {
    int8_t byte;
    int32_t n;
    while ((n = read(std::span<int8_t>(&byte, 1))) == 0) {
    }
    return n < 0 ? -1 : static_cast<uint8_t>(byte);
}

} // namespace vuz
