/*
 * Stacks children from top to bottom in one column, or in several columns side by side when
 * wrapping is on. Measuring caches the preferred size and, when wrapping, a flat list of height
 * and width pairs, one pair per column; layout then reads that cache, so it measures first
 * whenever the sizes are marked invalid. Wrapped layout walks the children in the same order as
 * measuring and breaks columns by the same room, which is what keeps each child matched to its
 * pair. The y axis points up, so placing a child lowers y.
 */
#include "vuz/scenes/scene2d/ui/VerticalGroup.h"

#include <algorithm>

#include "vuz/scenes/scene2d/ui/LayoutSupport.h"
#include "vuz/scenes/scene2d/utils/AlignBits.h"

namespace vuz {

using layout_detail::roundHalfUp;

namespace {

using namespace align_bits;

// The height a child takes in a column: its preferred height, shrunk towards its minimum height (never below
// it) when taller than the usable height; a plain actor keeps its size.
void verticalWrappedSize(Actor &child, float usableHeight, float &width, float &height) {
    // With a usable height of 100, a preferred 120 and a minimum of 50 give 100, while a minimum
    // of 110 gives 110 and the child overflows the column.
    if (auto *layout = dynamic_cast<Layout *>(&child)) {
        width = layout->getPrefWidth();
        height = layout->getPrefHeight();
        if (height > usableHeight) height = std::max(usableHeight, layout->getMinHeight());
    } else {
        width = child.getWidth();
        height = child.getHeight();
    }
}

// The width a child takes in a column of that width: filled by the fraction, then kept within its minimum and
// maximum when it takes part in layout.
float columnChildWidth(Actor &child, float width, float fill, float columnWidth) {
    // A fill of 0 keeps the width passed in. A fill of 0.5 in a column 200 wide gives 100, which a
    // maximum of 80 then cuts to 80.
    if (fill > 0) width = columnWidth * fill;
    if (auto *layout = dynamic_cast<Layout *>(&child)) {
        width = std::max(width, layout->getMinWidth());
        // A maximum of 0 means no limit. It is applied after the minimum, so a positive maximum
        // below the minimum wins.
        float maxWidth = layout->getMaxWidth();
        if (maxWidth > 0 && width > maxWidth) width = maxWidth;
    }
    return width;
}

// The child's x inside a column whose left edge is columnX.
float columnChildX(int columnAlign, float columnX, float columnWidth, float width) {
    if ((columnAlign & RIGHT) != 0) return columnX + (columnWidth - width);
    if ((columnAlign & LEFT) != 0) return columnX;
    return columnX + (columnWidth - width) / 2;
}

} // namespace

VerticalGroup::VerticalGroup() : LineGroupSettings(TOP) {}

// The vertical bits matter only to wrapped columns; a single column reads just LEFT and RIGHT.
// None of these column setters invalidates, so a change shows at the next layout.
VerticalGroup &VerticalGroup::columnAlign(int columnAlign) {
    columnAlign_ = columnAlign;
    return *this;
}

VerticalGroup &VerticalGroup::columnCenter() {
    // Overwrites both axes, so a side chosen before this call is lost while one chosen after it is
    // kept.
    columnAlign_ = CENTER;
    return *this;
}

VerticalGroup &VerticalGroup::columnTop() {
    columnAlign_ = withSide(columnAlign_, TOP, BOTTOM);
    return *this;
}

VerticalGroup &VerticalGroup::columnLeft() {
    columnAlign_ = withSide(columnAlign_, LEFT, RIGHT);
    return *this;
}

VerticalGroup &VerticalGroup::columnBottom() {
    columnAlign_ = withSide(columnAlign_, BOTTOM, TOP);
    return *this;
}

VerticalGroup &VerticalGroup::columnRight() {
    columnAlign_ = withSide(columnAlign_, RIGHT, LEFT);
    return *this;
}

int VerticalGroup::getColumns() const {
    // When wrapping, the count comes from the last measurement and is not refreshed here.
    if (!wrap_) return 1;
    return columnSizes_.size / 2;
}

float VerticalGroup::getPrefWidth() {
    if (sizeInvalid_) computeSize();
    return prefWidth_;
}

float VerticalGroup::getPrefHeight() {
    // A wrapped group's height is an input that decides where columns break, so it asks for none.
    // The measured height still sits in prefHeight_ for layoutWrapped.
    if (wrap_) return 0;
    if (sizeInvalid_) computeSize();
    return prefHeight_;
}

void VerticalGroup::computeSize() {
    sizeInvalid_ = false;
    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    prefWidth_ = 0;
    if (!wrap_) {
        // One space per gap: none for an empty group, which measures its pads alone.
        prefHeight_ = padTop_ + padBottom_ + space_ * static_cast<float>(std::max(0, n - 1));
        // Sums and maxima do not depend on order, so reverse_ is ignored here, unlike in the
        // wrapped branch.
        for (int i = 0; i < n; i++) {
            Actor &child = *children.items[i];
            if (auto *layout = dynamic_cast<Layout *>(&child)) {
                prefWidth_ = std::max(prefWidth_, layout->getPrefWidth());
                prefHeight_ += layout->getPrefHeight();
            } else {
                prefWidth_ = std::max(prefWidth_, child.getWidth());
                prefHeight_ += child.getHeight();
            }
        }
    } else {
        prefHeight_ = 0;
        columnSizes_.clear();
        float pad = padTop_ + padBottom_, usableHeight = getHeight() - pad;
        float x = 0, y = 0, columnWidth = 0;
        // Stores the finished column as height, then width. The wrap space is added only once an
        // earlier column has moved x, so widths 30, 20 and 10 with a wrap space of 5 total 70.
        auto closeColumn = [&] {
            columnSizes_.add(y);
            columnSizes_.add(columnWidth);
            prefHeight_ = std::max(prefHeight_, y + pad);
            if (x > 0) x += wrapSpace_;
        };
        for (int k = 0; k < n; k++) {
            Actor &child = *children.items[reverse_ ? n - 1 - k : k];
            float width, height;
            verticalWrappedSize(child, usableHeight, width, height);
            float step = height + (y > 0 ? space_ : 0);
            // With a usable height of 100 and a space of 10, three children 40 high fill a column
            // to 90; the third would reach 140 and starts the next. The y > 0 test lets a child
            // that is too tall stand alone instead of leaving an empty column before it.
            if (y + step > usableHeight && y > 0) {
                closeColumn();
                x += columnWidth;
                columnWidth = 0;
                y = 0;
                step = height;
            }
            y += step;
            columnWidth = std::max(columnWidth, width);
        }
        // The last column is still open after the loop. An empty group records one pair of zeros
        // here.
        closeColumn();
        prefWidth_ = std::max(prefWidth_, x + columnWidth);
    }
    prefWidth_ += padLeft_ + padRight_;
    if (round_) {
        prefWidth_ = roundHalfUp(prefWidth_);
        prefHeight_ = roundHalfUp(prefHeight_);
    }
}

void VerticalGroup::layout() {
    if (sizeInvalid_) computeSize();
    if (wrap_) {
        layoutWrapped();
        return;
    }
    float width = getWidth(), height = getHeight();
    float columnWidth = (expand_ ? width : prefWidth_) - padLeft_ - padRight_;
    // Starts one space too high because the loop subtracts a space before every child, the first
    // included. With height 100, preferred height 60, top pad 5 and space 10, top alignment starts
    // at 105; a child 20 high lands at 75, its top edge at 95.
    float y = prefHeight_ - padTop_ + space_;
    if ((align_ & TOP) != 0)
        y += height - prefHeight_;
    else if ((align_ & BOTTOM) == 0)
        y += (height - prefHeight_) / 2;
    float startX;
    if ((align_ & LEFT) != 0)
        startX = padLeft_;
    else if ((align_ & RIGHT) != 0)
        startX = width - padRight_ - columnWidth;
    else
        startX = padLeft_ + (width - padLeft_ - padRight_ - columnWidth) / 2;

    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    for (int k = 0; k < n; k++) {
        Actor &child = *children.items[reverse_ ? n - 1 - k : k];
        auto *layout = dynamic_cast<Layout *>(&child);
        float childWidth = layout ? layout->getPrefWidth() : child.getWidth();
        float childHeight = layout ? layout->getPrefHeight() : child.getHeight();
        childWidth = columnChildWidth(child, childWidth, fill_, columnWidth);
        y -= childHeight + space_;
        place(child, columnChildX(columnAlign_, startX, columnWidth, childWidth), y, childWidth, childHeight);
        // Runs after place, so the child arranges its own content at the size it was just given.
        if (layout) layout->validate();
    }
}

void VerticalGroup::layoutWrapped() {
    // Parents learn the width the current height produces.
    float prefWidth = getPrefWidth();
    // The new width is recorded before invalidating, so a later pass that measures the same width
    // does not invalidate the parents again.
    if (prefWidth != lastPrefWidth_) {
        lastPrefWidth_ = prefWidth;
        invalidateHierarchy();
    }
    // The clamp further down needs at least one pair, or its index would be negative.
    if (columnSizes_.size < 2) return;

    float width = getWidth(), height = getHeight();
    float contentHeight = prefHeight_ - padTop_ - padBottom_;
    float columnX = padLeft_;
    // The preferred width includes both pads, so only the surplus is shared out: width 300,
    // preferred 200 and left pad 10 start at 110 for right and 60 for centre.
    if ((align_ & RIGHT) != 0)
        columnX += width - prefWidth;
    else if ((align_ & LEFT) == 0)
        columnX += (width - prefWidth) / 2;
    float startY = prefHeight_ - padTop_ + space_;
    if ((align_ & TOP) != 0)
        startY += height - prefHeight_;
    else if ((align_ & BOTTOM) == 0)
        startY += (height - prefHeight_) / 2;
    // From here on the column alignment decides, for each column's start and each child's x.
    // Measured against the height less both pads, so a tall child is laid out as high as it was measured.
    float usableHeight = height - padTop_ - padBottom_;

    SnapshotArray<Ref<Actor>> &children = getChildren();
    int n = children.size;
    float y = 0, columnWidth = 0;
    int r = 0;
    for (int k = 0; k < n; k++) {
        Actor &child = *children.items[reverse_ ? n - 1 - k : k];
        float childWidth, childHeight;
        verticalWrappedSize(child, usableHeight, childWidth, childHeight);
        // The first child always opens a column; later ones do so when their bottom edge would
        // fall below the bottom pad.
        if (r == 0 || y - childHeight - space_ < padBottom_) {
            // A child may have grown since the sizes were measured: stay on the last measured column.
            r = std::min(r, columnSizes_.size - 2);
            y = startY;
            float columnHeight = columnSizes_.get(r);
            // A column 60 high in content 100 high starts 40 lower for bottom, 20 lower for centre
            // and no lower for top.
            if ((columnAlign_ & BOTTOM) != 0)
                y -= contentHeight - columnHeight;
            else if ((columnAlign_ & TOP) == 0)
                y -= (contentHeight - columnHeight) / 2;
            // Must run before columnWidth is replaced, since it steps over the column just
            // finished.
            if (r > 0) columnX += wrapSpace_ + columnWidth;
            columnWidth = columnSizes_.get(r + 1);
            r += 2;
        }
        childWidth = columnChildWidth(child, childWidth, fill_, columnWidth);
        y -= childHeight + space_;
        place(child, columnChildX(columnAlign_, columnX, columnWidth, childWidth), y, childWidth, childHeight);
        if (auto *layout = dynamic_cast<Layout *>(&child)) layout->validate();
    }
}

} // namespace vuz
