/*
 * Cuts a texture region into as many as nine patches and draws them as one frame, with all quads
 * in a single vertex array given to the batch in one call. Apart from copying, construction ends
 * in load, which lets add write the texture coordinates of each patch present and keeps the
 * returned offset, -1 standing for an absent patch, while it collects the column and row sizes.
 * Each draw then has prepareVertices fill in positions and colours for the wanted rectangle, so a
 * changed size or colour needs no rebuild. The texture coordinates are not written again after
 * load, so the offsets must keep matching the array.
 */
#include "vuz/graphics/g2d/NinePatch.h"

#include <algorithm>

#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// Scratch colour shared by all patches; prepareVertices overwrites it at each use, so nothing may
// rely on its value between draws.
Color &tmpDrawColor() {
    static Color color;
    return color;
}

// Tests the region inside the expression that dereferences it, so a null one ends in the exception
// before split is entered.
Ref<TextureRegion> checkedRegion(const Ref<TextureRegion> &region) {
    if (!region) throw ArgumentException("region cannot be null.");
    return region;
}

bool isLinear(Texture::TextureFilter filter) {
    return filter == Texture::TextureFilter::Linear;
}

} // namespace

NinePatch::NinePatch(const Ref<Texture> &texture, int32_t left, int32_t right, int32_t top, int32_t bottom)
    : NinePatch(make<TextureRegion>(texture), left, right, top, bottom) {}

NinePatch::NinePatch(const Ref<TextureRegion> &region, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    split(*checkedRegion(region), left, right, top, bottom);
}

NinePatch::NinePatch(const Ref<Texture> &texture, const Color &color) : NinePatch(texture) {
    setColor(color);
}

NinePatch::NinePatch(const Ref<TextureRegion> &region, const Color &color) : NinePatch(region) {
    setColor(color);
}

NinePatch::NinePatch(const Ref<Texture> &texture) : NinePatch(make<TextureRegion>(texture)) {}

// Only the centre is filled, so the border sizes stay 0 and its one quad covers the whole drawn
// rectangle.
NinePatch::NinePatch(const Ref<TextureRegion> &region) {
    std::array<Ref<TextureRegion>, 9> patches;
    patches[MIDDLE_CENTER] = region;
    load(patches);
}

NinePatch::NinePatch(const std::vector<Ref<TextureRegion>> &patches) {
    // Checked before the copy, which would write past the fixed array if given more than nine
    // regions.
    if (patches.size() != 9) throw ArgumentException("NinePatch needs nine TextureRegions");
    std::array<Ref<TextureRegion>, 9> nine;
    std::copy(patches.begin(), patches.end(), nine.begin());
    // Has to come before the checks below, which compare with the sizes it collects. It keeps the
    // largest of each border, so left patches 4 and 6 wide give a leftWidth_ of 6 and the narrower
    // one is refused.
    load(nine);
    auto width = [&](int32_t i) { return static_cast<float>(nine[static_cast<size_t>(i)]->getRegionWidth()); };
    auto height = [&](int32_t i) { return static_cast<float>(nine[static_cast<size_t>(i)]->getRegionHeight()); };
    // Must be asked before width or height, which dereference the region; the checks rely on the
    // && for that order.
    auto present = [&](int32_t i) { return nine[static_cast<size_t>(i)] != nullptr; };
    // Only the border sizes have to agree, as each border is drawn with one shared thickness. The
    // widths in the middle column and the heights in the middle row may differ, since those are
    // stretched anyway.
    for (int32_t i : {TOP_LEFT, MIDDLE_LEFT, BOTTOM_LEFT})
        if (present(i) && width(i) != leftWidth_)
            throw VuzRuntimeException("Left side patches must have the same width");
    for (int32_t i : {TOP_RIGHT, MIDDLE_RIGHT, BOTTOM_RIGHT})
        if (present(i) && width(i) != rightWidth_)
            throw VuzRuntimeException("Right side patches must have the same width");
    for (int32_t i : {BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT})
        if (present(i) && height(i) != bottomHeight_)
            throw VuzRuntimeException("Bottom side patches must have the same height");
    for (int32_t i : {TOP_LEFT, TOP_CENTER, TOP_RIGHT})
        if (present(i) && height(i) != topHeight_)
            throw VuzRuntimeException("Top side patches must have the same height");
}

