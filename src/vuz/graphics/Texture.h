#pragma once
// The 2D texture (GL_TEXTURE_2D), built from an image file, a pixmap or any texture data. A texture whose data
// can be read again ("managed") registers with the running application so a lost context could rebuild it.

#include <optional>
#include <string>

#include "vuz/graphics/GLTexture.h"
#include "vuz/graphics/Pixmap.h"

namespace vuz {

class Application;
class AssetManager;
class FileHandle;
class TextureData;

class Texture : public GLTexture {
public:
    using TextureFilter = GLTexture::TextureFilter;
    using TextureWrap = GLTexture::TextureWrap;

    // Construction; every form ends in Texture(data).
    explicit Texture(const std::string &internalPath);
    explicit Texture(const Ref<FileHandle> &file, bool useMipMaps = false);
    Texture(const Ref<FileHandle> &file, std::optional<Pixmap::Format> format, bool useMipMaps);
    // Unmanaged; the pixmap stays its owner's.
    explicit Texture(const Ref<Pixmap> &pixmap, bool useMipMaps = false);
    Texture(const Ref<Pixmap> &pixmap, std::optional<Pixmap::Format> format, bool useMipMaps);
    // Owns a blank pixmap, freed after the upload.
    Texture(int32_t width, int32_t height, Pixmap::Format format);
    explicit Texture(Ref<TextureData> data);
    Texture(int32_t glTarget, int32_t glHandle, Ref<TextureData> data);
    ~Texture() override;

    // Queries.
    int32_t getWidth() const override;
    int32_t getHeight() const override;
    int32_t getDepth() const override { return 0; }
    bool isManaged() const override;
    const Ref<TextureData> &getTextureData() const { return data_; }

    // Changes.
    // Uploads the data and sends the remembered filter, wrap and anisotropy again; VuzRuntimeException "New
    // data must have the same managed status as the old data" (keeping the old data) on a change of status.
    void load(const Ref<TextureData> &data);
    void reload() override;
    // Copies the pixmap into the texture at (x, y); VuzRuntimeException for a managed texture.
    void draw(const Pixmap &pixmap, int32_t x, int32_t y);
    void dispose() override;

    // The file's text form for file data, else the default.
    std::string toString() const override;

    // The managed registry.
    static void addManagedTexture(Application *app, Texture *texture);
    static void clearAllTextures(Application *app);
    // Rebuilds every managed texture of the application after a context loss: through the asset manager set
    // for the textures it loaded (they are ready once it finishes loading), by reloading for the others.
    static void invalidateAllTextures(Application *app);
    // The manager that rebuilds the textures it loaded; not kept alive by this. Null for none.
    static void setAssetManager(const Ref<AssetManager> &manager);
    static int32_t getNumManagedTextures();
    static std::string getManagedStatus();

private:
    void unregister();

    Ref<TextureData> data_;
};

} // namespace vuz
