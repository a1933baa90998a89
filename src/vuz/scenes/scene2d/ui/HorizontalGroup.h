#pragma once
// A layout group that lays its children out in one row, left to right (or right to left), each at its
// preferred width, with a space between them, pads around them and a vertical fill and alignment inside the
// row; with wrapping it breaks them into several rows that fit its width.
//
//     Ref<HorizontalGroup> row = make<HorizontalGroup>();
//     row->space(4).pad(2).fill();

#include "vuz/scenes/scene2d/ui/LineGroupSettings.h"
#include "vuz/utils/FloatArray.h"

namespace vuz {

class HorizontalGroup : public LineGroupSettings<HorizontalGroup> {
public:
    // Construction: the block aligned left, touchable for the children only.
    HorizontalGroup();

    // Rows run upward instead of downward when wrapping.
    HorizontalGroup &wrapReverse();
    HorizontalGroup &wrapReverse(bool wrapReverse);
    bool getWrapReverse() const { return wrapReverse_; }
    // Placement of each child inside its row (vertically) and of each row inside the block (horizontally).
    HorizontalGroup &rowAlign(int rowAlign);
    HorizontalGroup &rowCenter();
    HorizontalGroup &rowTop();
    HorizontalGroup &rowLeft();
    HorizontalGroup &rowBottom();
    HorizontalGroup &rowRight();
    // With wrapping, the rows of the last measurement (0 before any); otherwise 1.
    int getRows() const;

    // Sizes: a wrapping group takes any width, so its preferred width is 0.
    float getPrefWidth() override;
    float getPrefHeight() override;
    void layout() override;

private:
    void computeSize();
    void layoutWrapped();

    float lastPrefHeight_ = 0;
    FloatArray rowSizes_;
    int rowAlign_ = 0;
    bool wrapReverse_ = false;
};

} // namespace vuz
