/*
 * Keeps a rectangle of a texture as normalised edges plus a whole-texel size, and converts between
 * the two using the texture's current dimensions. The constructors and the setRegion overloads
 * lead to the overload taking four floats, which stores the edges; the single-edge setters change
 * one edge and recompute the size along that axis. The texture must be set before any of these
 * conversions, because without one they throw. A mirrored region is expressed by edges in reverse
 * order, while the stored size stays positive.
 */
#include "vuz/graphics/g2d/TextureRegion.h"

#include <cmath>

#include "vuz/graphics/Texture.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

TextureRegion::TextureRegion(const Ref<Texture> &texture) {
    // This check comes first because the texture is dereferenced just below. The constructors
    // taking a rectangle leave a null texture to be caught by textureWidth().
    if (!texture) throw ArgumentException("texture cannot be null.");
    this->texture = texture;
    TextureRegion::setRegion(0, 0, texture->getWidth(), texture->getHeight());
}

TextureRegion::TextureRegion(const Ref<Texture> &texture, int32_t width, int32_t height) {
    this->texture = texture;
    TextureRegion::setRegion(0, 0, width, height);
}

TextureRegion::TextureRegion(const Ref<Texture> &texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    this->texture = texture;
    TextureRegion::setRegion(x, y, width, height);
}

TextureRegion::TextureRegion(const Ref<Texture> &texture, float u, float v, float u2, float v2) {
    this->texture = texture;
    TextureRegion::setRegion(u, v, u2, v2);
}

// The size is recomputed from the coordinates rather than copied, so copying a region without a
// texture throws.
TextureRegion::TextureRegion(const TextureRegion &region) {
    TextureRegion::setRegion(region);
}

TextureRegion::TextureRegion(const TextureRegion &region, int32_t x, int32_t y, int32_t width, int32_t height) {
    TextureRegion::setRegion(region, x, y, width, height);
}

float TextureRegion::textureWidth() const {
    if (!texture) throw NullReferenceException("The region has no texture.");
    return static_cast<float>(texture->getWidth());
}

float TextureRegion::textureHeight() const {
    if (!texture) throw NullReferenceException("The region has no texture.");
    return static_cast<float>(texture->getHeight());
}

void TextureRegion::setRegion(const Ref<Texture> &texture) {
    this->texture = texture;
    setRegion(0, 0, texture->getWidth(), texture->getHeight());
}

// On a texture 64 wide, x 16 and width 32 give u 0.25 and u2 0.75. A negative width reverses the
// edges: x 48 and width -32 give u 0.75 and u2 0.25, a flipped region. The size is assigned after
// the inner call so that the exact texel count replaces the rounded one.
void TextureRegion::setRegion(int32_t x, int32_t y, int32_t width, int32_t height) {
    float invTexWidth = 1 / textureWidth();
    float invTexHeight = 1 / textureHeight();
    setRegion(static_cast<float>(x) * invTexWidth, static_cast<float>(y) * invTexHeight,
              static_cast<float>(wrapAdd(x, width)) * invTexWidth,
              static_cast<float>(wrapAdd(y, height)) * invTexHeight);
    regionWidth = std::abs(width);
    regionHeight = std::abs(height);
}

void TextureRegion::setRegion(float u, float v, float u2, float v2) {
    float texWidth = textureWidth(), texHeight = textureHeight();
    regionWidth = MathUtils::roundHalfUp(std::abs(u2 - u) * texWidth);
    regionHeight = MathUtils::roundHalfUp(std::abs(v2 - v) * texHeight);
    // A region of one texel samples only that texel's centre, never its neighbours under linear filtering.
    if (regionWidth == 1 && regionHeight == 1) {
        // On a texture 4 wide, texel 1 spans 0.25 to 0.5 and is narrowed to 0.3125 to 0.4375,
        // around its centre at 0.375.
        float adjustX = 0.25f / texWidth;
        u += adjustX;
        u2 -= adjustX;
        float adjustY = 0.25f / texHeight;
        v += adjustY;
        v2 -= adjustY;
    }
    this->u = u;
    this->v = v;
    this->u2 = u2;
    this->v2 = v2;
}

void TextureRegion::setRegion(const TextureRegion &region) {
    texture = region.texture;
    setRegion(region.u, region.v, region.u2, region.v2);
}

// The offset is added to the other region's rounded texel position: 8 within a region starting at
// 32 gives 40. The result is not clipped to that region's size.
void TextureRegion::setRegion(const TextureRegion &region, int32_t x, int32_t y, int32_t width, int32_t height) {
    texture = region.texture;
    setRegion(wrapAdd(region.getRegionX(), x), wrapAdd(region.getRegionY(), y), width, height);
}

