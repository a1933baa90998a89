/*
 * Makes a new widget on each getStat call and registers it with the resource, so whoever drops the
 * widget must call removeStat.
 */
#include "engine/HUD/CooldownResource.h"

#include "engine/HUD/CooldownStat.h"
#include "engine/common/C.h"

namespace zerel {

CooldownResource::CooldownResource(int32_t turns) : Resource("cooldown", turns, 999, C::white()) {}

vuz::Ref<Stat> CooldownResource::getStat() {
    auto stat = vuz::make<CooldownStat>();
    addStat(stat);
    return stat;
}

} // namespace zerel
