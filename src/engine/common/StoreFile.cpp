#include "engine/common/StoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/common/KillPoint.h"
#include "engine/common/L.h"
#include "posix/DiskSync.h"
#include "vuz/files/File.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

std::string storeFileReason() {
    return std::strerror(errno);
}

// The first of <path>.bad, <path>.bad.1, <path>.bad.2, ... that does not exist.
vuz::File freeAsideFile(const vuz::File &file) {
    const std::string base = file.getPath() + StoreFile::SET_ASIDE_SUFFIX;
    vuz::File aside(base);
    for (int32_t count = 1; aside.exists(); count++)
        aside = vuz::File(base + "." + vuz::toText(count));
    return aside;
}

} // namespace

void StoreFile::replace(const vuz::FileHandle &file, const std::string &text, const std::string &temporarySuffix) {
    const vuz::File target = file.file();
    const vuz::File temporary(target.getPath() + temporarySuffix);
    if (auto parent = target.getParent()) vuz::File(*parent).mkdirs();
    int fd = ::open(temporary.getPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw vuz::IOException("could not write " + temporary.getPath() + ": " + storeFileReason());
    // Flushed before the rename: renamed first, a power cut could leave the new name on an empty file.
    const int error = sysio::DiskSync::writeAndFlush(fd, text);
    bool written = error == 0;
    std::string reason = written ? "" : std::strerror(error);
    if (::close(fd) != 0 && written) {
        written = false;
        reason = storeFileReason();
    }
    if (!written) {
        temporary.delete_();
        throw vuz::IOException("could not write " + temporary.getPath() + ": " + reason);
    }
    ZEREL_KILL_POINT(target.getName(), "written");
    if (!temporary.renameTo(target)) {
        reason = storeFileReason();
        temporary.delete_();
        throw vuz::IOException("could not replace " + target.getPath() + ": " + reason);
    }
    ZEREL_KILL_POINT(target.getName(), "replaced");
    syncFolder(file);
}

void StoreFile::syncFolder(const vuz::FileHandle &file) {
    const std::string folder = file.file().getParent().value_or(".");
    if (int error = sysio::DiskSync::flushFolder(folder))
        L::errorTagged("StoreFile", "could not flush the folder " + folder + " to the disk: " + std::strerror(error));
}

std::string StoreFile::setAside(const vuz::FileHandle &file) {
    return setAside(file, file);
}

std::string StoreFile::setAside(const vuz::FileHandle &file, const vuz::FileHandle &from) {
    const vuz::File aside = freeAsideFile(file.file());
    if (!from.file().renameTo(aside)) return "could not set it aside: " + storeFileReason();
    ZEREL_KILL_POINT(file.name(), "set-aside");
    return "set aside as " + aside.getName();
}

} // namespace zerel
