/*
 * Builds the warrior's energy item and defines how its tumble and its move passive work. The
 * abilities hold a pointer to the item, so they are made after it, and the owner is set last, when
 * resource name, abilities and passive are in place. The passive pays energy into the resource the
 * item is bound to.
 */
#include "game/items/Boots.h"

#include "engine/HUD/Resource.h"
#include "engine/Hint.h"
#include "engine/common/C.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Drop.h"
#include "game/abilities/Leap.h"

namespace zerel {

using vuz::Ref;

namespace {
const bool bootsHintMade = (Boots::UNAVALIBLE_HINT = vuz::make<Hint>(Boots::UNAVALIBLE_HINT_KEY), true);
} // namespace

Ref<Boots> Boots::create(EntityOwner *owner) {
    auto boots = vuz::make<Boots>();
    boots->leap = vuz::make<Leap>(boots.get());
    boots->tumble = vuz::make<Tumble>(boots.get());
    boots->drop = vuz::make<Drop>(boots.get());
    Item::init(*boots, "boots", C::hColor(30), SlotType::MISC);
    // The warrior binds the sandals to his resource of this name.
    boots->resourceString = "energy";
    boots->basicAbility = boots->leap;
    boots->abilities = {boots->leap, boots->tumble, boots->drop};
    boots->addIntrinsic(vuz::make<BootsPassive>());
    boots->setOwner(owner);
    return boots;
}

void Boots::onUnavaliable() {
    if (UNAVALIBLE_HINT) UNAVALIBLE_HINT->showIfUnseen(true);
}

std::string Boots::getDisplayName() {
    return Tile::isSA_TILES() ? "sandals" : "boots";
}

// Counts the neighbours of the tile reached, not of the one left. The bonus is flat: one monster
// gives 10 energy and returns false, three also give 10 but return true. Without a bound resource
// nothing is paid, yet the answer is the same.
bool Boots::BootsPassive::onMove(Entity &owner, Entity &, Tile *, Tile *to) {
    int32_t monsters = 0;
    for (auto &around : to->getNeighbours())
        if (around->hasMonster()) monsters++;
    auto *boots = dynamic_cast<Item *>(&owner);
    if (boots && boots->resource) boots->resource->inc(energyBonus(monsters));
    return monsters > 1;
}

Boots::Tumble::Tumble(Item *boots) : Ability(boots) {
    key = "tumble";
    targetingType = TargetingType::MELEE;
    damageType = DamageType::NONE;
    takesTurn = false;
}

Ref<Entity> Boots::Tumble::getTargetingEntity() {
    return user ? user->self() : nullptr;
}

// Follows the direction from the user to the target one tile further. A target in no direction, a
// missing tile beyond or one that cannot take the user gives the target itself.
Tile *Boots::Tumble::getNewLocation(Tile *target) {
    int32_t dir = user->getTile()->getDirOfTile(target);
    if (dir < 0) return target;
    Ref<Tile> beyond = target->getTileInDir(dir);
    if (beyond && beyond->isAddable(user->self())) return beyond.get();
    return target;
}

// The tile rolled through must be passable and free even when the landing lies beyond it, so
// nobody tumbles through a monster.
bool Boots::Tumble::doUse(Tile *target) {
    Tile *landing = getNewLocation(target);
    Ref<Entity> me = user->self();
    if (!landing || !target->isPathableBy(user->locomotion.get()) || !target->isAddable(me) || !landing->isAddable(me))
        return false;
    return user->setAndMoveToTile(landing);
}

} // namespace zerel
