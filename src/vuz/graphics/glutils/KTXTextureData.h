#pragma once
// Textures in KTX 1.1 files, plain (".ktx") or gzip-wrapped (".zktx"): 2D textures and six-face cube textures,
// every level and face uploaded from views of the file held once in native memory; ETC1 content is decoded on
// the CPU where the device cannot sample it.

#include <optional>

#include "vuz/graphics/CubemapData.h"
#include "vuz/graphics/TextureData.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ByteBuffer;

class KTXTextureData : public Object, public TextureData, public CubemapData {
public:
    // Stands for the texture kinds this class cannot upload (1D, 3D and arrays).
    static constexpr int32_t GL_TEXTURE_1D = 0x1234;
    static constexpr int32_t GL_TEXTURE_3D = 0x1234;
    static constexpr int32_t GL_TEXTURE_1D_ARRAY_EXT = 0x1234;
    static constexpr int32_t GL_TEXTURE_2D_ARRAY_EXT = 0x1234;

    KTXTextureData(Ref<FileHandle> file, bool genMipMaps);

    TextureDataType getType() override { return TextureDataType::Custom; }
    bool isPrepared() override { return compressedData_ != nullptr; }
    // Reads the file and checks its header and the extent of its levels against the data.
    void prepare() override;
    void consumeCustomData(int32_t target) override;
    void consumeCubemapData() override;
    int32_t getWidth() override { return pixelWidth_; }
    int32_t getHeight() override { return pixelHeight_; }
    int32_t getNumberOfMipMapLevels() const { return numberOfMipmapLevels_; }
    int32_t getNumberOfFaces() const { return numberOfFaces_; }
    int32_t getGlInternalFormat() const { return glInternalFormat_; }
    bool useMipMaps() override { return useMipMaps_; }
    bool isManaged() override { return true; }
    // One face of one level as a view of the file's data, or null when there is no such face or level.
    Ref<ByteBuffer> getData(int32_t face, int32_t level);
    void disposePreparedData();
    Pixmap::Format getFormat() override;
    Ref<Pixmap> consumePixmap() override;
    bool disposePixmap() override;

private:
    void readZktx();
    int32_t intAt(int64_t position) const;

    Ref<FileHandle> file_;
    int32_t glType_ = 0;
    int32_t glTypeSize_ = 0;
    int32_t glFormat_ = 0;
    int32_t glInternalFormat_ = 0;
    int32_t glBaseInternalFormat_ = 0;
    int32_t pixelWidth_ = -1;
    int32_t pixelHeight_ = -1;
    int32_t pixelDepth_ = -1;
    int32_t numberOfArrayElements_ = 0;
    int32_t numberOfFaces_ = 0;
    int32_t numberOfMipmapLevels_ = 0;
    int32_t imagePos_ = 0;
    Ref<ByteBuffer> compressedData_;
    bool useMipMaps_;
};

} // namespace vuz
