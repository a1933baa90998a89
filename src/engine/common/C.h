#pragma once
// The game's colours made from hues (whole degrees) and grey values, and its two shared constants.

#include "vuz/graphics/Color.h"

namespace zerel {

class C {
public:
    C() = delete;

    static constexpr float HIGH_SATURATION = 0.8f;
    static constexpr float NORM_SATURATION = 0.6f;
    static constexpr float LOW_SATURATION = 0.4f;

    static vuz::Color hColor(int hue) { return hsvaToColor(static_cast<float>(hue) / 360.0f, 0.6f, 1.0f, 1.0f); }
    static vuz::Color sColor(int hue) { return hsvaToColor(static_cast<float>(hue) / 360.0f, 0.8f, 1.0f, 1.0f); }
    static vuz::Color haColor(int hue, float alpha) {
        return hsvaToColor(static_cast<float>(hue) / 360.0f, 0.6f, 1.0f, alpha);
    }
    static vuz::Color hvColor(int hue, float value) {
        return hsvaToColor(static_cast<float>(hue) / 360.0f, 0.6f, value, 1.0f);
    }
    static vuz::Color vGrey(float value) { return vuz::Color(value, value, value, 1.0f); }
    static vuz::Color vaGrey(float value, float alpha) { return vuz::Color(value, value, value, alpha); }
    static vuz::Color vaToColor(float value, float alpha) { return vuz::Color(value, value, value, alpha); }
    // The engine's shared constants themselves.
    static const vuz::Color &white() { return vuz::Color::WHITE; }
    static const vuz::Color &debug() { return vuz::Color::MAGENTA; }
    // Hue as a fraction of a full turn; outside 0..1 the result is white.
    static vuz::Color hsvaToColor(float hue, float saturation, float value, float alpha);
};

} // namespace zerel
