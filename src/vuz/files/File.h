#pragma once
// A path on the file system with "/" separators, normalised when made (runs of "/" folded into one, no
// trailing "/" except for the root "/"), and the queries and changes that file handles make through it.
// Making or joining paths never touches the file system.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuz {

class File {
public:
    // Construction
    File() = default;
    explicit File(std::string_view path);
    // The name alone when the parent path is empty, the parent alone when the name is empty, else both joined
    // by one "/".
    File(const File &parent, std::string_view name);
    File(std::string_view parent, std::string_view name) : File(File(parent), name) {}

    // Path queries
    const std::string &getPath() const { return path_; }
    // The text after the last "/", or the whole path without one.
    std::string getName() const;
    // None when the path has no "/" or is "/"; "/" when its only "/" is the first character; else the text
    // before the last "/".
    std::optional<std::string> getParent() const;
    bool isAbsolute() const { return !path_.empty() && path_[0] == '/'; }
    bool operator==(const File &other) const { return path_ == other.path_; }

    // File system queries; none raises for a missing path.
    bool exists() const;
    // Follows symbolic links.
    bool isDirectory() const;
    // The length in bytes; 0 when missing.
    int64_t length() const;
    // Milliseconds since the epoch; 0 when missing.
    int64_t lastModified() const;
    // The entry names in the order the system lists them; none when this is no directory or cannot be listed.
    std::optional<std::vector<std::string>> list() const;

    // File system changes; each reports whether it succeeded.
    bool mkdirs() const;
    // Deletes a file, a symbolic link or an empty directory.
    bool delete_() const;
    bool renameTo(const File &dest) const;

private:
    std::string path_;
};

// Chooses files by their path, or by their directory and name.
using FileFilter = std::function<bool(const File &file)>;
using FilenameFilter = std::function<bool(const File &dir, const std::string &name)>;

} // namespace vuz
