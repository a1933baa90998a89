#pragma once
// A sprite drawn over the rectangle, its own colour modulated by the batch's; its minimum size is the
// sprite's size.

#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/TransformDrawable.h"

namespace vuz {

class Color;
class Sprite;

class SpriteDrawable : public BaseDrawable, public TransformDrawable {
public:
    // Construction: no sprite; the sprite; a copy (sizes, name, then the sprite's size again).
    SpriteDrawable() = default;
    explicit SpriteDrawable(const Ref<Sprite> &sprite);
    explicit SpriteDrawable(const SpriteDrawable &drawable);

    void draw(Batch &batch, float x, float y, float width, float height) override;
    void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
              float scaleY, float rotation) override;
    virtual void setSprite(const Ref<Sprite> &sprite);
    virtual const Ref<Sprite> &getSprite() const { return sprite_; }
    // A drawable over a tinted copy of the sprite (an atlas sprite stays one), of the minimum size, with the
    // same borders.
    virtual Ref<SpriteDrawable> tint(const Color &tint);

private:
    friend struct TypeDescription<SpriteDrawable>;

    Ref<Sprite> sprite_;
};

} // namespace vuz
