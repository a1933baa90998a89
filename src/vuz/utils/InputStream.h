#pragma once
// A source of bytes read in blocks: the files, the in-memory arrays and the decoders of the engine read
// through it.

#include <cstdint>
#include <span>

#include "vuz/utils/Closeable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class InputStream : public Object, public Closeable {
public:
    // Reads up to buffer.size() bytes, waiting for at least one; returns the count read (0 only for an empty
    // buffer) or -1 at the end. Raises IOException when reading fails. The engine's readers take every count
    // through readChecked (ReadCount.h), which refuses any other count with IOException.
    virtual int32_t read(std::span<int8_t> buffer) = 0;
    // One byte as 0..255, or -1 at the end; IOException for a count outside the contract above.
    int32_t read();
    // How many bytes can be read without blocking (an estimate; 0 when unknown).
    virtual int32_t available() { return 0; }
    void close() override {}
};

} // namespace vuz
