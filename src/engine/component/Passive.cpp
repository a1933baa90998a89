/*
 * Builds text lookups from the passive's key; descriptions for another level change level for the
 * length of the call and then restore it, so subclasses need only describe the current one.
 */
#include "engine/component/Passive.h"

#include "engine/managers/MM.h"

namespace zerel {

std::string Passive::getName() {
    return MM::format("CHOICE_" + key.value_or("null") + "_NAME");
}

std::string Passive::getLevelDescription() {
    if (!key) return "";
    return MM::format("CHOICE_" + *key + "_DESC");
}

std::string Passive::getUpgradeDescription() {
    level++;
    std::string text = getLevelDescription();
    level--;
    return text;
}

std::string Passive::getLevelDescription(int32_t n) {
    int32_t old = level;
    level = n;
    std::string text = getLevelDescription();
    level = old;
    return text;
}

} // namespace zerel
