#pragma once
// The steps the game's own stores (the saved run, the score list) take on their files: replacing a file's text
// so that a crash, a kill or a power cut leaves either the old text or the new one, and setting a damaged file
// aside beside it without losing one set aside before.

#include <string>

namespace vuz {
class FileHandle;
} // namespace vuz

namespace zerel {

class StoreFile {
public:
    // What a damaged file is renamed to: its name with this suffix, then a count from 1 when that is taken.
    static constexpr const char *SET_ASIDE_SUFFIX = ".bad";

    // Reads the whole file when it is a regular file within the stores' bound, into text (decoded from UTF-8 as
    // the file readers decode it: a malformed sequence reads as U+FFFD). False when it is not read: failure is then
    // empty when there is no file, else the system's reason (a folder, a pipe, a device, no permission, an I/O error,
    // over the bound). A file there that could not be read is not written over (replace) nor removed (remove) by
    // this process until a later read of it succeeds: a fault that shows only as it is read (an I/O error) passes
    // any check made without reading.
    static bool read(const vuz::FileHandle &file, std::string &text, std::string &failure);
    // Writes the text to the file's sibling named with temporarySuffix, flushes it to the disk, renames it over
    // the file and flushes the folder (syncFolder). The file keeps the mode it had; a new one gets 0644 less the
    // umask. A step up to the rename that fails removes the temporary file and raises an I/O error with the
    // system's reason; a failed rename says "could not replace <path>" (as it does for a folder under the name).
    // Anything else there that cannot be read, or that read could not read, is not written over, which would lose
    // it: "will not write over <path>, which cannot be read: <reason>".
    static void replace(const vuz::FileHandle &file, const std::string &text, const std::string &temporarySuffix);
    // Removes the file; false when there was none, or when it is one that read could not read (then it stays).
    static bool remove(const vuz::FileHandle &file);
    // Flushes the entries of the file's folder (names made, renamed or removed in it) to the disk: until then a
    // power cut can undo a rename. A failure is logged with the system's reason and raises nothing, since the
    // files themselves are in place.
    static void syncFolder(const vuz::FileHandle &file);
    // Renames the file, or the sibling it is kept under for now (from), to the first free set-aside name of the
    // file; what became of it, for the log line: "set aside as <name>", or "could not set it aside: <reason>".
    static std::string setAside(const vuz::FileHandle &file);
    static std::string setAside(const vuz::FileHandle &file, const vuz::FileHandle &from);
};

} // namespace zerel
