#include "vuz/utils/FileInputStream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vuz/utils/Exceptions.h"

namespace vuz {

FileInputStream::FileInputStream(const std::string &path) : path(path) {
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw IOException(path + " (" + std::strerror(errno) + ")");
    // A directory opens like a file here and fails only at the first read; refuse it now, as a name that is
    // not a readable file.
    struct stat info;
    if (fstat(fd_, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw IOException(path + " (" + std::strerror(EISDIR) + ")");
        }
        if (S_ISREG(info.st_mode)) length_ = static_cast<int64_t>(info.st_size);
        pipe_ = S_ISFIFO(info.st_mode);
    }
    // Opening without waiting lets a caller look at what the name holds (a device, a pipe with no writer yet)
    // and refuse it; reading it waits as a plain opening would.
    if (length_ < 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileInputStream::~FileInputStream() {
    if (fd_ >= 0) ::close(fd_);
}

size_t FileInputStream::readFile(int8_t *into, size_t size) {
    // A pipe opened before its writer reads as ended until one comes, where a plain opening would have waited
    // for it. Waiting for bytes or for a writer's end does the same (one that came and went has left its bytes).
    if (pipe_) {
        pollfd ready{fd_, POLLIN, 0};
        while (::poll(&ready, 1, -1) < 0)
            if (errno != EINTR) throw IOException(path + " (" + std::strerror(errno) + ")");
    }
    ssize_t n;
    do {
        n = ::read(fd_, into, std::min<size_t>(size, INT_MAX));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw IOException(path + " (" + std::strerror(errno) + ")");
    // A regular file gives fewer bytes than asked only at its end: no read is needed to see it.
    if (n == 0 || (length_ >= 0 && static_cast<size_t>(n) < size)) ended_ = true;
    return static_cast<size_t>(n);
}

int32_t FileInputStream::read(std::span<int8_t> buffer) {
    if (fd_ < 0) throw IOException("Stream Closed");
    if (buffer.empty()) return 0;
    // The count must fit the result.
    buffer = buffer.first(std::min<size_t>(buffer.size(), INT32_MAX));
    size_t done = 0;
    while (done < buffer.size()) {
        if (bufferedFrom_ < bufferedTo_) {
            size_t n = std::min(bufferedTo_ - bufferedFrom_, buffer.size() - done);
            std::memcpy(buffer.data() + done, buffer_.get() + bufferedFrom_, n);
            bufferedFrom_ += n;
            done += n;
            continue;
        }
        if (ended_) break;
        size_t wanted = buffer.size() - done;
        if (wanted >= BUFFER) {
            done += readFile(buffer.data() + done, wanted);
            continue;
        }
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<int8_t[]>(BUFFER);
        bufferedFrom_ = 0;
        bufferedTo_ = readFile(buffer_.get(), BUFFER);
    }
    if (done == 0) return -1;
    consumed_ += static_cast<int64_t>(done);
    return static_cast<int32_t>(done);
}

int32_t FileInputStream::available() {
    if (fd_ < 0) throw IOException("Stream Closed");
    int64_t left = length_ < 0 ? 0 : length_ - consumed_;
    return left <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
}

void FileInputStream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace vuz
