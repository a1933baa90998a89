/*
 * Hands out the fixed texts, overlay name and colour of a damage kind by reference, from one table
 * built on the first call.
 */
#include "engine/ability/DamageType.h"

#include "engine/common/C.h"

namespace zerel {

const DamageTypeData &dataOf(DamageType type) {
    // The enum's value is the row index, so FIRE, value 7, reads the eighth row. Rows must keep
    // the enum's order.
    static const std::array<DamageTypeData, 10> table = {{
        {"nothing", "does nothing", "overlay_none", C::hColor(300)},
        {"none", "nothing", "overlay_light", C::hColor(0)},
        {"none", "nothing", "overlay_light", C::hColor(210)},
        {"none", "nothing", "overlay_light", C::hColor(10)},
        {"none", "nothing", "overlay_light", C::hColor(10)},
        {"none", "nothing", "overlay_light", C::vGrey(1.0f)},
        {"none", "nothing", "overlay_light", C::vGrey(1.0f)},
        {"fire", "bursts into flame", "overlay_light", C::hColor(0)},
        {"frost", "glistens with frost", "overlay_frost", C::hColor(180)},
        {"arcane", "emits a blinding light", "overlay_light", C::hColor(60)},
    }};
    return table[static_cast<size_t>(type)];
}

} // namespace zerel
