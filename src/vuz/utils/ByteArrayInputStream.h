#pragma once
// Reads the bytes of an array held in memory.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "vuz/utils/InputStream.h"

namespace vuz {

class ByteArrayInputStream : public InputStream {
public:
    explicit ByteArrayInputStream(std::vector<int8_t> bytes) : bytes(std::move(bytes)) {}

    int32_t read(std::span<int8_t> buffer) override;
    int32_t available() override { return static_cast<int32_t>(bytes.size() - position); }

private:
    const std::vector<int8_t> bytes;
    size_t position = 0;
};

} // namespace vuz
