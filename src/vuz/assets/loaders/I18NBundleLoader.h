/*
 * Declares a two-half loader whose worker half stores a bundle and whose driving-thread half takes
 * it, both under one mutex. Its parameters class carries an optional locale and an optional
 * encoding, each falling back to its default on its own.
 */
#pragma once
// Loads a localisation bundle on the worker thread for the parameters' locale (the device's default without).

#include <mutex>
#include <optional>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/AsynchronousAssetLoader.h"
#include "vuz/utils/Locale.h"

namespace vuz {

class I18NBundle;

class I18NBundleLoader : public AsynchronousAssetLoader<I18NBundle, AssetLoaderParameters> {
public:
    class I18NBundleParameter : public AssetLoaderParameters {
    public:
        I18NBundleParameter() = default;
        // Leaves the encoding unset, so the bundle is created through the createBundle overload
        // that takes none.
        explicit I18NBundleParameter(Locale locale) : locale(std::move(locale)) {}
        I18NBundleParameter(Locale locale, std::string encoding)
            : locale(std::move(locale)), encoding(std::move(encoding)) {}

        // None: the device's default locale, and the bundle's default encoding.
        std::optional<Locale> locale;
        std::optional<std::string> encoding;
    };

    using AsynchronousAssetLoader::AsynchronousAssetLoader;

    // Returns no list whatever the arguments, as a bundle declares no other assets.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    void loadAsync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                   const Ref<AssetLoaderParameters> &parameter) override;
    // Empties bundle_ as it returns it; null when no bundle is waiting.
    Ref<I18NBundle> loadSync(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                             const Ref<AssetLoaderParameters> &parameter) override;

private:
    std::mutex lock_;
    // Read or written only with lock_ held, since the two halves run on different threads.
    Ref<I18NBundle> bundle_;
};

} // namespace vuz
