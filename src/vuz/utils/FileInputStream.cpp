#include "vuz/utils/FileInputStream.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "vuz/utils/Exceptions.h"

namespace vuz {

FileInputStream::FileInputStream(const std::string &path) : path(path), file(std::fopen(path.c_str(), "rb")) {
    if (!file) throw IOException(path + " (" + std::strerror(errno) + ")");
    // A directory opens like a file here and fails only at the first read; refuse it now, as a name that is
    // not a readable file.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        file = nullptr;
        throw IOException(path + " (" + std::strerror(EISDIR) + ")");
    }
}

FileInputStream::~FileInputStream() {
    if (file) std::fclose(file);
}

int32_t FileInputStream::read(std::span<int8_t> buffer) {
    if (!file) throw IOException("Stream Closed");
    if (buffer.empty()) return 0;
    size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    if (n == 0) {
        if (std::ferror(file)) throw IOException(path + " (" + std::strerror(errno) + ")");
        return -1;
    }
    return static_cast<int32_t>(n);
}

int32_t FileInputStream::available() {
    if (!file) throw IOException("Stream Closed");
    struct stat info;
    long at = std::ftell(file);
    if (fstat(fileno(file), &info) != 0 || at < 0 || !S_ISREG(info.st_mode)) return 0;
    int64_t left = static_cast<int64_t>(info.st_size) - at;
    return left <= 0 ? 0 : static_cast<int32_t>(left > INT32_MAX ? INT32_MAX : left);
}

void FileInputStream::close() {
    if (file) std::fclose(file);
    file = nullptr;
}

} // namespace vuz
