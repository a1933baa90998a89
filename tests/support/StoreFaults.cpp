/*
 * Puts one kind of fault under a store's path and later tells whether it still stands there. The
 * constructor and unchanged() switch on the same fault value, so a new kind needs a case in both,
 * as well as in the name and reason tables. Only the two faults made of text fill text_, which
 * unchanged() compares byte for byte. Links are examined themselves and not followed, so a store
 * that replaced one with a regular file is noticed.
 */
#include "support/StoreFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vuz::test {

namespace fs = std::filesystem;

namespace {
// Opened and checked, a regular file of no size; read from its start, an I/O error.
const char *const READ_ERROR_TARGET = "/proc/self/mem";
} // namespace

const char *StoreFaults::nameOf(StoreFault fault) {
    switch (fault) {
    case StoreFault::Folder:
        return "Folder";
    case StoreFault::Pipe:
        return "Pipe";
    case StoreFault::EndlessDevice:
        return "EndlessDevice";
    case StoreFault::Unreadable:
        return "Unreadable";
    case StoreFault::ReadError:
        return "ReadError";
    case StoreFault::CutShort:
        return "CutShort";
    }
    // Reached only by a value outside the enumeration, since every case returns.
    return "?";
}

std::string StoreFaults::reasonOf(StoreFault fault) {
    switch (fault) {
    case StoreFault::Folder:
        return "Is a directory";
    case StoreFault::Pipe:
        return "Not a regular file (a pipe)";
    case StoreFault::EndlessDevice:
        return "Not a regular file (a device)";
    case StoreFault::Unreadable:
        return "Permission denied";
    case StoreFault::ReadError:
        return "Input/output error";
    case StoreFault::CutShort:
        // A shortened file reads without a system error, so there is no reason to quote.
        return "";
    }
    return "";
}

fs::perms StoreFaults::newFileMode(const fs::path &folder) {
    fs::path probe = folder / ".mode-probe";
    // O_EXCL refuses a probe that already exists, so the mode seen is that of a file made just
    // now. With a umask of 027, for example, 0644 comes out as 0640.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot make " + probe.string());
    ::close(fd);
    fs::perms mode = modeOf(probe);
    fs::remove(probe);
    return mode;
}

fs::perms StoreFaults::modeOf(const fs::path &file) {
    return fs::status(file).permissions();
}

StoreFaults::StoreFaults(StoreFault fault, const fs::path &path, const std::string &intact)
    : fault_(fault), path_(path) {
    fs::create_directories(path.parent_path());
    switch (fault) {
    case StoreFault::Folder:
        // The inner folder keeps the path from being an empty directory, which a plain remove
        // could delete, and gives unchanged() something to look for.
        fs::create_directories(path / "inside");
        break;
    case StoreFault::Pipe:
        if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        break;
    case StoreFault::EndlessDevice:
        fs::create_symlink("/dev/zero", path);
        break;
    case StoreFault::ReadError:
        fs::create_symlink(READ_ERROR_TARGET, path);
        break;
    case StoreFault::Unreadable:
    case StoreFault::CutShort:
        // Integer division rounds down: an intact text of 9 bytes leaves the first 4.
        text_ = fault == StoreFault::Unreadable ? intact : intact.substr(0, intact.size() / 2);
        // The temporary stream closes at the end of this statement, so the text is written before
        // the file is made unreadable.
        std::ofstream(path, std::ios::binary) << text_;
        if (fault == StoreFault::Unreadable) unreadable_ = std::make_unique<UnreadableFile>(path);
        break;
    }
}

bool StoreFaults::unchanged() {
    unreadable_.reset();
    std::error_code error;
    switch (fault_) {
    case StoreFault::Folder:
        return fs::is_directory(path_ / "inside", error);
    case StoreFault::Pipe:
        return fs::symlink_status(path_, error).type() == fs::file_type::fifo;
    case StoreFault::EndlessDevice:
        return fs::is_symlink(path_, error) && fs::read_symlink(path_, error) == "/dev/zero";
    case StoreFault::ReadError:
        return fs::is_symlink(path_, error) && fs::read_symlink(path_, error) == READ_ERROR_TARGET;
    case StoreFault::Unreadable:
    case StoreFault::CutShort: {
        // The type is checked before opening, since opening a pipe to read could block and a link
        // would lead to another file.
        if (fs::symlink_status(path_, error).type() != fs::file_type::regular) return false;
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}) == text_;
    }
    }
    return false;
}

} // namespace vuz::test
