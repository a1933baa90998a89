#pragma once
// The process-wide registry of colours by name (upper-case names such as "RED"), read by text markup.

#include <string>
#include <string_view>

#include "vuz/graphics/Color.h"

namespace vuz {

class Colors {
public:
    Colors() = delete;

    // The colour registered under exactly that name, or null; the registry's own object.
    static Color *get(std::string_view name);
    // Registers a copy of the colour under the name, replacing any other; returns the registered object.
    static Color &put(const std::string &name, const Color &color);
    // Back to the named colours of Color only, for tests.
    static void reset();
};

} // namespace vuz
