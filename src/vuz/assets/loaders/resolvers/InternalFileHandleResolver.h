#pragma once
// Maps asset names to the application's own read-only (Internal) files.

#include "vuz/assets/loaders/FileHandleResolver.h"

namespace vuz {

class InternalFileHandleResolver : public FileHandleResolver {
public:
    Ref<FileHandle> resolve(const std::string &fileName) override;
};

} // namespace vuz
