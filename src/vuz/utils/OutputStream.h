#pragma once
// A sink of bytes written in blocks. A writer must end with close() and let its error through: only a
// successful close() means every byte reached its destination.

#include <cstdint>
#include <span>

#include "vuz/utils/Closeable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class OutputStream : public Object, public Closeable {
public:
    // Writes every byte of data; raises IOException when writing fails.
    virtual void write(std::span<const int8_t> data) = 0;
    virtual void flush() {}
    void close() override { flush(); }
};

} // namespace vuz
