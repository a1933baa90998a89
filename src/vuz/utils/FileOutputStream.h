#pragma once
// Writes bytes to a file, replacing it or appending to it. close() reports a failure of the last buffered
// write; the destructor closes a forgotten stream without a report.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "vuz/utils/OutputStream.h"

namespace vuz {

class FileOutputStream : public OutputStream {
public:
    // Opens (creates) the file; IOException naming the path and the reason when it cannot be opened.
    explicit FileOutputStream(const std::string &path, bool append = false);
    ~FileOutputStream() override;

    void write(std::span<const int8_t> data) override;
    void flush() override;
    void close() override;

private:
    [[noreturn]] void fail() const;

    std::string path;
    std::FILE *file;
};

} // namespace vuz
