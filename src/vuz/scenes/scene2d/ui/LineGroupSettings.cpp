/*
 * Holds the settings and shared helpers of the horizontal and vertical groups. The setters store a
 * value and return the concrete group, so calls can be chained as in space(5).padTop(2). They
 * leave the stale flag alone; invalidate() sets it. Derived groups reach the stored values
 * directly and position children through place().
 */
#include "vuz/scenes/scene2d/ui/LineGroupSettings.h"

#include "vuz/graphics/glutils/ShapeRenderer.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/HorizontalGroup.h"
#include "vuz/scenes/scene2d/ui/LayoutSupport.h"
#include "vuz/scenes/scene2d/ui/VerticalGroup.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"

namespace vuz {

namespace {
using namespace align_bits;
}

template <class Self> LineGroupSettings<Self>::LineGroupSettings(int align) : align_(align) {
    setTouchable(Touchable::childrenOnly);
}

// Marks the stored preferred size stale as well as the layout, so both are worked out anew.
template <class Self> void LineGroupSettings<Self>::invalidate() {
    WidgetGroup::invalidate();
    sizeInvalid_ = true;
}

template <class Self> Self &LineGroupSettings<Self>::space(float space) {
    space_ = space;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::wrapSpace(float wrapSpace) {
    wrapSpace_ = wrapSpace;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::pad(float pad) {
    // The parameter hides the method of the same name, so the call needs this-> to compile.
    return this->pad(pad, pad, pad, pad);
}

template <class Self> Self &LineGroupSettings<Self>::pad(float top, float left, float bottom, float right) {
    padTop_ = top;
    padLeft_ = left;
    padBottom_ = bottom;
    padRight_ = right;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::padTop(float padTop) {
    padTop_ = padTop;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::padLeft(float padLeft) {
    padLeft_ = padLeft;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::padBottom(float padBottom) {
    padBottom_ = padBottom;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::padRight(float padRight) {
    padRight_ = padRight;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::align(int align) {
    align_ = align;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::center() {
    // Replaces the whole value, so an earlier top() or left() is lost; call center() first and a
    // side after it.
    align_ = CENTER;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::top() {
    // Bottom and left together become top and left: the opposite bit is cleared and the other axis
    // is kept.
    align_ = withSide(align_, TOP, BOTTOM);
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::left() {
    align_ = withSide(align_, LEFT, RIGHT);
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::bottom() {
    align_ = withSide(align_, BOTTOM, TOP);
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::right() {
    align_ = withSide(align_, RIGHT, LEFT);
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::fill() {
    // The same as fill(1).
    fill_ = 1;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::fill(float fill) {
    fill_ = fill;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::expand() {
    expand_ = true;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::expand(bool expand) {
    expand_ = expand;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::grow() {
    // Overwrites an earlier fill value, so a fill(0.5f) meant to last has to follow grow().
    expand_ = true;
    fill_ = 1;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::wrap() {
    wrap_ = true;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::wrap(bool wrap) {
    wrap_ = wrap;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::reverse() {
    reverse_ = true;
    return self();
}

template <class Self> Self &LineGroupSettings<Self>::reverse(bool reverse) {
    reverse_ = reverse;
    return self();
}

template <class Self> void LineGroupSettings<Self>::drawDebugBounds(ShapeRenderer &shapes) {
    WidgetGroup::drawDebugBounds(shapes);
    // The base class has drawn its part by now; the content area is added just for a group with
    // debugging on.
    if (!getDebug()) return;
    shapes.set(ShapeRenderer::ShapeType::Line);
    // Without a stage the renderer keeps whatever colour it had.
    if (Stage *stage = getStage()) shapes.setColor(stage->getDebugColor());
    // The pads come off both sides: a width of 100 with a left pad of 10 and a right pad of 20
    // gives a rectangle 70 wide, starting 10 in.
    shapes.rect(getX() + padLeft_, getY() + padBottom_, getOriginX(), getOriginY(), getWidth() - padLeft_ - padRight_,
                getHeight() - padBottom_ - padTop_, getScaleX(), getScaleY(), getRotation());
}

template <class Self>
void LineGroupSettings<Self>::place(Actor &child, float x, float y, float width, float height) const {
    // Position and size are rounded separately: x 2.5 becomes 3 and width 10.4 becomes 10.
    if (round_) {
        using layout_detail::roundHalfUp;
        child.setBounds(roundHalfUp(x), roundHalfUp(y), roundHalfUp(width), roundHalfUp(height));
    } else
        child.setBounds(x, y, width, height);
}

// The template bodies are in this source file, so a further group type needs its own line here or
// it will not link. Both group headers are included because self() casts down to the complete
// type.
template class LineGroupSettings<HorizontalGroup>;
template class LineGroupSettings<VerticalGroup>;

} // namespace vuz
