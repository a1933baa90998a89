/*
 * Passes block reads through one check, so that a stream or reader returning an impossible count
 * is stopped before a caller uses it as a length.
 */
#include "vuz/utils/ReadCount.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/Reader.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

int32_t withinReadContract(int32_t count, size_t size, const char *source, const char *units) {
    // The sign is tested before the cast, which would turn a negative count into a huge size.
    if (count == -1 || (count >= 0 && static_cast<size_t>(count) <= size && (count > 0 || size == 0))) return count;
    throw IOException(std::string("The ") + source + "'s read gave " + toText(count) + " for a buffer of " +
                      toText(static_cast<int64_t>(size)) + " " + units);
}

} // namespace

int32_t readChecked(InputStream &input, std::span<int8_t> buffer) {
    return withinReadContract(input.read(buffer), buffer.size(), "stream", "bytes");
}

int32_t readChecked(Reader &reader, std::span<char16_t> buffer) {
    return withinReadContract(reader.read(buffer), buffer.size(), "reader", "units");
}

} // namespace vuz