void TextureRegion::setU(float u) {
    this->u = u;
    regionWidth = MathUtils::roundHalfUp(std::abs(u2 - u) * textureWidth());
}

void TextureRegion::setV(float v) {
    this->v = v;
    regionHeight = MathUtils::roundHalfUp(std::abs(v2 - v) * textureHeight());
}

void TextureRegion::setU2(float u2) {
    this->u2 = u2;
    regionWidth = MathUtils::roundHalfUp(std::abs(u2 - u) * textureWidth());
}

void TextureRegion::setV2(float v2) {
    this->v2 = v2;
    regionHeight = MathUtils::roundHalfUp(std::abs(v2 - v) * textureHeight());
}

int32_t TextureRegion::getRegionX() const {
    return MathUtils::roundHalfUp(u * textureWidth());
}

// Only this edge moves, so the width changes too: a region from 16 to 48 set to 24 becomes 24
// wide.
void TextureRegion::setRegionX(int32_t x) {
    setU(static_cast<float>(x) / textureWidth());
}

int32_t TextureRegion::getRegionY() const {
    return MathUtils::roundHalfUp(v * textureHeight());
}

void TextureRegion::setRegionY(int32_t y) {
    setV(static_cast<float>(y) / textureHeight());
}

void TextureRegion::setRegionWidth(int32_t width) {
    // When flipped, u is the right edge, so moving it keeps the left edge in place in both cases.
    // With 64 texels, u 0.75 and u2 0.25, a width of 16 moves u to 0.5.
    if (isFlipX())
        setU(u2 + static_cast<float>(width) / textureWidth());
    else
        setU2(u + static_cast<float>(width) / textureWidth());
}

void TextureRegion::setRegionHeight(int32_t height) {
    if (isFlipY())
        setV(v2 + static_cast<float>(height) / textureHeight());
    else
        setV2(v + static_cast<float>(height) / textureHeight());
}

void TextureRegion::flip(bool x, bool y) {
    if (x) std::swap(u, u2);
    if (y) std::swap(v, v2);
}

void TextureRegion::scroll(float xAmount, float yAmount) {
    if (xAmount != 0) {
        // The signed width is taken before u moves, so a flipped region stays flipped. Only u is
        // wrapped: edges 0.5 and 1 scrolled by 0.25 become 0.75 and 1.25, which needs a repeating
        // texture.
        float width = (u2 - u) * textureWidth();
        u = std::fmod(u + xAmount, 1.0f);
        u2 = u + width / textureWidth();
    }
    if (yAmount != 0) {
        float height = (v2 - v) * textureHeight();
        v = std::fmod(v + yAmount, 1.0f);
        v2 = v + height / textureHeight();
    }
}

std::vector<std::vector<Ref<TextureRegion>>> TextureRegion::split(int32_t tileWidth, int32_t tileHeight) const {
    // Rows and columns divide by the tile size: zero is a division by zero, a negative size is refused.
    if (tileWidth == 0 || tileHeight == 0) throw ArithmeticException("/ by zero");
    if (tileWidth < 0 || tileHeight < 0)
        throw ArgumentException("Tile size must be positive: " + std::to_string(tileWidth) + "x" +
                                std::to_string(tileHeight));
    int32_t x = getRegionX();
    int32_t y = getRegionY();
    int32_t width = regionWidth;
    int32_t height = regionHeight;
    // Integer division drops the leftovers: a region of 70 by 40 with tiles of 32 gives 2 columns
    // and 1 row. A tile larger than the region gives no tiles.
    int32_t rows = height / tileHeight;
    int32_t cols = width / tileWidth;
    int32_t startX = x;
    std::vector<std::vector<Ref<TextureRegion>>> tiles(static_cast<size_t>(rows));
    for (int32_t row = 0; row < rows; row++, y += tileHeight) {
        x = startX;
        tiles[static_cast<size_t>(row)].reserve(static_cast<size_t>(cols));
        for (int32_t col = 0; col < cols; col++, x += tileWidth)
            tiles[static_cast<size_t>(row)].push_back(make<TextureRegion>(texture, x, y, tileWidth, tileHeight));
    }
    return tiles;
}

std::vector<std::vector<Ref<TextureRegion>>> TextureRegion::split(const Ref<Texture> &texture, int32_t tileWidth,
                                                                  int32_t tileHeight) {
    // The temporary region covers the whole texture and may go away afterwards, as each tile holds
    // its own reference to the texture.
    TextureRegion region(texture);
    return region.split(tileWidth, tileHeight);
}

} // namespace vuz
