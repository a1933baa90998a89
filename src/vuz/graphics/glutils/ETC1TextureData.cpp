/*
 * Uploads ETC1 images to GL as compressed blocks, or as RGB565 pixels decoded on the CPU when the
 * driver lacks the ETC1 extension. prepare() obtains the data and records its size, then
 * consumeCustomData() uploads and releases it, so the two calls alternate.
 */
#include "vuz/graphics/glutils/ETC1TextureData.h"

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/MipMapGenerator.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// Nothing is read yet: width and height stay 0 until prepare() runs.
ETC1TextureData::ETC1TextureData(Ref<FileHandle> file, bool useMipMaps)
    : file_(std::move(file)), useMipMaps_(useMipMaps) {}

ETC1TextureData::ETC1TextureData(Ref<ETC1::ETC1Data> data, bool useMipMaps)
    : data_(std::move(data)), useMipMaps_(useMipMaps) {}

void ETC1TextureData::prepare() {
    if (isPrepared_) throw VuzRuntimeException("Already prepared");
    // Both are null once data handed in without a file has been consumed. With a file, each
    // prepare() loads it afresh.
    if (!file_ && !data_) throw VuzRuntimeException("Can only load once from ETC1Data");
    if (file_) data_ = make<ETC1::ETC1Data>(file_);
    width_ = data_->width;
    height_ = data_->height;
    isPrepared_ = true;
}

void ETC1TextureData::consumeCustomData(int32_t target) {
    if (!isPrepared_) throw VuzRuntimeException("Call prepare() before calling consumeCompressedData()");
    // One face of a cube texture makes the mipmaps of the whole cube.
    bool face = target >= GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X && target < GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X + 6;
    int32_t mipmapTarget = face ? GL20::GL_TEXTURE_CUBE_MAP : target;
    if (Vuz::graphics && Vuz::graphics->supportsExtension("GL_OES_compressed_ETC1_RGB8_texture")) {
        ByteBuffer &blocks = *data_->compressedData;
        // Bytes before dataOffset do not count as blocks. With a capacity of 48 and an offset of
        // 16, size is 32, which is what etc1_encoded_size gives for 8x8 pixels.
        int32_t size = blocks.capacity() - data_->dataOffset;
        // The blocks must cover the size GL is told; a short file must not be read past its end.
        if (size < ETC1::getCompressedDataSize(width_, height_))
            throw VuzRuntimeException("ETC1 data holds fewer blocks than its size needs");
        blocks.position(data_->dataOffset);
        Vuz::gl->glCompressedTexImage2D(target, 0, ETC1::ETC1_RGB8_OES, width_, height_, 0, size, &blocks);
        if (useMipMaps_) Vuz::gl20->glGenerateMipmap(mipmapTarget);
    } else {
        auto pixmap = ETC1::decodeImage(*data_, Pixmap::Format::RGB565);
        Vuz::gl->glTexImage2D(target, 0, pixmap->getGLInternalFormat(), pixmap->getWidth(), pixmap->getHeight(), 0,
                              pixmap->getGLFormat(), pixmap->getGLType(), pixmap->getPixels().get());
        if (useMipMaps_) MipMapGenerator::generateMipMap(target, *pixmap, pixmap->getWidth(), pixmap->getHeight());
        pixmap->dispose();
        useMipMaps_ = false;
    }
    // The data is disposed even if the caller supplied it. A throw further up skips this and
    // leaves the object prepared.
    data_->dispose();
    data_ = nullptr;
    isPrepared_ = false;
}

// The type is Custom, so users upload through consumeCustomData() instead, as FacedCubemapData
// does.
Ref<Pixmap> ETC1TextureData::consumePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

bool ETC1TextureData::disposePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

} // namespace vuz
