/*
 * Builds the spear with its throw, beam, vault and lunge, and holds the passive that turns a move
 * into a lunge. The passive works out the direction of a finished move, picks the tile or tiles
 * ahead and uses the spear's lunge on them. The preview follows the same choices without striking,
 * so the two must be changed together.
 */
#include "game/items/Spear.h"

#include "engine/HUD/CooldownResource.h"
#include "engine/common/C.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/abilities/Beam.h"
#include "game/abilities/Drop.h"
#include "game/abilities/Lunge.h"
#include "game/abilities/PoleVolt.h"
#include "game/abilities/Throw.h"

namespace zerel {

using vuz::Ref;

vuz::Ref<Spear> Spear::create(EntityOwner *owner) {
    auto spear = vuz::make<Spear>();
    spear->javlin = vuz::make<Throw>(spear.get(), 2);
    spear->beam = vuz::make<Beam>(spear.get());
    spear->polevolt = vuz::make<PoleVolt>(spear.get());
    spear->lunge = vuz::make<Lunge>(spear.get());
    spear->drop = vuz::make<Drop>(spear.get());
    Item::init(*spear, "SPEAR", C::hColor(60), SlotType::HAND);
    // Only the legacy art turns the spear back upright after a flight.
    spear->resetRotationAfterTween = !Tile::isSA_TILES();
    spear->basicAbility = spear->javlin;
    spear->abilities = {spear->javlin, spear->polevolt, spear->drop};
    spear->passive = vuz::make<LungePassive>();
    spear->addIntrinsic(spear->passive);
    spear->setOwner(owner);
    // The beam takes its reach from the throw, 2 at this point. These are copies: a later change
    // to the throw's range does not reach the beam.
    spear->beam->maxRange = spear->javlin->maxRange;
    spear->beam->aoeRange = spear->javlin->maxRange;
    spear->pickup->automatic = true;
    return spear;
}

// Changes the same object in place, so pointers to the spear stay valid. It is let go first and
// taken again only when ability, resource and art are those of the staff. Needs a running world.
void Spear::upgradeBeam() {
    setOwner(nullptr);
    beam->maxCooldown = 0;
    beam->resourceCost = 2;
    resource = vuz::make<CooldownResource>(0);
    basicAbility = beam;
    Item::init(*this, "STAFF", C::hColor(330), SlotType::HAND);
    // Taken again, so the warrior's slots show the staff.
    setOwner(World::getNotNullInstance().player.get());
}

void Spear::restore() {
    // The item the throw keeps for after its flight is restored before the spear itself.
    if (javlin && javlin->postThrowItem) javlin->postThrowItem->restore();
    Item::restore();
}

// The lunge trigger

bool Spear::LungePassive::onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) {
    // While the warrior holds the spear, its own passive does the lunging; without this check one
    // move would lunge twice.
    if (sword && hasSpear(owner)) return false;
    Lunge *lunge = getLunge(owner);
    if (!lunge) return false;
    int32_t dir = from->getDirOfTile(to, false);
    if (dir >= 0) return doLungeIfValid(*lunge, mover, to, dir);
    if (!slashing) return false;
    // The end tile is off the straight lines, so its direction lies between two neighbouring ones:
    // d and the next. The remainder wraps the circle: d = 5 gives directions 5 and 0. The result
    // is true even if neither lunge hits.
    int32_t d = from->getDirOfTileRoundedDown(to);
    if (Ref<Tile> left = to->getTileInDir(d)) lunge->useOnTile(&mover, left.get());
    if (Ref<Tile> right = to->getTileInDir((d + 1) % 6)) lunge->useOnTile(&mover, right.get());
    return true;
}

std::vector<Ref<Tile>> Spear::LungePassive::getAffectedTiles(Entity &owner, Entity &mover, Tile *from, Tile *to) {
    std::vector<Ref<Tile>> tiles;
    if (sword && hasSpear(owner)) return tiles;
    Lunge *lunge = getLunge(owner);
    if (!lunge) return tiles;
    int32_t dir = from->getDirOfTile(to, false);
    if (dir >= 0) {
        Ref<Tile> beyond = to->getTileInDir(dir);
        if (!beyond) return tiles;
        // The lunge needs its user to work out the ray, and in a preview nobody has used it yet.
        lunge->user = &mover;
        // A deeper lunge shows its whole ray.
        if (beyond->isBlocked()) return lunge->getAffectedTilesFromTile(to, beyond.get());
        tiles.push_back(beyond);
    } else if (slashing) {
        int32_t d = from->getDirOfTileRoundedDown(to);
        if (Ref<Tile> left = to->getTileInDir(d)) tiles.push_back(left);
        if (Ref<Tile> right = to->getTileInDir((d + 1) % 6)) tiles.push_back(right);
    }
    return tiles;
}

// The spear's own passive finds the lunge in its owner. The sword copy belongs to the warrior, so
// it goes through the world's player to his spear. Null when there is no world, player or spear.
Lunge *Spear::LungePassive::getLunge(Entity &owner) {
    if (!sword) {
        auto *spear = dynamic_cast<Spear *>(&owner);
        return spear ? spear->lunge.get() : nullptr;
    }
    World *world = World::getInstance();
    auto *spear = world && world->player ? dynamic_cast<Spear *>(world->player->spear.get()) : nullptr;
    return spear ? spear->lunge.get() : nullptr;
}

bool Spear::LungePassive::hasSpear(Entity &owner) {
    auto *player = dynamic_cast<Player *>(&owner);
    return player && player->hasSpear();
}

bool Spear::LungePassive::doLungeIfValid(Lunge &lunge, Entity &mover, Tile *to, int32_t dir) {
    Ref<Tile> beyond = to->getTileInDir(dir);
    if (!beyond) return false;
    return lunge.useOnTile(&mover, beyond.get());
}

} // namespace zerel
