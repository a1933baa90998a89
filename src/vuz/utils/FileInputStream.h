#pragma once
// Reads the bytes of a file.

#include <cstdio>
#include <string>

#include "vuz/utils/InputStream.h"

namespace vuz {

class FileInputStream : public InputStream {
public:
    // Opens the file; IOException naming the path and the reason when it cannot be opened or is a directory.
    explicit FileInputStream(const std::string &path);
    ~FileInputStream() override;

    int32_t read(std::span<int8_t> buffer) override;
    // The bytes left in the file.
    int32_t available() override;
    void close() override;

private:
    std::string path;
    std::FILE *file;
};

} // namespace vuz
