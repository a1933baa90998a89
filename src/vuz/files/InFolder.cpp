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

bool judgedInFolder(const FileHandle &folder, const std::string &name) {
    const std::filesystem::path path(name);
    if (path.has_root_path()) return false;
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") return false;
    // Class-path resources have no links.
    if (folder.type() == Files::FileType::Classpath) return true;
    std::error_code error;
    const std::filesystem::path base = realPathOf(folder, error);
    const std::filesystem::path target = error ? base : realPathOf(*folder.child(name), error);
    return !error && std::mismatch(base.begin(), base.end(), target.begin(), target.end()).first == base.end();
}

} // namespace

Ref<FileHandle> folderOf(const FileHandle &file) {
    if (file.type() == Files::FileType::Absolute && !file.file().getParent()) return make<FileHandle>(std::string());
    return file.parent();
}

bool staysInFolder(const FileHandle &folder, const std::string &name) {
    if (name.find('\0') != std::string::npos) return false;
    // A name is opened as written, where "\" is a plain character, but a handle's path turns "\" into "/" and
    // some readers pass that path on: the name stays only if it stays read either way.
    std::string separated = name;
    std::replace(separated.begin(), separated.end(), '\\', '/');
    return judgedInFolder(folder, name) && (separated == name || judgedInFolder(folder, separated));
}

} // namespace vuz
