#pragma once
// The file service: makes file handles of the five kinds. The platform layer implements it and publishes it in
// Vuz::files. Making a handle never touches the file system.

#include <array>
#include <string>
#include <string_view>

#include "vuz/utils/Object.h"

namespace vuz {

class FileHandle;

class Files {
public:
    // Where a handle's path is rooted and what it may do there.
    enum class FileType { Classpath, Internal, External, Absolute, Local };

    static std::array<FileType, 5> values() {
        return {FileType::Classpath, FileType::Internal, FileType::External, FileType::Absolute, FileType::Local};
    }
    // Looks a kind up by its exact name; any other name raises an argument error.
    static FileType valueOf(std::string_view name);
    static std::string_view nameOf(FileType type);

    virtual ~Files() = default;

    virtual Ref<FileHandle> getFileHandle(const std::string &path, FileType type) = 0;
    virtual Ref<FileHandle> classpath(const std::string &path) = 0;
    virtual Ref<FileHandle> internal(const std::string &path) = 0;
    virtual Ref<FileHandle> external(const std::string &path) = 0;
    virtual Ref<FileHandle> absolute(const std::string &path) = 0;
    virtual Ref<FileHandle> local(const std::string &path) = 0;
    // The External root, ending in "/".
    virtual std::string getExternalStoragePath() = 0;
    virtual bool isExternalStorageAvailable() = 0;
    // The Local root, ending in "/".
    virtual std::string getLocalStoragePath() = 0;
    virtual bool isLocalStorageAvailable() = 0;
};

} // namespace vuz
