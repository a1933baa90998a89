#pragma once
// Stand-ins for widget tests: a widget with fixed minimum, preferred and maximum sizes that counts its layouts,
// and a drawable with fixed margins and minimum size that records where it was drawn.

#include <string>
#include <vector>

#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Widget.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"

namespace vuz::test {

// The alignment bits that cells, groups and windows take.
namespace align {
inline constexpr int CENTER = 1, TOP = 2, BOTTOM = 4, LEFT = 8, RIGHT = 16;
} // namespace align

class StubWidget : public Widget {
public:
    float minWidth = 0, minHeight = 0, prefWidth = 0, prefHeight = 0, maxWidth = 0, maxHeight = 0;
    int layouts = 0;

    float getMinWidth() override { return minWidth; }
    float getMinHeight() override { return minHeight; }
    float getPrefWidth() override { return prefWidth; }
    float getPrefHeight() override { return prefHeight; }
    float getMaxWidth() override { return maxWidth; }
    float getMaxHeight() override { return maxHeight; }
    void layout() override { layouts++; }

    // Sets the preferred size and tells the ascendants, as a widget whose content changed does.
    void resize(float width, float height) {
        prefWidth = width;
        prefHeight = height;
        invalidateHierarchy();
    }
};

// A stub of that preferred size, minimum 0 and no maximum.
inline Ref<StubWidget> stub(float prefWidth, float prefHeight, std::string name = "") {
    Ref<StubWidget> widget = make<StubWidget>();
    widget->prefWidth = prefWidth;
    widget->prefHeight = prefHeight;
    widget->setName(std::move(name));
    return widget;
}

// A stub with all six sizes.
inline Ref<StubWidget> stub(float minWidth, float minHeight, float prefWidth, float prefHeight, float maxWidth,
                            float maxHeight, std::string name = "") {
    Ref<StubWidget> widget = stub(prefWidth, prefHeight, std::move(name));
    widget->minWidth = minWidth;
    widget->minHeight = minHeight;
    widget->maxWidth = maxWidth;
    widget->maxHeight = maxHeight;
    return widget;
}

class StubDrawable : public Object, public Drawable {
public:
    StubDrawable(float top, float left, float bottom, float right, float minWidth = 0, float minHeight = 0)
        : top_(top), left_(left), bottom_(bottom), right_(right), minWidth_(minWidth), minHeight_(minHeight) {}

    std::vector<Rectangle> draws;

    void draw(Batch &, float x, float y, float width, float height) override {
        draws.emplace_back(x, y, width, height);
    }
    float getLeftWidth() const override { return left_; }
    void setLeftWidth(float leftWidth) override { left_ = leftWidth; }
    float getRightWidth() const override { return right_; }
    void setRightWidth(float rightWidth) override { right_ = rightWidth; }
    float getTopHeight() const override { return top_; }
    void setTopHeight(float topHeight) override { top_ = topHeight; }
    float getBottomHeight() const override { return bottom_; }
    void setBottomHeight(float bottomHeight) override { bottom_ = bottomHeight; }
    float getMinWidth() const override { return minWidth_; }
    void setMinWidth(float minWidth) override { minWidth_ = minWidth; }
    float getMinHeight() const override { return minHeight_; }
    void setMinHeight(float minHeight) override { minHeight_ = minHeight; }

private:
    float top_, left_, bottom_, right_, minWidth_, minHeight_;
};

} // namespace vuz::test
