#pragma once
// A health orb to carry: drunk, it heals the warrior by three; at full health it cannot be drunk.

#include "engine/ability/Ability.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class HealthOrb : public Item {
public:
    class Drink : public Ability {
    public:
        explicit Drink(Entity *orb);
        bool doUse(Tile *target) override;
    };

    HealthOrb();
    static vuz::Ref<HealthOrb> create(EntityOwner *owner);

    // The use (named apart from Item::consume, which it calls).
    vuz::Ref<Ability> consume_;
};

} // namespace zerel
