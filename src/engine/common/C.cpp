/*
 * Converts hue, saturation, value and alpha to a colour by splitting the hue circle into six
 * sectors.
 */
#include "engine/common/C.h"

#include "vuz/utils/Numbers.h"

namespace zerel {

vuz::Color C::hsvaToColor(float h, float s, float v, float a) {
    int32_t i = vuz::toInt(h * 6.0f);
    if (i < 0 || i > 5) return white();
    // Hue 90 is h = 0.25: sector 1 with f = 0.5; s = 0.6 and v = 1 then give (0.7, 1, 0.4).
    float f = h * 6.0f - static_cast<float>(i);
    float p = v * (1.0f - s);
    float q = v * (1.0f - f * s);
    float t = v * (1.0f - (1.0f - f) * s);
    switch (i) {
    case 0:
        return vuz::Color(v, t, p, a);
    case 1:
        return vuz::Color(q, v, p, a);
    case 2:
        return vuz::Color(p, v, t, a);
    case 3:
        return vuz::Color(p, q, v, a);
    case 4:
        return vuz::Color(t, p, v, a);
    default:
        return vuz::Color(v, p, q, a);
    }
}

} // namespace zerel
