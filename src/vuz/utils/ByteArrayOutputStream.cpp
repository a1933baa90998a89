/*
 * Appends to buf, whose first count bytes are the content; the lock covers both, so no operation
 * sees a half-finished write.
 */
#include "vuz/utils/ByteArrayOutputStream.h"

#include <algorithm>
#include <cstring>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

ByteArrayOutputStream::ByteArrayOutputStream(int32_t initialSize) {
    if (initialSize < 0) throw ArgumentException("Negative initial size: " + toText(initialSize));
    buf.resize(static_cast<size_t>(initialSize));
}

void ByteArrayOutputStream::write(std::span<const int8_t> data) {
    std::lock_guard guard(lock);
    size_t needed = count + data.size();
    // Doubling keeps repeated small writes cheap, while a large one gets what it needs: 100 bytes
    // after 32 in a 32-byte buf give 132, not 64.
    if (needed > buf.size()) buf.resize(std::max(needed, buf.size() * 2));
    if (!data.empty()) std::memcpy(buf.data() + count, data.data(), data.size());
    count = needed;
}

std::vector<int8_t> ByteArrayOutputStream::toByteArray() {
    std::lock_guard guard(lock);
    return std::vector<int8_t>(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(count));
}

int32_t ByteArrayOutputStream::size() {
    std::lock_guard guard(lock);
    return static_cast<int32_t>(count);
}

void ByteArrayOutputStream::reset() {
    std::lock_guard guard(lock);
    // The storage stays allocated for later writes.
    count = 0;
}

} // namespace vuz
