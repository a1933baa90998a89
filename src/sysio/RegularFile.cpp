#include "sysio/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sysio {

namespace {

RegularFile::Read failed(int error) {
    RegularFile::Read read;
    read.failure = std::strerror(error);
    read.error = error;
    // A part of the path that is no folder leaves nothing under the name either.
    read.missing = error == ENOENT || error == ENOTDIR;
    return read;
}

RegularFile::Read refused(std::string why) {
    RegularFile::Read read;
    read.failure = std::move(why);
    return read;
}

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of another kind";
}

std::string overBound(int64_t maxBytes) {
    return "Larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Opens the file for reading and checks that read may take it: fd, or -1 with why not in refusal.
int openChecked(const std::string &path, int64_t maxBytes, RegularFile::Read &refusal, int64_t &size) {
    // Non-blocking: opening a pipe with no writer would otherwise wait forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        refusal = failed(errno);
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        refusal = failed(errno);
    } else if (S_ISDIR(info.st_mode)) {
        refusal = failed(EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        refusal = refused("Not a regular file (" + kindOf(info.st_mode) + ")");
    } else if (info.st_size > maxBytes) {
        refusal = refused(overBound(maxBytes));
    } else {
        size = info.st_size;
        return fd;
    }
    ::close(fd);
    return -1;
}

} // namespace

RegularFile::Read RegularFile::read(const std::string &path, int64_t maxBytes) {
    Read result;
    int64_t size = 0;
    int fd = openChecked(path, maxBytes, result, size);
    if (fd < 0) return result;
    result.bytes.reserve(static_cast<size_t>(size));
    char buffer[16384];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result = failed(errno);
            break;
        }
        if (count == 0) break;
        // The file may grow while it is read.
        if (static_cast<int64_t>(result.bytes.size()) + count > maxBytes) {
            result = refused(overBound(maxBytes));
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return result;
}

RegularFile::Read RegularFile::check(const std::string &path, int64_t maxBytes) {
    Read result;
    int64_t size = 0;
    int fd = openChecked(path, maxBytes, result, size);
    if (fd >= 0) ::close(fd);
    return result;
}

} // namespace sysio
