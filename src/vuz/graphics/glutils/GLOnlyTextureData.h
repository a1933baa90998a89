/*
 * Describes a texture whose storage is made by a direct GL call instead of being copied from a
 * pixmap. Size, mip level and formats are fixed at construction, and consumeCustomData hands them
 * to GL for the target it is given.
 */
#pragma once
// Texture storage without contents, for render targets: each upload allocates the storage again.

#include "vuz/graphics/TextureData.h"
#include "vuz/utils/Object.h"

namespace vuz {

class GLOnlyTextureData : public Object, public TextureData {
public:
    GLOnlyTextureData(int32_t width, int32_t height, int32_t mipLevel, int32_t internalFormat, int32_t format,
                      int32_t type)
        : width_(width), height_(height), mipLevel_(mipLevel), internalFormat_(internalFormat), format_(format),
          type_(type) {}

    // Custom matches the upload path here: consumeCustomData does the work, while both pixmap
    // methods throw.
    TextureDataType getType() override { return TextureDataType::Custom; }
    bool isPrepared() override { return isPrepared_; }
    void prepare() override;
    Ref<Pixmap> consumePixmap() override;
    bool disposePixmap() override;
    void consumeCustomData(int32_t target) override;
    int32_t getWidth() override { return width_; }
    int32_t getHeight() override { return height_; }
    // RGBA8888 whatever the GL format.
    Pixmap::Format getFormat() override { return Pixmap::Format::RGBA8888; }
    bool useMipMaps() override { return false; }
    bool isManaged() override { return false; }

private:
    int32_t width_;
    int32_t height_;
    // Set by prepare() and not cleared anywhere in this class, so a second prepare() throws.
    bool isPrepared_ = false;
    int32_t mipLevel_;
    int32_t internalFormat_;
    int32_t format_;
    int32_t type_;
};

} // namespace vuz
