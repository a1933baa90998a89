/*
 * Filters out unchanged numbers and orders each real change: draw, store, then notify the slot.
 */
#include "engine/HUD/Stat.h"

#include "engine/HUD/Slot.h"

namespace zerel {

void Stat::setValue(int32_t value, int32_t newMax) {
    if (value == val && newMax == max) return;
    updateValue(value, newMax);
    val = value;
    max = newMax;
    if (slot) slot->updateState();
}

} // namespace zerel
