#pragma once
// Reading a file the game keeps (a store, a saved run, a score list) whole, safely whatever stands under its
// name: only a regular file is read, never more than a bound, and a failure comes back with the system's reason
// instead of an exception. A pipe does not block the opening, a device is not read at all, a folder is not
// mistaken for an empty file. Plain POSIX like DiskSync, so that every layer may use it; each caller words its own
// lines.

#include <cstdint>
#include <string>

namespace sysio {

class RegularFile {
public:
    // What a store may hold: far above any real one, far below what would take the game down to read.
    static constexpr int64_t MAX_STORE_BYTES = int64_t(64) << 20;

    // What a read found.
    struct Read {
        // The file's bytes, when it was read.
        std::string bytes;
        // Empty when the file was read; else why not: the system's reason ("No such file or directory", "Is a
        // directory", "Permission denied", ...), or "Not a regular file (a pipe)" and the like, or the bound.
        std::string failure;
        // The errno behind the failure when the system gave one (EISDIR for a folder), else 0.
        int error = 0;
        // There is nothing under the name (the failure is the system's "No such file or directory", or "Not a
        // directory" for a path through a file).
        bool missing = false;

        bool ok() const { return failure.empty(); }
    };

    // Reads the whole file when it is a regular file of at most maxBytes.
    static Read read(const std::string &path, int64_t maxBytes = MAX_STORE_BYTES);
    // Whether read would take the file, without reading it: opens it, checks its kind and size, closes it.
    static Read check(const std::string &path, int64_t maxBytes = MAX_STORE_BYTES);
};

} // namespace sysio
