#pragma once
// A bomb to carry: lobbed at a tile in sight up to three away, where it lies lit like a demolitionist's.

#include "engine/ability/Ability.h"
#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class BombItem : public Item {
public:
    class Lob : public Ability {
    public:
        explicit Lob(Entity *bombItem);
        // The carried bomb is used up when the lit one lands; a bomb that cannot land is not made.
        bool doUse(Tile *target) override;
    };

    BombItem();
    static vuz::Ref<BombItem> create(EntityOwner *owner);

    // The use (named apart from Item::consume, which it calls).
    vuz::Ref<Ability> consume_;
};

} // namespace zerel
