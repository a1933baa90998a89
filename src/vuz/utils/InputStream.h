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
    // Reads up to buffer.size() bytes; returns the count read (0 only for an empty buffer) or -1 at the end.
    // Raises IOException when reading fails.
    virtual int32_t read(std::span<int8_t> buffer) = 0;
    // The count a read into a buffer of that size returned, when it keeps to the contract above; any other
    // (below -1, past the buffer, or 0 for a buffer with room) raises IOException, so that a loop over reads
    // neither copies a negative count nor waits without end for bytes that never come.
    static int32_t checkedCount(int32_t count, size_t size);
    // One byte as 0..255, or -1 at the end.
    int32_t read();
    // How many bytes can be read without blocking (an estimate; 0 when unknown).
    virtual int32_t available() { return 0; }
    void close() override {}
};

} // namespace vuz
