/*
 * Keeps a texture's GL parameters and its cached copy of them in step, moves pixel data into the
 * bound texture, and rebuilds managed textures after a context loss. The cache decides whether the
 * unsafe setters need a GL call at all, while the plain wrap and filter setters bind and send
 * regardless. Uploading prepares the data on demand, then either lets it upload itself or takes
 * its pixmap, converting that first if the formats differ. The rebuild works on a caller's list of
 * raw pointers and depends on a strict order of clearing the GL name, unloading, generating a new
 * name and loading.
 */
#include "vuz/graphics/GLTexture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/LoadedAsset.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/TextureData.h"
#include "vuz/graphics/glutils/MipMapGenerator.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

// Searched by filterValueOf. The order here is free because each entry is compared through nameOf,
// but a value left out could no longer be found by its name.
constexpr std::array<GLTexture::TextureFilter, 7> FILTERS = {GLTexture::TextureFilter::Nearest,
                                                             GLTexture::TextureFilter::Linear,
                                                             GLTexture::TextureFilter::MipMap,
                                                             GLTexture::TextureFilter::MipMapNearestNearest,
                                                             GLTexture::TextureFilter::MipMapLinearNearest,
                                                             GLTexture::TextureFilter::MipMapNearestLinear,
                                                             GLTexture::TextureFilter::MipMapLinearLinear};
constexpr std::array<GLTexture::TextureWrap, 3> WRAPS = {
    GLTexture::TextureWrap::MirroredRepeat, GLTexture::TextureWrap::ClampToEdge, GLTexture::TextureWrap::Repeat};

} // namespace

// Needs Vuz::gl to be set, as the name is generated before the delegated constructor runs.
GLTexture::GLTexture(int32_t glTarget) : GLTexture(glTarget, Vuz::gl->glGenTexture()) {}

GLTexture::GLTexture(int32_t glTarget, int32_t glHandle) : glTarget(glTarget), glHandle_(glHandle) {}

void GLTexture::bind() {
    Vuz::gl->glBindTexture(glTarget, glHandle_);
}

void GLTexture::bind(int32_t unit) {
    Vuz::gl->glActiveTexture(GL20::GL_TEXTURE0 + unit);
    Vuz::gl->glBindTexture(glTarget, glHandle_);
}

// Must run with this texture bound: with another one bound, GL would change that one while the
// cache here recorded the value as sent, and later unforced calls would skip it. Each axis is
// compared and sent on its own.
void GLTexture::unsafeSetWrap(std::optional<TextureWrap> u, std::optional<TextureWrap> v, bool force) {
    if (u && (force || *u != uWrap_)) {
        Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_WRAP_S, getGLEnum(*u));
        uWrap_ = *u;
    }
    if (v && (force || *v != vWrap_)) {
        Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_WRAP_T, getGLEnum(*v));
        vWrap_ = *v;
    }
}

// Sends without looking at the cache, so it also works when the GL name is fresh and holds none of
// the remembered values.
void GLTexture::setWrap(TextureWrap u, TextureWrap v) {
    uWrap_ = u;
    vWrap_ = v;
    bind();
    Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_WRAP_S, getGLEnum(u));
    Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_WRAP_T, getGLEnum(v));
}

void GLTexture::unsafeSetFilter(std::optional<TextureFilter> minFilter, std::optional<TextureFilter> magFilter,
                                bool force) {
    if (minFilter && (force || *minFilter != minFilter_)) {
        Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_MIN_FILTER, getGLEnum(*minFilter));
        minFilter_ = *minFilter;
    }
    if (magFilter && (force || *magFilter != magFilter_)) {
        Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_MAG_FILTER, getGLEnum(*magFilter));
        magFilter_ = *magFilter;
    }
}

void GLTexture::setFilter(TextureFilter minFilter, TextureFilter magFilter) {
    minFilter_ = minFilter;
    magFilter_ = magFilter;
    bind();
    Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_MIN_FILTER, getGLEnum(minFilter));
    Vuz::gl->glTexParameteri(glTarget, GL20::GL_TEXTURE_MAG_FILTER, getGLEnum(magFilter));
}

