/*
 * Holds the setters that give a table cell or a container its sizes and paddings. Overloads taking
 * floats wrap each number and call the Value overload of the same name, so the null check and the
 * storing happen in one place. That overload checks its arguments, replaces the fields it covers
 * and returns the derived object for chaining. The fields are independent of each other: no setter
 * compares a minimum with a maximum or adjusts one to fit. The template bodies live here, so the
 * two instantiations at the end are what other sources link against.
 */
#include "vuz/scenes/scene2d/ui/SizeValues.h"

#include <string>

#include "vuz/scenes/scene2d/ui/Cell.h"
#include "vuz/scenes/scene2d/ui/Container.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {

namespace {

// Hands the argument back so that the check can sit inside an assignment chain. It throws before
// the first assignment of the chain runs, so a refused null leaves the fields as they were. The
// result refers to the caller's own Ref and is only good while that lives.
const Ref<ui::Value> &sizeValueNotNull(const Ref<ui::Value> &value, const char *name) {
    if (!value) throw ArgumentException(std::string(name) + " cannot be null.");
    return value;
}

// Each call stands for one number. A setter with a single number therefore puts the same Value
// into every field it covers.
Ref<ui::Value> fixed(float value) {
    return ui::Value::Fixed::valueOf(value);
}

} // namespace

// Sets minimum, preferred and maximum of both axes, which leaves a layout no room to stretch or
// shrink between them.
template <class Self> Self &SizeValues<Self>::size(const Ref<ui::Value> &size) {
    minWidth_ = minHeight_ = prefWidth_ = prefHeight_ = maxWidth_ = maxHeight_ = sizeValueNotNull(size, "size");
    return self();
}

template <class Self> Self &SizeValues<Self>::size(const Ref<ui::Value> &width, const Ref<ui::Value> &height) {
    // Both arguments are checked before either is stored, so a null height cannot leave the object
    // with a new width and an old height.
    sizeValueNotNull(width, "width");
    sizeValueNotNull(height, "height");
    minWidth_ = prefWidth_ = maxWidth_ = width;
    minHeight_ = prefHeight_ = maxHeight_ = height;
    return self();
}

// Touches the three widths only; the heights keep their Values.
template <class Self> Self &SizeValues<Self>::width(const Ref<ui::Value> &width) {
    minWidth_ = prefWidth_ = maxWidth_ = sizeValueNotNull(width, "width");
    return self();
}

template <class Self> Self &SizeValues<Self>::height(const Ref<ui::Value> &height) {
    minHeight_ = prefHeight_ = maxHeight_ = sizeValueNotNull(height, "height");
    return self();
}

// Raises no preferred or maximum size: minSize(50) after maxSize(40) leaves a minimum of 50 next
// to a maximum of 40.
template <class Self> Self &SizeValues<Self>::minSize(const Ref<ui::Value> &size) {
    minWidth_ = minHeight_ = sizeValueNotNull(size, "size");
    return self();
}

template <class Self> Self &SizeValues<Self>::minSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height) {
    // Checked ahead of the stores, as in the two-argument size.
    sizeValueNotNull(width, "width");
    sizeValueNotNull(height, "height");
    minWidth_ = width;
    minHeight_ = height;
    return self();
}

template <class Self> Self &SizeValues<Self>::minWidth(const Ref<ui::Value> &minWidth) {
    minWidth_ = sizeValueNotNull(minWidth, "minWidth");
    return self();
}

template <class Self> Self &SizeValues<Self>::minHeight(const Ref<ui::Value> &minHeight) {
    minHeight_ = sizeValueNotNull(minHeight, "minHeight");
    return self();
}

// Leaves the minimum and the maximum alone, unlike size, which sets them too.
template <class Self> Self &SizeValues<Self>::prefSize(const Ref<ui::Value> &size) {
    prefWidth_ = prefHeight_ = sizeValueNotNull(size, "size");
    return self();
}

template <class Self> Self &SizeValues<Self>::prefSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height) {
    // A null in either place throws while both preferred fields are still unchanged.
    sizeValueNotNull(width, "width");
    sizeValueNotNull(height, "height");
    prefWidth_ = width;
    prefHeight_ = height;
    return self();
}

template <class Self> Self &SizeValues<Self>::prefWidth(const Ref<ui::Value> &prefWidth) {
    prefWidth_ = sizeValueNotNull(prefWidth, "prefWidth");
    return self();
}

template <class Self> Self &SizeValues<Self>::prefHeight(const Ref<ui::Value> &prefHeight) {
    prefHeight_ = sizeValueNotNull(prefHeight, "prefHeight");
    return self();
}

template <class Self> Self &SizeValues<Self>::maxSize(const Ref<ui::Value> &size) {
    maxWidth_ = maxHeight_ = sizeValueNotNull(size, "size");
    return self();
}

template <class Self> Self &SizeValues<Self>::maxSize(const Ref<ui::Value> &width, const Ref<ui::Value> &height) {
    // Both checks come first, so the pair is replaced as a whole or not at all.
    sizeValueNotNull(width, "width");
    sizeValueNotNull(height, "height");
    maxWidth_ = width;
    maxHeight_ = height;
    return self();
}

template <class Self> Self &SizeValues<Self>::maxWidth(const Ref<ui::Value> &maxWidth) {
    maxWidth_ = sizeValueNotNull(maxWidth, "maxWidth");
    return self();
}

