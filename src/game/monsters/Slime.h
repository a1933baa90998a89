#pragma once
// A neutral blob that wanders, may bite, and shrinks when hurt. Sizes 0 to 3 are tiny, small, medium, large.

#include <array>
#include <cstdint>
#include <string>

#include "engine/entity/Monster.h"

namespace zerel {

class Slime : public Monster {
public:
    static const std::array<const char *, 4> names;

    // The size must be 0 to 3.
    static vuz::Ref<Slime> create(Tile *tile, int32_t size);
    // A large slime.
    static vuz::Ref<Slime> create(Tile *tile) { return create(tile, 3); }
    // Where a split slime would go: nowhere, so slimes never split.
    static Tile *getSpawnPointFrom(Tile *) { return nullptr; }
    std::string getInfo() override;
};

} // namespace zerel
