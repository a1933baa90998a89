#pragma once
// A cool-down shown as the turns left ("3T"), nothing once it has run out.

#include "engine/HUD/Stat.h"

namespace vuz {
class Label;
}

namespace zerel {

class CooldownStat : public Stat {
public:
    CooldownStat();
    vuz::Ref<vuz::Label> label;

protected:
    void updateValue(int32_t value, int32_t max) override;
};

} // namespace zerel