NinePatch::NinePatch(const NinePatch &ninePatch) : NinePatch(ninePatch, ninePatch.color_) {}

// The vertex array is copied together with the offsets into it and its used length, so the two
// patches prepare their positions independently, while the texture stays shared. load does not run
// again, so sizes changed by a setter or by scale carry over.
NinePatch::NinePatch(const NinePatch &ninePatch, const Color &color)
    : texture_(ninePatch.texture_), bottomLeft_(ninePatch.bottomLeft_), bottomCenter_(ninePatch.bottomCenter_),
      bottomRight_(ninePatch.bottomRight_), middleLeft_(ninePatch.middleLeft_), middleCenter_(ninePatch.middleCenter_),
      middleRight_(ninePatch.middleRight_), topLeft_(ninePatch.topLeft_), topCenter_(ninePatch.topCenter_),
      topRight_(ninePatch.topRight_), leftWidth_(ninePatch.leftWidth_), rightWidth_(ninePatch.rightWidth_),
      middleWidth_(ninePatch.middleWidth_), middleHeight_(ninePatch.middleHeight_), topHeight_(ninePatch.topHeight_),
      bottomHeight_(ninePatch.bottomHeight_), vertices_(ninePatch.vertices_), idx_(ninePatch.idx_),
      padLeft_(ninePatch.padLeft_), padRight_(ninePatch.padRight_), padTop_(ninePatch.padTop_),
      padBottom_(ninePatch.padBottom_) {
    color_.set(color);
}

// Cuts the region on a three by three grid whose slots are numbered row * 3 + col from the top
// left, as the constants are: row 2, column 0 is 6, BOTTOM_LEFT. A region 32 wide with borders of
// 8 gets columns at 0, 8 and 24 with widths 8, 16 and 8.
void NinePatch::split(const TextureRegion &region, int32_t left, int32_t right, int32_t top, int32_t bottom) {
    int32_t middleWidth = region.getRegionWidth() - left - right;
    int32_t middleHeight = region.getRegionHeight() - top - bottom;
    std::array<Ref<TextureRegion>, 9> patches;
    int32_t rowY[3] = {0, top, region.getRegionHeight() - bottom};
    int32_t rowH[3] = {top, middleHeight, bottom};
    int32_t colX[3] = {0, left, region.getRegionWidth() - right};
    int32_t colW[3] = {left, middleWidth, right};
    // Cells without area stay null and take no quad. Side borders that add up to more than the
    // region give a negative middle, which is skipped in the same way: 10 wide with 6 and 6 leaves
    // -2.
    for (int32_t row = 0; row < 3; row++)
        for (int32_t col = 0; col < 3; col++)
            if (rowH[row] > 0 && colW[col] > 0)
                patches[static_cast<size_t>(row * 3 + col)] =
                    make<TextureRegion>(region, colX[col], rowY[row], colW[col], rowH[row]);
    // A region that is only a right column or only a bottom row is stretched as the centre.
    if (left == 0 && middleWidth == 0) {
        // With a width of 10, left 0 and right 10, only column 2 was cut. Moved to column 1, its
        // 10 counts as the middle width and the right border stays 0, so the patch fills the drawn
        // width instead of keeping 10.
        for (int32_t row = 0; row < 3; row++) {
            patches[static_cast<size_t>(row * 3 + 1)] = patches[static_cast<size_t>(row * 3 + 2)];
            patches[static_cast<size_t>(row * 3 + 2)] = nullptr;
        }
    }
    // Both moves can apply to one region: its only cell then goes from 8 to 7 above and from 7 to
    // 4, the centre, here.
    if (top == 0 && middleHeight == 0) {
        for (int32_t col = 0; col < 3; col++) {
            patches[static_cast<size_t>(3 + col)] = patches[static_cast<size_t>(6 + col)];
            patches[static_cast<size_t>(6 + col)] = nullptr;
        }
    }
    load(patches);
}

