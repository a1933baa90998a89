/*
 * Joins a path to its root only when file() is called, while derived handles carry on the same
 * kind and the same shared roots.
 */
#include "backends/ios/IOSFileHandle.h"

namespace vuz {

File IOSFileHandle::file() const {
    switch (type_) {
    case Files::FileType::Internal:
        return File(File(roots_->internalPath), file_.getPath());
    case Files::FileType::External:
        return File(File(roots_->externalPath), file_.getPath());
    case Files::FileType::Local:
        // With HOME set to "/h", the Local path "save/a.txt" becomes
        // "/h/Library/local/save/a.txt".
        return File(File(roots_->localPath), file_.getPath());
    default:
        return file_;
    }
}

Ref<FileHandle> IOSFileHandle::child(const std::string &name) const {
    return make<IOSFileHandle>(childFile(name), type_, roots_);
}

Ref<FileHandle> IOSFileHandle::sibling(const std::string &name) const {
    return make<IOSFileHandle>(siblingFile(name), type_, roots_);
}

Ref<FileHandle> IOSFileHandle::parent() const {
    return make<IOSFileHandle>(parentFile(), type_, roots_);
}

} // namespace vuz
