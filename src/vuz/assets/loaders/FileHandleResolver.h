#pragma once

#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class FileHandle;

// Turns an asset's file name into the file the loaders read.
class FileHandleResolver {
public:
    virtual ~FileHandleResolver() = default;
    virtual Ref<FileHandle> resolve(const std::string &fileName) = 0;
};

} // namespace vuz
