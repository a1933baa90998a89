#pragma once
// The kinds of harm, each with a short text, an overlay art name and a colour.

#include <array>
#include <string>

#include "vuz/graphics/Color.h"

namespace zerel {

enum class DamageType { NONE, RAW, PROTECT, SLASH, PIERCE, BLUNT, BASH, FIRE, FROST, ARCANE };

struct DamageTypeData {
    std::string name, info, effectTexture;
    vuz::Color color;
};

// The data of a kind; name is also its text form.
const DamageTypeData &dataOf(DamageType type);

} // namespace zerel