// Appends the quads of the bottom row first, then the middle and top rows. Absent patches leave no
// gap, so a lone centre has offset 0. Sizes start at 0 and grow to the largest patch in their
// column or row.
void NinePatch::load(const std::array<Ref<TextureRegion>, 9> &patches) {
    auto has = [&](int32_t i) { return patches[static_cast<size_t>(i)] != nullptr; };
    auto width = [&](int32_t i) { return static_cast<float>(patches[static_cast<size_t>(i)]->getRegionWidth()); };
    auto height = [&](int32_t i) { return static_cast<float>(patches[static_cast<size_t>(i)]->getRegionHeight()); };
    if (has(BOTTOM_LEFT)) {
        bottomLeft_ = add(*patches[BOTTOM_LEFT], false, false);
        leftWidth_ = width(BOTTOM_LEFT);
        bottomHeight_ = height(BOTTOM_LEFT);
    }
    if (has(BOTTOM_CENTER)) {
        // The stretch flags only choose where add insets the texture coordinates; prepareVertices
        // stretches the patch in any case. Without a neighbour on that axis the flag is false and
        // the patch shows its texels out to the edge.
        bottomCenter_ = add(*patches[BOTTOM_CENTER], has(BOTTOM_LEFT) || has(BOTTOM_RIGHT), false);
        middleWidth_ = std::max(middleWidth_, width(BOTTOM_CENTER));
        bottomHeight_ = std::max(bottomHeight_, height(BOTTOM_CENTER));
    }
    if (has(BOTTOM_RIGHT)) {
        bottomRight_ = add(*patches[BOTTOM_RIGHT], false, false);
        rightWidth_ = std::max(rightWidth_, width(BOTTOM_RIGHT));
        bottomHeight_ = std::max(bottomHeight_, height(BOTTOM_RIGHT));
    }
    if (has(MIDDLE_LEFT)) {
        middleLeft_ = add(*patches[MIDDLE_LEFT], false, has(TOP_LEFT) || has(BOTTOM_LEFT));
        leftWidth_ = std::max(leftWidth_, width(MIDDLE_LEFT));
        middleHeight_ = std::max(middleHeight_, height(MIDDLE_LEFT));
    }
    if (has(MIDDLE_CENTER)) {
        // The two axes are judged apart: with just left, centre and right patches the centre is
        // inset in width and not in height.
        middleCenter_ =
            add(*patches[MIDDLE_CENTER], has(MIDDLE_LEFT) || has(MIDDLE_RIGHT), has(TOP_CENTER) || has(BOTTOM_CENTER));
        middleWidth_ = std::max(middleWidth_, width(MIDDLE_CENTER));
        middleHeight_ = std::max(middleHeight_, height(MIDDLE_CENTER));
    }
    if (has(MIDDLE_RIGHT)) {
        middleRight_ = add(*patches[MIDDLE_RIGHT], false, has(TOP_RIGHT) || has(BOTTOM_RIGHT));
        rightWidth_ = std::max(rightWidth_, width(MIDDLE_RIGHT));
        middleHeight_ = std::max(middleHeight_, height(MIDDLE_RIGHT));
    }
    if (has(TOP_LEFT)) {
        topLeft_ = add(*patches[TOP_LEFT], false, false);
        leftWidth_ = std::max(leftWidth_, width(TOP_LEFT));
        topHeight_ = std::max(topHeight_, height(TOP_LEFT));
    }
    if (has(TOP_CENTER)) {
        topCenter_ = add(*patches[TOP_CENTER], has(TOP_LEFT) || has(TOP_RIGHT), false);
        middleWidth_ = std::max(middleWidth_, width(TOP_CENTER));
        topHeight_ = std::max(topHeight_, height(TOP_CENTER));
    }
    if (has(TOP_RIGHT)) {
        topRight_ = add(*patches[TOP_RIGHT], false, false);
        rightWidth_ = std::max(rightWidth_, width(TOP_RIGHT));
        topHeight_ = std::max(topHeight_, height(TOP_RIGHT));
    }
    // Cuts off the room of absent patches, leaving 20 floats for a lone centre. This has to come
    // last, because add writes into the array without growing it.
    if (idx_ < static_cast<int32_t>(vertices_.size())) vertices_.resize(static_cast<size_t>(idx_));
}

