#include "vuz/graphics/Colors.h"

#include <map>
#include <utility>

namespace vuz {

namespace {

// An ordered map: lookups by string view, and registered objects that stay where they are.
using Registry = std::map<std::string, Color, std::less<>>;

void fill(Registry &colors) {
    const std::pair<const char *, const Color *> defaults[] = {
        {"CLEAR", &Color::CLEAR},
        {"BLACK", &Color::BLACK},
        {"WHITE", &Color::WHITE},
        {"LIGHT_GRAY", &Color::LIGHT_GRAY},
        {"GRAY", &Color::GRAY},
        {"DARK_GRAY", &Color::DARK_GRAY},
        {"BLUE", &Color::BLUE},
        {"NAVY", &Color::NAVY},
        {"ROYAL", &Color::ROYAL},
        {"SLATE", &Color::SLATE},
        {"SKY", &Color::SKY},
        {"CYAN", &Color::CYAN},
        {"TEAL", &Color::TEAL},
        {"GREEN", &Color::GREEN},
        {"CHARTREUSE", &Color::CHARTREUSE},
        {"LIME", &Color::LIME},
        {"FOREST", &Color::FOREST},
        {"OLIVE", &Color::OLIVE},
        {"YELLOW", &Color::YELLOW},
        {"GOLD", &Color::GOLD},
        {"GOLDENROD", &Color::GOLDENROD},
        {"ORANGE", &Color::ORANGE},
        {"BROWN", &Color::BROWN},
        {"TAN", &Color::TAN},
        {"FIREBRICK", &Color::FIREBRICK},
        {"RED", &Color::RED},
        {"SCARLET", &Color::SCARLET},
        {"CORAL", &Color::CORAL},
        {"SALMON", &Color::SALMON},
        {"PINK", &Color::PINK},
        {"MAGENTA", &Color::MAGENTA},
        {"PURPLE", &Color::PURPLE},
        {"VIOLET", &Color::VIOLET},
        {"MAROON", &Color::MAROON},
    };
    colors.clear();
    for (const auto &[name, color] : defaults)
        colors.emplace(name, *color);
}

Registry &registry() {
    static Registry colors = [] {
        Registry filled;
        fill(filled);
        return filled;
    }();
    return colors;
}

} // namespace

Color *Colors::get(std::string_view name) {
    auto found = registry().find(name);
    return found == registry().end() ? nullptr : &found->second;
}

Color &Colors::put(const std::string &name, const Color &color) {
    Color &registered = registry()[name];
    registered = color;
    return registered;
}

void Colors::reset() {
    fill(registry());
}

} // namespace vuz
