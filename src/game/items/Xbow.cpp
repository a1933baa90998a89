/*
 * Makes a crossbow that switches between two states, loaded and unloaded. Firing and loading each
 * check the flag, so just one of them can be usable at a time, and both change it through one
 * setter that keeps flag, art, basic ability and slot text in step. Setting the flag directly
 * would leave the others behind.
 */
#include "game/items/Xbow.h"

#include "engine/HUD/ItemSlot.h"
#include "engine/component/Locomotion.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "game/abilities/Drop.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace zerel {

Xbow::Fire::Fire(Xbow *xbow) : Shoot(xbow, "arrow", vuz::Color::WHITE, 1, 3), xbow(xbow) {
    wallTargeting = true;
}

bool Xbow::Fire::isUsable() {
    return xbow->loaded && Ability::isUsable();
}

// The shot goes first, while the user still stands where he aimed from; the recoil then moves him.
// He is passed as his own attacker and pushed away from the target by 2.
bool Xbow::Fire::doUse(Tile *target) {
    Shoot::doUse(target);
    xbow->setLoaded(false);
    user->knockAwayfrom(user, target, 2);
    return true;
}

Tile *Xbow::Fire::getNewLocation(Tile *target) {
    Tile *at = user->getTile();
    // Three steps round the six directions is the opposite one: a target in direction 4 gives (4 +
    // 3) % 6 = 1.
    int32_t away = (at->getDirOfTile(target) + 3) % 6;
    Tile *landing = at;
    for (int step = 0; step < 2; step++) {
        vuz::Ref<Tile> next = landing->getTileInDir(away);
        // The first tile that cannot be crossed ends the slide, so a wall two steps back still
        // allows one step.
        if (!next || !next->isPathableBy(xbow->knockBackLocomotion.get())) break;
        landing = next.get();
    }
    return landing == at ? nullptr : landing;
}

Xbow::Load::Load(Xbow *xbow) : Ability(xbow), xbow(xbow) {
    key = "Load";
    damageType = DamageType::NONE;
}

bool Xbow::Load::isUsable() {
    return !xbow->loaded && Ability::isUsable();
}

bool Xbow::Load::doUse(Tile *) {
    xbow->setLoaded(true);
    return true;
}

Xbow::Xbow()
    : knockBackLocomotion(vuz::make<BirdLocomotion>(nullptr)),
      loadedRegions(MM::INSTANCE().getTextureRegions("item_xbow_loaded")),
      unloadedRegions(MM::INSTANCE().getTextureRegions("item_xbow_unloaded")), fire(vuz::make<Fire>(this)),
      load(vuz::make<Load>(this)) {
    drop = vuz::make<Drop>(this);
}

vuz::Ref<Xbow> Xbow::create(EntityOwner *owner) {
    auto xbow = vuz::make<Xbow>();
    xbow->key = "crossbow";
    xbow->slotType = SlotType::HAND;
    xbow->abilities = {xbow->fire, xbow->load, xbow->drop};
    // Gives the bow its first art and basic ability, which nothing above has set.
    xbow->setLoaded(true);
    xbow->setOwner(owner);
    return xbow;
}

void Xbow::setLoaded(bool now) {
    loaded = now;
    auto frames = vuz::make<TileSprite::Frames>(true, 4);
    for (auto &region : *(now ? loadedRegions : unloadedRegions))
        frames->add(region);
    graphic->set(frames, TileSprite::AnimationMode::NONE);
    basicAbility = now ? fire : load;
    // A crossbow in no slot, such as one lying on a tile, has no text to change.
    if (slot) {
        if (now)
            slot->clearCustomText();
        else
            slot->setCustomText("LOAD");
        slot->updateItemGraphic();
    }
}

} // namespace zerel
