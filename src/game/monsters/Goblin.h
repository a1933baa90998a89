#pragma once
// The goblins: walking monsters that follow a leader, one factory per role (footman, pikeman, bowman,
// priest, wizard, demolitionist, king). A role adds its word to the key ("goblin footman").

#include <string>

#include "engine/entity/Monster.h"

namespace zerel {

class Goblin : public Monster {
public:
    // The base goblin, without art or abilities; a failed placement is logged and the goblin still returned.
    static vuz::Ref<Goblin> create(Tile *tile);
    static vuz::Ref<Goblin> createSword(Tile *tile);
    static vuz::Ref<Goblin> createPike(Tile *tile);
    static vuz::Ref<Goblin> createBow(Tile *tile);
    static vuz::Ref<Goblin> createPriest(Tile *tile);
    static vuz::Ref<Goblin> createWizard(Tile *tile);
    static vuz::Ref<Goblin> createBomb(Tile *tile);
    static vuz::Ref<Goblin> createKing(Tile *tile);
};

} // namespace zerel
