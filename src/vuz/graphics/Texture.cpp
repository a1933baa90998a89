/*
 * Ties a GL texture to the TextureData that supplies its image. The public ways of building one
 * lead to a single constructor, which loads the data and, if it is managed, records the object in
 * a registry keyed by application. That registry lets an application's managed textures be rebuilt
 * from their data through invalidateAllTextures. It holds plain pointers, so dispose and the
 * destructor take the object out again.
 */
#include "vuz/graphics/Texture.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/TextureData.h"
#include "vuz/graphics/glutils/FileTextureData.h"
#include "vuz/graphics/glutils/PixmapTextureData.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/Class.h"

// Named so that effect files can list assets of this type.
VUZ_TYPE(vuz::Texture) {}

namespace vuz {
namespace {

// Texture objects unregister themselves when disposed or destroyed, so the pointers never dangle.
using TextureRegistry = std::unordered_map<Application *, std::vector<Texture *>>;

// A function-local static, so it exists by the time the first texture registers, even during
// static initialisation.
TextureRegistry &managedTextures() {
    static TextureRegistry registry;
    return registry;
}

// Held weakly, so textures do not keep an asset manager alive.
std::weak_ptr<AssetManager> &assetManager() {
    static std::weak_ptr<AssetManager> manager;
    return manager;
}

} // namespace

Texture::Texture(const std::string &internalPath) : Texture(Vuz::files->internal(internalPath)) {}

Texture::Texture(const Ref<FileHandle> &file, bool useMipMaps) : Texture(file, std::nullopt, useMipMaps) {}

Texture::Texture(const Ref<FileHandle> &file, std::optional<Pixmap::Format> format, bool useMipMaps)
    : Texture(TextureData::Factory::loadFromFile(file, format, useMipMaps)) {}

Texture::Texture(const Ref<Pixmap> &pixmap, bool useMipMaps) : Texture(pixmap, std::nullopt, useMipMaps) {}

Texture::Texture(const Ref<Pixmap> &pixmap, std::optional<Pixmap::Format> format, bool useMipMaps)
    : Texture(make<PixmapTextureData>(pixmap, format, useMipMaps, false)) {}

// The image starts transparent black, as a new pixmap does.
Texture::Texture(int32_t width, int32_t height, Pixmap::Format format)
    : Texture(make<PixmapTextureData>(make<Pixmap>(width, height, format), std::nullopt, false, true)) {}

// Asks GL for a name at once, so Vuz::gl must be set and its context current.
Texture::Texture(Ref<TextureData> data) : Texture(GL20::GL_TEXTURE_2D, Vuz::gl->glGenTexture(), std::move(data)) {}

Texture::Texture(int32_t glTarget, int32_t glHandle, Ref<TextureData> data) : GLTexture(glTarget, glHandle) {
    // Loading comes first, so a texture whose load throws is never registered.
    load(data);
    if (data->isManaged()) addManagedTexture(Vuz::app, this);
}

// Covers textures destroyed without dispose, whose registry pointer would otherwise dangle.
Texture::~Texture() {
    unregister();
}

int32_t Texture::getWidth() const {
    return data_->getWidth();
}

int32_t Texture::getHeight() const {
    return data_->getHeight();
}

bool Texture::isManaged() const {
    return data_->isManaged();
}

void Texture::load(const Ref<TextureData> &data) {
    // Registration is decided once, in the constructor, so data of the other kind would leave the
    // registry wrong. The check precedes the assignment, and a refused load keeps the old data.
    if (data_ && data->isManaged() != data_->isManaged())
        throw VuzRuntimeException("New data must have the same managed status as the old data");
    data_ = data;
    if (!data->isPrepared()) data->prepare();
    bind();
    uploadImageData(GL20::GL_TEXTURE_2D, data);
    // A texture name fresh from GL has default parameters, so the stored filter, wrap and
    // anisotropy values are applied again after each upload, while the texture is still bound.
    unsafeSetFilter(minFilter_, magFilter_, true);
    unsafeSetWrap(uWrap_, vWrap_, true);
    unsafeSetAnisotropicFilter(anisotropicFilterLevel_, true);
    Vuz::gl->glBindTexture(glTarget, 0);
}

void Texture::reload() {
    if (!isManaged()) throw VuzRuntimeException("Tried to reload unmanaged Texture");
    // The new name must be in place before load, which binds and fills the current one.
    glHandle_ = Vuz::gl->glGenTexture();
    load(data_);
}

void Texture::draw(const Pixmap &pixmap, int32_t x, int32_t y) {
    // A managed texture is rebuilt from its data, which would not contain pixels drawn here.
    if (data_->isManaged()) throw VuzRuntimeException("can't draw to a managed texture");
    bind();
    // Updates mipmap level 0 only; smaller levels keep their earlier contents.
    Vuz::gl->glTexSubImage2D(glTarget, 0, x, y, pixmap.getWidth(), pixmap.getHeight(), pixmap.getGLFormat(),
                             pixmap.getGLType(), pixmap.getPixels().get());
}

void Texture::dispose() {
    if (glHandle_ == 0) return;
    delete_();
    if (data_->isManaged()) unregister();
}

void Texture::unregister() {
    // An application's entry goes with its last texture, so no entry outlives the application.
    auto &registry = managedTextures();
    // The object does not remember which application it was registered under, so every list is
    // searched. Finding nothing is fine, which makes repeated calls harmless.
    for (auto it = registry.begin(); it != registry.end();) {
        std::erase(it->second, this);
        it = it->second.empty() ? registry.erase(it) : std::next(it);
    }
}

std::string Texture::toString() const {
    if (auto *file = dynamic_cast<FileTextureData *>(data_.get())) return file->toString();
    return Object::toString();
}

void Texture::addManagedTexture(Application *app, Texture *texture) {
    // Creates the application's list on first use. Duplicates are not checked for; reload goes
    // through load, which does not register again.
    managedTextures()[app].push_back(texture);
}

// Forgets the textures without disposing them; they can still be disposed individually later.
void Texture::clearAllTextures(Application *app) {
    managedTextures().erase(app);
}

void Texture::invalidateAllTextures(Application *app) {
    // Looks the entry up afresh on each call and returns null if the application has none, as
    // erasing the last texture removes the list itself.
    auto list = [app]() -> std::vector<Texture *> * {
        auto it = managedTextures().find(app);
        return it == managedTextures().end() ? nullptr : &it->second;
    };
    rebuildAll<Texture>(list, assetManager(), [](const Ref<Texture> &texture) -> Ref<AssetLoaderParameters> {
        auto parameter = make<TextureLoader::TextureParameter>();
        parameter->textureData = texture->data_;
        parameter->minFilter = texture->minFilter_;
        parameter->magFilter = texture->magFilter_;
        parameter->wrapU = texture->uWrap_;
        parameter->wrapV = texture->vWrap_;
        parameter->genMipMaps = texture->data_->useMipMaps();
        // Passes the existing object along with its data and settings, so the request refers to
        // this texture.
        parameter->texture = texture;
        return parameter;
    });
}

void Texture::setAssetManager(const Ref<AssetManager> &manager) {
    assetManager() = manager;
}

int32_t Texture::getNumManagedTextures() {
    // Uses find rather than indexing, so merely asking does not add an empty entry.
    auto it = managedTextures().find(Vuz::app);
    return it == managedTextures().end() ? 0 : static_cast<int32_t>(it->second.size());
}

std::string Texture::getManagedStatus() {
    std::string status = "Managed textures/app: { ";
    // Two applications with 3 and 5 textures give "Managed textures/app: { 3 5 }", in no fixed
    // order because the map is unordered.
    for (auto &[app, list] : managedTextures())
        status += toText(static_cast<int32_t>(list.size())) + " ";
    return status + "}";
}

} // namespace vuz
