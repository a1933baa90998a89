/*
 * Holds the six faces of a cube texture and uploads them one after another. Faces come from files,
 * pixmaps, blank sizes or ready texture data, and can be replaced by load() until prepare() finds
 * all six present. prepare() must come before consumeCubemapData(), which hands each face to GL
 * either through the face itself or through its pixmap. The array index doubles as the offset from
 * the positive X target, so the order of the faces matters throughout.
 */
#include "vuz/graphics/glutils/FacedCubemapData.h"

#include <algorithm>

#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/TextureData.h"
#include "vuz/graphics/glutils/PixmapTextureData.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

FacedCubemapData::FacedCubemapData(const std::array<Ref<FileHandle>, 6> &files, bool useMipMaps) {
    for (size_t i = 0; i < 6; i++)
        data_[i] = TextureData::Factory::loadFromFile(files[i], useMipMaps);
}

// A null pixmap leaves its face empty, so isComplete() answers false until load() fills it.
FacedCubemapData::FacedCubemapData(const std::array<Ref<Pixmap>, 6> &pixmaps, bool useMipMaps) {
    for (size_t i = 0; i < 6; i++)
        if (pixmaps[i]) data_[i] = make<PixmapTextureData>(pixmaps[i], std::nullopt, useMipMaps, false);
}

// Each pair of faces spans two of the three dimensions. A width of 4, height of 2 and depth of 3
// give 3x2 for X, 4x3 for Y and 4x2 for Z.
FacedCubemapData::FacedCubemapData(int32_t width, int32_t height, int32_t depth, Pixmap::Format format) {
    auto blank = [&](int32_t w, int32_t h) {
        return make<PixmapTextureData>(make<Pixmap>(w, h, format), std::nullopt, false, true);
    };
    data_ = {blank(depth, height), blank(depth, height), blank(width, depth),
             blank(width, depth),  blank(width, height), blank(width, height)};
}

void FacedCubemapData::load(Cubemap::CubemapSide side, const Ref<FileHandle> &file) {
    data_[static_cast<size_t>(side)] = TextureData::Factory::loadFromFile(file, false);
}

void FacedCubemapData::load(Cubemap::CubemapSide side, const Ref<Pixmap> &pixmap) {
    data_[static_cast<size_t>(side)] = pixmap ? make<PixmapTextureData>(pixmap, std::nullopt, false, false) : nullptr;
}

bool FacedCubemapData::isComplete() const {
    return std::all_of(data_.begin(), data_.end(), [](const Ref<TextureData> &face) { return face != nullptr; });
}

const Ref<TextureData> &FacedCubemapData::getTextureData(Cubemap::CubemapSide side) const {
    return data_[static_cast<size_t>(side)];
}

// The X faces are left out because their width is the depth of the box: 4x2x3 answers 4 here.
int32_t FacedCubemapData::getWidth() {
    int32_t width = 0;
    for (auto side : {Cubemap::CubemapSide::PositiveZ, Cubemap::CubemapSide::NegativeZ, Cubemap::CubemapSide::PositiveY,
                      Cubemap::CubemapSide::NegativeY})
        if (auto &face = data_[static_cast<size_t>(side)]) width = std::max(width, face->getWidth());
    return width;
}

// The Y faces are left out because their height is the depth of the box.
int32_t FacedCubemapData::getHeight() {
    int32_t height = 0;
    for (auto side : {Cubemap::CubemapSide::PositiveZ, Cubemap::CubemapSide::NegativeZ, Cubemap::CubemapSide::PositiveX,
                      Cubemap::CubemapSide::NegativeX})
        if (auto &face = data_[static_cast<size_t>(side)]) height = std::max(height, face->getHeight());
    return height;
}

// Needs a complete cube, since each face is dereferenced; one unmanaged face makes the whole cube
// unmanaged.
bool FacedCubemapData::isManaged() {
    return std::all_of(data_.begin(), data_.end(), [](const Ref<TextureData> &face) { return face->isManaged(); });
}

void FacedCubemapData::prepare() {
    if (!isComplete()) throw VuzRuntimeException("You need to complete your cubemap data before using it");
    // Faces prepared earlier are skipped, because prepare() on file or ETC1 data throws when
    // called twice.
    for (auto &face : data_)
        if (!face->isPrepared()) face->prepare();
}

void FacedCubemapData::consumeCubemapData() {
    for (size_t i = 0; i < 6; i++) {
        TextureData &face = *data_[i];
        int32_t target = GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<int32_t>(i);
        if (face.getType() == TextureData::TextureDataType::Custom) {
            face.consumeCustomData(target);
            continue;
        }
        Ref<Pixmap> pixmap = face.consumePixmap();
        bool disposePixmap = face.disposePixmap();
        if (face.getFormat() != pixmap->getFormat()) {
            auto converted = make<Pixmap>(pixmap->getWidth(), pixmap->getHeight(), face.getFormat());
            // With blending off, source pixels replace the target's, alpha included, instead of
            // being mixed with its blank content.
            converted->setBlending(Pixmap::Blending::None);
            converted->drawPixmap(*pixmap, 0, 0, 0, 0, pixmap->getWidth(), pixmap->getHeight());
            // The source goes only if the face gives it away, whereas the converted copy belongs
            // to this loop and is always disposed after the upload.
            if (face.disposePixmap()) pixmap->dispose();
            pixmap = converted;
            disposePixmap = true;
        }
        // Pixmap rows are packed without padding. At GL's default alignment of 4, an RGB888 row of
        // 5 pixels, 15 bytes, would be read as 16 and skew the image.
        Vuz::gl->glPixelStorei(GL20::GL_UNPACK_ALIGNMENT, 1);
        Vuz::gl->glTexImage2D(target, 0, pixmap->getGLInternalFormat(), pixmap->getWidth(), pixmap->getHeight(), 0,
                              pixmap->getGLFormat(), pixmap->getGLType(), pixmap->getPixels().get());
        if (disposePixmap) pixmap->dispose();
    }
}

} // namespace vuz
