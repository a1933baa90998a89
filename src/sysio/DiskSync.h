#pragma once
// Writing that outlives a power cut, shared by the game's stores and the platform's stand-ins: a file's bytes
// written whole and flushed to the disk, and a folder's entries flushed after a name in it changed. Plain POSIX
// with no engine or platform types, so that every layer may use it; each caller words its own failures.

#include <string>
#include <string_view>

namespace sysio {

class DiskSync {
public:
    // Writes all of data to the open file, going on after a write that a signal cut short, then flushes the file
    // to the disk (a full disk may tell only then). 0, or the errno of the step that failed.
    static int writeAndFlush(int fd, std::string_view data);
    // Flushes the entries of the folder (names made, renamed or removed in it) to the disk: until then a power cut
    // can undo a rename into it. 0, or the errno of the step that failed.
    static int flushFolder(const std::string &folder);
    // Makes the file that, once written, is renamed over target: path, new and open for writing (fd), with the
    // mode target has, else the mode every new store gets (0644 less the umask), so that rewriting a file keeps
    // the mode it was given. 0, or the errno of the step that failed (EEXIST when path is there already).
    static int createReplacement(const std::string &path, const std::string &target, int &fd);
};

} // namespace sysio
