#include "vuz/files/InFolder.h"

#include <algorithm>
#include <filesystem>

#include "vuz/files/FileHandle.h"

namespace vuz {

namespace {

std::filesystem::path realPathOf(const FileHandle &file, std::error_code &error) {
    // The empty path (the folder of a file named without one) is the current folder.
    const std::string path = file.file().getPath();
    const std::filesystem::path absolute = std::filesystem::absolute(path.empty() ? "." : path, error);
    return error ? absolute : std::filesystem::weakly_canonical(absolute, error);
}

} // namespace

bool staysInFolder(const FileHandle &folder, const std::string &name) {
    // Handles' paths turn "\" into "/", so a name written with either separator is judged as one with "/".
    std::string separated = name;
    std::replace(separated.begin(), separated.end(), '\\', '/');
    const std::filesystem::path path(separated);
    if (path.has_root_path()) return false;
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return false;
    // Class-path resources have no links.
    if (folder.type() == Files::FileType::Classpath) return true;
    std::error_code error;
    const std::filesystem::path base = realPathOf(folder, error);
    const std::filesystem::path target = error ? base : realPathOf(*folder.child(separated), error);
    return !error && std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first == base.end();
}

} // namespace vuz
