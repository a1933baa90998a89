/*
 * Supplies the file lookup and the default entry points that concrete loaders override. The
 * default load steps throw an UnsupportedException naming the concrete class, so a loader driven
 * along the path it does not implement fails at once instead of yielding an empty asset.
 */
#include "vuz/assets/loaders/AssetLoader.h"

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/FileHandleResolver.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

AssetLoader::AssetLoader(Ref<FileHandleResolver> resolver) : resolver(std::move(resolver)) {}

Ref<FileHandle> AssetLoader::resolve(const std::string &fileName) {
    return resolver->resolve(fileName);
}

LoadedAsset AssetLoader::runLoad(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {
    throw UnsupportedException(Class::of(*this)->getSimpleName() + " loads in two halves");
}

void AssetLoader::runLoadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                               const Ref<AssetLoaderParameters> &) {
    throw UnsupportedException(Class::of(*this)->getSimpleName() + " loads in one step");
}

// Does nothing rather than throw, so a cancel is harmless for a loader that has no worker half to
// undo.
void AssetLoader::runUnloadAsync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                 const Ref<AssetLoaderParameters> &) {}

LoadedAsset AssetLoader::runLoadSync(AssetManager &, const std::string &, const Ref<FileHandle> &,
                                     const Ref<AssetLoaderParameters> &) {
    throw UnsupportedException(Class::of(*this)->getSimpleName() + " loads in one step");
}

// Reached from parametersAs only after the cast of non-null parameters has failed, so there is a
// real object whose class can be named.
void AssetLoader::wrongParameters(const AssetLoaderParameters &given, const Class *expected) {
    throw CastException("Loader parameters of type " + Class::of(given)->getName() + " where " + expected->getName() +
                        " was expected");
}

} // namespace vuz
