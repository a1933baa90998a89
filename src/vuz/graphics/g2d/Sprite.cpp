/*
 * Keeps a textured quad as 20 ready-to-draw floats: four corners of position, packed colour and
 * texture coordinates. Colour and texture setters write their slots at once, while geometry
 * setters store the fields and then either patch the corner positions or leave dirty_ set, so that
 * getVertices rebuilds them on demand. Drawing and bounds both go through getVertices and so see
 * pending changes. The corners run lower-left, upper-left, upper-right, lower-right with y
 * pointing up, and the methods rely on that order.
 */
#include "vuz/graphics/g2d/Sprite.h"

#include <algorithm>
#include <cmath>

#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

constexpr int32_t X1 = Batch::X1, Y1 = Batch::Y1, C1 = Batch::C1, U1 = Batch::U1, V1 = Batch::V1;
constexpr int32_t X2 = Batch::X2, Y2 = Batch::Y2, C2 = Batch::C2, U2 = Batch::U2, V2 = Batch::V2;
constexpr int32_t X3 = Batch::X3, Y3 = Batch::Y3, C3 = Batch::C3, U3 = Batch::U3, V3 = Batch::V3;
constexpr int32_t X4 = Batch::X4, Y4 = Batch::Y4, C4 = Batch::C4, U4 = Batch::U4, V4 = Batch::V4;

} // namespace

Sprite::Sprite() {
    setColor(1, 1, 1, 1);
}

// The size falls back to 0 for a null texture, so that nothing is dereferenced before the
// constructor delegated to raises its ArgumentException.
Sprite::Sprite(const Ref<Texture> &texture)
    : Sprite(texture, 0, 0, texture ? texture->getWidth() : 0, texture ? texture->getHeight() : 0) {}

Sprite::Sprite(const Ref<Texture> &texture, int32_t srcWidth, int32_t srcHeight)
    : Sprite(texture, 0, 0, srcWidth, srcHeight) {}

Sprite::Sprite(const Ref<Texture> &texture, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight) {
    if (!texture) throw ArgumentException("texture cannot be null.");
    this->texture = texture;
    setRegion(srcX, srcY, srcWidth, srcHeight);
    setColor(1, 1, 1, 1);
    // A negative source size still gives a positive sprite size. The size must be set before the
    // origin, which is half of it: a 32 by 16 source gives origin (16, 8).
    setSize(static_cast<float>(std::abs(srcWidth)), static_cast<float>(std::abs(srcHeight)));
    setOrigin(width_ / 2, height_ / 2);
}

Sprite::Sprite(const TextureRegion &region) {
    setRegion(region);
    setColor(1, 1, 1, 1);
    setSize(static_cast<float>(region.getRegionWidth()), static_cast<float>(region.getRegionHeight()));
    setOrigin(width_ / 2, height_ / 2);
}

Sprite::Sprite(const TextureRegion &region, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight) {
    setRegion(region, srcX, srcY, srcWidth, srcHeight);
    setColor(1, 1, 1, 1);
    setSize(static_cast<float>(std::abs(srcWidth)), static_cast<float>(std::abs(srcHeight)));
    setOrigin(width_ / 2, height_ / 2);
}

Sprite::Sprite(const Sprite *sprite) {
    set(sprite);
}

// Assigns the region fields directly, because the copied vertices already hold the matching
// texture coordinates. Cache and dirty flag must be copied together: a stale cache without its
// flag would be drawn as it is. The bounds are left out, since getBoundingRectangle recomputes
// them.
void Sprite::set(const Sprite *sprite) {
    if (!sprite) throw ArgumentException("sprite cannot be null.");
    vertices_ = sprite->vertices_;
    texture = sprite->texture;
    u = sprite->u;
    v = sprite->v;
    u2 = sprite->u2;
    v2 = sprite->v2;
    x_ = sprite->x_;
    y_ = sprite->y_;
    width_ = sprite->width_;
    height_ = sprite->height_;
    regionWidth = sprite->regionWidth;
    regionHeight = sprite->regionHeight;
    originX_ = sprite->originX_;
    originY_ = sprite->originY_;
    rotation_ = sprite->rotation_;
    scaleX_ = sprite->scaleX_;
    scaleY_ = sprite->scaleY_;
    color_.set(sprite->color_);
    dirty_ = sprite->dirty_;
}

