#pragma once
// A named value with a maximum (health, energy, a cool-down, the kill streak), shown by the HUD's stat
// widgets. The value always stays within 0..max.

#include <cstdint>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Resource : public vuz::Object {
public:
    Resource(std::string name, int32_t value, int32_t max, const vuz::Color &color)
        : name(std::move(name)), color(color), max(max) {
        setValue(value);
    }
    Resource(int32_t value, int32_t max) : Resource("", value, max, vuz::Color::WHITE) {}

    int32_t getValue() const { return value; }
    int32_t getMax() const { return max; }
    bool isMax() const { return value == max; }
    bool isZero() const { return value == 0; }
    bool isAvaliable(int32_t cost) const { return cost <= value; }

    // Clamped to 0..max, then the stat widgets showing it refresh.
    virtual void setValue(int32_t newValue) {
        value = newValue < 0 ? 0 : (newValue > max ? max : newValue);
        changed();
    }
    void inc(int32_t n) { setValue(value + n); }
    void incToMax() { setValue(max); }
    void decTozero() { setValue(0); }
    void incMax(int32_t n) {
        max += n;
        setValue(value);
    }
    void use(int32_t cost) { setValue(value - cost); }
    // Nothing in the base; a cool-down counts down by one.
    virtual void onTurnComplete() {}

    std::string name;
    vuz::Color color;

protected:
    // Where the HUD's widgets hear of a change.
    virtual void changed() {}

private:
    int32_t value = 0;
    int32_t max;
};

} // namespace zerel
