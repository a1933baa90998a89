/*
 * Turns parsed atlas data into textures and named regions, and builds sprites and nine-patches
 * from those regions. Loading handles pages before regions, because a region takes its texture
 * from its page; the texture list then serves disposal, while lookups scan the region list. An
 * AtlasRegion remembers how an image was trimmed and rotated on its page. An AtlasSprite uses that
 * to present coordinates of the untrimmed image while the base Sprite holds the trimmed quad. Both
 * sides meet in the region's offsets, which are rescaled whenever the sprite is resized.
 */
#include "vuz/graphics/g2d/TextureAtlas.h"

#include <algorithm>

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/files/InFolder.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/reflect/Class.h"

// Named so that effect files can list assets of this type.
VUZ_TYPE(vuz::TextureAtlas) {}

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
    // The base is default-constructed first, so this call is what brings over the source's texture
    // area; the initializer list covers just the atlas fields.
    TextureRegion::setRegion(region);
}

// A plain region has no trimming data, so its current size serves as both packed and original
// size, and offsets and rotation keep their defaults.
TextureAtlas::AtlasRegion::AtlasRegion(const TextureRegion &region) : TextureRegion() {
    TextureRegion::setRegion(region);
    packedWidth = originalWidth = region.getRegionWidth();
    packedHeight = originalHeight = region.getRegionHeight();
}

void TextureAtlas::AtlasRegion::flip(bool x, bool y) {
    TextureRegion::flip(x, y);
    // The margin is now measured from the opposite side. With original width 100, offset 10 and
    // packed width 60, the new offset is 100 - 10 - 60 = 30; flipping again gives 100 - 30 - 60 =
    // 10.
    if (x) offsetX = static_cast<float>(originalWidth) - offsetX - getRotatedPackedWidth();
    if (y) offsetY = static_cast<float>(originalHeight) - offsetY - getRotatedPackedHeight();
}

// Width of the trimmed image once upright. An image of 60 by 20 stored rotated has packedWidth 20
// and packedHeight 60, so this returns 60.
float TextureAtlas::AtlasRegion::getRotatedPackedWidth() const {
    return static_cast<float>(rotate ? packedHeight : packedWidth);
}

float TextureAtlas::AtlasRegion::getRotatedPackedHeight() const {
    return static_cast<float>(rotate ? packedWidth : packedHeight);
}

const std::vector<int32_t> *TextureAtlas::AtlasRegion::findValue(const std::string &name) const {
    return TextureAtlas::findValue(names, values, name);
}

// AtlasSprite

TextureAtlas::AtlasSprite::AtlasSprite(const AtlasRegion &region)
    : region_(make<AtlasRegion>(region)), originalOffsetX_(region.offsetX), originalOffsetY_(region.offsetY) {
    // Works from a copy of the caller's region, because setBounds, flip and rotate90 write scaled
    // or mirrored offsets into region_ and would otherwise change the atlas entry.
    setRegion(*region_);
    setOrigin(static_cast<float>(region.originalWidth) / 2, static_cast<float>(region.originalHeight) / 2);
    float width = static_cast<float>(region.getRegionWidth()), height = static_cast<float>(region.getRegionHeight());
    // The region's size is that of the rectangle on the page, so a rotated one needs its texture
    // turned and its width and height exchanged before the bounds are set.
    if (region.rotate) {
        Sprite::rotate90(true);
        std::swap(width, height);
    }
    Sprite::setBounds(region.offsetX, region.offsetY, width, height);
    setColor(1, 1, 1, 1);
}

TextureAtlas::AtlasSprite::AtlasSprite(const AtlasSprite *sprite)
    : region_(sprite->region_), originalOffsetX_(sprite->originalOffsetX_), originalOffsetY_(sprite->originalOffsetY_) {
    set(sprite);
}

// Callers position the untrimmed image; the visible quad starts further in by the trimmed margin.
void TextureAtlas::AtlasSprite::setPosition(float x, float y) {
    Sprite::setPosition(x + region_->offsetX, y + region_->offsetY);
}

void TextureAtlas::AtlasSprite::setX(float x) {
    Sprite::setX(x + region_->offsetX);
}

void TextureAtlas::AtlasSprite::setY(float y) {
    Sprite::setY(y + region_->offsetY);
}

