/*
 * Draws a nine patch as a drawable, plain or with origin, scale and rotation. Its margins and
 * minimum size are taken from the patch when that is set; drawing and tinting need a patch that is
 * not null.
 */
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"

#include "vuz/graphics/g2d/NinePatch.h"

VUZ_TYPE(vuz::NinePatchDrawable) {
    type.base<vuz::BaseDrawable>().base<vuz::TransformDrawable>().constructor().field(
        "patch", &vuz::NinePatchDrawable::patch_, vuz::Class::PRIVATE);
}

namespace vuz {

NinePatchDrawable::NinePatchDrawable(const Ref<NinePatch> &patch) {
    setPatch(patch);
}

// The cast selects the constructor that copies sizes through the getters. The patch itself is
// shared.
NinePatchDrawable::NinePatchDrawable(const NinePatchDrawable &drawable)
    : BaseDrawable(static_cast<const Drawable &>(drawable)), patch_(drawable.patch_) {}

void NinePatchDrawable::draw(Batch &batch, float x, float y, float width, float height) {
    patch_->draw(batch, x, y, width, height);
}

void NinePatchDrawable::draw(Batch &batch, float x, float y, float originX, float originY, float width, float height,
                             float scaleX, float scaleY, float rotation) {
    patch_->draw(batch, x, y, originX, originY, width, height, scaleX, scaleY, rotation);
}

void NinePatchDrawable::setPatch(const Ref<NinePatch> &patch) {
    patch_ = patch;
    // A null patch leaves the earlier sizes in place.
    if (patch) {
        setMinWidth(patch->getTotalWidth());
        setMinHeight(patch->getTotalHeight());
        setTopHeight(patch->getPadTop());
        setRightWidth(patch->getPadRight());
        setBottomHeight(patch->getPadBottom());
        setLeftWidth(patch->getPadLeft());
    }
}

Ref<NinePatchDrawable> NinePatchDrawable::tint(const Color &tint) {
    auto drawable = make<NinePatchDrawable>(*this);
    // Replaces the shared patch with a tinted copy, leaving this drawable's patch untouched.
    // Bypassing setPatch() keeps margins that were changed by hand.
    drawable->patch_ = make<NinePatch>(*patch_, tint);
    return drawable;
}

} // namespace vuz
