#pragma once
// Texture data of ETC1 files or data: uploaded as compressed blocks where the driver samples ETC1, otherwise
// decoded to an RGB565 pixmap first.

#include "vuz/graphics/TextureData.h"
#include "vuz/graphics/glutils/ETC1.h"

namespace vuz {

class ETC1TextureData : public Object, public TextureData {
public:
    explicit ETC1TextureData(Ref<FileHandle> file, bool useMipMaps = false);
    ETC1TextureData(Ref<ETC1::ETC1Data> data, bool useMipMaps);

    TextureDataType getType() override { return TextureDataType::Custom; }
    bool isPrepared() override { return isPrepared_; }
    // VuzRuntimeException "Already prepared", or "Can only load once from ETC1Data" once data was consumed.
    void prepare() override;
    // Uploads, generates mipmaps on the texture's own target when wanted, and releases the data.
    void consumeCustomData(int32_t target) override;
    Ref<Pixmap> consumePixmap() override;
    bool disposePixmap() override;
    int32_t getWidth() override { return width_; }
    int32_t getHeight() override { return height_; }
    Pixmap::Format getFormat() override { return Pixmap::Format::RGB565; }
    bool useMipMaps() override { return useMipMaps_; }
    bool isManaged() override { return true; }

private:
    Ref<FileHandle> file_;
    Ref<ETC1::ETC1Data> data_;
    bool useMipMaps_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool isPrepared_ = false;
};

} // namespace vuz