// Callers store the new field first and ask afterwards, so that on false getVertices can rebuild
// from the fields. A stale cache stays stale, since patching one part would not bring the rest up
// to date. Without rotation and scale the origin cancels out (x + originX - originX), so the
// corners are simply x, y and x + width, y + height.
bool Sprite::patchable() {
    if (dirty_) return false;
    if (rotation_ != 0 || scaleX_ != 1 || scaleY_ != 1) {
        dirty_ = true;
        return false;
    }
    return true;
}

void Sprite::setBounds(float x, float y, float width, float height) {
    placeBounds(x, y, width, height);
}

void Sprite::placeBounds(float x, float y, float width, float height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    if (!patchable()) return;
    float x2 = x + width, y2 = y + height;
    vertices_[X1] = x;
    vertices_[Y1] = y;
    vertices_[X2] = x;
    vertices_[Y2] = y2;
    vertices_[X3] = x2;
    vertices_[Y3] = y2;
    vertices_[X4] = x2;
    vertices_[Y4] = y;
}

void Sprite::setSize(float width, float height) {
    placeBounds(x_, y_, width, height);
}

void Sprite::setPosition(float x, float y) {
    placeBounds(x, y, width_, height_);
}

void Sprite::setX(float x) {
    x_ = x;
    if (!patchable()) return;
    float x2 = x + width_;
    vertices_[X1] = x;
    vertices_[X2] = x;
    vertices_[X3] = x2;
    vertices_[X4] = x2;
}

void Sprite::setY(float y) {
    y_ = y;
    if (!patchable()) return;
    float y2 = y + height_;
    vertices_[Y1] = y;
    vertices_[Y2] = y2;
    vertices_[Y3] = y2;
    vertices_[Y4] = y;
}

void Sprite::translateX(float xAmount) {
    x_ += xAmount;
    if (!patchable()) return;
    for (int32_t i : {X1, X2, X3, X4})
        vertices_[static_cast<size_t>(i)] += xAmount;
}

void Sprite::translateY(float yAmount) {
    y_ += yAmount;
    if (!patchable()) return;
    for (int32_t i : {Y1, Y2, Y3, Y4})
        vertices_[static_cast<size_t>(i)] += yAmount;
}

void Sprite::translate(float xAmount, float yAmount) {
    x_ += xAmount;
    y_ += yAmount;
    if (!patchable()) return;
    for (int32_t i : {X1, X2, X3, X4})
        vertices_[static_cast<size_t>(i)] += xAmount;
    for (int32_t i : {Y1, Y2, Y3, Y4})
        vertices_[static_cast<size_t>(i)] += yAmount;
}

void Sprite::setColorSlots(float packed) {
    vertices_[C1] = packed;
    vertices_[C2] = packed;
    vertices_[C3] = packed;
    vertices_[C4] = packed;
}

void Sprite::setColor(const Color &tint) {
    color_.set(tint);
    setColorSlots(tint.toFloatBits());
}

// Repacks the whole of color_, so channels changed in place through getColor reach the cache here
// too.
void Sprite::setAlpha(float a) {
    color_.a = a;
    setColorSlots(color_.toFloatBits());
}

void Sprite::setColor(float r, float g, float b, float a) {
    color_.set(r, g, b, a);
    setColorSlots(color_.toFloatBits());
}

void Sprite::setPackedColor(float packedColor) {
    Color::abgr8888ToColor(color_, packedColor);
    setColorSlots(packedColor);
}

void Sprite::setOrigin(float originX, float originY) {
    originX_ = originX;
    originY_ = originY;
    dirty_ = true;
}

void Sprite::setOriginCenter() {
    setOrigin(width_ / 2, height_ / 2);
}

void Sprite::setRotation(float degrees) {
    rotation_ = degrees;
    dirty_ = true;
}

void Sprite::rotate(float degrees) {
    if (degrees == 0) return;
    rotation_ += degrees;
    dirty_ = true;
}

