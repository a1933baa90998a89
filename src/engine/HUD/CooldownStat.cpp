/*
 * Writes the turns into a single label, whose style is HUD::hudLabelStyle, so the HUD's skin must
 * be set up first.
 */
#include "engine/HUD/CooldownStat.h"

#include "engine/HUD/HUD.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/utils/Text.h"

namespace zerel {

CooldownStat::CooldownStat() {
    label = vuz::make<vuz::Label>("", HUD::hudLabelStyle);
    add(label);
}

void CooldownStat::updateValue(int32_t value, int32_t) {
    label->setText(value != 0 ? vuz::toText(value) + "T" : std::string());
}

} // namespace zerel
