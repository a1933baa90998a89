#pragma once
// A stream that breaks its read contract: every read gives the same count, whatever the buffer holds (a
// negative one other than the end's -1, or 0 for a buffer with room). After a hundred reads it ends, so that a
// reader that keeps asking finishes instead of hanging.

#include <cstdint>
#include <span>

#include "vuz/utils/InputStream.h"

namespace vuz::test {

class MiscountingStream : public InputStream {
public:
    explicit MiscountingStream(int32_t count) : count_(count) {}
    int32_t read(std::span<int8_t>) override { return ++reads_ > 100 ? -1 : count_; }

private:
    int32_t count_;
    int32_t reads_ = 0;
};

} // namespace vuz::test
