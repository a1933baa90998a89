/*
 * Holds a normalised path and asks the system afresh at each query, so nothing is cached and two
 * calls may differ. Both constructors send their text through normalise, so the other methods can
 * count on single separators. Failed system calls come back as false, 0 or none, while a NUL in a
 * path throws.
 */
#include "vuz/files/File.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

std::string normalise(std::string_view path) {
    // The system would open the part before a NUL while the name and extension are read from the whole path.
    if (path.find('\0') != std::string_view::npos) throw ArgumentException("Path contains a NUL character");
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Together with the trim below, "a//b/" becomes "a/b", and "//" becomes "/".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

} // namespace

File::File(std::string_view path) : path_(normalise(path)) {}

File::File(const File &parent, std::string_view name) {
    if (parent.path_.empty()) {
        path_ = normalise(name);
    } else if (name.empty()) {
        path_ = parent.path_;
    } else {
        std::string joined = parent.path_;
        // Neither string is empty here, as back and front require. A name that starts with "/"
        // still lands below the parent: "a" and "/b" give "a/b".
        if (joined.back() != '/' && name.front() != '/') joined += '/';
        joined += name;
        path_ = normalise(joined);
    }
}

std::string File::getName() const {
    size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::optional<std::string> File::getParent() const {
    size_t slash = path_.rfind('/');
    if (slash == std::string::npos || path_ == "/") return std::nullopt;
    if (slash == 0) return "/";
    return path_.substr(0, slash);
}

bool File::exists() const {
    struct stat info;
    return ::stat(path_.c_str(), &info) == 0;
}

bool File::isDirectory() const {
    struct stat info;
    return ::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int64_t File::length() const {
    struct stat info;
    return ::stat(path_.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

int64_t File::lastModified() const {
    struct stat info;
    if (::stat(path_.c_str(), &info) != 0) return 0;
    // 5 seconds and 250000000 nanoseconds give 5250.
    return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
}

std::optional<std::vector<std::string>> File::list() const {
    std::error_code error;
    std::filesystem::directory_iterator it(path_, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    while (it != std::filesystem::directory_iterator()) {
        names.push_back(it->path().filename().string());
        it.increment(error);
        // A failure half way drops the names read so far, so a partial listing is not mistaken for
        // a whole one.
        if (error) return std::nullopt;
    }
    return names;
}

bool File::mkdirs() const {
    std::error_code error;
    // True only when a directory was made; one that already exists gives false.
    return std::filesystem::create_directories(path_, error);
}

bool File::delete_() const {
    return std::remove(path_.c_str()) == 0;
}

bool File::renameTo(const File &dest) const {
    // The system cannot rename across file systems and then gives false; FileHandle::moveTo goes
    // on to copy instead.
    return std::rename(path_.c_str(), dest.path_.c_str()) == 0;
}

} // namespace vuz
