/*
 * Gives two unrelated classes the same set of size and padding fields through a common base that
 * knows the derived type. Setters return that type, so a chain can go on with the derived class's
 * own methods. The bodies are in the source file, which instantiates them for the supported types.
 */
#pragma once
// Internal to Cell and Container; use them. The size and padding Values both hold, with their fluent setters:
// a null Value is an argument error naming the parameter, numbers are wrapped by Value::Fixed::valueOf, and
// nothing is invalidated.

#include "vuz/scenes/scene2d/ui/Value.h"

namespace vuz {

// Self must be the class that derives from SizeValues of itself, since self() relies on that
// without a check.
template <class Self> class SizeValues {
public:
    // Sizes
    Self &size(const Ref<ui::Value> &size);
    // Each argument goes to the minimum, preferred and maximum of its axis.
    Self &size(const Ref<ui::Value> &width, const Ref<ui::Value> &height);
    Self &width(const Ref<ui::Value> &width);
    Self &height(const Ref<ui::Value> &height);
    Self &minSize(const Ref<ui::Value> &size);
    Self &minSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height);
    Self &minWidth(const Ref<ui::Value> &minWidth);
    Self &minHeight(const Ref<ui::Value> &minHeight);
    Self &prefSize(const Ref<ui::Value> &size);
    Self &prefSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height);
    Self &prefWidth(const Ref<ui::Value> &prefWidth);
    Self &prefHeight(const Ref<ui::Value> &prefHeight);
    Self &maxSize(const Ref<ui::Value> &size);
    Self &maxSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height);
    Self &maxWidth(const Ref<ui::Value> &maxWidth);
    Self &maxHeight(const Ref<ui::Value> &maxHeight);
    Self &size(float size);
    Self &size(float width, float height);
    Self &width(float width);
    Self &height(float height);
    Self &minSize(float size);
    Self &minSize(float width, float height);
    Self &minWidth(float minWidth);
    Self &minHeight(float minHeight);
    Self &prefSize(float size);
    Self &prefSize(float width, float height);
    Self &prefWidth(float prefWidth);
    Self &prefHeight(float prefHeight);
    Self &maxSize(float size);
    Self &maxSize(float width, float height);
    Self &maxWidth(float maxWidth);
    Self &maxHeight(float maxHeight);

    // Padding; negative numbers are allowed.
    Self &pad(const Ref<ui::Value> &pad);
    // The sides run top, left, bottom, right here and in the float overload.
    Self &pad(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
              const Ref<ui::Value> &right);
    Self &padTop(const Ref<ui::Value> &padTop);
    Self &padLeft(const Ref<ui::Value> &padLeft);
    Self &padBottom(const Ref<ui::Value> &padBottom);
    Self &padRight(const Ref<ui::Value> &padRight);
    Self &pad(float pad);
    Self &pad(float top, float left, float bottom, float right);
    Self &padTop(float padTop);
    Self &padLeft(float padLeft);
    Self &padBottom(float padBottom);
    Self &padRight(float padRight);

    // The Values themselves
    const Ref<ui::Value> &getMinHeightValue() const { return minHeight_; }
    // These getters return the field itself, not a copy: a later setter changes what the reference
    // shows, so copy the Ref to keep the old Value.
    const Ref<ui::Value> &getPrefWidthValue() const { return prefWidth_; }
    const Ref<ui::Value> &getPrefHeightValue() const { return prefHeight_; }
    const Ref<ui::Value> &getMaxWidthValue() const { return maxWidth_; }
    const Ref<ui::Value> &getMaxHeightValue() const { return maxHeight_; }
    const Ref<ui::Value> &getPadTopValue() const { return padTop_; }
    const Ref<ui::Value> &getPadLeftValue() const { return padLeft_; }
    const Ref<ui::Value> &getPadBottomValue() const { return padBottom_; }
    const Ref<ui::Value> &getPadRightValue() const { return padRight_; }

protected:
    // Protected, so objects exist only as part of a derived class. The destructor is not virtual,
    // and being protected it also stops a delete through this base.
    SizeValues() = default;
    ~SizeValues() = default;

    Self &self() { return static_cast<Self &>(*this); }

    // Empty until something is stored. The setters refuse null, but the derived class can write
    // these fields directly, without that check.
    Ref<ui::Value> minWidth_, minHeight_;
    Ref<ui::Value> prefWidth_, prefHeight_;
    Ref<ui::Value> maxWidth_, maxHeight_;
    Ref<ui::Value> padTop_, padLeft_, padBottom_, padRight_;
};

} // namespace vuz
