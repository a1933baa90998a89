#pragma once
// The process-wide table of colour names used by text colour markup and skins: the named Color constants
// under their own names, and any a caller adds.

#include <string>

#include "vuz/utils/ObjectMap.h"

namespace vuz {

class Color;

class Colors {
public:
    Colors() = delete;

    // The table itself; it holds the constants, not copies.
    static ObjectMap<std::string, const Color *> &getColors();
    // The colour under exactly this name, or null.
    static const Color *get(const std::string &name);
    // Registers the colour (which must outlive its entry); returns the one it replaces, or null.
    static const Color *put(const std::string &name, const Color *color);
    // Empties the table and registers the named constants again.
    static void reset();
};

} // namespace vuz