// Each corner takes the texture coordinates of a neighbour: clockwise, the lower-left corner takes
// those of the lower-right one. The region's own u, v, u2 and v2 stay as they were, so a later
// setRegion undoes the turn, while getVertices keeps it because it writes positions only.
void Sprite::rotate90(bool clockwise) {
    std::array<float, SPRITE_SIZE> &v = vertices_;
    if (clockwise) {
        float temp = v[V1];
        v[V1] = v[V4];
        v[V4] = v[V3];
        v[V3] = v[V2];
        v[V2] = temp;
        temp = v[U1];
        v[U1] = v[U4];
        v[U4] = v[U3];
        v[U3] = v[U2];
        v[U2] = temp;
    } else {
        float temp = v[V1];
        v[V1] = v[V2];
        v[V2] = v[V3];
        v[V3] = v[V4];
        v[V4] = temp;
        temp = v[U1];
        v[U1] = v[U2];
        v[U2] = v[U3];
        v[U3] = v[U4];
        v[U4] = temp;
    }
}

void Sprite::setScale(float scaleXY) {
    setScale(scaleXY, scaleXY);
}

void Sprite::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    dirty_ = true;
}

// Adds to both factors and does not multiply them: a scale of 1.5 with amount 0.5 becomes 2.
void Sprite::scale(float amount) {
    scaleX_ += amount;
    scaleY_ += amount;
    dirty_ = true;
}

const std::array<float, Sprite::SPRITE_SIZE> &Sprite::getVertices() {
    if (!dirty_) return vertices_;
    dirty_ = false;
    float localX = -originX_, localY = -originY_;
    float localX2 = width_ - originX_, localY2 = height_ - originY_;
    float worldOriginX = x_ + originX_, worldOriginY = y_ + originY_;
    if (scaleX_ != 1 || scaleY_ != 1) {
        localX *= scaleX_;
        localY *= scaleY_;
        localX2 *= scaleX_;
        localY2 *= scaleY_;
    }
    // Positive degrees turn counterclockwise about the origin. At 90 degrees (cos 0, sin 1) a 4 by
    // 2 sprite at (10, 20) with origin (2, 1) has its lower-left corner at (-2, -1) from the
    // origin, which lands at (12 + 1, 21 - 2) = (13, 19).
    if (rotation_ != 0) {
        float cos = MathUtils::cosDeg(rotation_);
        float sin = MathUtils::sinDeg(rotation_);
        float localXCos = localX * cos, localXSin = localX * sin;
        float localYCos = localY * cos, localYSin = localY * sin;
        float localX2Cos = localX2 * cos, localX2Sin = localX2 * sin;
        float localY2Cos = localY2 * cos, localY2Sin = localY2 * sin;
        float x1 = localXCos - localYSin + worldOriginX;
        float y1 = localYCos + localXSin + worldOriginY;
        float x2 = localXCos - localY2Sin + worldOriginX;
        float y2 = localY2Cos + localXSin + worldOriginY;
        float x3 = localX2Cos - localY2Sin + worldOriginX;
        float y3 = localY2Cos + localX2Sin + worldOriginY;
        vertices_[X1] = x1;
        vertices_[Y1] = y1;
        vertices_[X2] = x2;
        vertices_[Y2] = y2;
        vertices_[X3] = x3;
        vertices_[Y3] = y3;
        // The fourth corner completes the parallelogram: opposite sides stay equal under scaling
        // and rotation, so it follows from the other three.
        vertices_[X4] = x1 + (x3 - x2);
        vertices_[Y4] = y3 - (y2 - y1);
    } else {
        float x1 = localX + worldOriginX, y1 = localY + worldOriginY;
        float x2 = localX2 + worldOriginX, y2 = localY2 + worldOriginY;
        vertices_[X1] = x1;
        vertices_[Y1] = y1;
        vertices_[X2] = x1;
        vertices_[Y2] = y2;
        vertices_[X3] = x2;
        vertices_[Y3] = y2;
        vertices_[X4] = x2;
        vertices_[Y4] = y1;
    }
    return vertices_;
}

