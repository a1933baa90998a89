#pragma once
// The cube texture (GL_TEXTURE_CUBE_MAP): six square faces addressed by a direction, filled from six separate
// texture data (FacedCubemapData) or one KTX file holding all six. Managed cubemaps register with the running
// application like textures.

#include <array>
#include <optional>
#include <string>

#include "vuz/graphics/GLTexture.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/math/Vector3.h"

namespace vuz {

class Application;
class AssetManager;
class CubemapData;
class FileHandle;
class TextureData;

class Cubemap : public GLTexture {
public:
    // The faces, in index order, with their GL targets and the camera up and look directions that render them.
    enum class CubemapSide { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

    // Construction; faces always come in the order of CubemapSide.
    explicit Cubemap(Ref<CubemapData> data);
    Cubemap(const std::array<Ref<FileHandle>, 6> &files, bool useMipMaps = false);
    // Unmanaged; the pixmaps stay their owner's.
    Cubemap(const std::array<Ref<Pixmap>, 6> &pixmaps, bool useMipMaps = false);
    // Blank faces: X faces depth x height, Y faces width x depth, Z faces width x height.
    Cubemap(int32_t width, int32_t height, int32_t depth, Pixmap::Format format);
    explicit Cubemap(const std::array<Ref<TextureData>, 6> &faces);
    ~Cubemap() override;

    // Queries.
    int32_t getWidth() const override;
    int32_t getHeight() const override;
    int32_t getDepth() const override { return 0; }
    bool isManaged() const override;
    const Ref<CubemapData> &getCubemapData() const { return data_; }

    // Changes. load sends the remembered parameters, then uploads the faces; it keeps the stored data.
    void load(const Ref<CubemapData> &data);
    void reload() override;
    void dispose() override;

    // Sides.
    static std::array<CubemapSide, 6> sideValues();
    static int32_t getIndex(CubemapSide side) { return static_cast<int32_t>(side); }
    static int32_t getGLEnum(CubemapSide side);
    static Vector3 &getUp(CubemapSide side, Vector3 &out);
    static Vector3 &getDirection(CubemapSide side, Vector3 &out);

    // The managed registry.
    static void addManagedCubemap(Application *app, Cubemap *cubemap);
    static void clearAllCubemaps(Application *app);
    // As Texture::invalidateAllTextures, with the cubemaps' own asset manager.
    static void invalidateAllCubemaps(Application *app);
    static void setAssetManager(const Ref<AssetManager> &manager);
    static int32_t getNumManagedCubemaps();
    static std::string getManagedStatus();

private:
    void unregister();

    Ref<CubemapData> data_;
};

} // namespace vuz
