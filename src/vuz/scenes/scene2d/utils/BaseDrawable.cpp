/*
 * Implements the parts of the plain drawable that are not inline, and registers it and the
 * drawable interface for reflection. Sizes move between drawables through the interface's getters
 * and setters, so any implementation can be the source.
 */
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"

#include "vuz/utils/Text.h"

// Registered without members or a constructor, so that BaseDrawable can name it as a base.
VUZ_TYPE(vuz::Drawable) {}

VUZ_TYPE(vuz::BaseDrawable) {
    using T = vuz::BaseDrawable;
    type.base<vuz::Object>()
        .base<vuz::Drawable>()
        .constructor()
        .field("name", &T::name_, vuz::Class::PRIVATE)
        .field("leftWidth", &T::leftWidth_, vuz::Class::PRIVATE)
        .field("rightWidth", &T::rightWidth_, vuz::Class::PRIVATE)
        .field("topHeight", &T::topHeight_, vuz::Class::PRIVATE)
        .field("bottomHeight", &T::bottomHeight_, vuz::Class::PRIVATE)
        .field("minWidth", &T::minWidth_, vuz::Class::PRIVATE)
        .field("minHeight", &T::minHeight_, vuz::Class::PRIVATE);
}

namespace vuz {

// The getters are virtual, so a source that computes its sizes is copied with the values it
// reports now.
BaseDrawable::BaseDrawable(const Drawable &drawable) {
    if (auto *base = dynamic_cast<const BaseDrawable *>(&drawable)) name_ = base->getName();
    leftWidth_ = drawable.getLeftWidth();
    rightWidth_ = drawable.getRightWidth();
    topHeight_ = drawable.getTopHeight();
    bottomHeight_ = drawable.getBottomHeight();
    minWidth_ = drawable.getMinWidth();
    minHeight_ = drawable.getMinHeight();
}

void BaseDrawable::draw(Batch &, float, float, float, float) {}

void BaseDrawable::setPadding(float top, float left, float bottom, float right) {
    setTopHeight(top);
    setLeftWidth(left);
    setBottomHeight(bottom);
    setRightWidth(right);
}

void BaseDrawable::setMinSize(float minWidth, float minHeight) {
    setMinWidth(minWidth);
    setMinHeight(minHeight);
}

// Leaves the target's minimum size alone.
void BaseDrawable::copyBorders(const Drawable &from, Drawable &to) {
    to.setLeftWidth(from.getLeftWidth());
    to.setRightWidth(from.getRightWidth());
    to.setTopHeight(from.getTopHeight());
    to.setBottomHeight(from.getBottomHeight());
}

// Class::of(*this) looks at the runtime type, so an unnamed subclass reports its own name.
std::string BaseDrawable::toString() const {
    if (name_) return *name_;
    return Class::of(*this)->getSimpleName();
}

} // namespace vuz
