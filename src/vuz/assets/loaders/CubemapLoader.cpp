/*
 * Gets cube texture data ready on the worker and turns it into a Cubemap on the driving thread,
 * with info_ carrying the data and an optional target cubemap between the halves. When there is
 * neither given data nor a KTX file name, the worker half raises no error: it leaves the data
 * null, and loadSync reports it.
 */
#include "vuz/assets/loaders/CubemapLoader.h"

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/CubemapData.h"
#include "vuz/graphics/glutils/KTXTextureData.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

std::optional<AssetDescriptors> CubemapLoader::getDependencies(const std::string &, const Ref<FileHandle> &,
                                                               const Ref<AssetLoaderParameters> &) {
    return std::nullopt;
}

void CubemapLoader::loadAsync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                              const Ref<AssetLoaderParameters> &parameter) {
    auto own = parametersAs<CubemapParameter>(parameter);
    // Every load starts clean, so a file without data never reuses an earlier load's.
    info_ = CubemapLoaderInfo{fileName, nullptr, own ? own->cubemap : nullptr};
    // Given data wins over the file. Otherwise the name decides, and both tests are needed:
    // "sky.zktx" does not contain ".ktx".
    if (own && own->cubemapData)
        info_.data = own->cubemapData;
    else if (fileName.find(".ktx") != std::string::npos || fileName.find(".zktx") != std::string::npos)
        info_.data = make<KTXTextureData>(file, false);
    // Preparing here keeps that work off the driving thread; data that arrives prepared is not
    // prepared again.
    if (info_.data && !info_.data->isPrepared()) info_.data->prepare();
}

Ref<Cubemap> CubemapLoader::loadSync(AssetManager &, const std::string &fileName, const Ref<FileHandle> &file,
                                     const Ref<AssetLoaderParameters> &parameter) {
    // Taking the info out leaves info_ empty, so the loader does not keep the data or the cubemap
    // alive after the handover.
    CubemapLoaderInfo info = std::exchange(info_, CubemapLoaderInfo{});
    if (!info.data)
        throw VuzRuntimeException("Couldn't load asset: " + fileName,
                                  std::make_exception_ptr(VuzRuntimeException(
                                      "Unsupported cubemap file (only KTX data is read): " + file->path())));
    Ref<Cubemap> cubemap = info.cubemap;
    // A given cubemap is reloaded and returned as the same object, so those already holding it see
    // the new data.
    if (cubemap)
        cubemap->load(info.data);
    else
        cubemap = make<Cubemap>(info.data);
    if (auto own = parametersAs<CubemapParameter>(parameter)) {
        cubemap->setFilter(own->minFilter, own->magFilter);
        cubemap->setWrap(own->wrapU, own->wrapV);
    }
    return cubemap;
}

} // namespace vuz