// The first region added decides the texture, as a single draw call can use only one; a later
// region from another texture is refused.
int32_t NinePatch::add(const TextureRegion &region, bool isStretchW, bool isStretchH) {
    if (!texture_)
        texture_ = region.getTexture();
    else if (texture_ != region.getTexture())
        throw ArgumentException("All regions must be from the same texture.");
    // The two v values are swapped: v gets the region's v2 for the vertices at y, and v2 gets its
    // v for those at y + height.
    float u = region.u, v = region.v2, u2 = region.u2, v2 = region.v;
    // Stretched patches sample half a texel inside their edges, so linear filtering never reaches a neighbour.
    if (isLinear(texture_->getMagFilter()) || isLinear(texture_->getMinFilter())) {
        if (isStretchW) {
            // For a texture 64 wide this is 0.5 / 64 = 0.0078125, in texture coordinates.
            float halfTexelWidth = 0.5f * 1.0f / static_cast<float>(texture_->getWidth());
            u += halfTexelWidth;
            u2 -= halfTexelWidth;
        }
        if (isStretchH) {
            float halfTexelHeight = 0.5f * 1.0f / static_cast<float>(texture_->getHeight());
            // After the swap v is the larger value of an unflipped region, so it goes down and v2
            // goes up to move both inwards.
            v -= halfTexelHeight;
            v2 += halfTexelHeight;
        }
    }
    float *quad = vertices_.data() + idx_;
    quad[Batch::U1] = u;
    quad[Batch::V1] = v;
    quad[Batch::U2] = u;
    quad[Batch::V2] = v2;
    quad[Batch::U3] = u2;
    quad[Batch::V3] = v2;
    quad[Batch::U4] = u2;
    quad[Batch::V4] = v;
    // The caller keeps the quad's start, while idx_ moves on by 4 vertices of 5 floats; the second
    // quad therefore starts at 20.
    int32_t offset = idx_;
    idx_ += 20;
    return offset;
}

// Writes the corners in the order (x, y), (x, top), (right, top), (right, y), which has to match
// the order of the texture coordinates in add, or the image would appear twisted.
void NinePatch::set(int32_t idx, float x, float y, float width, float height, float color) {
    float fx2 = x + width, fy2 = y + height;
    float *quad = vertices_.data() + idx;
    quad[Batch::X1] = x;
    quad[Batch::Y1] = y;
    quad[Batch::C1] = color;
    quad[Batch::X2] = x;
    quad[Batch::Y2] = fy2;
    quad[Batch::C2] = color;
    quad[Batch::X3] = fx2;
    quad[Batch::Y3] = fy2;
    quad[Batch::C3] = color;
    quad[Batch::X4] = fx2;
    quad[Batch::Y4] = y;
    quad[Batch::C4] = color;
}

