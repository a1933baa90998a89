#include "vuz/graphics/g2d/TextureAtlas.h"

#include <algorithm>

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"

namespace vuz {

// AtlasRegion

TextureAtlas::AtlasRegion::AtlasRegion(const Ref<Texture> &texture, int32_t x, int32_t y, int32_t width, int32_t height)
    : TextureRegion(texture, x, y, width, height), packedWidth(width), packedHeight(height), originalWidth(width),
      originalHeight(height) {}

TextureAtlas::AtlasRegion::AtlasRegion(const AtlasRegion &region)
    : TextureRegion(), index(region.index), name(region.name), offsetX(region.offsetX), offsetY(region.offsetY),
      packedWidth(region.packedWidth), packedHeight(region.packedHeight), originalWidth(region.originalWidth),
      originalHeight(region.originalHeight), rotate(region.rotate), degrees(region.degrees), names(region.names),
      values(region.values) {
    TextureRegion::setRegion(region);
}

TextureAtlas::AtlasRegion::AtlasRegion(const TextureRegion &region) : TextureRegion() {
    TextureRegion::setRegion(region);
    packedWidth = originalWidth = region.getRegionWidth();
    packedHeight = originalHeight = region.getRegionHeight();
}

void TextureAtlas::AtlasRegion::flip(bool x, bool y) {
    TextureRegion::flip(x, y);
    if (x) offsetX = static_cast<float>(originalWidth) - offsetX - getRotatedPackedWidth();
    if (y) offsetY = static_cast<float>(originalHeight) - offsetY - getRotatedPackedHeight();
}

float TextureAtlas::AtlasRegion::getRotatedPackedWidth() const {
    return static_cast<float>(rotate ? packedHeight : packedWidth);
}

float TextureAtlas::AtlasRegion::getRotatedPackedHeight() const {
    return static_cast<float>(rotate ? packedWidth : packedHeight);
}

const std::vector<int32_t> *TextureAtlas::AtlasRegion::findValue(const std::string &name) const {
    if (!names) return nullptr;
    for (size_t i = 0; i < names->size(); i++)
        if ((*names)[i] == name) return &(*values)[i];
    return nullptr;
}

// TextureAtlas

TextureAtlas::TextureAtlas() = default;

TextureAtlas::TextureAtlas(const std::string &internalPackFile)
    : TextureAtlas(Vuz::files->internal(internalPackFile)) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile) : TextureAtlas(packFile, packFile->parent()) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, bool flip)
    : TextureAtlas(packFile, packFile->parent(), flip) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir)
    : TextureAtlas(packFile, imagesDir, false) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir, bool flip) {
    TextureAtlasData data(packFile, imagesDir, flip);
    load(data);
}

TextureAtlas::TextureAtlas(TextureAtlasData &data) {
    load(data);
}

TextureAtlas::~TextureAtlas() = default;

void TextureAtlas::own(const Ref<Texture> &texture) {
    if (std::find(textures_.begin(), textures_.end(), texture) == textures_.end()) textures_.push_back(texture);
}

void TextureAtlas::load(TextureAtlasData &data) {
    Array<Ref<TextureAtlasData::Page>> &pages = data.getPages();
    textures_.reserve(textures_.size() + static_cast<size_t>(pages.size));
    for (int32_t i = 0; i < pages.size; i++) {
        TextureAtlasData::Page &page = *pages.items[static_cast<size_t>(i)];
        if (!page.texture) page.texture = make<Texture>(page.textureFile, page.format, page.useMipMaps);
        page.texture->setFilter(page.minFilter, page.magFilter);
        page.texture->setWrap(page.uWrap, page.vWrap);
        own(page.texture);
    }

    Array<Ref<TextureAtlasData::Region>> &dataRegions = data.getRegions();
    regions_.ensureCapacity(dataRegions.size);
    for (int32_t i = 0; i < dataRegions.size; i++) {
        const TextureAtlasData::Region &region = *dataRegions.items[static_cast<size_t>(i)];
        // Packed sizes describe the rectangle as stored on the page.
        int32_t width = region.rotate ? region.height : region.width;
        int32_t height = region.rotate ? region.width : region.height;
        Ref<AtlasRegion> atlasRegion = make<AtlasRegion>(region.page->texture, region.left, region.top, width, height);
        atlasRegion->index = region.index;
        atlasRegion->name = region.name;
        atlasRegion->offsetX = region.offsetX;
        atlasRegion->offsetY = region.offsetY;
        atlasRegion->originalHeight = region.originalHeight;
        atlasRegion->originalWidth = region.originalWidth;
        atlasRegion->rotate = region.rotate;
        atlasRegion->degrees = region.degrees;
        atlasRegion->names = region.names;
        atlasRegion->values = region.values;
        if (region.flip) atlasRegion->flip(false, true);
        regions_.add(atlasRegion);
    }
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::addRegion(const std::string &name, const Ref<Texture> &texture, int32_t x,
                                                       int32_t y, int32_t width, int32_t height) {
    own(texture);
    Ref<AtlasRegion> region = make<AtlasRegion>(texture, x, y, width, height);
    region->name = name;
    regions_.add(region);
    return region;
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::addRegion(const std::string &name, const TextureRegion &textureRegion) {
    own(textureRegion.texture);
    Ref<AtlasRegion> region = make<AtlasRegion>(textureRegion);
    region->name = name;
    regions_.add(region);
    return region;
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::findRegion(const std::string &name) const {
    for (int32_t i = 0; i < regions_.size; i++)
        if (regions_.items[static_cast<size_t>(i)]->name == name) return regions_.items[static_cast<size_t>(i)];
    return nullptr;
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::findRegion(const std::string &name, int32_t index) const {
    for (int32_t i = 0; i < regions_.size; i++) {
        const Ref<AtlasRegion> &region = regions_.items[static_cast<size_t>(i)];
        if (region->name == name && region->index == index) return region;
    }
    return nullptr;
}

Ref<Array<Ref<TextureAtlas::AtlasRegion>>> TextureAtlas::findRegions(const std::string &name) const {
    Ref<Array<Ref<AtlasRegion>>> matched = make<Array<Ref<AtlasRegion>>>();
    for (int32_t i = 0; i < regions_.size; i++) {
        const Ref<AtlasRegion> &region = regions_.items[static_cast<size_t>(i)];
        if (region->name == name) matched->add(make<AtlasRegion>(*region));
    }
    return matched;
}

void TextureAtlas::dispose() {
    for (const Ref<Texture> &texture : textures_)
        texture->dispose();
    textures_.clear();
    textures_.shrink_to_fit();
}

} // namespace vuz
