#pragma once
// The engine's file service on the phone: Internal files are the bundle's assets, Local files the game's own
// under HOME/Library/local/, External files HOME/Documents/, Absolute paths as given. The roots are read when
// the service is made (HOME from the environment, the bundle from the system), and both writable folders exist
// from then on.

#include <memory>
#include <string>

#include "vuz/Files.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IOSFiles : public Object, public Files {
public:
    // The folders behind the kinds; the external and local ones end with "/".
    struct Roots {
        std::string appDir;
        std::string externalPath;
        std::string localPath;
        std::string internalPath;
    };

    IOSFiles();

    Ref<FileHandle> getFileHandle(const std::string &path, FileType type) override;
    Ref<FileHandle> classpath(const std::string &path) override { return getFileHandle(path, FileType::Classpath); }
    Ref<FileHandle> internal(const std::string &path) override { return getFileHandle(path, FileType::Internal); }
    Ref<FileHandle> external(const std::string &path) override { return getFileHandle(path, FileType::External); }
    Ref<FileHandle> absolute(const std::string &path) override { return getFileHandle(path, FileType::Absolute); }
    Ref<FileHandle> local(const std::string &path) override { return getFileHandle(path, FileType::Local); }
    std::string getExternalStoragePath() override { return roots_->externalPath; }
    bool isExternalStorageAvailable() override { return true; }
    std::string getLocalStoragePath() override { return roots_->localPath; }
    bool isLocalStorageAvailable() override { return true; }

    const Roots &roots() const { return *roots_; }
    // The application's folder: HOME, or the working directory when HOME is not set.
    static std::string homeDirectory();

private:
    std::shared_ptr<const Roots> roots_;
};

} // namespace vuz
