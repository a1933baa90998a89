#pragma once
// A nine-patch frame over the rectangle; its minimum size is the patch's total size and its borders are the
// patch's paddings.

#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/TransformDrawable.h"

namespace vuz {

class Color;
class NinePatch;

class NinePatchDrawable : public BaseDrawable, public TransformDrawable {
public:
    // Construction: no patch; the patch; a copy sharing the patch and keeping the source's sizes.
    NinePatchDrawable() = default;
    explicit NinePatchDrawable(const Ref<NinePatch> &patch);
    explicit NinePatchDrawable(const NinePatchDrawable &drawable);

    void draw(Batch &batch, float x, float y, float width, float height) override;
    void draw(Batch &batch, float x, float y, float originX, float originY, float width, float height, float scaleX,
              float scaleY, float rotation) override;
    // Takes the patch's total size and paddings (a null patch changes no size).
    virtual void setPatch(const Ref<NinePatch> &patch);
    virtual const Ref<NinePatch> &getPatch() const { return patch_; }
    // A copy whose patch is a new patch of the same regions in the tint colour.
    virtual Ref<NinePatchDrawable> tint(const Color &tint);

private:
    friend struct TypeDescription<NinePatchDrawable>;

    Ref<NinePatch> patch_;
};

} // namespace vuz
