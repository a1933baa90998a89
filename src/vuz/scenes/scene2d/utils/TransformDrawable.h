#pragma once
// A drawable that can also be drawn scaled and turned about an origin relative to (x, y).

#include "vuz/scenes/scene2d/utils/Drawable.h"

namespace vuz {

class TransformDrawable : public virtual Drawable {
public:
    using Drawable::draw;
    virtual void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height,
                      float scaleX, float scaleY, float rotation) = 0;
};

} // namespace vuz
