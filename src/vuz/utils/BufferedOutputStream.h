#pragma once
// Collects small writes into large blocks for another output stream. flush() and close() pass the buffered
// bytes on and report a failure of that last write; close() closes the stream written to in every case.

#include <vector>

#include "vuz/utils/OutputStream.h"

namespace vuz {

class BufferedOutputStream : public OutputStream {
public:
    static constexpr int32_t DEFAULT_SIZE = 8192;

    // A size below 1 raises an argument error.
    explicit BufferedOutputStream(Ref<OutputStream> output, int32_t size = DEFAULT_SIZE);

    void write(std::span<const int8_t> data) override;
    void flush() override;
    void close() override;

private:
    void flushBuffer();

    Ref<OutputStream> output_;
    std::vector<int8_t> bytes_;
    size_t count_ = 0;
};

} // namespace vuz
