#pragma once
// Texture data read from an image or CIM file; after each upload the pixmap is gone and the next prepare()
// reads the file again.

#include "vuz/graphics/TextureData.h"
#include "vuz/utils/Object.h"

namespace vuz {

class FileTextureData : public Object, public TextureData {
public:
    // pixmap may be null; a given pixmap serves the first upload and fills in size and a missing format.
    FileTextureData(Ref<FileHandle> file, Ref<Pixmap> pixmap, std::optional<Pixmap::Format> format, bool useMipMaps);

    TextureDataType getType() override { return TextureDataType::Pixmap; }
    bool isPrepared() override { return isPrepared_; }
    void prepare() override;
    Ref<Pixmap> consumePixmap() override;
    bool disposePixmap() override { return true; }
    void consumeCustomData(int32_t target) override;
    int32_t getWidth() override { return width_; }
    int32_t getHeight() override { return height_; }
    Pixmap::Format getFormat() override;
    bool useMipMaps() override { return useMipMaps_; }
    bool isManaged() override { return true; }
    const Ref<FileHandle> &getFileHandle() const { return file_; }
    std::string toString() const override;

private:
    Ref<FileHandle> file_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::optional<Pixmap::Format> format_;
    Ref<Pixmap> pixmap_;
    bool useMipMaps_;
    bool isPrepared_ = false;
};

} // namespace vuz
