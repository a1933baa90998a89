/*
 * Keeps one map from names to colour pointers for the whole process. The public methods go through
 * getColors(), which fills the map with the named constants the first time; later calls return the
 * same map with whatever callers have added or replaced. Lookups hand out the stored pointers, so
 * nothing here copies or frees a colour.
 */
#include "vuz/graphics/Colors.h"

#include "vuz/graphics/Color.h"

namespace vuz {

namespace {

using Table = ObjectMap<std::string, const Color *>;

Table &table() {
    // A local static is built at the first call, so the map also exists for a caller that runs
    // during static initialisation.
    static Table map;
    return map;
}

void fill(Table &map);

} // namespace

Table &Colors::getColors() {
    // The initialiser runs once, even when several threads arrive together, and the comma
    // expression yields true after the fill. It has to use table(), because calling getColors()
    // here would re-enter its own initialisation.
    static const bool filled = (fill(table()), true);
    (void)filled;
    return table();
}

const Color *Colors::get(const std::string &name) {
    return getColors().get(name, nullptr);
}

const Color *Colors::put(const std::string &name, const Color *color) {
    // getColors() ensures that the one-time fill, which clears the map, is over before the entry
    // goes in. Putting a colour under "RED" changes that entry, not Color::RED.
    return getColors().put(name, color);
}

void Colors::reset() {
    // Uses up the one-time fill; otherwise the first getColors() after an early reset would fill
    // the table again.
    getColors();
    fill(table());
}

namespace {

void fill(Table &map) {
    // Drops the entries callers added and undoes their replacements; the map holds plain pointers,
    // so the colours themselves live on.
    map.clear();
    // Only addresses are taken, so the constants need not be initialised yet when this runs. A new
    // constant needs a line here to be found by name.
    const std::pair<const char *, const Color *> named[] = {{"CLEAR", &Color::CLEAR},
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
                                                            {"MAROON", &Color::MAROON}};
    for (auto &[name, color] : named)
        map.put(name, color);
}

} // namespace

} // namespace vuz
