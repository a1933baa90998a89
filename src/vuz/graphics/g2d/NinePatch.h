#pragma once
// A frame of any size drawn from up to nine regions of one texture: fixed corners, edges that stretch along
// them and a centre that stretches both ways; optional content paddings for layout.

#include <array>
#include <cstdint>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {

class Batch;
class Texture;
class TextureRegion;

class NinePatch : public Object {
public:
    static constexpr int32_t TOP_LEFT = 0, TOP_CENTER = 1, TOP_RIGHT = 2, MIDDLE_LEFT = 3, MIDDLE_CENTER = 4,
                             MIDDLE_RIGHT = 5, BOTTOM_LEFT = 6, BOTTOM_CENTER = 7, BOTTOM_RIGHT = 8;

    // Construction: a region (or a whole texture) split by border sizes in texels ("region cannot be null."
    // without one); a centre-only patch; nine regions, any of them null ("NinePatch needs nine
    // TextureRegions" for another count); a copy, optionally with another colour.
    NinePatch(const Ref<Texture> &texture, int32_t left, int32_t right, int32_t top, int32_t bottom);
    NinePatch(const Ref<TextureRegion> &region, int32_t left, int32_t right, int32_t top, int32_t bottom);
    NinePatch(const Ref<Texture> &texture, const Color &color);
    NinePatch(const Ref<TextureRegion> &region, const Color &color);
    explicit NinePatch(const Ref<Texture> &texture);
    explicit NinePatch(const Ref<TextureRegion> &region);
    explicit NinePatch(const std::vector<Ref<TextureRegion>> &patches);
    explicit NinePatch(const NinePatch &ninePatch);
    NinePatch(const NinePatch &ninePatch, const Color &color);

    // Drawing into a rectangle, optionally scaled and turned about an origin.
    virtual void draw(Batch &batch, float x, float y, float width, float height);
    virtual void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height,
                      float scaleX, float scaleY, float rotation);
    virtual void setColor(const Color &color) { color_.set(color); }
    virtual Color &getColor() { return color_; }

    // Column and row sizes; setters take effect at the next draw.
    virtual float getLeftWidth() const { return leftWidth_; }
    virtual void setLeftWidth(float width) { leftWidth_ = width; }
    virtual float getRightWidth() const { return rightWidth_; }
    virtual void setRightWidth(float width) { rightWidth_ = width; }
    virtual float getTopHeight() const { return topHeight_; }
    virtual void setTopHeight(float height) { topHeight_ = height; }
    virtual float getBottomHeight() const { return bottomHeight_; }
    virtual void setBottomHeight(float height) { bottomHeight_ = height; }
    virtual float getMiddleWidth() const { return middleWidth_; }
    virtual void setMiddleWidth(float width) { middleWidth_ = width; }
    virtual float getMiddleHeight() const { return middleHeight_; }
    virtual void setMiddleHeight(float height) { middleHeight_ = height; }
    virtual float getTotalWidth() const { return leftWidth_ + middleWidth_ + rightWidth_; }
    virtual float getTotalHeight() const { return topHeight_ + middleHeight_ + bottomHeight_; }

    // Paddings; an unset one (-1) answers with the matching border size.
    virtual void setPadding(float left, float right, float top, float bottom);
    virtual float getPadLeft() const { return padLeft_ == -1 ? getLeftWidth() : padLeft_; }
    virtual void setPadLeft(float left) { padLeft_ = left; }
    virtual float getPadRight() const { return padRight_ == -1 ? getRightWidth() : padRight_; }
    virtual void setPadRight(float right) { padRight_ = right; }
    virtual float getPadTop() const { return padTop_ == -1 ? getTopHeight() : padTop_; }
    virtual void setPadTop(float top) { padTop_ = top; }
    virtual float getPadBottom() const { return padBottom_ == -1 ? getBottomHeight() : padBottom_; }
    virtual void setPadBottom(float bottom) { padBottom_ = bottom; }
    // Multiplies the sizes and the set paddings.
    virtual void scale(float scaleX, float scaleY);
    virtual const Ref<Texture> &getTexture() const { return texture_; }

    // The prepared quads, in the batch's layout.
    const std::vector<float> &getVertices() const { return vertices_; }

private:
    void split(const TextureRegion &region, int32_t left, int32_t right, int32_t top, int32_t bottom);
    void load(const std::array<Ref<TextureRegion>, 9> &patches);
    int32_t add(const TextureRegion &region, bool isStretchW, bool isStretchH);
    void set(int32_t idx, float x, float y, float width, float height, float color);
    void prepareVertices(Batch &batch, float x, float y, float width, float height);

    Ref<Texture> texture_;
    int32_t bottomLeft_ = -1, bottomCenter_ = -1, bottomRight_ = -1;
    int32_t middleLeft_ = -1, middleCenter_ = -1, middleRight_ = -1;
    int32_t topLeft_ = -1, topCenter_ = -1, topRight_ = -1;
    float leftWidth_ = 0, rightWidth_ = 0, middleWidth_ = 0, middleHeight_ = 0, topHeight_ = 0, bottomHeight_ = 0;
    std::vector<float> vertices_ = std::vector<float>(9 * 4 * 5);
    int32_t idx_ = 0;
    Color color_{1, 1, 1, 1};
    float padLeft_ = -1, padRight_ = -1, padTop_ = -1, padBottom_ = -1;
};

} // namespace vuz
