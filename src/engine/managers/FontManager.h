#pragma once
// The game's pixel font at whole-number scales, and the three special characters its texts use.

#include <string>

#include "vuz/utils/ObjectMap.h"

namespace vuz {
class BitmapFont;
}

namespace zerel {

class FontManager {
public:
    static constexpr const char *FONT_PATH = "font/quellinia.fnt";

    static FontManager &INSTANCE();

    // The named character as one-character text; "null" for a name outside the table.
    std::string getString(const std::string &name) const;
    // A new font read from the file again, scaled by size and drawn on whole pixels; the caller owns it.
    vuz::Ref<vuz::BitmapFont> getScaledFont(int size) const;

    // "dot" (middle dot), "inf" (infinity), "mult" (multiplication sign).
    vuz::ObjectMap<std::string, std::string> chars;

private:
    FontManager();
};

} // namespace zerel