// Scales the trimmed quad and its margins together. With original width 100, packed width 60 and
// offset 10, a width of 200 gives ratio 2, offset 20 and quad width 120, so x = 5 puts the quad at
// 25. The original sizes must not be zero, since they are divisors.
void TextureAtlas::AtlasSprite::setBounds(float x, float y, float width, float height) {
    float widthRatio = width / static_cast<float>(region_->originalWidth);
    float heightRatio = height / static_cast<float>(region_->originalHeight);
    // Starts from the unscaled offset, so repeated resizing does not compound earlier ratios.
    region_->offsetX = originalOffsetX_ * widthRatio;
    region_->offsetY = originalOffsetY_ * heightRatio;
    Sprite::setBounds(x + region_->offsetX, y + region_->offsetY, region_->getRotatedPackedWidth() * widthRatio,
                      region_->getRotatedPackedHeight() * heightRatio);
}

void TextureAtlas::AtlasSprite::setSize(float width, float height) {
    // getX and getY subtract the present offsets before setBounds replaces them, which keeps the
    // untrimmed image's corner in place.
    setBounds(getX(), getY(), width, height);
}

// The origin is given relative to the untrimmed image's corner, while the base sprite counts from
// the trimmed quad's corner.
void TextureAtlas::AtlasSprite::setOrigin(float originX, float originY) {
    Sprite::setOrigin(originX - region_->offsetX, originY - region_->offsetY);
}

void TextureAtlas::AtlasSprite::setOriginCenter() {
    Sprite::setOrigin(Sprite::getWidth() / 2 - region_->offsetX, Sprite::getHeight() / 2 - region_->offsetY);
}

void TextureAtlas::AtlasSprite::flip(bool x, bool y) {
    // The texture coordinates of a rotated region run the other way round.
    if (region_->rotate)
        Sprite::flip(y, x);
    else
        Sprite::flip(x, y);
    // Origin, offsets and ratios are read before the offsets change, because the origin getters
    // depend on those offsets.
    float oldOriginX = getOriginX(), oldOriginY = getOriginY();
    float oldOffsetX = region_->offsetX, oldOffsetY = region_->offsetY;
    float widthRatio = getWidthRatio(), heightRatio = getHeightRatio();
    // AtlasRegion::flip computes with unscaled sizes, so the scaled offsets are replaced by the
    // unscaled ones first. The result becomes the new base for later setBounds calls and is then
    // scaled again.
    region_->offsetX = originalOffsetX_;
    region_->offsetY = originalOffsetY_;
    region_->flip(x, y);
    originalOffsetX_ = region_->offsetX;
    originalOffsetY_ = region_->offsetY;
    region_->offsetX *= widthRatio;
    region_->offsetY *= heightRatio;
    // Moves the quad by the change in margin so that getX and getY report the same position as
    // before. At ratio 2, an offset going from 10 to 30 shifts the quad by 60 - 20 = 40.
    translate(region_->offsetX - oldOffsetX, region_->offsetY - oldOffsetY);
    // Converts the saved origin again with the new offsets, so the pivot stays at the same point
    // of the untrimmed image.
    setOrigin(oldOriginX, oldOriginY);
}

// Turns the texture, then lets the margins change axes. The quad is shifted by the difference and
// the origin restored, as in flip.
void TextureAtlas::AtlasSprite::rotate90(bool clockwise) {
    Sprite::rotate90(clockwise);
    float oldOriginX = getOriginX(), oldOriginY = getOriginY();
    float oldOffsetX = region_->offsetX, oldOffsetY = region_->offsetY;
    float widthRatio = getWidthRatio(), heightRatio = getHeightRatio();
    if (clockwise) {
        // For a 100 by 100 image at ratio 1 with offsets 10 and 20 and packed width 60, the
        // clockwise result is offsetX = 20 and offsetY = 100 - 10 - 60 = 30.
        region_->offsetX = oldOffsetY;
        region_->offsetY = static_cast<float>(region_->originalHeight) * heightRatio - oldOffsetX -
                           static_cast<float>(region_->packedWidth) * widthRatio;
    } else {
        region_->offsetX = static_cast<float>(region_->originalWidth) * widthRatio - oldOffsetY -
                           static_cast<float>(region_->packedHeight) * heightRatio;
        region_->offsetY = oldOffsetX;
    }
    translate(region_->offsetX - oldOffsetX, region_->offsetY - oldOffsetY);
    setOrigin(oldOriginX, oldOriginY);
}

// Inverse of the shift in setPosition: gives the untrimmed image's x, not that of the visible
// quad.
float TextureAtlas::AtlasSprite::getX() const {
    return Sprite::getX() - region_->offsetX;
}

float TextureAtlas::AtlasSprite::getY() const {
    return Sprite::getY() - region_->offsetY;
}

float TextureAtlas::AtlasSprite::getOriginX() const {
    return Sprite::getOriginX() + region_->offsetX;
}

