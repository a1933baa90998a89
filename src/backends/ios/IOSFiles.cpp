/*
 * Works out the root folders once, creates the two writable ones and gives every handle the same
 * shared, read-only set of roots.
 */
#include "backends/ios/IOSFiles.h"

#include <cstdlib>

#include "backends/ios/IOSFileHandle.h"
#include "platform/Foundation/NSBundle.h"

namespace vuz {

std::string IOSFiles::homeDirectory() {
    const char *home = std::getenv("HOME");
    // An empty HOME counts as not set.
    return home != nullptr && *home != 0 ? home : ".";
}

IOSFiles::IOSFiles() {
    auto roots = std::make_shared<Roots>();
    roots->appDir = homeDirectory();
    roots->externalPath = roots->appDir + "/Documents/";
    roots->localPath = roots->appDir + "/Library/local/";
    roots->internalPath = platform::NSBundle::mainBundle().bundlePath();
    roots_ = roots;
    // Plain handles serve here because these paths already contain their root; an External handle
    // would join it a second time.
    make<FileHandle>(roots_->externalPath)->mkdirs();
    make<FileHandle>(roots_->localPath)->mkdirs();
}

Ref<FileHandle> IOSFiles::getFileHandle(const std::string &path, FileType type) {
    return make<IOSFileHandle>(path, type, roots_);
}

} // namespace vuz
