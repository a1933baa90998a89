#pragma once
// A source of UTF-16 text read in blocks: the decoders of byte streams and their buffers read through it.

#include <cstdint>
#include <span>

#include "vuz/utils/Closeable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Reader : public Object, public Closeable {
public:
    // Reads up to buffer.size() code units, waiting for at least one; the count read (0 only for an empty
    // buffer) or -1 at the end. Raises IOException when reading fails. The engine's readers take every count
    // through readChecked (ReadCount.h), which refuses any other count with IOException.
    virtual int32_t read(std::span<char16_t> buffer) = 0;
    // One code unit, or -1 at the end; IOException for a count outside the contract above.
    int32_t read();
    // Marking a position to return to: only readers that say they support it do; the others raise
    // IOException from mark() and reset().
    virtual bool markSupported() const { return false; }
    // Remembers the position; reset() may fail once more than readAheadLimit units were read past it.
    virtual void mark(int32_t readAheadLimit);
    virtual void reset();
};

} // namespace vuz
