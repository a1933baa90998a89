#pragma once
// A file service for tests whose Internal, Local and External folders and class-path resources live in one
// fresh temporary folder. While alive it is installed in Vuz::files and as the class-path resource folder.

#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "vuz/Files.h"
#include "vuz/files/FileHandle.h"

namespace vuz::test {

class TempFiles : public Files {
public:
    // A handle rooting Internal and Local paths in the service's folders, as a platform's handle does.
    class Handle : public FileHandle {
    public:
        Handle(const std::string &path, FileType type, const TempFiles &files);
        Handle(const File &file, FileType type, const TempFiles &files);
        File file() const override;
        Ref<FileHandle> child(const std::string &name) const override;
        Ref<FileHandle> sibling(const std::string &name) const override;
        Ref<FileHandle> parent() const override;

    private:
        const TempFiles &files_;
    };

    TempFiles();
    ~TempFiles() override;
    TempFiles(const TempFiles &) = delete;
    TempFiles &operator=(const TempFiles &) = delete;

    Ref<FileHandle> getFileHandle(const std::string &path, FileType type) override;
    Ref<FileHandle> classpath(const std::string &path) override { return getFileHandle(path, FileType::Classpath); }
    Ref<FileHandle> internal(const std::string &path) override { return getFileHandle(path, FileType::Internal); }
    Ref<FileHandle> external(const std::string &path) override { return getFileHandle(path, FileType::External); }
    Ref<FileHandle> absolute(const std::string &path) override { return getFileHandle(path, FileType::Absolute); }
    Ref<FileHandle> local(const std::string &path) override { return getFileHandle(path, FileType::Local); }
    std::string getExternalStoragePath() override { return external_.string() + "/"; }
    bool isExternalStorageAvailable() override { return true; }
    std::string getLocalStoragePath() override { return local_.string() + "/"; }
    bool isLocalStorageAvailable() override { return true; }

    // The folders behind the kinds, and the folder of the class-path resources.
    const std::filesystem::path &internalRoot() const { return internal_; }
    const std::filesystem::path &localRoot() const { return local_; }
    const std::filesystem::path &externalRoot() const { return external_; }
    const std::filesystem::path &classpathRoot() const { return classpath_; }
    // A scratch folder beside them for Absolute files.
    const std::filesystem::path &absoluteRoot() const { return absolute_; }

    // Writes a file (making its folders) under one of the roots, for setting up a test.
    static void put(const std::filesystem::path &path, const std::string &content);

private:
    TempDir dir_;
    std::filesystem::path internal_, local_, external_, classpath_, absolute_;
    Files *previousFiles_;
    std::string previousResources_;
};

} // namespace vuz::test
