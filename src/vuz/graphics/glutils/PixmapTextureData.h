#pragma once
// Texture data over a pixmap in memory: always prepared, handing out the same pixmap on every upload.

#include "vuz/graphics/TextureData.h"
#include "vuz/utils/Object.h"

namespace vuz {

class PixmapTextureData : public Object, public TextureData {
public:
    // A missing format becomes the pixmap's.
    PixmapTextureData(Ref<Pixmap> pixmap, std::optional<Pixmap::Format> format, bool useMipMaps, bool disposePixmap,
                      bool managed = false);

    TextureDataType getType() override { return TextureDataType::Pixmap; }
    bool isPrepared() override { return true; }
    void prepare() override;
    Ref<Pixmap> consumePixmap() override { return pixmap_; }
    bool disposePixmap() override { return disposePixmap_; }
    void consumeCustomData(int32_t target) override;
    int32_t getWidth() override { return pixmap_->getWidth(); }
    int32_t getHeight() override { return pixmap_->getHeight(); }
    Pixmap::Format getFormat() override { return format_; }
    bool useMipMaps() override { return useMipMaps_; }
    bool isManaged() override { return managed_; }

private:
    const Ref<Pixmap> pixmap_;
    const Pixmap::Format format_;
    const bool useMipMaps_;
    const bool disposePixmap_;
    const bool managed_;
};

} // namespace vuz
