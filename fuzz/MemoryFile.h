#pragma once
// A file handle whose contents are the fuzzer's bytes, so the file readers run without touching the disk.

#include <cstdint>
#include <string>
#include <vector>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/ByteArrayInputStream.h"

namespace vuz::fuzz {

class MemoryFile : public FileHandle {
public:
    MemoryFile(const std::string &name, const uint8_t *data, size_t size)
        : FileHandle(name), bytes_(data, data + size) {}
    Ref<InputStream> read() const override { return make<ByteArrayInputStream>(bytes_); }
    std::vector<int8_t> readBytes() const override { return bytes_; }

private:
    std::vector<int8_t> bytes_;
};

} // namespace vuz::fuzz
