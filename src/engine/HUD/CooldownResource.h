#pragma once
// The turns left until an ability can be used again: usable at 0, one turn less at each turn's end.

#include "engine/HUD/Resource.h"

namespace zerel {

class CooldownResource : public Resource {
public:
    explicit CooldownResource(int32_t turns);

    // Starts a cool-down of that many turns.
    void use(int32_t turns) override { setValue(turns); }
    void onTurnComplete() override { inc(-1); }
    bool isAvaliable(int32_t) override { return isZero(); }
    vuz::Ref<Stat> getStat() override;
};

} // namespace zerel
