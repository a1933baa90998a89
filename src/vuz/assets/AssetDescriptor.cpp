/*
 * Builds a load request from a name or from a file already found, and guards the one member that
 * changes later, the resolved file.
 */
#include "vuz/assets/AssetDescriptor.h"

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

AssetDescriptor::AssetDescriptor(std::string fileName, const Class *type, Ref<AssetLoaderParameters> params)
    : fileName(std::move(fileName)), type(type), params(std::move(params)) {}

// The file is dereferenced for its path, so it must not be null.
AssetDescriptor::AssetDescriptor(const Ref<FileHandle> &file, const Class *type, Ref<AssetLoaderParameters> params)
    : fileName(file->path()), type(type), params(std::move(params)), file_(file) {}

Ref<FileHandle> AssetDescriptor::getFile() const {
    std::lock_guard lock(fileLock_);
    return file_;
}

void AssetDescriptor::setFile(Ref<FileHandle> file) {
    std::lock_guard lock(fileLock_);
    file_ = std::move(file);
}

// A null type is allowed and gives, for example, "a.png, null".
std::string AssetDescriptor::toString() const {
    return fileName + ", " + (type ? type->getName() : "null");
}

} // namespace vuz
