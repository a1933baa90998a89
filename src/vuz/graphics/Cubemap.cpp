/*
 * Holds a cube map texture in GL, fills it from a CubemapData and keeps a list of the managed ones
 * for each application. The constructors meet in one that loads the data and then registers the
 * object if its data is managed. That list is what invalidateAllCubemaps() rebuilds from, and it
 * holds raw pointers, so disposal and destruction must take the object out of it.
 */
#include "vuz/graphics/Cubemap.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/CubemapLoader.h"
#include "vuz/graphics/CubemapData.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/FacedCubemapData.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// Cubemaps unregister themselves when disposed or destroyed, so the pointers never dangle.
using CubemapRegistry = std::unordered_map<Application *, std::vector<Cubemap *>>;

CubemapRegistry &managedCubemaps() {
    static CubemapRegistry registry;
    return registry;
}

// The weak pointer does not keep the asset manager alive.
std::weak_ptr<AssetManager> &cubemapAssetManager() {
    static std::weak_ptr<AssetManager> manager;
    return manager;
}

} // namespace

Cubemap::Cubemap(Ref<CubemapData> data) : GLTexture(GL20::GL_TEXTURE_CUBE_MAP), data_(std::move(data)) {
    // Loading comes before registering: if it throws, the destructor does not run, and a pointer
    // already in the registry would be left dangling.
    load(data_);
    if (data_->isManaged()) addManagedCubemap(Vuz::app, this);
}

Cubemap::Cubemap(const std::array<Ref<FileHandle>, 6> &files, bool useMipMaps)
    : Cubemap(make<FacedCubemapData>(files, useMipMaps)) {}

Cubemap::Cubemap(const std::array<Ref<Pixmap>, 6> &pixmaps, bool useMipMaps)
    : Cubemap(make<FacedCubemapData>(pixmaps, useMipMaps)) {}

Cubemap::Cubemap(int32_t width, int32_t height, int32_t depth, Pixmap::Format format)
    : Cubemap(make<FacedCubemapData>(width, height, depth, format)) {}

Cubemap::Cubemap(const std::array<Ref<TextureData>, 6> &faces) : Cubemap(make<FacedCubemapData>(faces)) {}

Cubemap::~Cubemap() {
    // Also covers a cubemap destroyed without dispose(); after dispose() there is nothing left to
    // find, which does no harm.
    unregister();
}

int32_t Cubemap::getWidth() const {
    return data_->getWidth();
}

int32_t Cubemap::getHeight() const {
    return data_->getHeight();
}

bool Cubemap::isManaged() const {
    return data_->isManaged();
}

void Cubemap::load(const Ref<CubemapData> &data) {
    if (!data->isPrepared()) data->prepare();
    // The texture must stay bound from here to the upload, since GL applies parameters and image
    // data to the bound one. A new handle knows none of the stored filter and wrap settings, so
    // they are sent with every load.
    bind();
    unsafeSetFilter(minFilter_, magFilter_, true);
    unsafeSetWrap(uWrap_, vWrap_, true);
    unsafeSetAnisotropicFilter(anisotropicFilterLevel_, true);
    data->consumeCubemapData();
    // Unbinds so that later texture calls do not change this cubemap by accident.
    Vuz::gl->glBindTexture(glTarget, 0);
}

void Cubemap::reload() {
    if (!isManaged()) throw VuzRuntimeException("Tried to reload an unmanaged Cubemap");
    // The same data_ goes into a new handle, and load() gives it the settings again.
    glHandle_ = Vuz::gl->glGenTexture();
    load(data_);
}

void Cubemap::dispose() {
    // A handle of 0 means there is no texture to delete, so the call does nothing.
    if (glHandle_ == 0) return;
    delete_();
    if (data_->isManaged()) unregister();
}

void Cubemap::unregister() {
    // An application's entry goes with its last cubemap, so no entry outlives the application.
    auto &registry = managedCubemaps();
    // Goes through every application, as Vuz::app may no longer be the one the cubemap was
    // registered under. erase() returns the next valid iterator, so the loop advances in only one
    // of the two branches.
    for (auto it = registry.begin(); it != registry.end();) {
        std::erase(it->second, this);
        it = it->second.empty() ? registry.erase(it) : std::next(it);
    }
}

std::array<Cubemap::CubemapSide, 6> Cubemap::sideValues() {
    return {CubemapSide::PositiveX, CubemapSide::NegativeX, CubemapSide::PositiveY,
            CubemapSide::NegativeY, CubemapSide::PositiveZ, CubemapSide::NegativeZ};
}

int32_t Cubemap::getGLEnum(CubemapSide side) {
    // GL numbers the six face targets consecutively in the order +X, -X, +Y, -Y, +Z, -Z, so
    // getIndex() has to follow it: index 2 is the +Y face.
    return GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X + getIndex(side);
}

Vector3 &Cubemap::getUp(CubemapSide side, Vector3 &out) {
    // The Y faces look along y and so need an up along z. Rows follow the face order of DIRECTION
    // below.
    static constexpr Vector3 UP[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    return out = UP[getIndex(side)];
}

Vector3 &Cubemap::getDirection(CubemapSide side, Vector3 &out) {
    static constexpr Vector3 DIRECTION[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    return out = DIRECTION[getIndex(side)];
}

void Cubemap::addManagedCubemap(Application *app, Cubemap *cubemap) {
    managedCubemaps()[app].push_back(cubemap);
}

void Cubemap::clearAllCubemaps(Application *app) {
    // Only forgets the cubemaps; it disposes none of them.
    managedCubemaps().erase(app);
}

void Cubemap::invalidateAllCubemaps(Application *app) {
    // Looks the list up afresh at each call, because an application's vector is destroyed when its
    // last cubemap unregisters. Null stands for no entry.
    auto list = [app]() -> std::vector<Cubemap *> * {
        auto it = managedCubemaps().find(app);
        return it == managedCubemaps().end() ? nullptr : &it->second;
    };
    rebuildAll<Cubemap>(list, cubemapAssetManager(), [](const Ref<Cubemap> &cubemap) -> Ref<AssetLoaderParameters> {
        auto parameter = make<CubemapLoader::CubemapParameter>();
        // Carries over the cubemap's own data and current settings, together with the object
        // itself.
        parameter->cubemapData = cubemap->data_;
        parameter->minFilter = cubemap->minFilter_;
        parameter->magFilter = cubemap->magFilter_;
        parameter->wrapU = cubemap->uWrap_;
        parameter->wrapV = cubemap->vWrap_;
        parameter->cubemap = cubemap;
        return parameter;
    });
}

void Cubemap::setAssetManager(const Ref<AssetManager> &manager) {
    cubemapAssetManager() = manager;
}

int32_t Cubemap::getNumManagedCubemaps() {
    // find() rather than [], which would add an empty entry for the application.
    auto it = managedCubemaps().find(Vuz::app);
    return it == managedCubemaps().end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::string Cubemap::getManagedStatus() {
    std::string status = "Managed cubemap/app: { ";
    // One count for each application, in no fixed order: lists of 3 and 1 can give "Managed
    // cubemap/app: { 3 1 }".
    for (auto &[app, list] : managedCubemaps())
        status += toText(static_cast<int32_t>(list.size())) + " ";
    return status + "}";
}

} // namespace vuz
