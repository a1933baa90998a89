#pragma once
// A sword: its holder's blows against monsters wound outright.

#include "engine/entity/EntityOwner.h"
#include "engine/entity/Item.h"

namespace zerel {

class Sword : public Item {
public:
    Sword();
    static vuz::Ref<Sword> create(EntityOwner *owner);

    vuz::Ref<Ability> bump;
};

} // namespace zerel
