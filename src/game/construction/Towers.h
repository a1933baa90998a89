#pragma once
// Internal to the towers: the allied, immovable tower art and body, and a planning mind over its one attack.

#include "vuz/utils/Object.h"

namespace zerel {

class Ability;
class Entity;
class Tile;

namespace towers {

// Fits the tower out and places it on the tile.
void raise(Entity &tower, const vuz::Ref<Ability> &attack, Tile *tile);

} // namespace towers
} // namespace zerel
