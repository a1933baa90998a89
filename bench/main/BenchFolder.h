#pragma once
// The folder of a benchmark program's files under the temporary folder, made on first use and removed with
// everything in it when the program ends: the path and its removal are one object, so the removal never runs
// before the path is made nor after it is gone.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

// "<name>-<process id>" under the temporary folder; the name of the first call holds for the program.
inline const std::filesystem::path &runFolder(const std::string &name) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(const std::string &name)
            : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder made(name);
    return made.path;
}

} // namespace bench
