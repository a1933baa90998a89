#pragma once
// The base of every loader's parameters; carries the optional callback run once the asset is stored.

#include <memory>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {

class AssetManager;
class Class;

class AssetLoaderParameters : public Object {
public:
    // Told on the thread that drives loading when the requested asset is available.
    class LoadedCallback {
    public:
        virtual ~LoadedCallback() = default;
        virtual void finishedLoading(AssetManager &manager, const std::string &fileName, const Class *type) = 0;
    };

    std::shared_ptr<LoadedCallback> loadedCallback;
};

} // namespace vuz
