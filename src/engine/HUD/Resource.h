#pragma once
// A named whole number with a maximum (health, energy, an item's charges or cool-down). Every change is
// clamped to 0..max and pushed at once to the stat widgets showing it.

#include <cstdint>
#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Stat;

class Resource : public vuz::Object {
public:
    // Restored by reset.
    int32_t initialValue = 0;
    int32_t initialMax = 0;
    int32_t value = 0;
    int32_t max = 0;
    // The art: "res_" + name, or "ui_" + name + "_full"/"_empty" in the current tile art.
    std::string textureName;
    vuz::Color color;
    // Region of an icon beside an image stat; empty for none.
    std::string iconName;
    std::vector<vuz::Ref<Stat>> stats;

    // Construction
    Resource(std::string name, int32_t value, int32_t max, const vuz::Color &color);
    // Never shown: no name and no colour.
    Resource(int32_t value, int32_t max);

    // Widgets
    virtual vuz::Ref<vuz::Drawable> getDrawable();
    virtual void setColor(const vuz::Color &c) { color = c; }
    virtual void onTurnComplete() {}
    // A new widget showing this resource: pips below a maximum of 9, a number from 9 up.
    virtual vuz::Ref<Stat> getStat();
    virtual void addStat(const vuz::Ref<Stat> &stat);
    virtual void removeStat(const Stat *stat);
    // The constructor's numbers again; the widgets stay where they are but stop updating.
    virtual void reset();

    // Values
    virtual int32_t getValue() { return value; }
    virtual int32_t getMax() { return max; }
    virtual void setValue(int32_t v);
    virtual void setMax(int32_t m);
    virtual void incMax(int32_t n);
    virtual void set(int32_t v, int32_t m);
    virtual void updateStats();
    virtual void inc(int32_t n);
    virtual void incToMax() { setValue(max); }
    virtual void decTozero() { setValue(0); }
    virtual bool isMax() { return value == max; }
    virtual bool isZero() { return value == 0; }
    virtual bool isAvaliable(int32_t cost) { return cost <= value; }
    virtual void use(int32_t cost);

    // "health (2/3)".
    std::string toString() const override;
};

} // namespace zerel
