/*
 * Provides the steps for replacing a file durably: create the new file with the right mode, write
 * and flush its bytes, and flush the folder once the caller has renamed it.
 */
#include "sysio/DiskSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sysio {

int DiskSync::writeAndFlush(int fd, std::string_view data) {
    const char *next = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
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
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int DiskSync::createReplacement(const std::string &path, const std::string &target, int &fd) {
    // Created with the mode rather than changed to it, so that the umask applies to a new store.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    struct stat info;
    // With no regular file at the target, the mode from creation stands.
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    // Set explicitly because the umask would strip bits from a mode given to open.
    if (::fchmod(fd, info.st_mode & 07777) == 0) return 0;
    int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    fd = -1;
    return error;
}

} // namespace sysio
