#pragma once
// Collects written bytes in a growing array held in memory; its operations take the stream's own lock.

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "vuz/utils/OutputStream.h"

namespace vuz {

class ByteArrayOutputStream : public OutputStream {
public:
    explicit ByteArrayOutputStream(int32_t initialSize = 32);

    void write(std::span<const int8_t> data) override;
    // A copy of the bytes written.
    virtual std::vector<int8_t> toByteArray();
    int32_t size();
    void reset();

protected:
    std::mutex lock;
    // The storage, of which the first count bytes are written; it doubles (at least) when full.
    std::vector<int8_t> buf;
    size_t count = 0;
};

} // namespace vuz
