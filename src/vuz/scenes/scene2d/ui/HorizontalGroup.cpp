/*
 * Lays actors out left to right in one row, or in several when wrapping is on, in two passes.
 * computeSize measures the children into prefWidth_, prefHeight_ and, when wrapping, a width and
 * height pair per row in rowSizes_; layout or layoutWrapped then places the children from those
 * figures. The measurement is reused until sizeInvalid_ is set. Both passes must walk the children
 * in the same order and break rows by the same rule, or a child would be placed with another row's
 * sizes.
 */
#include "vuz/scenes/scene2d/ui/HorizontalGroup.h"

#include <algorithm>

#include "vuz/scenes/scene2d/ui/LayoutSupport.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"

namespace vuz {

using layout_detail::roundHalfUp;

namespace {

using namespace align_bits;

// The width a child takes in a row: its preferred width, narrowed to the available width but not below its
// minimum; a plain actor keeps its size.
void wrappedSize(Actor &child, float available, float &width, float &height) {
    // With 100 available, a child preferring 150 gets 100 if its minimum is 40, but 120 if its
    // minimum is 120, and then sticks out of the row.
    if (auto *layout = dynamic_cast<Layout *>(&child)) {
        width = layout->getPrefWidth();
        if (width > available) width = std::max(available, layout->getMinWidth());
        height = layout->getPrefHeight();
    } else {
        width = child.getWidth();
        height = child.getHeight();
    }
}

// The height a child takes in a row of that height: filled by the fraction, then kept within its minimum and
// maximum when it takes part in layout.
float rowChildHeight(Actor &child, float height, float fill, float rowHeight) {
    if (fill > 0) height = fill * rowHeight;
    // The maximum is applied last, so it wins over a larger minimum, and a maximum of 0 means no
    // limit. With fill 0.5 in a row of 40, a minimum of 25 turns 20 into 25.
    if (auto *layout = dynamic_cast<Layout *>(&child)) {
        height = std::max(height, layout->getMinHeight());
        float maxHeight = layout->getMaxHeight();
        if (maxHeight > 0 && height > maxHeight) height = maxHeight;
    }
    return height;
}

// The child's y inside a row whose bottom is rowY.
float rowChildY(int rowAlign, float rowY, float rowHeight, float height) {
    // y grows upward, so the top case adds the slack. In a row of 40 at rowY 5, a child of height
    // 10 gets 35 at the top, 5 at the bottom and 20 with neither bit set; TOP wins if both are
    // set.
    if ((rowAlign & TOP) != 0) return rowY + (rowHeight - height);
    if ((rowAlign & BOTTOM) != 0) return rowY;
    return rowY + (rowHeight - height) / 2;
}

} // namespace

HorizontalGroup::HorizontalGroup() : LineGroupSettings(LEFT) {}

HorizontalGroup &HorizontalGroup::wrapReverse() {
    wrapReverse_ = true;
    return *this;
}

HorizontalGroup &HorizontalGroup::wrapReverse(bool wrapReverse) {
    wrapReverse_ = wrapReverse;
    return *this;
}

HorizontalGroup &HorizontalGroup::rowAlign(int rowAlign) {
    rowAlign_ = rowAlign;
    return *this;
}

HorizontalGroup &HorizontalGroup::rowCenter() {
    rowAlign_ = CENTER;
    return *this;
}

HorizontalGroup &HorizontalGroup::rowTop() {
    rowAlign_ = withSide(rowAlign_, TOP, BOTTOM);
    return *this;
}

HorizontalGroup &HorizontalGroup::rowLeft() {
    rowAlign_ = withSide(rowAlign_, LEFT, RIGHT);
    return *this;
}

HorizontalGroup &HorizontalGroup::rowBottom() {
    rowAlign_ = withSide(rowAlign_, BOTTOM, TOP);
    return *this;
}

HorizontalGroup &HorizontalGroup::rowRight() {
    rowAlign_ = withSide(rowAlign_, RIGHT, LEFT);
    return *this;
}

int HorizontalGroup::getRows() const {
    // rowSizes_ holds two floats per row. A measured group without children still counts one row,
    // because computeSize closes the last row unconditionally.
    if (!wrap_) return 1;
    return rowSizes_.size / 2;
}

float HorizontalGroup::getPrefWidth() {
    // computeSize still stores the widest row plus pads in prefWidth_ here, which layoutWrapped
    // uses to align the rows.
    if (wrap_) return 0;
    if (sizeInvalid_) computeSize();
    return prefWidth_;
}

float HorizontalGroup::getPrefHeight() {
    if (sizeInvalid_) computeSize();
    return prefHeight_;
}

void HorizontalGroup::computeSize() {
    sizeInvalid_ = false;
    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    prefHeight_ = 0;
    if (wrap_) {
        prefWidth_ = 0;
        rowSizes_.clear();
        float pad = padLeft_ + padRight_, available = getWidth() - pad;
        float x = 0, y = 0, rowHeight = 0;
        bool rowHasChild = false;
        int closedRows = 0;
        // Records the open row and adds the gap that precedes it, so the first row adds none. For
        // rows of 10 and 20 with a wrapSpace_ of 5, y goes 0, 10, 15 and the height becomes 15 +
        // 20 = 35.
        auto closeRow = [&] {
            rowSizes_.add(x);
            rowSizes_.add(rowHeight);
            prefWidth_ = std::max(prefWidth_, x + pad);
            if (closedRows > 0) y += wrapSpace_;
            closedRows++;
        };
        for (int k = 0; k < n; k++) {
            Actor &child = *children.items[reverse_ ? n - 1 - k : k];
            float width, height;
            wrappedSize(child, available, width, height);
            float increment = width + (rowHasChild ? space_ : 0);
            // The test on rowHasChild keeps an oversized first child from leaving an empty row
            // before it. With 100 available and a space of 10, widths 60, 30 and 20 give 60, then
            // 100, which still fits, then 130, so the third child opens a new row at 20 without a
            // leading space.
            if (rowHasChild && x + increment > available) {
                closeRow();
                y += rowHeight;
                rowHeight = 0;
                x = 0;
                increment = width;
            }
            x += increment;
            rowHeight = std::max(rowHeight, height);
            rowHasChild = true;
        }
        closeRow();
        prefHeight_ = std::max(prefHeight_, y + rowHeight);
    } else {
        // One space per gap: none for an empty group, which measures its pads alone.
        prefWidth_ = padLeft_ + padRight_ + space_ * static_cast<float>(std::max(0, n - 1));
        for (int i = 0; i < n; i++) {
            Actor &child = *children.items[i];
            if (auto *layout = dynamic_cast<Layout *>(&child)) {
                prefWidth_ += layout->getPrefWidth();
                prefHeight_ = std::max(prefHeight_, layout->getPrefHeight());
            } else {
                prefWidth_ += child.getWidth();
                prefHeight_ = std::max(prefHeight_, child.getHeight());
            }
        }
    }
    prefHeight_ += padTop_ + padBottom_;
    if (round_) {
        prefWidth_ = roundHalfUp(prefWidth_);
        prefHeight_ = roundHalfUp(prefHeight_);
    }
}

void HorizontalGroup::layout() {
    if (sizeInvalid_) computeSize();
    if (wrap_) {
        layoutWrapped();
        return;
    }
    float width = getWidth(), height = getHeight();
    float rowHeight = (expand_ ? height : prefHeight_) - padTop_ - padBottom_;
    float x = padLeft_;
    // In a group 100 wide with a preferred width of 60, x moves by 40 for RIGHT and by 20 with
    // neither side set; a group narrower than its preferred width gets a negative shift.
    if ((align_ & RIGHT) != 0)
        x += width - prefWidth_;
    else if ((align_ & LEFT) == 0)
        x += (width - prefWidth_) / 2;
    float rowY;
    if ((align_ & BOTTOM) != 0)
        rowY = padBottom_;
    else if ((align_ & TOP) != 0)
        rowY = height - padTop_ - rowHeight;
    else
        rowY = padBottom_ + (height - padBottom_ - padTop_ - rowHeight) / 2;

    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    for (int k = 0; k < n; k++) {
        Actor &child = *children.items[reverse_ ? n - 1 - k : k];
        auto *layout = dynamic_cast<Layout *>(&child);
        float childWidth = layout ? layout->getPrefWidth() : child.getWidth();
        float childHeight = layout ? layout->getPrefHeight() : child.getHeight();
        childHeight = rowChildHeight(child, childHeight, fill_, rowHeight);
        place(child, x, rowChildY(rowAlign_, rowY, rowHeight, childHeight), childWidth, childHeight);
        // Validated after place, so the child lays out its own content at the size just given.
        if (layout) layout->validate();
        x += childWidth + space_;
    }
}

void HorizontalGroup::layoutWrapped() {
    // Parents learn the height the current width produces.
    float prefHeight = getPrefHeight();
    // Invalidating on every pass would keep asking the parents for a new layout; the stored height
    // limits it to once per change.
    if (prefHeight != lastPrefHeight_) {
        lastPrefHeight_ = prefHeight;
        invalidateHierarchy();
    }
    if (rowSizes_.size < 2) return;

    float width = getWidth(), height = getHeight();
    float blockWidth = prefWidth_ - padLeft_ - padRight_;
    float offsetY = 0;
    if ((align_ & TOP) != 0)
        offsetY = height - prefHeight;
    else if ((align_ & BOTTOM) == 0)
        offsetY = (height - prefHeight) / 2;
    // Downward, the reference is the top of the block and each row moves it down by its own height first;
    // upward, it is the bottom of the current row, and each next row moves it up by the previous row's height.
    float rowY = wrapReverse_ ? padBottom_ + offsetY : prefHeight - padTop_ + offsetY;
    float left = padLeft_;
    if ((align_ & RIGHT) != 0)
        left += width - prefWidth_;
    else if ((align_ & LEFT) == 0)
        left += (width - prefWidth_) / 2;
    float right = width - padRight_;

    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    float x = 0, rowHeight = 0;
    int r = 0;
    for (int k = 0; k < n; k++) {
        Actor &child = *children.items[reverse_ ? n - 1 - k : k];
        float childWidth, childHeight;
        wrappedSize(child, right, childWidth, childHeight);
        // r steps through rowSizes_ by two, and r == 0 opens the first row whatever the child's
        // width. x already includes the left pad, so it is compared with right.
        if (r == 0 || x + childWidth > right) {
            // A child may have changed size without invalidating the group: stay on the last measured row.
            r = std::min(r, rowSizes_.size - 2);
            x = left;
            float rowWidth = rowSizes_.get(r);
            if ((rowAlign_ & RIGHT) != 0)
                x += blockWidth - rowWidth;
            else if ((rowAlign_ & LEFT) == 0)
                x += (blockWidth - rowWidth) / 2;
            // For rows of 10 and 20 with a wrapSpace_ of 5, no pads and no offset, downward rowY
            // starts at 35 and goes to 25, then 0; upward it starts at 0 and goes to 15. Upward,
            // the move must come before rowHeight is replaced, as it needs the previous row's
            // height.
            if (wrapReverse_) {
                if (r > 0) rowY += rowHeight + wrapSpace_;
                rowHeight = rowSizes_.get(r + 1);
            } else {
                rowHeight = rowSizes_.get(r + 1);
                if (r > 0) rowY -= wrapSpace_;
                rowY -= rowHeight;
            }
            r += 2;
        }
        childHeight = rowChildHeight(child, childHeight, fill_, rowHeight);
        place(child, x, rowChildY(rowAlign_, rowY, rowHeight, childHeight), childWidth, childHeight);
        if (auto *layout = dynamic_cast<Layout *>(&child)) layout->validate();
        x += childWidth + space_;
    }
}

} // namespace vuz
