#pragma once
// The base of every GL texture object: owns the GL name and target, remembers the filter, wrap and anisotropy
// last sent to GL so that unchanged parameters are not sent again, and uploads texture data into the bound
// texture. Texture (2D) and Cubemap derive from it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "vuz/utils/Disposable.h"
#include "vuz/utils/Object.h"

namespace vuz {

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