template <class Self> Self &SizeValues<Self>::maxHeight(const Ref<ui::Value> &maxHeight) {
    maxHeight_ = sizeValueNotNull(maxHeight, "maxHeight");
    return self();
}

// For size(32), one Value for 32 is made and shared by all six size fields.
template <class Self> Self &SizeValues<Self>::size(float size) {
    // The parameter hides the method of the same name, so the call needs this->. The argument is a
    // Ref, which selects the Value overload and not this one again.
    return this->size(fixed(size));
}

template <class Self> Self &SizeValues<Self>::size(float width, float height) {
    // Here the parameters have other names than the method, so a plain call finds it.
    return size(fixed(width), fixed(height));
}

template <class Self> Self &SizeValues<Self>::width(float width) {
    return this->width(fixed(width));
}

template <class Self> Self &SizeValues<Self>::height(float height) {
    return this->height(fixed(height));
}

template <class Self> Self &SizeValues<Self>::minSize(float size) {
    return minSize(fixed(size));
}

// The first number is the width: minSize(20, 10) stores 20 in minWidth_ and 10 in minHeight_.
template <class Self> Self &SizeValues<Self>::minSize(float width, float height) {
    return minSize(fixed(width), fixed(height));
}

template <class Self> Self &SizeValues<Self>::minWidth(float minWidth) {
    return this->minWidth(fixed(minWidth));
}

template <class Self> Self &SizeValues<Self>::minHeight(float minHeight) {
    return this->minHeight(fixed(minHeight));
}

template <class Self> Self &SizeValues<Self>::prefSize(float size) {
    return prefSize(fixed(size));
}

template <class Self> Self &SizeValues<Self>::prefSize(float width, float height) {
    return prefSize(fixed(width), fixed(height));
}

template <class Self> Self &SizeValues<Self>::prefWidth(float prefWidth) {
    return this->prefWidth(fixed(prefWidth));
}

template <class Self> Self &SizeValues<Self>::prefHeight(float prefHeight) {
    return this->prefHeight(fixed(prefHeight));
}

template <class Self> Self &SizeValues<Self>::maxSize(float size) {
    return maxSize(fixed(size));
}

template <class Self> Self &SizeValues<Self>::maxSize(float width, float height) {
    return maxSize(fixed(width), fixed(height));
}

template <class Self> Self &SizeValues<Self>::maxWidth(float maxWidth) {
    return this->maxWidth(fixed(maxWidth));
}

template <class Self> Self &SizeValues<Self>::maxHeight(float maxHeight) {
    return this->maxHeight(fixed(maxHeight));
}

// One Value serves all four sides; a later padTop or padLeft replaces it on that side only.
template <class Self> Self &SizeValues<Self>::pad(const Ref<ui::Value> &pad) {
    padTop_ = padLeft_ = padBottom_ = padRight_ = sizeValueNotNull(pad, "pad");
    return self();
}

template <class Self>
Self &SizeValues<Self>::pad(const Ref<ui::Value> &top, const Ref<ui::Value> &left, const Ref<ui::Value> &bottom,
                            const Ref<ui::Value> &right) {
    // All four sides are checked before the first store, so a null right side does not leave the
    // other three changed.
    sizeValueNotNull(top, "top");
    sizeValueNotNull(left, "left");
    sizeValueNotNull(bottom, "bottom");
    sizeValueNotNull(right, "right");
    padTop_ = top;
    padLeft_ = left;
    padBottom_ = bottom;
    padRight_ = right;
    return self();
}

template <class Self> Self &SizeValues<Self>::padTop(const Ref<ui::Value> &padTop) {
    padTop_ = sizeValueNotNull(padTop, "padTop");
    return self();
}

template <class Self> Self &SizeValues<Self>::padLeft(const Ref<ui::Value> &padLeft) {
    padLeft_ = sizeValueNotNull(padLeft, "padLeft");
    return self();
}

template <class Self> Self &SizeValues<Self>::padBottom(const Ref<ui::Value> &padBottom) {
    padBottom_ = sizeValueNotNull(padBottom, "padBottom");
    return self();
}

template <class Self> Self &SizeValues<Self>::padRight(const Ref<ui::Value> &padRight) {
    padRight_ = sizeValueNotNull(padRight, "padRight");
    return self();
}

template <class Self> Self &SizeValues<Self>::pad(float pad) {
    return this->pad(fixed(pad));
}

template <class Self> Self &SizeValues<Self>::pad(float top, float left, float bottom, float right) {
    // The order is top, left, bottom, right: pad(1, 2, 3, 4) puts 2 on the left and 4 on the
    // right.
    return pad(fixed(top), fixed(left), fixed(bottom), fixed(right));
}

template <class Self> Self &SizeValues<Self>::padTop(float padTop) {
    return this->padTop(fixed(padTop));
}

template <class Self> Self &SizeValues<Self>::padLeft(float padLeft) {
    return this->padLeft(fixed(padLeft));
}

template <class Self> Self &SizeValues<Self>::padBottom(float padBottom) {
    return this->padBottom(fixed(padBottom));
}

template <class Self> Self &SizeValues<Self>::padRight(float padRight) {
    return this->padRight(fixed(padRight));
}

// These make the compiler emit every setter for the two users. A further class deriving from
// SizeValues needs its own line here, or its calls will not link.
template class SizeValues<Cell>;
template class SizeValues<Container>;

} // namespace vuz
