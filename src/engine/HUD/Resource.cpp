/*
 * Keeps a value within its maximum and passes the result to the attached widgets. The changing
 * methods all end in setValue, which does the clamping and calls updateStats, so a new one should
 * go the same way. Widgets join through getStat or addStat and leave through removeStat or reset.
 */
#include "engine/HUD/Resource.h"

#include "engine/HUD/ImageStat.h"
#include "engine/HUD/NumeralStat.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace zerel {

Resource::Resource(std::string name, int32_t value, int32_t max, const vuz::Color &color) : Resource(value, max) {
    this->color = color;
    textureName = std::move(name);
}

Resource::Resource(int32_t value, int32_t max) : initialValue(value), initialMax(max) {
    Resource::reset();
}

vuz::Ref<vuz::Drawable> Resource::getDrawable() {
    return MM::INSTANCE().getDrawable("res_" + textureName, color);
}

vuz::Ref<Stat> Resource::getStat() {
    vuz::Ref<Stat> stat;
    // The kind of widget is settled here, once: raising the maximum from 8 to 9 later leaves the
    // existing pips in place until a new widget is requested.
    if (max < 9)
        stat = vuz::make<ImageStat>(textureName, color, iconName.empty() ? std::optional<std::string>() : iconName);
    else
        stat = vuz::make<NumeralStat>(textureName, color);
    addStat(stat);
    return stat;
}

void Resource::addStat(const vuz::Ref<Stat> &stat) {
    // The widget gets its numbers before it joins the list and, when made by getStat, before it
    // has a slot to notify.
    stat->setValue(value, max);
    stats.push_back(stat);
}

void Resource::removeStat(const Stat *stat) {
    for (auto it = stats.begin(); it != stats.end(); ++it)
        if (it->get() == stat) {
            stats.erase(it);
            return;
        }
}

void Resource::reset() {
    set(initialValue, initialMax);
    // Cleared after set, so the widgets receive the initial numbers once before they are dropped.
    stats.clear();
}

void Resource::setValue(int32_t v) {
    value = vuz::MathUtils::clamp(v, 0, max);
    updateStats();
}

void Resource::setMax(int32_t m) {
    max = std::max(m, 0);
    // Clamps the value again: 5/5 with a new maximum of 3 becomes 3/3, while 3/3 raised to 5
    // becomes 3/5.
    setValue(value);
}

void Resource::incMax(int32_t n) {
    setMax(vuz::wrapAdd(max, n));
    setValue(value);
}

void Resource::set(int32_t v, int32_t m) {
    // The maximum goes first because setValue clamps against it; the other way round, set(5, 5) on
    // 0/3 would end at 3/5.
    max = std::max(m, 0);
    setValue(v);
}

void Resource::updateStats() {
    // A widget may be detached while it refreshes (a slot rebinding its item), so walk a copy.
    auto shown = stats;
    for (auto &stat : shown)
        stat->setValue(value, max);
}

void Resource::inc(int32_t n) {
    setValue(vuz::wrapAdd(value, n));
}

void Resource::use(int32_t cost) {
    // The cost is not checked here: using 3 from a value of 2 leaves 0, so callers that care ask
    // isAvaliable first.
    setValue(vuz::wrapSub(value, cost));
}

std::string Resource::toString() const {
    return textureName + " (" + vuz::toText(value) + "/" + vuz::toText(max) + ")";
}

} // namespace zerel
