#pragma once
// Loads a PolygonRegion from a polygon shape file: the image line names the texture (a dependency, loaded
// first), the shape line gives the polygon, which is triangulated by ear clipping.

#include <vector>

#include "vuz/assets/AssetLoaderParameters.h"
#include "vuz/assets/loaders/SynchronousAssetLoader.h"
#include "vuz/graphics/g2d/PolygonRegion.h"

namespace vuz {

class EarClippingTriangulator;
class TextureRegion;

class PolygonRegionLoader : public SynchronousAssetLoader<PolygonRegion, AssetLoaderParameters> {
public:
    class PolygonRegionParameters : public AssetLoaderParameters {
    public:
        std::string texturePrefix = "i ";
        std::vector<std::string> textureExtensions = {"png", "PNG",  "jpeg", "JPEG", "jpg", "JPG",  "cim",
                                                      "CIM", "etc1", "ETC1", "ktx",  "KTX", "zktx", "ZKTX"};
        int32_t readerBuffer = 1024;
    };

    PolygonRegionLoader();
    explicit PolygonRegionLoader(Ref<FileHandleResolver> resolver);

    // The image of the shape as one Texture, or none.
    std::optional<AssetDescriptors> getDependencies(const std::string &fileName, const Ref<FileHandle> &file,
                                                    const Ref<AssetLoaderParameters> &parameter) override;
    Ref<PolygonRegion> load(AssetManager &manager, const std::string &fileName, const Ref<FileHandle> &file,
                            const Ref<AssetLoaderParameters> &parameter) override;
    // Reads the shape line of the file and builds the region over it.
    Ref<PolygonRegion> load(const Ref<TextureRegion> &textureRegion, const Ref<FileHandle> &file);

private:
    const Ref<PolygonRegionParameters> defaultParameters_;
    const Ref<EarClippingTriangulator> triangulator_;
};

} // namespace vuz
