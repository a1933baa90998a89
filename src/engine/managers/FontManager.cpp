/*
 * Holds a small table from names to special characters, filled once in the constructor, and builds
 * scaled bitmap fonts on request without caching them.
 */
#include "engine/managers/FontManager.h"

#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/BitmapFont.h"

namespace zerel {

FontManager &FontManager::INSTANCE() {
    static FontManager instance;
    return instance;
}

FontManager::FontManager() {
    chars.put("dot", "\u00B7");
    chars.put("inf", "\u221E");
    chars.put("mult", "\u00D7");
}

std::string FontManager::getString(const std::string &name) const {
    return chars.containsKey(name) ? chars.get(name) : "null";
}

vuz::Ref<vuz::BitmapFont> FontManager::getScaledFont(int size) const {
    auto font = vuz::make<vuz::BitmapFont>(vuz::Vuz::files->internal(FONT_PATH));
    // The size is a multiplier, not a height: 2 doubles the file's glyphs.
    font->getData().setScale(static_cast<float>(size), static_cast<float>(size));
    font->setUseIntegerPositions(true);
    return font;
}

} // namespace zerel