void NinePatch::prepareVertices(Batch &batch, float x, float y, float width, float height) {
    float centerX = x + leftWidth_, centerY = y + bottomHeight_;
    // The centre takes what the borders leave: at width 100 with borders 10 and 20 it is 70 wide
    // from x + 10, and the right column starts at x + 80. Nothing is clamped, so a width below 30
    // would make the centre negative.
    float centerWidth = width - rightWidth_ - leftWidth_, centerHeight = height - topHeight_ - bottomHeight_;
    float rightX = x + width - rightWidth_, topY = y + height - topHeight_;
    // The tint is worked out on the scratch colour, so color_ keeps its own value from draw to
    // draw.
    float c = tmpDrawColor().set(color_).mul(batch.getColor()).toFloatBits();
    if (bottomLeft_ != -1) set(bottomLeft_, x, y, leftWidth_, bottomHeight_, c);
    if (bottomCenter_ != -1) set(bottomCenter_, centerX, y, centerWidth, bottomHeight_, c);
    if (bottomRight_ != -1) set(bottomRight_, rightX, y, rightWidth_, bottomHeight_, c);
    if (middleLeft_ != -1) set(middleLeft_, x, centerY, leftWidth_, centerHeight, c);
    if (middleCenter_ != -1) set(middleCenter_, centerX, centerY, centerWidth, centerHeight, c);
    if (middleRight_ != -1) set(middleRight_, rightX, centerY, rightWidth_, centerHeight, c);
    if (topLeft_ != -1) set(topLeft_, x, topY, leftWidth_, topHeight_, c);
    if (topCenter_ != -1) set(topCenter_, centerX, topY, centerWidth, topHeight_, c);
    if (topRight_ != -1) set(topRight_, rightX, topY, rightWidth_, topHeight_, c);
}

void NinePatch::draw(Batch &batch, float x, float y, float width, float height) {
    prepareVertices(batch, x, y, width, height);
    batch.draw(texture_, vertices_, 0, idx_);
}

// Starts from freshly prepared positions at every call, so scaling and turning never add up over
// several draws.
void NinePatch::draw(Batch &batch, float x, float y, float originX, float originY, float width, float height,
                     float scaleX, float scaleY, float rotation) {
    prepareVertices(batch, x, y, width, height);
    float worldOriginX = x + originX, worldOriginY = y + originY;
    if (rotation != 0) {
        float cos = MathUtils::cosDeg(rotation), sin = MathUtils::sinDeg(rotation);
        // Steps from vertex to vertex, x at i and y at i + 1. Offsets from the origin are scaled
        // first and then turned, in degrees: at 90 and scale 1 the offset (10, 0) becomes (0, 10).
        for (int32_t i = 0; i < idx_; i += 5) {
            float vx = (vertices_[static_cast<size_t>(i)] - worldOriginX) * scaleX;
            float vy = (vertices_[static_cast<size_t>(i) + 1] - worldOriginY) * scaleY;
            vertices_[static_cast<size_t>(i)] = worldOriginX + cos * vx - sin * vy;
            vertices_[static_cast<size_t>(i) + 1] = worldOriginY + sin * vx + cos * vy;
        }
    } else if (scaleX != 1 || scaleY != 1) {
        // Without a turn the sine and cosine are not needed; at scale 1 as well, the prepared
        // positions go out unchanged.
        for (int32_t i = 0; i < idx_; i += 5) {
            vertices_[static_cast<size_t>(i)] =
                (vertices_[static_cast<size_t>(i)] - worldOriginX) * scaleX + worldOriginX;
            vertices_[static_cast<size_t>(i) + 1] =
                (vertices_[static_cast<size_t>(i) + 1] - worldOriginY) * scaleY + worldOriginY;
        }
    }
    batch.draw(texture_, vertices_, 0, idx_);
}

// Passing -1 for a side makes it unset again, so its getter falls back to the border size.
void NinePatch::setPadding(float left, float right, float top, float bottom) {
    padLeft_ = left;
    padRight_ = right;
    padTop_ = top;
    padBottom_ = bottom;
}

void NinePatch::scale(float scaleX, float scaleY) {
    leftWidth_ *= scaleX;
    rightWidth_ *= scaleX;
    topHeight_ *= scaleY;
    bottomHeight_ *= scaleY;
    middleWidth_ *= scaleX;
    middleHeight_ *= scaleY;
    // An unset padding must stay exactly -1: scaled by 2 it would become -2 and be read as a real
    // padding. Left alone, it follows the border size scaled above.
    if (padLeft_ != -1) padLeft_ *= scaleX;
    if (padRight_ != -1) padRight_ *= scaleX;
    if (padTop_ != -1) padTop_ *= scaleY;
    if (padBottom_ != -1) padBottom_ *= scaleY;
}

} // namespace vuz
