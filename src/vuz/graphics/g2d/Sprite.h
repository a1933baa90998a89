#pragma once
// A texture region placed in the world (position, size, origin, rotation, scale, tint) with its quad's 20
// vertex floats cached; unrotated, unscaled moves patch the cache, other changes mark it for recomputation.

#include <array>
#include <optional>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/Rectangle.h"

namespace vuz {

class Batch;

class Sprite : public TextureRegion {
public:
    static constexpr int32_t VERTEX_SIZE = 5;
    static constexpr int32_t SPRITE_SIZE = 20;

    // Construction: empty; over a texture's source rectangle ("texture cannot be null." without one); over
    // a region or a part of it; a copy ("sprite cannot be null." without one). Origin at the centre.
    Sprite();
    explicit Sprite(const Ref<Texture> &texture);
    Sprite(const Ref<Texture> &texture, int32_t srcWidth, int32_t srcHeight);
    Sprite(const Ref<Texture> &texture, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight);
    explicit Sprite(const TextureRegion &region);
    Sprite(const TextureRegion &region, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight);
    explicit Sprite(const Sprite *sprite);

    virtual void set(const Sprite *sprite);
    // Geometry that patches the cache when the sprite is neither rotated nor scaled.
    virtual void setBounds(float x, float y, float width, float height);
    virtual void setSize(float width, float height);
    virtual void setPosition(float x, float y);
    virtual void setOriginBasedPosition(float x, float y) { setPosition(x - originX_, y - originY_); }
    virtual void setX(float x);
    virtual void setY(float y);
    virtual void setCenterX(float x) { setX(x - width_ / 2); }
    virtual void setCenterY(float y) { setY(y - height_ / 2); }
    virtual void setCenter(float x, float y) { setPosition(x - width_ / 2, y - height_ / 2); }
    virtual void translateX(float xAmount);
    virtual void translateY(float yAmount);
    virtual void translate(float xAmount, float yAmount);
    // Colour, written into the cache at once.
    virtual void setColor(const Color &tint);
    virtual void setAlpha(float a);
    virtual void setColor(float r, float g, float b, float a);
    virtual void setPackedColor(float packedColor);
    // Changes that mark the cache.
    virtual void setOrigin(float originX, float originY);
    virtual void setOriginCenter();
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return rotation_; }
    virtual void rotate(float degrees);
    // Turns the cached texture coordinates a quarter without touching geometry.
    virtual void rotate90(bool clockwise);
    virtual void setScale(float scaleXY);
    virtual void setScale(float scaleX, float scaleY);
    virtual void scale(float amount);
    // The cache, recomputed when stale.
    virtual const std::array<float, SPRITE_SIZE> &getVertices();
    virtual const Rectangle &getBoundingRectangle();
    virtual void draw(Batch &batch);
    virtual void draw(Batch &batch, float alphaModulation);
    virtual float getX() const { return x_; }
    virtual float getY() const { return y_; }
    virtual float getWidth() const { return width_; }
    virtual float getHeight() const { return height_; }
    virtual float getOriginX() const { return originX_; }
    virtual float getOriginY() const { return originY_; }
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }
    // The sprite's own colour; changing it in place does not reach the cache.
    virtual Color &getColor() { return color_; }
    virtual void setFlip(bool x, bool y);

    // Region overrides that keep the cache's texture coordinates.
    using TextureRegion::setRegion;
    void setRegion(float u, float v, float u2, float v2) override;
    void setU(float u) override;
    void setV(float v) override;
    void setU2(float u2) override;
    void setV2(float v2) override;
    void flip(bool x, bool y) override;
    void scroll(float xAmount, float yAmount) override;

protected:
    bool isDirty() const { return dirty_; }

private:
    // The shared step of setBounds, setSize and setPosition, which subclasses may each override.
    void placeBounds(float x, float y, float width, float height);
    void setColorSlots(float packed);
    // Whether a geometry change may patch the cache instead of marking it.
    bool patchable();

    std::array<float, SPRITE_SIZE> vertices_{};
    Color color_{1, 1, 1, 1};
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float originX_ = 0, originY_ = 0;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    bool dirty_ = true;
    std::optional<Rectangle> bounds_;
};

} // namespace vuz
