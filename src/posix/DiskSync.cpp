/*
 * Writes a whole buffer to a descriptor and flushes it, and flushes a folder through a descriptor
 * opened just for that. Failures come back as errno values, with 0 for success.
 */
#include "posix/DiskSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace sysio {

int DiskSync::writeAndFlush(int fd, std::string_view data) {
    const char *next = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

int DiskSync::flushFolder(const std::string &folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // The error is taken before the close, which may change errno.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace sysio