float TextureAtlas::AtlasSprite::getOriginY() const {
    return Sprite::getOriginY() + region_->offsetY;
}

// Scales the quad's width back up to the untrimmed image: a quad of 120 with packed width 60 and
// original width 100 gives 120 / 60 * 100 = 200.
float TextureAtlas::AtlasSprite::getWidth() const {
    return Sprite::getWidth() / region_->getRotatedPackedWidth() * static_cast<float>(region_->originalWidth);
}

float TextureAtlas::AtlasSprite::getHeight() const {
    return Sprite::getHeight() / region_->getRotatedPackedHeight() * static_cast<float>(region_->originalHeight);
}

// The current scale is derived from the quad's size instead of being stored, so it follows any
// change of the base sprite's width.
float TextureAtlas::AtlasSprite::getWidthRatio() const {
    return Sprite::getWidth() / region_->getRotatedPackedWidth();
}

float TextureAtlas::AtlasSprite::getHeightRatio() const {
    return Sprite::getHeight() / region_->getRotatedPackedHeight();
}

// TextureAtlas

TextureAtlas::TextureAtlas() = default;

// Vuz::files must be set before this is called, as the path is resolved through it at once.
TextureAtlas::TextureAtlas(const std::string &internalPackFile)
    : TextureAtlas(Vuz::files->internal(internalPackFile)) {}

// packFile must not be null: it is dereferenced to find the folder that serves as the image
// directory.
TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile) : TextureAtlas(packFile, folderOf(*packFile)) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, bool flip)
    : TextureAtlas(packFile, folderOf(*packFile), flip) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir)
    : TextureAtlas(packFile, imagesDir, false) {}

TextureAtlas::TextureAtlas(const Ref<FileHandle> &packFile, const Ref<FileHandle> &imagesDir, bool flip) {
    // The parsed data lives just for this constructor; load copies the region fields and keeps
    // shared references to the textures.
    TextureAtlasData data(packFile, imagesDir, flip);
    load(data);
}

// Takes data by non-const reference because load stores newly created textures in its pages. Pages
// that already carry a texture keep it.
TextureAtlas::TextureAtlas(TextureAtlasData &data) {
    load(data);
}

TextureAtlas::~TextureAtlas() = default;

// Compares by reference, so a texture shared by several regions or pages is listed once and
// dispose reaches it once. The linear search suits a short list.
void TextureAtlas::own(const Ref<Texture> &texture) {
    if (std::find(textures_.begin(), textures_.end(), texture) == textures_.end()) textures_.push_back(texture);
}

