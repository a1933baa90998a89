#pragma once
// A rectangle of a texture in normalised coordinates (v grows downward) with its size in texels beside them.
// The texture is referenced, never owned.

#include <cstdint>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class Texture;

class TextureRegion : public Object {
public:
    Ref<Texture> texture;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int32_t regionWidth = 0, regionHeight = 0;

    // Construction: none, the whole texture ("texture cannot be null." without one), a texel rectangle from
    // the top-left corner, coordinates, a copy, or a rectangle relative to another region's top-left texel.
    TextureRegion() = default;
    explicit TextureRegion(const Ref<Texture> &texture);
    TextureRegion(const Ref<Texture> &texture, int32_t width, int32_t height);
    TextureRegion(const Ref<Texture> &texture, int32_t x, int32_t y, int32_t width, int32_t height);
    TextureRegion(const Ref<Texture> &texture, float u, float v, float u2, float v2);
    explicit TextureRegion(const TextureRegion &region);
    TextureRegion(const TextureRegion &region, int32_t x, int32_t y, int32_t width, int32_t height);

    // Setting the rectangle; every coordinate change goes through setRegion(u, v, u2, v2) or the four
    // single-edge setters, which subclasses override to follow.
    virtual void setRegion(const Ref<Texture> &texture);
    virtual void setRegion(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void setRegion(float u, float v, float u2, float v2);
    virtual void setRegion(const TextureRegion &region);
    virtual void setRegion(const TextureRegion &region, int32_t x, int32_t y, int32_t width, int32_t height);

    // Queries and single changes.
    const Ref<Texture> &getTexture() const { return texture; }
    void setTexture(const Ref<Texture> &texture) { this->texture = texture; }
    float getU() const { return u; }
    virtual void setU(float u);
    float getV() const { return v; }
    virtual void setV(float v);
    float getU2() const { return u2; }
    virtual void setU2(float u2);
    float getV2() const { return v2; }
    virtual void setV2(float v2);
    int32_t getRegionX() const;
    void setRegionX(int32_t x);
    int32_t getRegionY() const;
    void setRegionY(int32_t y);
    int32_t getRegionWidth() const { return regionWidth; }
    void setRegionWidth(int32_t width);
    int32_t getRegionHeight() const { return regionHeight; }
    void setRegionHeight(int32_t height);
    virtual void flip(bool x, bool y);
    bool isFlipX() const { return u > u2; }
    bool isFlipY() const { return v > v2; }
    // Scrolls the coordinates by amounts of the texture size, wrapping at 1 (for repeating textures).
    virtual void scroll(float xAmount, float yAmount);

    // Tiles of the given size, row by row from the top-left; leftovers at the right and bottom are dropped.
    // An argument error for a tile size of 0 or less.
    std::vector<std::vector<Ref<TextureRegion>>> split(int32_t tileWidth, int32_t tileHeight) const;
    static std::vector<std::vector<Ref<TextureRegion>>> split(const Ref<Texture> &texture, int32_t tileWidth,
                                                              int32_t tileHeight);

protected:
    float textureWidth() const;
    float textureHeight() const;
};

} // namespace vuz
