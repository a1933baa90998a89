/*
 * Lists the tiles an entity may move to, each locomotion starting from the owner's current tile
 * and collecting through appendMovable.
 */
#include "engine/component/Locomotion.h"

#include "engine/entity/Entity.h"
#include "engine/tile/Tile.h"

namespace zerel {

// Adds to out without clearing it or looking for duplicates, which lets the wolf gather several
// tiles' neighbours in one list.
void Locomotion::appendMovable(Tile &from, std::vector<vuz::Ref<Tile>> &out) {
    vuz::Ref<Entity> self = owner->self();
    for (auto &tile : from.getNeighbours())
        if (tile->isAddable(self) && tile->isPathableBy(this)) out.push_back(tile);
}

std::vector<vuz::Ref<Tile>> HumanLocomotion::getMovableTiles() {
    std::vector<vuz::Ref<Tile>> out;
    appendMovable(*owner->getTile(), out);
    return out;
}

std::vector<vuz::Ref<Tile>> BirdLocomotion::getMovableTiles() {
    std::vector<vuz::Ref<Tile>> out;
    appendMovable(*owner->getTile(), out);
    return out;
}

std::vector<vuz::Ref<Tile>> WolfLocomotion::getMovableTiles() {
    // First steps are kept apart from out, since appending to a vector while walking it could
    // invalidate the loop.
    std::vector<vuz::Ref<Tile>> first, out;
    appendMovable(*owner->getTile(), first);
    for (auto &tile : first) {
        out.push_back(tile);
        appendMovable(*tile, out);
    }
    return out;
}

} // namespace zerel
