/*
 * Does the arithmetic of a four-float colour and converts it to and from packed integers, packed
 * floats, HSV and hex text. Float components are packed through scaled() and integers unpacked
 * through channel(), so the layouts differ only in shifts, masks and maxima. The arithmetic
 * changes end in clamp(), which gives packing the 0..1 range it relies on; premultiplying and
 * copying from another Color do not. Channel order matters: toIntBits() puts red in the lowest
 * byte, rgba8888() in the highest.
 */
#include "vuz/graphics/Color.h"

#include <cmath>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/NumberUtils.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// Components scale by the format's maximum and truncate; out-of-range values spill into their neighbours.
int32_t scaled(float component, float max) {
    // 0.5 * 255 = 127.5 becomes 127, and a component of 1 gives max itself.
    return toInt(component * max);
}

float channel(int32_t value, int shift, int32_t mask, float max) {
    // The mask drops the fields above the wanted one.
    return static_cast<float>(ushr(value, shift) & mask) / max;
}

// Reads two hex digits of either case: "7f" gives 7 * 16 + 15 = 127. A text that ends too early
// throws IndexException, any other character NumberFormatException.
int32_t hexPair(std::string_view hex, size_t at) {
    if (hex.size() < at + 2)
        throw IndexException("begin " + std::to_string(at) + ", end " + std::to_string(at + 2) + ", length " +
                             std::to_string(hex.size()));
    int32_t value = 0;
    for (size_t i = at; i < at + 2; i++) {
        char c = hex[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) throw NumberFormatException("For input string: \"" + std::string(hex.substr(at, 2)) + "\"");
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

// A static object in another source file must not read these values in its initialiser, since C++
// sets no order between the files.
const Color Color::WHITE(1, 1, 1, 1);
// The hex literals are RGBA8888; the cast keeps the bit pattern of those above the largest
// int32_t.
const Color Color::LIGHT_GRAY(static_cast<int32_t>(0xbfbfbfff));
const Color Color::GRAY(static_cast<int32_t>(0x7f7f7fff));
const Color Color::DARK_GRAY(static_cast<int32_t>(0x3f3f3fff));
const Color Color::BLACK(0, 0, 0, 1);
// -1 sets all 32 bits, which as a plain float would be a NaN.
const float Color::WHITE_FLOAT_BITS = NumberUtils::intToFloatColor(-1);
const Color Color::CLEAR(0, 0, 0, 0);
const Color Color::BLUE(0, 0, 1, 1);
const Color Color::NAVY(0, 0, 0.5f, 1);
const Color Color::ROYAL(static_cast<int32_t>(0x4169e1ff));
const Color Color::SLATE(static_cast<int32_t>(0x708090ff));
const Color Color::SKY(static_cast<int32_t>(0x87ceebff));
const Color Color::CYAN(0, 1, 1, 1);
const Color Color::TEAL(0, 0.5f, 0.5f, 1);
const Color Color::GREEN(static_cast<int32_t>(0x00ff00ff));
const Color Color::CHARTREUSE(static_cast<int32_t>(0x7fff00ff));
const Color Color::LIME(static_cast<int32_t>(0x32cd32ff));
const Color Color::FOREST(static_cast<int32_t>(0x228b22ff));
const Color Color::OLIVE(static_cast<int32_t>(0x6b8e23ff));
const Color Color::YELLOW(static_cast<int32_t>(0xffff00ff));
const Color Color::GOLD(static_cast<int32_t>(0xffd700ff));
const Color Color::GOLDENROD(static_cast<int32_t>(0xdaa520ff));
const Color Color::ORANGE(static_cast<int32_t>(0xffa500ff));
const Color Color::BROWN(static_cast<int32_t>(0x8b4513ff));
const Color Color::TAN(static_cast<int32_t>(0xd2b48cff));
const Color Color::FIREBRICK(static_cast<int32_t>(0xb22222ff));
const Color Color::RED(static_cast<int32_t>(0xff0000ff));
const Color Color::SCARLET(static_cast<int32_t>(0xff341cff));
const Color Color::CORAL(static_cast<int32_t>(0xff7f50ff));
const Color Color::SALMON(static_cast<int32_t>(0xfa8072ff));
const Color Color::PINK(static_cast<int32_t>(0xff69b4ff));
const Color Color::MAGENTA(1, 0, 1, 1);
const Color Color::PURPLE(static_cast<int32_t>(0xa020f0ff));
const Color Color::VIOLET(static_cast<int32_t>(0xee82eeff));
const Color Color::MAROON(static_cast<int32_t>(0xb03060ff));

Color &Color::set(float r, float g, float b, float a) {
    this->r = r;
    this->g = g;
    this->b = b;
    this->a = a;
    return clamp();
}

Color &Color::mul(float r, float g, float b, float a) {
    this->r *= r;
    this->g *= g;
    this->b *= b;
    this->a *= a;
    return clamp();
}

Color &Color::add(float r, float g, float b, float a) {
    this->r += r;
    this->g += g;
    this->b += b;
    this->a += a;
    return clamp();
}

Color &Color::sub(float r, float g, float b, float a) {
    this->r -= r;
    this->g -= g;
    this->b -= b;
    this->a -= a;
    return clamp();
}

Color &Color::lerp(float r, float g, float b, float a, float t) {
    // t itself is not limited, only the result: from 0.2 towards 0.5, t = 2 gives 0.2 + 2 * 0.3 =
    // 0.8.
    this->r += t * (r - this->r);
    this->g += t * (g - this->g);
    this->b += t * (b - this->b);
    this->a += t * (a - this->a);
    return clamp();
}

Color &Color::clamp() {
    for (float *c : {&r, &g, &b, &a}) {
        // NaN fails both comparisons and so passes through, while infinities end at 0 or 1.
        if (*c < 0)
            *c = 0;
        else if (*c > 1)
            *c = 1;
    }
    return *this;
}

Color &Color::set(const Color &color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
    return *this;
}

Color &Color::set(int32_t rgba8888) {
    rgba8888ToColor(*this, rgba8888);
    return *this;
}

Color &Color::premultiplyAlpha() {
    // Alpha stays as it is, so a second call would multiply by it again: (1, 0.5, 0, 0.5) gives
    // (0.5, 0.25, 0, 0.5), then (0.25, 0.125, 0, 0.5).
    r *= a;
    g *= a;
    b *= a;
    return *this;
}

int32_t Color::toIntBits() const {
    // ABGR8888: (1, 0.5, 0, 1) packs to 0xff007fff.
    return (scaled(a, 255) << 24) | (scaled(b, 255) << 16) | (scaled(g, 255) << 8) | scaled(r, 255);
}

float Color::toFloatBits() const {
    return NumberUtils::intToFloatColor(toIntBits());
}

std::span<float> Color::toHsv(std::span<float> hsv) const {
    if (hsv.size() < 3) throw IndexException("Index 2 out of bounds for length " + std::to_string(hsv.size()));
    float max = std::max(std::max(r, g), b);
    float min = std::min(std::min(r, g), b);
    float range = max - min;
    // Grey gets hue 0, which also avoids dividing by a zero range. Otherwise the largest component
    // picks the base angle and the other two the offset from it. The red case adds 360 and takes
    // the remainder to stay out of negative angles: (1, 0, 0.5) gives -30 + 360 = 330.
    if (range == 0)
        hsv[0] = 0;
    else if (max == r)
        hsv[0] = std::fmod(60 * (g - b) / range + 360, 360.0f);
    else if (max == g)
        hsv[0] = 60 * (b - r) / range + 120;
    else
        hsv[0] = 60 * (r - g) / range + 240;
    // Black has no saturation, and the test keeps min / max from dividing by 0.
    hsv[1] = max > 0 ? 1 - min / max : 0;
    hsv[2] = max;
    return hsv;
}

Color &Color::fromHsv(float h, float s, float v) {
    // Adding 6 before the remainder brings hues from -360 up into 0 to just below 6: 330 gives
    // 11.5 and then 5.5, and -30 gives 5.5 as well.
    float x = std::fmod(h / 60 + 6, 6.0f);
    int i = toInt(x);
    float f = x - static_cast<float>(i);
    // i is the 60 degree sector and f the place inside it; p is the lowest component, q falls and
    // t rises across the sector. Hue 330 with s = v = 1 has i = 5 and f = 0.5, so q is 0.5 and the
    // last case gives (1, 0, 0.5), the colour toHsv() turns into 330.
    float p = v * (1 - s);
    float q = v * (1 - s * f);
    float t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        r = v, g = t, b = p;
        break;
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    default:
        r = v, g = p, b = q;
    }
    // Alpha takes no part in the conversion and keeps its value, apart from the clamping.
    return clamp();
}

Color &Color::fromHsv(std::span<const float> hsv) {
    if (hsv.size() < 3) throw IndexException("Index 2 out of bounds for length " + std::to_string(hsv.size()));
    return fromHsv(hsv[0], hsv[1], hsv[2]);
}

int32_t Color::hashCode() const {
    // 0 and -0.0 both give 0 here, though their float bits differ.
    auto bits = [](float c) { return c != 0 ? NumberUtils::floatToIntBits(c) : 0; };
    int32_t h = bits(r);
    // Signed overflow is undefined in C++, hence the wrapping helpers.
    h = wrapAdd(wrapMul(31, h), bits(g));
    h = wrapAdd(wrapMul(31, h), bits(b));
    return wrapAdd(wrapMul(31, h), bits(a));
}

std::string Color::toString() const {
    static const char digits[] = "0123456789abcdef";
    uint32_t value = static_cast<uint32_t>(rgba8888(*this));
    std::string out(8, '0');
    // Fills from the last digit back, so leading zeros stay: opaque blue gives "0000ffff".
    for (int i = 7; i >= 0; i--, value >>= 4)
        out[i] = digits[value & 15];
    return out;
}

float Color::toFloatBits(int32_t r, int32_t g, int32_t b, int32_t a) {
    return NumberUtils::intToFloatColor(toIntBits(r, g, b, a));
}

float Color::toFloatBits(float r, float g, float b, float a) {
    return NumberUtils::intToFloatColor((scaled(a, 255) << 24) | (scaled(b, 255) << 16) | (scaled(g, 255) << 8) |
                                        scaled(r, 255));
}

int32_t Color::toIntBits(int32_t r, int32_t g, int32_t b, int32_t a) {
    // Takes components of 0..255 and neither scales nor masks them: a red of 256 would set the
    // lowest bit of green.
    return (a << 24) | (b << 16) | (g << 8) | r;
}

int32_t Color::alpha(float alpha) {
    return scaled(alpha, 255);
}

int32_t Color::luminanceAlpha(float luminance, float alpha) {
    // Luminance takes the high byte: (1, 0.5) gives 0xff7f.
    return (scaled(luminance, 255) << 8) | scaled(alpha, 255);
}

int32_t Color::rgb565(float r, float g, float b) {
    // Green has six bits, hence the 63: (1, 0.5, 0) gives 31, 31 and 0, packed as 0xfbe0.
    return (scaled(r, 31) << 11) | (scaled(g, 63) << 5) | scaled(b, 31);
}

int32_t Color::rgba4444(float r, float g, float b, float a) {
    // Four bits for each component: (1, 0.5, 0, 1) gives 15, 7, 0 and 15, packed as 0xf70f.
    return (scaled(r, 15) << 12) | (scaled(g, 15) << 8) | (scaled(b, 15) << 4) | scaled(a, 15);
}

int32_t Color::rgb888(float r, float g, float b) {
    return (scaled(r, 255) << 16) | (scaled(g, 255) << 8) | scaled(b, 255);
}

int32_t Color::rgba8888(float r, float g, float b, float a) {
    // The layout that Color(int32_t), toString() and the hex constants share.
    return (scaled(r, 255) << 24) | (scaled(g, 255) << 16) | (scaled(b, 255) << 8) | scaled(a, 255);
}

int32_t Color::argb8888(float a, float r, float g, float b) {
    // Alpha comes first in the parameters as well as in the integer.
    return (scaled(a, 255) << 24) | (scaled(r, 255) << 16) | (scaled(g, 255) << 8) | scaled(b, 255);
}

void Color::rgb565ToColor(Color &color, int32_t value) {
    // Each mask equals its divisor, so a full field becomes exactly 1. A default-constructed Color
    // still has alpha 0 after this call.
    color.r = channel(value, 11, 0x1f, 31);
    color.g = channel(value, 5, 0x3f, 63);
    color.b = channel(value, 0, 0x1f, 31);
}

void Color::rgba4444ToColor(Color &color, int32_t value) {
    color.r = channel(value, 12, 0xf, 15);
    color.g = channel(value, 8, 0xf, 15);
    color.b = channel(value, 4, 0xf, 15);
    color.a = channel(value, 0, 0xf, 15);
}

void Color::rgb888ToColor(Color &color, int32_t value) {
    color.r = channel(value, 16, 0xff, 255);
    color.g = channel(value, 8, 0xff, 255);
    color.b = channel(value, 0, 0xff, 255);
}

void Color::rgba8888ToColor(Color &color, int32_t value) {
    color.r = channel(value, 24, 0xff, 255);
    color.g = channel(value, 16, 0xff, 255);
    color.b = channel(value, 8, 0xff, 255);
    color.a = channel(value, 0, 0xff, 255);
}

void Color::argb8888ToColor(Color &color, int32_t value) {
    color.a = channel(value, 24, 0xff, 255);
    color.r = channel(value, 16, 0xff, 255);
    color.g = channel(value, 8, 0xff, 255);
    color.b = channel(value, 0, 0xff, 255);
}

void Color::abgr8888ToColor(Color &color, int32_t value) {
    // Reads the layout that toIntBits() writes.
    color.a = channel(value, 24, 0xff, 255);
    color.b = channel(value, 16, 0xff, 255);
    color.g = channel(value, 8, 0xff, 255);
    color.r = channel(value, 0, 0xff, 255);
}

void Color::abgr8888ToColor(Color &color, float value) {
    // The argument's type picks the overload: a float is taken as a packed vertex colour, not as a
    // number to round.
    abgr8888ToColor(color, NumberUtils::floatToIntColor(value));
}

Color Color::valueOf(std::string_view hex) {
    Color color;
    valueOf(hex, color);
    return color;
}

Color &Color::valueOf(std::string_view hex, Color &color) {
    // The view is a copy, so the caller's text keeps its "#".
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    // Components are stored one at a time, so when a pair throws, those before it have already
    // changed.
    color.r = static_cast<float>(hexPair(hex, 0)) / 255.0f;
    color.g = static_cast<float>(hexPair(hex, 2)) / 255.0f;
    color.b = static_cast<float>(hexPair(hex, 4)) / 255.0f;
    // Alpha is read only from exactly eight digits: "ff7f50" gets 1, and with seven digits the
    // last one is ignored.
    color.a = hex.size() == 8 ? static_cast<float>(hexPair(hex, 6)) / 255.0f : 1.0f;
    return color;
}

} // namespace vuz
