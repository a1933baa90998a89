#pragma once
// A resource shown as a number beside its icon, for maxima of 9 and more; the maximum is not shown.

#include <string>

#include "engine/HUD/Stat.h"

namespace vuz {
class Image;
class Label;
} // namespace vuz

namespace zerel {

class NumeralStat : public Stat {
public:
    NumeralStat(const std::string &name, const vuz::Color &color);

    vuz::Ref<vuz::Label> label;
    vuz::Ref<vuz::Image> image;

protected:
    void updateValue(int32_t value, int32_t max) override;
};

} // namespace zerel
