#pragma once
// Reads another input stream in large blocks so that small reads stay cheap. Closing it closes the stream it
// reads.

#include <vector>

#include "vuz/utils/InputStream.h"

namespace vuz {

class BufferedInputStream : public InputStream {
public:
    static constexpr int32_t DEFAULT_SIZE = 8192;

    // A size below 1 raises an argument error.
    explicit BufferedInputStream(Ref<InputStream> input, int32_t size = DEFAULT_SIZE);

    using InputStream::read;
    int32_t read(std::span<int8_t> buffer) override;
    // The buffered bytes plus what the input has available.
    int32_t available() override;
    void close() override { input_->close(); }

private:
    Ref<InputStream> input_;
    std::vector<int8_t> bytes_;
    size_t start_ = 0, end_ = 0;
};

} // namespace vuz
