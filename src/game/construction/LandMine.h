#pragma once
// A buried mine: it goes off at the end of any turn in which something stands on it, hurting everything
// within one tile, and is gone.

#include "engine/entity/Entity.h"

namespace zerel {

class LandMine : public Entity {
public:
    static vuz::Ref<LandMine> create(Tile *tile);

    bool checkTurnComplete(bool playerTurn) override;

    vuz::Ref<Ability> explode;
};

} // namespace zerel
