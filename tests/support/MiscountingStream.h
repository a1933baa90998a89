#pragma once
// A stream and a reader that break their read contract: every read fills what it is given and gives the same
// wrong count, a fixed one (a negative one other than the end's -1, or 0 for a buffer with room) or one past the
// buffer's size. After a hundred reads each ends, so that a reader that keeps asking finishes with a wrong
// result instead of hanging.

#include <algorithm>
#include <cstdint>
#include <span>

#include "vuz/utils/InputStream.h"
#include "vuz/utils/Reader.h"

namespace vuz::test {

// How the count is wrong: always the given one, or the given count past the buffer's size.
enum class Miscount { Fixed, PastTheBuffer };

template <class Source, class Unit> class Miscounting : public Source {
public:
    explicit Miscounting(int32_t count, Miscount how = Miscount::Fixed) : count_(count), how_(how) {}
    using Source::read;
    int32_t read(std::span<Unit> buffer) override {
        if (++reads_ > 100) return -1;
        // Writing all that was given shows a buffer handed out past its storage to the address checker.
        std::fill(buffer.begin(), buffer.end(), Unit('1'));
        return how_ == Miscount::Fixed ? count_ : static_cast<int32_t>(buffer.size()) + count_;
    }
    void close() override {}

private:
    int32_t count_;
    Miscount how_;
    int32_t reads_ = 0;
};

using MiscountingStream = Miscounting<InputStream, int8_t>;
using MiscountingReader = Miscounting<Reader, char16_t>;

} // namespace vuz::test
