#pragma once
// What can stand under a store's name in place of the file it wrote, for the tables of the stores' tests: each
// fault made in place of a path, the reason a read gives for it, and whether the file is kept as it was (every
// fault but a file cut short, which was read and does not parse). A read error is a file that opens as a regular
// one and fails only as it is read, with an I/O error, as a failing disk does: a link to the reading process's
// own memory file, whose first page is never mapped.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/UnreadableFile.h"

namespace vuz::test {

enum class StoreFault { Folder, Pipe, EndlessDevice, Unreadable, ReadError, CutShort };

class StoreFaults {
public:
    static constexpr StoreFault ALL[] = {StoreFault::Folder,     StoreFault::Pipe,      StoreFault::EndlessDevice,
                                         StoreFault::Unreadable, StoreFault::ReadError, StoreFault::CutShort};

    static const char *nameOf(StoreFault fault);
    // The system's reason a read of the fault gives, as the stores' lines quote it; empty for a file cut short.
    static std::string reasonOf(StoreFault fault);
    static bool leftInPlace(StoreFault fault) { return fault != StoreFault::CutShort; }
    // The mode a new store file gets, 0644 less the umask, as a file made so in the folder shows.
    static std::filesystem::perms newFileMode(const std::filesystem::path &folder);
    // The file's mode.
    static std::filesystem::perms modeOf(const std::filesystem::path &file);

    // Puts the fault under path: a folder, a pipe, a link to /dev/zero, the intact text that cannot be read
    // (while unreadable() lives), a link to /proc/self/mem, or the first half of the intact text.
    StoreFaults(StoreFault fault, const std::filesystem::path &path, const std::string &intact);
    StoreFaults(const StoreFaults &) = delete;
    StoreFaults &operator=(const StoreFaults &) = delete;

    // The text of a file made unreadable or cut short.
    const std::string &text() const { return text_; }
    // Whether what stands under the path is still the fault as it was made (the same kind, the same text); ends
    // the unreadable file's restriction first, so that it can be read back.
    bool unchanged();

private:
    StoreFault fault_;
    std::filesystem::path path_;
    std::string text_;
    std::unique_ptr<UnreadableFile> unreadable_;
};

} // namespace vuz::test
