#pragma once

#include <exception>

#include "vuz/utils/Object.h"

namespace vuz {

class AssetDescriptor;

// Hears of assets that failed to load; without one the manager raises the failure out of update().
class AssetErrorListener {
public:
    virtual ~AssetErrorListener() = default;
    virtual void error(const Ref<AssetDescriptor> &asset, std::exception_ptr throwable) = 0;
};

} // namespace vuz