// Takes the extremes over all four corners, since rotation or a negative scale can put any of them
// outermost. The result refers to a member, so the next call overwrites it.
const Rectangle &Sprite::getBoundingRectangle() {
    const std::array<float, SPRITE_SIZE> &v = getVertices();
    float minX = std::min({v[X1], v[X2], v[X3], v[X4]}), maxX = std::max({v[X1], v[X2], v[X3], v[X4]});
    float minY = std::min({v[Y1], v[Y2], v[Y3], v[Y4]}), maxY = std::max({v[Y1], v[Y2], v[Y3], v[Y4]});
    if (!bounds_) bounds_.emplace();
    bounds_->x = minX;
    bounds_->y = minY;
    bounds_->width = maxX - minX;
    bounds_->height = maxY - minY;
    return *bounds_;
}

void Sprite::draw(Batch &batch) {
    batch.draw(texture, getVertices(), 0, SPRITE_SIZE);
}

// Changes the colour slots for this one call: alpha 0.8 with modulation 0.5 draws at 0.4 and then
// returns to 0.8. The batch has to copy the vertices before its draw returns, because they are
// rewritten straight after.
void Sprite::draw(Batch &batch, float alphaModulation) {
    float oldAlpha = color_.a;
    setAlpha(oldAlpha * alphaModulation);
    draw(batch);
    setAlpha(oldAlpha);
}

void Sprite::setFlip(bool x, bool y) {
    flip(isFlipX() != x, isFlipY() != y);
}

// The lower corners take v2 and the upper ones v, because v grows down the texture while y grows
// up in the world.
void Sprite::setRegion(float u, float v, float u2, float v2) {
    TextureRegion::setRegion(u, v, u2, v2);
    vertices_[U1] = u;
    vertices_[V1] = v2;
    vertices_[U2] = u;
    vertices_[V2] = v;
    vertices_[U3] = u2;
    vertices_[V3] = v;
    vertices_[U4] = u2;
    vertices_[V4] = v2;
}

void Sprite::setU(float u) {
    TextureRegion::setU(u);
    vertices_[U1] = u;
    vertices_[U2] = u;
}

void Sprite::setV(float v) {
    TextureRegion::setV(v);
    vertices_[V2] = v;
    vertices_[V3] = v;
}

void Sprite::setU2(float u2) {
    TextureRegion::setU2(u2);
    vertices_[U3] = u2;
    vertices_[U4] = u2;
}

void Sprite::setV2(float v2) {
    TextureRegion::setV2(v2);
    vertices_[V1] = v2;
    vertices_[V4] = v2;
}

// Swaps diagonally opposite corners so that the flip also works after rotate90: by then the two
// lower corners share one u, and swapping those with each other would change nothing.
void Sprite::flip(bool x, bool y) {
    TextureRegion::flip(x, y);
    if (x) {
        std::swap(vertices_[U1], vertices_[U3]);
        std::swap(vertices_[U2], vertices_[U4]);
    }
    if (y) {
        std::swap(vertices_[V1], vertices_[V3]);
        std::swap(vertices_[V2], vertices_[V4]);
    }
}

void Sprite::scroll(float xAmount, float yAmount) {
    if (xAmount != 0) {
        // Wraps the start into one texture width: 0.75 moved by 0.5 gives 1.25, stored as 0.25.
        // fmod keeps the sign, so scrolling below zero leaves a negative coordinate.
        float newU = std::fmod(vertices_[U1] + xAmount, 1.0f);
        float newU2 = newU + width_ / static_cast<float>(texture->getWidth());
        u = newU;
        u2 = newU2;
        vertices_[U1] = newU;
        vertices_[U2] = newU;
        vertices_[U3] = newU2;
        vertices_[U4] = newU2;
    }
    if (yAmount != 0) {
        float newV = std::fmod(vertices_[V2] + yAmount, 1.0f);
        float newV2 = newV + height_ / static_cast<float>(texture->getHeight());
        v = newV;
        v2 = newV2;
        vertices_[V1] = newV2;
        vertices_[V2] = newV;
        vertices_[V3] = newV;
        vertices_[V4] = newV2;
    }
}

} // namespace vuz
