#pragma once
// The engine's RGBA colour of four floats in 0..1: tints and vertex colours, packed into the integer pixel
// formats and into the float that carries a colour in each vertex.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vuz {

class Color {
public:
    // Named colours, shared by everyone; copy with cpy() before changing one.
    static const Color WHITE, LIGHT_GRAY, GRAY, DARK_GRAY, BLACK;
    // WHITE packed into a vertex float: the bit pattern 0xFEFFFFFF.
    static const float WHITE_FLOAT_BITS;
    static const Color CLEAR, BLUE, NAVY, ROYAL, SLATE, SKY, CYAN, TEAL, GREEN, CHARTREUSE, LIME, FOREST, OLIVE, YELLOW,
        GOLD, GOLDENROD, ORANGE, BROWN, TAN, FIREBRICK, RED, SCARLET, CORAL, SALMON, PINK, MAGENTA, PURPLE, VIOLET,
        MAROON;

    float r = 0, g = 0, b = 0, a = 0;

    // Construction: all 0; from RGBA8888; from components, clamped.
    Color() = default;
    explicit Color(int32_t rgba8888) { rgba8888ToColor(*this, rgba8888); }
    Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) { clamp(); }
    Color cpy() const { return *this; }

    // Changes that clamp at the end.
    Color &set(float r, float g, float b, float a);
    Color &mul(const Color &color) { return mul(color.r, color.g, color.b, color.a); }
    Color &mul(float value) { return mul(value, value, value, value); }
    Color &mul(float r, float g, float b, float a);
    Color &add(const Color &color) { return add(color.r, color.g, color.b, color.a); }
    Color &add(float r, float g, float b, float a);
    Color &sub(const Color &color) { return sub(color.r, color.g, color.b, color.a); }
    Color &sub(float r, float g, float b, float a);
    Color &lerp(const Color &target, float t) { return lerp(target.r, target.g, target.b, target.a, t); }
    Color &lerp(float r, float g, float b, float a, float t);
    Color &fromHsv(float h, float s, float v);
    Color &fromHsv(std::span<const float> hsv);
    // Components below 0 become 0, above 1 become 1; NaN stays.
    Color &clamp();

    // Changes that do not clamp.
    Color &set(const Color &color);
    Color &set(int32_t rgba8888);
    Color &premultiplyAlpha();

    // Packed forms.
    int32_t toIntBits() const;
    float toFloatBits() const;
    // Hue in degrees, saturation and value into the first three elements; an index error for fewer.
    std::span<float> toHsv(std::span<float> hsv) const;

    // Equal when both pack to the same ABGR8888 integer.
    bool equals(const Color &other) const { return toIntBits() == other.toIntBits(); }
    bool operator==(const Color &other) const { return equals(other); }
    int32_t hashCode() const;
    // The RGBA8888 integer as eight lower-case hex digits.
    std::string toString() const;

    // Statics: packing loose components.
    static float toFloatBits(int32_t r, int32_t g, int32_t b, int32_t a);
    static float toFloatBits(float r, float g, float b, float a);
    static int32_t toIntBits(int32_t r, int32_t g, int32_t b, int32_t a);
    static int32_t alpha(float alpha);
    static int32_t luminanceAlpha(float luminance, float alpha);
    static int32_t rgb565(float r, float g, float b);
    static int32_t rgba4444(float r, float g, float b, float a);
    static int32_t rgb888(float r, float g, float b);
    static int32_t rgba8888(float r, float g, float b, float a);
    static int32_t argb8888(float a, float r, float g, float b);
    static int32_t rgb565(const Color &color) { return rgb565(color.r, color.g, color.b); }
    static int32_t rgba4444(const Color &color) { return rgba4444(color.r, color.g, color.b, color.a); }
    static int32_t rgb888(const Color &color) { return rgb888(color.r, color.g, color.b); }
    static int32_t rgba8888(const Color &color) { return rgba8888(color.r, color.g, color.b, color.a); }
    static int32_t argb8888(const Color &color) { return argb8888(color.a, color.r, color.g, color.b); }
    // Unpacking into a colour; the 565 and 888 forms leave alpha alone.
    static void rgb565ToColor(Color &color, int32_t value);
    static void rgba4444ToColor(Color &color, int32_t value);
    static void rgb888ToColor(Color &color, int32_t value);
    static void rgba8888ToColor(Color &color, int32_t value);
    static void argb8888ToColor(Color &color, int32_t value);
    static void abgr8888ToColor(Color &color, int32_t value);
    static void abgr8888ToColor(Color &color, float value);
    // "rrggbb" or "rrggbbaa", with or without a leading "#".
    static Color valueOf(std::string_view hex);
    static Color &valueOf(std::string_view hex, Color &color);
};

} // namespace vuz
