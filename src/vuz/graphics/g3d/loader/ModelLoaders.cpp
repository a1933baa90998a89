// Registers the model readers with every asset manager made from now on: G3D as JSON text and as binary
// JSON, and OBJ.

#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"
#include "vuz/graphics/g3d/loader/ObjLoader.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/UBJsonReader.h"

namespace vuz {
namespace {

const bool modelLoadersRegistered = [] {
    const Class *model = Class::of<Model>();
    AssetManager::addDefaultLoader(model, ".g3dj", [](const Ref<FileHandleResolver> &resolver) {
        return make<G3dModelLoader>(make<JsonReader>(), resolver);
    });
    AssetManager::addDefaultLoader(model, ".g3db", [](const Ref<FileHandleResolver> &resolver) {
        return make<G3dModelLoader>(make<UBJsonReader>(), resolver);
    });
    AssetManager::addDefaultLoader(model, ".obj",
                                   [](const Ref<FileHandleResolver> &resolver) { return make<ObjLoader>(resolver); });
    return true;
}();

} // namespace
} // namespace vuz
