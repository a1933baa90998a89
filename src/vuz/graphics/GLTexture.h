#pragma once
// The base of every GL texture object: owns the GL name and target, remembers the filter, wrap and anisotropy
// last sent to GL so that unchanged parameters are not sent again, and uploads texture data into the bound
// texture. Texture (2D) and Cubemap derive from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

class AssetManager;
class Class;
class TextureData;

class GLTexture : public Object, public Disposable {
public:
    // Reached as Texture::TextureFilter and Texture::TextureWrap.
    enum class TextureFilter {
        Nearest,
        Linear,
        MipMap,
        MipMapNearestNearest,
        MipMapLinearNearest,
        MipMapNearestLinear,
        MipMapLinearLinear
    };
    enum class TextureWrap { MirroredRepeat, ClampToEdge, Repeat };

    // Puts the reference count of an asset reloaded after a context loss back to the count it had before;
    // reached as Texture::RefCountRestorer and Cubemap::RefCountRestorer.
    class RefCountRestorer : public Object, public AssetLoaderParameters::LoadedCallback {
    public:
        explicit RefCountRestorer(int32_t refCount) : refCount(refCount) {}
        void finishedLoading(AssetManager &manager, const std::string &fileName, const Class *type) override;

        int32_t refCount;
    };

    const int32_t glTarget;

    // Construction: a new GL name, or a given one. No parameter is sent to GL here.
    explicit GLTexture(int32_t glTarget);
    GLTexture(int32_t glTarget, int32_t glHandle);

    // Queries.
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    virtual int32_t getDepth() const = 0;
    virtual bool isManaged() const = 0;
    TextureFilter getMinFilter() const { return minFilter_; }
    TextureFilter getMagFilter() const { return magFilter_; }
    TextureWrap getUWrap() const { return uWrap_; }
    TextureWrap getVWrap() const { return vWrap_; }
    int32_t getTextureObjectHandle() const { return glHandle_; }
    float getAnisotropicFilter() const { return anisotropicFilterLevel_; }

    // Changes. The unsafe forms expect the caller to have bound the texture and send only changed (or
    // forced) values; an empty argument leaves that side alone.
    virtual void reload() = 0;
    void bind();
    // Leaves the active texture unit changed.
    void bind(int32_t unit);
    void unsafeSetWrap(std::optional<TextureWrap> u, std::optional<TextureWrap> v, bool force = false);
    void setWrap(TextureWrap u, TextureWrap v);
    void unsafeSetFilter(std::optional<TextureFilter> minFilter, std::optional<TextureFilter> magFilter,
                         bool force = false);
    void setFilter(TextureFilter minFilter, TextureFilter magFilter);
    float unsafeSetAnisotropicFilter(float level, bool force = false);
    float setAnisotropicFilter(float level);
    // Deletes the GL name once.
    void delete_();
    void dispose() override;

    // Statics.
    static int32_t getGLEnum(TextureFilter filter);
    static int32_t getGLEnum(TextureWrap wrap);
    static bool isMipMap(TextureFilter filter);
    static TextureFilter filterValueOf(std::string_view name);
    static std::string_view nameOf(TextureFilter filter);
    static TextureWrap wrapValueOf(std::string_view name);
    static std::string_view nameOf(TextureWrap wrap);
    // The device maximum, queried once per process; 1 without the anisotropy extension.
    static float getMaxAnisotropicFilterLevel();
    // Prepares the data when needed and uploads it into target of the bound texture (converting the pixmap to
    // the data's format, or letting custom data upload itself). Null data does nothing.
    static void uploadImageData(int32_t target, const Ref<TextureData> &data, int32_t mipLevel = 0);

protected:
    // The rebuild after a context loss of the managed textures in the list (null when there is none). Without
    // a manager every texture reloads itself. With one, once it has finished loading, each texture it knows is
    // unloaded and loaded again into the same object under a fresh GL name, with the parameter made for it and
    // its reference count kept, and the others reload themselves. Texture and Cubemap only.
    template <class T>
    static void rebuildAll(const std::function<std::vector<T *> *()> &list, const std::weak_ptr<AssetManager> &manager,
                           const std::function<Ref<AssetLoaderParameters>(const Ref<T> &)> &parameterOf);

    int32_t glHandle_;
    TextureFilter minFilter_ = TextureFilter::Nearest;
    TextureFilter magFilter_ = TextureFilter::Nearest;
    TextureWrap uWrap_ = TextureWrap::ClampToEdge;
    TextureWrap vWrap_ = TextureWrap::ClampToEdge;
    float anisotropicFilterLevel_ = 1.0f;

private:
    static inline float maxAnisotropicFilterLevel_ = 0;
};

} // namespace vuz