void TextureAtlas::load(TextureAtlasData &data) {
    Array<Ref<TextureAtlasData::Page>> &pages = data.getPages();
    textures_.reserve(textures_.size() + static_cast<size_t>(pages.size));
    for (int32_t i = 0; i < pages.size; i++) {
        TextureAtlasData::Page &page = *pages.items[static_cast<size_t>(i)];
        // Creates a texture just where the caller has not supplied one. Filter and wrap settings
        // from the page are applied in both cases.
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
        // A rotated region of 60 by 20 covers 20 by 60 on the page, so the two sizes change
        // places.
        int32_t height = region.rotate ? region.width : region.height;
        Ref<AtlasRegion> atlasRegion = make<AtlasRegion>(region.page->texture, region.left, region.top, width, height);
        atlasRegion->index = region.index;
        atlasRegion->name = region.name;
        atlasRegion->offsetX = region.offsetX;
        atlasRegion->offsetY = region.offsetY;
        // The constructor set the original size to the packed size; the values from the data
        // replace it here so that trimming is known.
        atlasRegion->originalHeight = region.originalHeight;
        atlasRegion->originalWidth = region.originalWidth;
        atlasRegion->rotate = region.rotate;
        atlasRegion->degrees = region.degrees;
        atlasRegion->names = region.names;
        atlasRegion->values = region.values;
        // Must come after offsets, original size and rotation are set, since flipping recomputes
        // offsetY from them.
        if (region.flip) atlasRegion->flip(false, true);
        regions_.add(atlasRegion);
    }
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::addRegion(const std::string &name, const Ref<Texture> &texture, int32_t x,
                                                       int32_t y, int32_t width, int32_t height) {
    // The atlas takes on disposal of the caller's texture: dispose() will dispose it along with
    // the page textures.
    own(texture);
    Ref<AtlasRegion> region = make<AtlasRegion>(texture, x, y, width, height);
    region->name = name;
    regions_.add(region);
    // This is the stored entry itself, so changes made through it show up in later lookups. Names
    // are not checked for duplicates; findRegion by name keeps returning the earlier one.
    return region;
}

Ref<TextureAtlas::AtlasRegion> TextureAtlas::addRegion(const std::string &name, const TextureRegion &textureRegion) {
    own(textureRegion.texture);
    Ref<AtlasRegion> region = make<AtlasRegion>(textureRegion);
    region->name = name;
    regions_.add(region);
    return region;
}

// Scans in insertion order and returns the first match, or null if there is none. The cost grows
// with the number of regions, so keep the result instead of looking it up every frame.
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

// Unlike findRegion, hands out copies, so altering them leaves the atlas unchanged. The array is
// empty when no name matches.
Ref<Array<Ref<TextureAtlas::AtlasRegion>>> TextureAtlas::findRegions(const std::string &name) const {
    Ref<Array<Ref<AtlasRegion>>> matched = make<Array<Ref<AtlasRegion>>>();
    for (int32_t i = 0; i < regions_.size; i++) {
        const Ref<AtlasRegion> &region = regions_.items[static_cast<size_t>(i)];
        if (region->name == name) matched->add(make<AtlasRegion>(*region));
    }
    return matched;
}

Ref<Sprite> TextureAtlas::newSprite(const Ref<AtlasRegion> &region) const {
    // Untrimmed regions need no offset handling and get a plain Sprite. The packed size is as
    // stored on the page, so a rotated 60 by 20 image, stored as 20 by 60, does not match here and
    // becomes an AtlasSprite, which handles rotation itself.
    if (region->packedWidth == region->originalWidth && region->packedHeight == region->originalHeight) {
        if (!region->rotate) return make<Sprite>(*region);
        Ref<Sprite> sprite = make<Sprite>(*region);
        sprite->setBounds(0, 0, static_cast<float>(region->getRegionHeight()),
                          static_cast<float>(region->getRegionWidth()));
        sprite->rotate90(true);
        return sprite;
    }
    return make<AtlasSprite>(*region);
}

Ref<Array<Ref<Sprite>>> TextureAtlas::createSprites() const {
    Ref<Array<Ref<Sprite>>> sprites = make<Array<Ref<Sprite>>>(true, regions_.size);
    for (int32_t i = 0; i < regions_.size; i++)
        sprites->add(newSprite(regions_.items[static_cast<size_t>(i)]));
    return sprites;
}

// An unknown name gives null, so callers must check the result.
Ref<Sprite> TextureAtlas::createSprite(const std::string &name) const {
    Ref<AtlasRegion> region = findRegion(name);
    return region ? newSprite(region) : nullptr;
}

Ref<Sprite> TextureAtlas::createSprite(const std::string &name, int32_t index) const {
    Ref<AtlasRegion> region = findRegion(name, index);
    return region ? newSprite(region) : nullptr;
}

// Collects every region with this name whatever its index, in stored order; no match gives an
// empty array.
Ref<Array<Ref<Sprite>>> TextureAtlas::createSprites(const std::string &name) const {
    Ref<Array<Ref<Sprite>>> sprites = make<Array<Ref<Sprite>>>();
    for (int32_t i = 0; i < regions_.size; i++) {
        const Ref<AtlasRegion> &region = regions_.items[static_cast<size_t>(i)];
        if (region->name == name) sprites->add(newSprite(region));
    }
    return sprites;
}

Ref<NinePatch> TextureAtlas::createPatch(const std::string &name) const {
    Ref<AtlasRegion> region = findRegion(name);
    // An unknown name yields null, whereas a region that exists without split values throws.
    // Padding is optional.
    if (!region) return nullptr;
    // The reader keeps only "split" and "pad" lists of four numbers.
    const std::vector<int32_t> *split = region->findValue("split");
    if (!split) throw ArgumentException("Region does not have ninepatch splits: " + name);
    Ref<NinePatch> patch = make<NinePatch>(std::static_pointer_cast<TextureRegion>(region), (*split)[0], (*split)[1],
                                           (*split)[2], (*split)[3]);
    if (const std::vector<int32_t> *pad = region->findValue("pad"))
        patch->setPadding(static_cast<float>((*pad)[0]), static_cast<float>((*pad)[1]), static_cast<float>((*pad)[2]),
                          static_cast<float>((*pad)[3]));
    return patch;
}

// Regions stay in the list and still refer to the disposed textures, so they must not be drawn
// afterwards. Clearing the texture list makes a second call do nothing.
void TextureAtlas::dispose() {
    for (const Ref<Texture> &texture : textures_)
        texture->dispose();
    textures_.clear();
    textures_.shrink_to_fit();
}

} // namespace vuz
