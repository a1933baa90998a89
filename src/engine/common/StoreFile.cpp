#include "engine/common/StoreFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "engine/common/KillPoint.h"
#include "engine/common/L.h"
#include "sysio/DiskSync.h"
#include "sysio/RegularFile.h"
#include "vuz/files/File.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/StreamUtils.h"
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

// The files read could not read, by path, with the reason: nothing writes over them while they are out of reach.
std::map<std::string, std::string> &unreadFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

const std::string *unreadReason(const std::string &path) {
    auto found = unreadFiles().find(path);
    return found == unreadFiles().end() ? nullptr : &found->second;
}

} // namespace

void StoreFile::replace(const vuz::FileHandle &file, const std::string &text, const std::string &temporarySuffix) {
    const vuz::File target = file.file();
    const vuz::File temporary(target.getPath() + temporarySuffix);
    if (const std::string *reason = unreadReason(target.getPath()))
        throw vuz::IOException("will not write over " + target.getPath() + ", which cannot be read: " + *reason);
    // A folder under the name cannot be replaced (the rename fails and says so); anything else is.
    if (sysio::RegularFile::Read found = sysio::RegularFile::check(target.getPath());
        !found.ok() && !found.missing && found.error != EISDIR)
        throw vuz::IOException("will not write over " + target.getPath() + ", which cannot be read: " + found.failure);
    if (auto parent = target.getParent()) vuz::File(*parent).mkdirs();
    // A leftover of a write cut short holds nothing to keep, and made anew the temporary file takes the mode.
    ::unlink(temporary.getPath().c_str());
    int fd = -1;
    if (int error = sysio::DiskSync::createReplacement(temporary.getPath(), target.getPath(), fd))
        throw vuz::IOException("could not write " + temporary.getPath() + ": " + std::strerror(error));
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

bool StoreFile::read(const vuz::FileHandle &file, std::string &text, std::string &failure) {
    const std::string path = file.file().getPath();
    sysio::RegularFile::Read found = sysio::RegularFile::read(path);
    failure = found.missing ? "" : found.failure;
    // A folder under the name is left to the rename, which cannot replace it and says so.
    if (failure.empty() || found.error == EISDIR)
        unreadFiles().erase(path);
    else
        unreadFiles().insert_or_assign(path, failure);
    if (!found.ok()) return false;
    vuz::ByteArrayInputStream bytes(std::vector<int8_t>(found.bytes.begin(), found.bytes.end()));
    text = vuz::StreamUtils::copyStreamToString(bytes, static_cast<int32_t>(found.bytes.size()), std::nullopt);
    return true;
}

bool StoreFile::remove(const vuz::FileHandle &file) {
    if (unreadReason(file.file().getPath())) return false;
    const bool removed = file.file().delete_();
    if (removed) ZEREL_KILL_POINT(file.name(), "removed");
    return removed;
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
