#pragma once
// A widget showing a resource's value and maximum. One bound to an item slot tells the slot of every
// change, so the slot can check again whether its item is usable.

#include <cstdint>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace zerel {

class Slot;

class Stat : public vuz::Table {
public:
    // 5/9 grey.
    vuz::Color emptyColor{0.5555556f, 0.5555556f, 0.5555556f, 1.0f};
    int32_t val = 0;
    int32_t max = 0;
    Slot *slot = nullptr;

    // Shows the numbers (while val and max still hold the old ones), stores them and tells the slot; equal
    // numbers change nothing.
    virtual void setValue(int32_t value, int32_t max);
    virtual void setSlot(Slot *s) { slot = s; }

protected:
    virtual void updateValue(int32_t value, int32_t max) = 0;
};

} // namespace zerel
