#include "vuz/Graphics.h"

#include <limits>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {
const char *const SYSTEM_CURSORS[] = {
    "Arrow",      "Ibeam",     "Crosshair",  "Hand", "HorizontalResize", "VerticalResize", "NWSEResize",
    "NESWResize", "AllResize", "NotAllowed", "None"};
const char *const GRAPHICS_TYPES[] = {"AndroidGL", "DesktopGL", "WebGL", "iOSGL", "DesktopGLFW", "Mock", "DesktopGL3"};

template <class E, size_t N> E lookUp(const char *const (&names)[N], std::string_view name, const char *type) {
    for (size_t i = 0; i < N; i++)
        if (name == names[i]) return static_cast<E>(i);
    throw ArgumentException(std::string("No enum constant ") + type + "." + std::string(name));
}
} // namespace

std::vector<Cursor::SystemCursor> Cursor::values() {
    std::vector<SystemCursor> out;
    for (size_t i = 0; i < std::size(SYSTEM_CURSORS); i++)
        out.push_back(static_cast<SystemCursor>(i));
    return out;
}
Cursor::SystemCursor Cursor::valueOf(std::string_view name) {
    return lookUp<SystemCursor>(SYSTEM_CURSORS, name, "vuz::Cursor::SystemCursor");
}
std::string_view Cursor::nameOf(SystemCursor cursor) {
    return SYSTEM_CURSORS[static_cast<size_t>(cursor)];
}

std::vector<Graphics::GraphicsType> Graphics::values() {
    std::vector<GraphicsType> out;
    for (size_t i = 0; i < std::size(GRAPHICS_TYPES); i++)
        out.push_back(static_cast<GraphicsType>(i));
    return out;
}
Graphics::GraphicsType Graphics::valueOf(std::string_view name) {
    return lookUp<GraphicsType>(GRAPHICS_TYPES, name, "vuz::Graphics::GraphicsType");
}
std::string_view Graphics::nameOf(GraphicsType type) {
    return GRAPHICS_TYPES[static_cast<size_t>(type)];
}

std::string Graphics::BufferFormat::toString() const {
    return "r: " + toText(r) + ", g: " + toText(g) + ", b: " + toText(b) + ", a: " + toText(a) +
           ", depth: " + toText(depth) + ", stencil: " + toText(stencil) + ", num samples: " + toText(samples) +
           ", coverage sampling: " + toText(coverageSampling);
}

std::string Graphics::DisplayMode::toString() const {
    return toText(width) + "x" + toText(height) + ", bpp: " + toText(bitsPerPixel) + ", hz: " + toText(refreshRate);
}

float AbstractGraphics::getDensity() {
    float ppiX = getPpiX();
    return ppiX > 0 && ppiX <= std::numeric_limits<float>::max() ? ppiX / 160.0f : 1.0f;
}

} // namespace vuz
