#pragma once
// A file handle that resolves its path against the file service's roots; its children, siblings and parents
// are of its kind and resolve the same way.

#include <memory>

#include "backends/ios/IOSFiles.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

class IOSFileHandle : public FileHandle {
public:
    IOSFileHandle(const std::string &path, Files::FileType type, std::shared_ptr<const IOSFiles::Roots> roots)
        : FileHandle(path, type), roots_(std::move(roots)) {}
    IOSFileHandle(const File &file, Files::FileType type, std::shared_ptr<const IOSFiles::Roots> roots)
        : FileHandle(file, type), roots_(std::move(roots)) {}

    // Internal, External and Local paths joined to their root; Classpath and Absolute ones as they are.
    File file() const override;
    Ref<FileHandle> child(const std::string &name) const override;
    // Refuses the root of every kind with "Cannot get the sibling of the root.".
    Ref<FileHandle> sibling(const std::string &name) const override;
    // The root of the kind ("/" for Absolute) above a path of one component.
    Ref<FileHandle> parent() const override;

private:
    std::shared_ptr<const IOSFiles::Roots> roots_;
};

} // namespace vuz
