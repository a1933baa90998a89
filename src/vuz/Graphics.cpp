/*
 * Supplies the text side of the graphics types and the density calculation. The name tables come
 * first because the enum lookups below instantiate them, and a specialization must be declared
 * before that happens.
 */
#include "vuz/Graphics.h"

#include <limits>

#include "vuz/utils/EnumNames.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

template <> struct EnumNames<Cursor::SystemCursor> {
    static constexpr std::string_view type = "vuz::Cursor::SystemCursor";
    // Entries follow the order of the enum's constants; a constant added or moved there needs the
    // same change here.
    static constexpr std::array<std::string_view, 11> names{
        "Arrow",      "Ibeam",     "Crosshair",  "Hand", "HorizontalResize", "VerticalResize", "NWSEResize",
        "NESWResize", "AllResize", "NotAllowed", "None"};
};

template <> struct EnumNames<Graphics::GraphicsType> {
    static constexpr std::string_view type = "vuz::Graphics::GraphicsType";
    static constexpr std::array<std::string_view, 7> names{"AndroidGL",   "DesktopGL", "WebGL",     "iOSGL",
                                                           "DesktopGLFW", "Mock",      "DesktopGL3"};
};

namespace {
// Copies the enum's values into a vector, so each caller gets a list of its own.
template <class E> std::vector<E> valuesOf() {
    auto values = enumValues<E>();
    return {values.begin(), values.end()};
}
} // namespace

std::vector<Cursor::SystemCursor> Cursor::values() {
    return valuesOf<SystemCursor>();
}
Cursor::SystemCursor Cursor::valueOf(std::string_view name) {
    return enumValueOf<SystemCursor>(name);
}
std::string_view Cursor::nameOf(SystemCursor cursor) {
    return enumName(cursor);
}

std::vector<Graphics::GraphicsType> Graphics::values() {
    return valuesOf<GraphicsType>();
}
Graphics::GraphicsType Graphics::valueOf(std::string_view name) {
    return enumValueOf<GraphicsType>(name);
}
std::string_view Graphics::nameOf(GraphicsType type) {
    return enumName(type);
}

std::string Graphics::BufferFormat::toString() const {
    return "r: " + toText(r) + ", g: " + toText(g) + ", b: " + toText(b) + ", a: " + toText(a) +
           ", depth: " + toText(depth) + ", stencil: " + toText(stencil) + ", num samples: " + toText(samples) +
           ", coverage sampling: " + toText(coverageSampling);
}

std::string Graphics::DisplayMode::toString() const {
    // Prints bits per pixel before the refresh rate, the reverse of the constructor's order:
    // DisplayMode(1920, 1080, 60, 24) gives "1920x1080, bpp: 24, hz: 60".
    return toText(width) + "x" + toText(height) + ", bpp: " + toText(bitsPerPixel) + ", hz: " + toText(refreshRate);
}

float AbstractGraphics::getDensity() {
    float ppiX = getPpiX();
    // NaN, zero and negatives fail the first comparison and infinity the second, so all of them
    // give 1; 240 gives 1.5.
    return ppiX > 0 && ppiX <= std::numeric_limits<float>::max() ? ppiX / 160.0f : 1.0f;
}

} // namespace vuz
