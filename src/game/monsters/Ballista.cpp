/*
 * Runs a fixed turret through three abilities that share two values, dir and loaded. While loaded,
 * Fire scores 999 and Load -1; while unloaded, Fire scores -1 and Load scores by its target.
 * Rotate scores 1 in both states, which leaves it as the fallback. The setters of dir and loaded
 * redraw the art, so the picture follows the state.
 */
#include "game/monsters/Ballista.h"

#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Text.h"

namespace zerel {

Ballista::DirectionalAbility::DirectionalAbility(Ballista *ballista) : Ability(ballista), ballista(ballista) {
    maxRange = 5;
    aoeType = AOEType::RAY_FROM_USER;
    aoeRange = 5;
}

// The target is ignored: the ray is rebuilt from the ballista's own tile and dir, so turning the
// ballista moves the ray. Facing off the board gives an empty list.
Ability::TileList Ballista::DirectionalAbility::getAffectedTiles(Tile *) {
    Tile *from = ballista->getTile();
    vuz::Ref<Tile> facing = from->getTileInDir(ballista->dir);
    if (!facing) return {};
    return getAffectedTilesFromTile(from, facing.get());
}

bool Ballista::DirectionalAbility::useSelfTargeting(Entity *by) {
    if (!by->hasTile()) return false;
    vuz::Ref<Tile> facing = by->getTile()->getTileInDir(ballista->dir);
    return facing && useOnTile(by, facing.get());
}

float Ballista::Fire::getScore(Tile *) {
    return ballista->loaded ? 999.0f : -1.0f;
}

// Unloads before dealing damage and returns true even if nobody stood on the line, so a shot costs
// the load whether or not it hits.
bool Ballista::Fire::doUse(Tile *target) {
    ballista->setLoaded(false);
    for (auto &entity : getAffectedEntities(target))
        entity->damage(1, ballista);
    return true;
}

Ballista::Load::Load(Ballista *ballista) : DirectionalAbility(ballista) {
    damageType = DamageType::NONE;
}

float Ballista::Load::getScore(Tile *target) {
    return ballista->loaded ? -1.0f : Ability::getScore(target);
}

bool Ballista::Load::doUse(Tile *) {
    ballista->setLoaded(true);
    return true;
}

Ballista::Rotate::Rotate(Ballista *ballista) : Ability(ballista), ballista(ballista) {
    damageType = DamageType::NONE;
}

bool Ballista::Rotate::doUse(Tile *) {
    Tile *from = ballista->getTile();
    int32_t p = from->getDirOfTile(World::getNotNullInstance().player->getTile(), true);
    // Counts the rl() steps from dir to the warrior's direction p: with dir 1 and p 5 it is (1 + 6
    // - 5) % 6 = 2, and two steps lead from 1 over 0 to 5. Adding 6 keeps the dividend from going
    // negative.
    int32_t offset = (ballista->dir + 6 - p) % 6;
    L::debug(this, "offset = " + vuz::toText(offset));
    // For 1 and 2 rl() is the shorter way, for 4 and 5 rr(); at 3 both are equally long and chance
    // decides, and at 0 the facing stays.
    if (offset == 1 || offset == 2)
        ballista->rl();
    else if (offset == 4 || offset == 5)
        ballista->rr();
    else if (offset == 3)
        ballista->rotate(vuz::MathUtils::randomBoolean() ? 1 : -1);
    // Checked after the turn, so a ballista that has just come into line can load within the same
    // use.
    if (ballista->load->getScore(nullptr) > 0) ballista->load->useSelfTargeting(ballista);
    return true;
}

Ballista::Ballista() : fire(vuz::make<Fire>(this)), load(vuz::make<Load>(this)), rotate_(vuz::make<Rotate>(this)) {}

vuz::Ref<Ballista> Ballista::create(Tile *tile) {
    auto ballista = vuz::make<Ballista>();
    ballista->key = "ballista";
    ballista->setDir(vuz::MathUtils::random(5));
    ballista->alignment = ALIGNMENT_ENEMY;
    ballista->body = vuz::make<ImmovableBody>(ballista.get(), true);
    ballista->setupMind();
    ballista->setAndMoveToTile(tile);
    return ballista;
}

void Ballista::setDir(int32_t facing) {
    dir = facing;
    updateGraphics();
}

void Ballista::setLoaded(bool now) {
    loaded = now;
    updateGraphics();
}

void Ballista::updateGraphics() {
    graphic->set(std::optional<std::string>("mon_ballista_d" + vuz::toText(dir)), C::hColor(loaded ? 0 : 45));
    graphic->setColorMode(loaded ? TileSprite::ColorMode::PULSE : TileSprite::ColorMode::STATIC);
}

void Ballista::setupMind() {
    mind = vuz::make<ConditionalMind>(this);
    mind->addAbilities({fire, load, rotate_});
}

} // namespace zerel
