#pragma once
// Reads the bytes of a file: large reads go straight to the file, small ones through a buffer made on the
// first of them.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "vuz/utils/InputStream.h"

namespace vuz {

class FileInputStream : public InputStream {
public:
    // Opens the file; IOException naming the path and the reason when it cannot be opened or is a directory.
    // Opening does not wait for a pipe's writer (nor for a device); reading waits for it, as a plain opening
    // would have.
    explicit FileInputStream(const std::string &path);
    ~FileInputStream() override;
    FileInputStream(const FileInputStream &) = delete;
    FileInputStream &operator=(const FileInputStream &) = delete;

    // As many bytes as the buffer holds, unless the file ends first (as a C stream reads).
    int32_t read(std::span<int8_t> buffer) override;
    // The bytes left of the length a regular file had when it was opened; 0 for anything else.
    int32_t available() override;
    void close() override;
    // That length, or -1 for anything but a regular file (a device, a pipe).
    int64_t length() const { return length_; }
    bool isRegularFile() const { return length_ >= 0; }

private:
    static constexpr size_t BUFFER = 8192;

    // One read of the file: the count, 0 at its end; IOException when it fails.
    size_t readFile(int8_t *into, size_t size);

    std::string path;
    int fd_ = -1;
    int64_t length_ = -1;
    // A named pipe, whose reads wait for a writer.
    bool pipe_ = false;
    // The bytes handed out so far, and whether the file ended (it is not asked again after that).
    int64_t consumed_ = 0;
    bool ended_ = false;
    std::unique_ptr<int8_t[]> buffer_;
    size_t bufferedFrom_ = 0, bufferedTo_ = 0;
};

} // namespace vuz