// The level is capped at the device maximum before it is compared and stored. With a maximum of
// 16, a request for 32 stores 16, and a second request for 32 is then skipped. Without force, a
// change within the 0.1 tolerance is not sent. A maximum of 1 or NaN returns 1 and touches neither
// GL nor the cache.
float GLTexture::unsafeSetAnisotropicFilter(float level, bool force) {
    float max = getMaxAnisotropicFilterLevel();
    if (max == 1.0f || std::isnan(max)) return 1.0f;
    level = std::min(level, max);
    if (!force && MathUtils::isEqual(level, anisotropicFilterLevel_, 0.1f)) return anisotropicFilterLevel_;
    Vuz::gl20->glTexParameterf(glTarget, GL20::GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
    return anisotropicFilterLevel_ = level;
}

float GLTexture::setAnisotropicFilter(float level) {
    float max = getMaxAnisotropicFilterLevel();
    if (max == 1.0f || std::isnan(max)) return 1.0f;
    level = std::min(level, max);
    // Checked before bind, so an unchanged level leaves the current texture binding alone.
    if (MathUtils::isEqual(level, anisotropicFilterLevel_, 0.1f)) return level;
    bind();
    Vuz::gl20->glTexParameterf(glTarget, GL20::GL_TEXTURE_MAX_ANISOTROPY_EXT, level);
    return anisotropicFilterLevel_ = level;
}

// The zeroed handle makes a repeated call harmless. rebuildAll uses the same rule when it clears
// the handle itself to keep the dispose during unloading from deleting a name.
void GLTexture::delete_() {
    if (glHandle_ != 0) {
        Vuz::gl->glDeleteTexture(glHandle_);
        glHandle_ = 0;
    }
}

void GLTexture::dispose() {
    delete_();
}

int32_t GLTexture::getGLEnum(TextureFilter filter) {
    switch (filter) {
    case TextureFilter::Nearest:
        return GL20::GL_NEAREST;
    case TextureFilter::Linear:
        return GL20::GL_LINEAR;
    // These two values give the same GL filter but stay distinct in the cache, so going from one
    // to the other is still sent by unsafeSetFilter.
    case TextureFilter::MipMap:
    case TextureFilter::MipMapLinearLinear:
        return GL20::GL_LINEAR_MIPMAP_LINEAR;
    case TextureFilter::MipMapNearestNearest:
        return GL20::GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::MipMapLinearNearest:
        return GL20::GL_LINEAR_MIPMAP_NEAREST;
    case TextureFilter::MipMapNearestLinear:
        return GL20::GL_NEAREST_MIPMAP_LINEAR;
    }
    return GL20::GL_NEAREST;
}

int32_t GLTexture::getGLEnum(TextureWrap wrap) {
    switch (wrap) {
    case TextureWrap::MirroredRepeat:
        return GL20::GL_MIRRORED_REPEAT;
    case TextureWrap::ClampToEdge:
        return GL20::GL_CLAMP_TO_EDGE;
    case TextureWrap::Repeat:
        return GL20::GL_REPEAT;
    }
    return GL20::GL_CLAMP_TO_EDGE;
}

bool GLTexture::isMipMap(TextureFilter filter) {
    int32_t value = getGLEnum(filter);
    return value != GL20::GL_NEAREST && value != GL20::GL_LINEAR;
}

std::string_view GLTexture::nameOf(TextureFilter filter) {
    // Indexed by the enum's value, so the order must follow the declaration of TextureFilter.
    static constexpr std::string_view NAMES[] = {
        "Nearest",           "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest", "MipMapNearestLinear",
        "MipMapLinearLinear"};
    return NAMES[static_cast<int>(filter)];
}

std::string_view GLTexture::nameOf(TextureWrap wrap) {
    static constexpr std::string_view NAMES[] = {"MirroredRepeat", "ClampToEdge", "Repeat"};
    return NAMES[static_cast<int>(wrap)];
}

// The match is exact, including case; a name that fits no filter throws.
GLTexture::TextureFilter GLTexture::filterValueOf(std::string_view name) {
    for (TextureFilter filter : FILTERS)
        if (nameOf(filter) == name) return filter;
    throw ArgumentException("No enum constant vuz::Texture::TextureFilter." + std::string(name));
}

GLTexture::TextureWrap GLTexture::wrapValueOf(std::string_view name) {
    for (TextureWrap wrap : WRAPS)
        if (nameOf(wrap) == name) return wrap;
    throw ArgumentException("No enum constant vuz::Texture::TextureWrap." + std::string(name));
}

float GLTexture::getMaxAnisotropicFilterLevel() {
    // Zero means not asked yet. Both outcomes below are above zero in normal use and so end the
    // asking, including the fallback of 1; the first call should therefore come after
    // Vuz::graphics is set.
    if (maxAnisotropicFilterLevel_ > 0) return maxAnisotropicFilterLevel_;
    if (Vuz::graphics && Vuz::graphics->supportsExtension("GL_EXT_texture_filter_anisotropic")) {
        auto buffer = BufferUtils::newFloatBuffer(16);
        buffer->position(0);
        buffer->limit(buffer->capacity());
        Vuz::gl20->glGetFloatv(GL20::GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, buffer.get());
        return maxAnisotropicFilterLevel_ = buffer->get(0);
    }
    return maxAnisotropicFilterLevel_ = 1.0f;
}

// Expects the texture to be bound already, since only the target is passed on. mipLevel counts
// only for the plain upload; custom data and mipmap generation are not given it.
void GLTexture::uploadImageData(int32_t target, const Ref<TextureData> &data, int32_t mipLevel) {
    if (!data) return;
    if (!data->isPrepared()) data->prepare();
    if (data->getType() == TextureData::TextureDataType::Custom) {
        data->consumeCustomData(target);
        return;
    }
    Ref<Pixmap> pixmap = data->consumePixmap();
    // Says whether the pixmap is ours to dispose after the upload. It is raised to true after a
    // conversion, because the converted pixmap belongs to this call whatever the data says about
    // its own.
    bool disposePixmap = data->disposePixmap();
    if (data->getFormat() != pixmap->getFormat()) {
        auto converted = make<Pixmap>(pixmap->getWidth(), pixmap->getHeight(), data->getFormat());
        // Plain copying is needed here: blending would mix translucent pixels with the blank
        // target and alter their colour and alpha.
        converted->setBlending(Pixmap::Blending::None);
        converted->drawPixmap(*pixmap, 0, 0, 0, 0, pixmap->getWidth(), pixmap->getHeight());
        if (data->disposePixmap()) pixmap->dispose();
        pixmap = converted;
        disposePixmap = true;
    }
    // Rows are read without padding. A row of three pixels at 3 bytes each is 9 bytes, and GL's
    // default alignment of 4 would step 12 bytes to the next row and skew the image.
    Vuz::gl->glPixelStorei(GL20::GL_UNPACK_ALIGNMENT, 1);
    if (data->useMipMaps())
        MipMapGenerator::generateMipMap(target, *pixmap, pixmap->getWidth(), pixmap->getHeight());
    else
        Vuz::gl->glTexImage2D(target, mipLevel, pixmap->getGLInternalFormat(), pixmap->getWidth(), pixmap->getHeight(),
                              0, pixmap->getGLFormat(), pixmap->getGLType(), pixmap->getPixels().get());
    if (disposePixmap) pixmap->dispose();
}

void GLTexture::RefCountRestorer::finishedLoading(AssetManager &manager, const std::string &fileName, const Class *) {
    manager.setReferenceCount(fileName, refCount);
}

template <class T>
void GLTexture::rebuildAll(const std::function<std::vector<T *> *()> &list, const std::weak_ptr<AssetManager> &manager,
                           const std::function<Ref<AssetLoaderParameters>(const Ref<T> &)> &parameterOf) {
    if (!list()) return;
    Ref<AssetManager> owner = manager.lock();
    if (!owner) {
        // Iterates over a copy, so a reload that changes the registered list cannot invalidate the
        // loop.
        std::vector<T *> textures = *list();
        for (T *texture : textures)
            texture->reload();
        return;
    }
    owner->finishLoading();
    // Finishing the pending loads can add or remove textures, so the list is asked for again and
    // copied only now.
    if (!list()) return;
    std::vector<T *> textures = *list();
    for (T *texture : textures) {
        auto self = std::static_pointer_cast<T>(texture->shared_from_this());
        std::optional<std::string> fileName = owner->getAssetFileName(LoadedAsset(self));
        if (!fileName) {
            texture->reload();
            continue;
        }
        // The count is saved and dropped to 0 so that a single unload releases the asset however
        // many users it had. An asset with a count of 3 gets its 3 back from the callback once it
        // has loaded.
        int32_t refCount = owner->getReferenceCount(*fileName);
        owner->setReferenceCount(*fileName, 0);
        // The stale name is not deleted, and the dispose that unloading performs finds no name, so the texture
        // stays registered; the parameter keeps it alive once the manager lets it go.
        texture->glHandle_ = 0;
        Ref<AssetLoaderParameters> parameter = parameterOf(self);
        parameter->loadedCallback = make<RefCountRestorer>(refCount);
        owner->unload(*fileName);
        // Must follow unload: a name generated earlier would be deleted by the dispose that
        // unloading performs.
        texture->glHandle_ = Vuz::gl->glGenTexture();
        owner->load(*fileName, Class::of<T>(), parameter);
    }
    // Puts back the membership and order taken before the loop, replacing whatever the loads did
    // to the list meanwhile.
    if (std::vector<T *> *registered = list()) *registered = std::move(textures);
}

// The template's body is visible only here, so other source files link against these
// instantiations; a further texture type would need its own.
template void GLTexture::rebuildAll<Texture>(const std::function<std::vector<Texture *> *()> &,
                                             const std::weak_ptr<AssetManager> &,
                                             const std::function<Ref<AssetLoaderParameters>(const Ref<Texture> &)> &);
template void GLTexture::rebuildAll<Cubemap>(const std::function<std::vector<Cubemap *> *()> &,
                                             const std::weak_ptr<AssetManager> &,
                                             const std::function<Ref<AssetLoaderParameters>(const Ref<Cubemap> &)> &);

} // namespace vuz
