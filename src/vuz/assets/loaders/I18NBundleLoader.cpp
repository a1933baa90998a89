/*
 * Creates a localisation bundle on the worker and hands it to the driving thread through bundle_,
 * which is touched only under lock_.
 */
#include "vuz/assets/loaders/I18NBundleLoader.h"

#include "vuz/utils/I18NBundle.h"

namespace vuz {

std::optional<AssetDescriptors> I18NBundleLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                                  const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void I18NBundleLoader::loadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &file,
                                 const Ref<AssetLoaderParameters> &parameter) {
    {
        // Cleared first, so that if creating the bundle throws, an earlier load's bundle is not
        // left waiting for loadSync.
        std::lock_guard lock(lock_);
        bundle_ = nullptr;
    }
    auto own = parametersAs<I18NBundleParameter>(parameter);
    const Locale locale = own && own->locale ? *own->locale : Locale::getDefault();
    Ref<I18NBundle> bundle = own && own->encoding ? I18NBundle::createBundle(file, locale, *own->encoding)
                                                  : I18NBundle::createBundle(file, locale);
    // Locked only for the store; the bundle is created above without holding the lock.
    std::lock_guard lock(lock_);
    bundle_ = std::move(bundle);
}

Ref<I18NBundle> I18NBundleLoader::loadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                           const Ref<AssetLoaderParameters> &) {
    std::lock_guard lock(lock_);
    // The exchange empties the field, so a second call without a new load returns null.
    return std::exchange(bundle_, nullptr);
}

} // namespace vuz
