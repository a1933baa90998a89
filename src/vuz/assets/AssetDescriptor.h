#pragma once
// One request for an asset: its file name (the key the manager stores it under), its type, the loader's
// parameters, and the file once resolved.

#include <mutex>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class AssetLoaderParameters;
class Class;
class FileHandle;

class AssetDescriptor : public Object {
public:
    const std::string fileName;
    const Class *const type;
    const Ref<AssetLoaderParameters> params;

    // A request by name; the loader's resolver finds the file later.
    AssetDescriptor(std::string fileName, const Class *type, Ref<AssetLoaderParameters> params = nullptr);
    // A request for a file already found (the name is its "/"-separated path); never resolved again.
    AssetDescriptor(const Ref<FileHandle> &file, const Class *type, Ref<AssetLoaderParameters> params = nullptr);

    // The resolved file, or null; the worker and the driving thread may both resolve it.
    Ref<FileHandle> getFile() const;
    void setFile(Ref<FileHandle> file);

    // The file name, ", " and the type's full name.
    std::string toString() const override;

private:
    mutable std::mutex fileLock_;
    Ref<FileHandle> file_;
};

} // namespace vuz
