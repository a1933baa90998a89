#pragma once
// A layout group that stacks its children in one column, top to bottom, each at its preferred height, with a
// space between them, pads around them and a horizontal fill and alignment inside the column; with wrapping it
// breaks them into several columns that fit its height, laid out left to right.
//
//     Ref<VerticalGroup> column = make<VerticalGroup>();
//     column->space(4).fill().columnLeft();

#include "vuz/scenes/scene2d/ui/LineGroupSettings.h"
#include "vuz/utils/FloatArray.h"

namespace vuz {

class VerticalGroup : public LineGroupSettings<VerticalGroup> {
public:
    // Construction: the block aligned top, touchable for the children only.
    VerticalGroup();

    // Placement of each child inside its column (horizontally) and of each column inside the block
    // (vertically).
    VerticalGroup &columnAlign(int columnAlign);
    VerticalGroup &columnCenter();
    VerticalGroup &columnTop();
    VerticalGroup &columnLeft();
    VerticalGroup &columnBottom();
    VerticalGroup &columnRight();
    // With wrapping, the columns of the last measurement (0 before any); otherwise 1.
    int getColumns() const;

    // Sizes: a wrapping group takes any height, so its preferred height is 0.
    float getPrefWidth() override;
    float getPrefHeight() override;
    void layout() override;

private:
    void computeSize();
    void layoutWrapped();

    float lastPrefWidth_ = 0;
    FloatArray columnSizes_;
    int columnAlign_ = 0;
};

} // namespace vuz
