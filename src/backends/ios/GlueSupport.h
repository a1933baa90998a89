#pragma once
// Internal to the platform's GL objects: turning buffers, arrays and GL strings into what the C calls take.

#include <cstdint>
#include <span>
#include <string>

#include <GLES3/gl3.h>

#include "vuz/utils/Buffer.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

// The address of the buffer's position; null for no buffer. Every engine buffer is native memory in native
// byte order, so there is no other kind to refuse.
inline void *glueBufferAddress(const Buffer *buffer) {
    if (buffer == nullptr) return nullptr;
    return buffer->address() + (static_cast<size_t>(buffer->position()) << buffer->elementShift());
}

// The address of array element offset; an offset outside the array is an index error, not a stray pointer.
template <class T> T *glueArrayAddress(std::span<T> array, int32_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > array.size())
        throw IndexException("offset " + std::to_string(offset) + " outside an array of " +
                             std::to_string(array.size()));
    return array.data() + offset;
}

inline std::string textOf(const GLubyte *text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char *>(text));
}

// The zero-terminated text in a fixed buffer, never read past its end.
inline std::string terminatedText(const char *text, size_t size) {
    size_t length = 0;
    while (length < size && text[length] != 0)
        length++;
    return std::string(text, length);
}

} // namespace vuz
