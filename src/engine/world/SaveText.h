#pragma once
// Internal to World: the save text of a run in progress, written and read. Use World::saveToString and
// World::load.
//
// One object in the minimal dialect: "version"; "mode" (its "class" tag, then its own members); "entities",
// one object per entity standing on a tile (an item lying on the board is saved by its owner), each with its
// "class" tag, "tile" and one member per status; "lava", the indexes of the lava tiles; "terrain", the indexes
// of every other playing tile that is not floor, by terrain key (older saves lack it and load as floor).

#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class World;

class SaveText {
public:
    SaveText() = delete;

    // A serialization error naming the kind when the mode or an entity has no save tag.
    static std::string write(World &world);
    // Builds the whole run aside and makes it the current world only when the text was read completely; on
    // any failure (a serialization error naming the member) the previous world stays as it was.
    static vuz::Ref<World> read(const std::string &text);
};

} // namespace zerel
