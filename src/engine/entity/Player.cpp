/*
 * Runs the warrior: turns taps into moves, ability uses and interactions, keeps the kit, resources
 * and kill streak, draws the layered doll, and writes and reads it all as save text. A tap goes
 * through setSelected, which previews it, then activateSelected and activateTile, which carry it
 * out; a finished move then fires the move passives, among them the stab. Longer walks wait in
 * moveQueue and are taken one step per executeQueue call. Changes to the kit only mark the doll
 * dirty, and the next render rebuilds it. The mode is told of kills, moves and turn ends, and most
 * calls to it and to the HUD are skipped when there is none.
 */
#include "engine/entity/Player.h"

#include <algorithm>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Resource.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/Path.h"
#include "engine/PathFinder.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/ability/DamageType.h"
#include "engine/ability/InspectAbility.h"
#include "engine/ai/Mind.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/component/Interaction.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/entity/Exit.h"
#include "engine/entity/Item.h"
#include "engine/entity/Monster.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/abilities/Passives.h"
#include "game/abilities/Throw.h"
#include "game/features/Altar.h"
#include "game/features/Portal.h"
#include "game/items/Spear.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"

namespace zerel {

using vuz::Ref;

namespace {

// The tile must already be owned by a shared reference, as shared_from_this needs one; null stays
// null.
Ref<Tile> playerTileRef(Tile *tile) {
    return tile ? std::static_pointer_cast<Tile>(tile->shared_from_this()) : nullptr;
}

// Compares by identity, so a null tile matches only a null entry.
bool containsTile(const std::vector<Ref<Tile>> &tiles, const Tile *tile) {
    return std::any_of(tiles.begin(), tiles.end(), [tile](const Ref<Tile> &t) { return t.get() == tile; });
}

HUD *hud() {
    // Null when no HUD exists; callers test for it, so the warrior can be built and restored
    // without one.
    return HUD::getInstanceOrNull();
}

Mode *modeOf() {
    World *world = World::getInstance();
    return world ? world->mode.get() : nullptr;
}

// The HUD's item slots: 1 the sandals', 2 the spear's.
void refreshSlot(size_t index) {
    if (HUD::itemSlots[index]) HUD::itemSlots[index]->updateState();
}

// The descent's fleece tint, for the robe and the crown of the legacy doll.
vuz::Color fleeceColor() {
    return C::hColor(30);
}

// The move passives an entity holds as its own (the spear's lunge, the sandals' passive, the stab).
std::vector<MovePassive *> movePassivesOf(Entity &entity) {
    std::vector<MovePassive *> out;
    for (int32_t i = 0; i < entity.intrinsicMovePassives.size; i++)
        if (auto *passive = dynamic_cast<MovePassive *>(entity.intrinsicMovePassives.get(i).get()))
            out.push_back(passive);
    return out;
}

// An item without a basic ability counts as unusable, as does a missing item, so callers need no
// null test.
bool usable(const Ref<Item> &item) {
    return item && item->basicAbility && item->basicAbility->isUsable();
}

} // namespace

bool Player::VERBOSE() {
    // Read from ZerelGame::debug on the first call and kept; changing the debug flag later has no
    // effect here.
    static const bool verbose = ZerelGame::debug;
    return verbose;
}

// Construction

Player::Player()
    : health(vuz::make<Resource>("health", INITIAL_HP, INITIAL_HP, C::hColor(0))),
      energy(vuz::make<Resource>("energy", 100, 100,
                                 Tile::isSA_TILES() ? vuz::Color(0.984f, 0.82f, 0.012f, 1.0f) : C::hColor(60))),
      consecutiveKillTurns(vuz::make<Resource>("skull", 0, 3, C::hColor(60))) {
    key = "PLAYER";
    alignment = ALIGNMENT_ALLY;
}

Player::~Player() = default;

// Does the setup that needs an owning reference, since shared_from_this cannot work inside the
// constructor. A world must exist, and its player is replaced by this one. The kit is not given
// here; tavrinoify does that.
void Player::constructed() {
    Entity::constructed();
    World::getNotNullInstance().player = std::static_pointer_cast<Player>(shared_from_this());
    initDoll();
    if (bloodlustPassive) bloodlustPassive->clear();
    onResourceBar.clear();
    addResource("health", health, true);
    // Energy can be looked up by name but is not shown on the resource bar; only health is.
    addResource("energy", energy, false);
    body = vuz::make<HumanBody>(this, true, true);
    mortality = vuz::make<PlayerMortality>(this, health);
    locomotion = vuz::make<HumanLocomotion>(this);
    dollDirty = true;
    // The warrior cannot be stunned: addStatus gives no status to an immune entity.
    setStatusImmunity(Status::Type::STUNNED, true);
    // The stab is an ordinary passive of the warrior himself, so onMove on the warrior fires it
    // after each completed move.
    addIntrinsic(vuz::make<StabPassive>());
    canWait = false;
    inspect = vuz::make<InspectAbility>(this);
    if (HUD *h = hud()) h->clearIcons();
}

// Hands out the kit through the giveKit hook, if one is set, and then refreshes everything that
// shows the kit. Reading a save calls it before any member that names the spear or the shield.
void Player::tavrinoify() {
    if (giveKit) giveKit(*this);
    dollDirty = true;
    updateResourceBar();
    if (HUD *h = hud()) h->updateInventory(this);
}

// Save text

namespace {

// A cool-down of 1 or more under its name.
void writeCooldown(vuz::Json &json, const char *name, const Ref<Item> &item) {
    // A cool-down of 0, or an item without a resource, leaves no member in the text; readCooldown
    // takes the missing member as 0.
    if (item && item->resource && item->resource->getValue() >= 1)
        json.writeValue(name, vuz::Value(item->resource->getValue()));
}

void readCooldown(const vuz::JsonValue &value, const char *name, const Ref<Item> &item) {
    int32_t turns = J::optInt(value, name, 0);
    // A missing member leaves the resource as it is. A value of 1 or more for an item that has no
    // resource is an error, since the saved turns would have nowhere to go.
    if (turns < 1) return;
    if (!item || !item->resource)
        throw vuz::SerializationException("Member " + std::string(name) + " names no cool-down");
    item->resource->setValue(turns);
}

bool present(const vuz::JsonValue &value, const char *name) {
    // Tests presence alone, so the flag members count as set whatever their value is; write leaves
    // them out when they do not apply.
    return value.get(name) != nullptr;
}

} // namespace

// Optional members are written only when they differ from the plain state, and read takes an
// absent one as that state. Each name here must match the one in read.
void Player::write(vuz::Json &json) {
    Entity::write(json);
    json.writeValue("hp", vuz::Value(health->getValue()));
    json.writeValue("energy", vuz::Value(energy->getValue()));
    if (hasFleece) json.writeValue("fleece", vuz::Value(true));
    // Only a spear lying on the board gets a tile; with no spearTile member, read leaves the spear
    // wherever the kit put it.
    if (spear && spear->owner != this && spear->hasTile()) {
        json.writeValue("spearTile", vuz::Value(spear->getTile()->getIndex()));
        // A thrown spear lies pointing the way it flew (in the art that keeps a throw's rotation).
        float angle = spear->graphic && spear->graphic->sprite ? spear->graphic->sprite->getRotation() : 0.0f;
        if (angle != 0.0f) json.writeValue("spearAngle", vuz::Value(angle));
    }
    writeCooldown(json, "bash_cd", shield);
    writeCooldown(json, "beam_cd", spear);
    if (consecPassive) json.writeValue("consec", vuz::Value(consecutiveKillTurns->getValue()));
    if (didSwiftLeapLastTurn) json.writeValue("swift", vuz::Value(true));
    // The parked streak passive itself is not saved. The flag alone is enough, because read finds
    // the passive again among the restored upgrades and parks it once more.
    if (depthPassive) json.writeValue("regen_used", vuz::Value(true));
    if (monstersKilledThisTurn >= 1) json.writeValue("kills_this_turn", vuz::Value(monstersKilledThisTurn));
    if (bonusTurn) json.writeValue("bonus_turn", vuz::Value(true));
}

void Player::read(vuz::Json &json, const Ref<vuz::JsonValue> &value) {
    Entity::read(json, value);
    const vuz::JsonValue &members = *value;
    // Both are required; checked before anything else of the warrior changes.
    // The health of a warrior alive; its bound above is known once his upgrades are back.
    int32_t hp = J::requireIntIn(members, "hp", 1, INT32_MAX), en = J::requireInt(members, "energy");
    // The order matters from here on. Fleece, kit and upgrades come first because later members
    // lean on them: spearTile and the cool-downs need the spear and shield, hp needs the final
    // maximum, and regen_used needs the streak passive.
    if (present(members, "fleece")) gainFleece();
    tavrinoify();
    if (Mode *mode = modeOf()) mode->restoreUpgrades(*this);
    if (auto at = value->get("spearTile")) {
        // The tile index is looked up in the current level, so the level must be in place before
        // the warrior is read.
        Tile *t = J::requireTile(*world->level, *at, "spearTile");
        if (!spear) throw vuz::SerializationException("Member spearTile names a spear the warrior lacks");
        if (!spear->setAndMoveToTile(t))
            throw vuz::SerializationException("Member spearTile names a tile the spear cannot lie on: " +
                                              t->toString());
        if (auto angle = value->get("spearAngle")) {
            if (!angle->isNumber()) throw vuz::SerializationException("Member spearAngle is not a number");
            // The art that turns a landed spear back upright shows it so after a restore too.
            if (!spear->resetRotationAfterTween && spear->graphic && spear->graphic->sprite)
                spear->graphic->sprite->setRotation(angle->asFloat());
        }
        // An item that takes the thrown spear's place is in the warrior's hands meanwhile.
        if (auto *thrown = dynamic_cast<Spear *>(spear.get());
            thrown && thrown->javlin && thrown->javlin->postThrowItem)
            thrown->javlin->postThrowItem->setOwner(this);
    }
    // Within his hearts, as every save leaves him: more is a damaged run, as a depth or a count of turns out of
    // range is, not one to clamp and play on.
    if (hp > health->getMax())
        throw vuz::SerializationException("Member hp is out of range: " + vuz::toText(hp) + " (1 to " +
                                          vuz::toText(health->getMax()) + ")");
    health->setValue(hp);
    energy->setValue(en);
    // A streak of 0 is skipped, as the counter already starts at 0.
    if (int32_t streak = J::optInt(members, "consec", 0); streak >= 1) consecutiveKillTurns->setValue(streak);
    if (present(members, "swift")) {
        didSwiftLeapLastTurn = true;
        refreshSlot(1);
    }
    readCooldown(members, "bash_cd", shield);
    readCooldown(members, "beam_cd", spear);
    if (present(members, "regen_used")) {
        // Looks for the streak passive by type among the kill passives and stops at the first.
        // Finding none means the text claims a used passive that the upgrades do not contain,
        // which is an error.
        Ref<Passive> streakPassive;
        for (int32_t i = 0; i < intrinsicKillPassives.size && !streakPassive; i++)
            if (dynamic_cast<Passives::ConsecutiveKillsPassive *>(intrinsicKillPassives.items[i].get()))
                streakPassive = intrinsicKillPassives.items[i];
        if (!streakPassive) throw vuz::SerializationException("Member regen_used names no kill-streak passive");
        deactivateUntilNextLevel(streakPassive);
    }
    if (present(members, "bonus_turn")) bonusTurn = true;
    monstersKilledThisTurn = J::optInt(members, "kills_this_turn", 0);
}

// Entity overrides

void Player::render(vuz::Batch &batch, float delta) {
    // The doll is rebuilt at most once per frame, however many changes marked it dirty. Its layers
    // are drawn before the entity's own sprite, so the body lies on top of them.
    if (dollDirty) updateDoll();
    for (auto &sprite : doll)
        sprite->render(batch, delta);
    Entity::render(batch, delta);
}

Ref<utility::Array<Ref<TileSprite>>> Player::getComposite() {
    auto composite = vuz::make<utility::Array<Ref<TileSprite>>>();
    // Disabled layers are left out, and the rest keep the drawing order of render: doll first,
    // then body and statuses.
    for (auto &sprite : doll)
        if (sprite->active) composite->add(sprite);
    composite->addAll(*Entity::getComposite());
    return composite;
}

void Player::setXY(float x, float y) {
    // The doll layers hold their own positions, so each must follow the body on every move or the
    // figure comes apart.
    Entity::setXY(x, y);
    for (auto &sprite : doll)
        sprite->setXY(x, y);
}

// Counts the kill towards the action and, for the first kill of the action, the streak. Three
// monsters killed by one move raise the streak by 1 but monstersKilledThisAction by 3;
// onTurnComplete later adds that 3 to the turn's total.
void Player::onKill(Entity *victim, bool indirect) {
    // Several kills in one action count once towards the streak.
    if (monstersKilledThisAction == 0 && consecutiveKillTurns) {
        // A full streak can still stand here because a bonus turn postpones its reset. The next
        // kill then starts a new streak: with the maximum of 3, the counter goes from 3 to 0 and
        // then to 1.
        if (consecutiveKillTurns->isMax()) consecutiveKillTurns->decTozero();
        consecutiveKillTurns->inc(1);
    }
    monstersKilledThisAction += 1;
    Entity::onKill(victim, indirect);
    if (Mode *mode = modeOf()) mode->onPlayerKill(victim, indirect);
}

// Closes an action. The leap flag moves from this turn to the last, the action's kills join the
// turn's, and a killless action breaks the streak. Then come the passives, the distance map and
// the cool-downs. monstersKilledThisAction is cleared at the very end, because the steps before it
// still read it.
void Player::onTurnComplete() {
    didSwiftLeapLastTurn = didSwiftLeapThisTurn;
    refreshSlot(1);
    monstersKilledThisTurn += monstersKilledThisAction;
    if (consecutiveKillTurns && monstersKilledThisAction == 0) consecutiveKillTurns->decTozero();
    // Runs before the bonusTurn test below and sees the streak while it is still full; the reset
    // of a full streak comes only in the branch without a bonus turn.
    if (consecPassive) consecPassive->onTurnComplete(*this);
    Entity::onTurnComplete();
    if (bonusTurn) {
        // The streak and the turn counts wait for the end of the last bonus turn.
        stunInterrupted();
    } else {
        if (consecutiveKillTurns && consecutiveKillTurns->isMax()) consecutiveKillTurns->decTozero();
        // The mode hears whether the whole turn killed anything, bonus turns included: two kills
        // in the first action and none in the bonus action still report true.
        if (Mode *mode = modeOf()) mode->onPlayerTurnCounted(monstersKilledThisTurn >= 1);
        monstersKilledThisTurn = 0;
    }
    // Rebuilt from the tile the warrior ends on, so path lookups after this see his new place.
    if (tile) PathFinder::INSTANCE().generateDijMap(playerTileRef(tile), false);
    // A turn with a swift leap does not tick the resources, so no cool-down advances during it.
    if (!didSwiftLeapThisTurn) {
        for (auto &[name, resource] : resources)
            resource->onTurnComplete();
        if (shield && shield->resource) shield->resource->onTurnComplete();
        if (sandals && sandals->resource) sandals->resource->onTurnComplete();
        if (spear && spear->resource) {
            spear->resource->onTurnComplete();
            // The staff picture depends on whether the spear is usable, which this tick may have
            // changed.
            dollDirty = true;
        }
        if (VERBOSE()) L::debug(this, "updating resources");
    } else if (VERBOSE()) {
        L::debug(this, "skipped updating resources");
    }
    monstersKilledThisAction = 0;
}

void Player::setDead() {
    // Plays only on the first call; the base sets the flag, so this test has to come before it.
    if (!dead) MM::INSTANCE().playSound("die");
    Entity::setDead();
}

void Player::die() {
    if (VERBOSE()) L::debug(this, "die");
    if (!Tile::isSA_TILES()) {
        // Takes the doll layers away so that the tombstone is not drawn together with the
        // warrior's arms and gear.
        hide();
        graphic->set(std::string("dung_tombstone"));
    }
    // Killed by its own blast the warrior reports its own cause; a fall has no attacker and no cause.
    Entity *killer = getAttacker();
    std::string cause = dynamic_cast<Player *>(killer) ? getCause() : killer ? killer->getCause() : std::string();
    World::getNotNullInstance().gameOver(false, cause);
}

bool Player::setTile(Tile *t) {
    if (!t) throw vuz::ArgumentException("cannot set tile to null");
    if (VERBOSE()) L::debug(this, "player set tile to " + t->toString());
    // The base may refuse the tile. The ranges and the camera then stay on the old one, in step
    // with where the warrior still stands.
    if (!Entity::setTile(t)) return false;
    // Every tile stores its distance to the warrior, so all of them are measured again on each
    // change of tile.
    for (auto &each : Level::sortedTileList())
        each->playerRange = each->getRange(t);
    if (World *world = World::getInstance(); world && world->camera) world->camera->setTarget(t);
    return true;
}

void Player::hide() {
    Entity::hide();
    for (auto &sprite : doll)
        sprite->disable();
}

// Resources

void Player::updateResourceBar() {
    if (HUD *h = hud()) h->setResourceBar(onResourceBar);
}

// The map is for lookup by name and the bar list for display. A name already in the map is
// replaced by the new resource.
void Player::addResource(const std::string &name, const Ref<Resource> &resource, bool onBar) {
    resources[name] = resource;
    if (onBar) {
        onResourceBar.push_back(resource);
        updateResourceBar();
    }
}

void Player::removeResource(const std::string &name, const Ref<Resource> &resource) {
    resources.erase(name);
    // The map entry goes by name but the bar entry by identity, so the caller must pass the same
    // resource that was added.
    onResourceBar.erase(std::remove(onResourceBar.begin(), onResourceBar.end(), resource), onResourceBar.end());
    updateResourceBar();
}

void Player::clearBarResources() {
    onResourceBar.clear();
    updateResourceBar();
}

Ref<Resource> Player::getResource(const std::string &name) {
    auto found = resources.find(name);
    // An unknown name gives null, and an item that asks for it is then left without a resource.
    return found == resources.end() ? nullptr : found->second;
}

// Kit and doll

void Player::initDoll() {
    doll.clear();
    for (int32_t i = 0; i < DOLL_COUNT; i++) {
        auto sprite = vuz::make<TileSprite>();
        sprite->disable();
        doll.push_back(sprite);
    }
    doll[DOLL_LARM]->setFlipX(true);
    doll[DOLL_LINV]->setFlipX(true);
}

void Player::crown() {
    crowned = true;
    dollDirty = true;
}

// While a tile is set here, setSelected accepts only that tile and turns any other choice into
// none. Passing null ends this.
void Player::setTutorialTileTappy(Tile *t) {
    L::debug(this, "setTutorialTileTappy");
    tutorialTargetTile = t;
    if (t) {
        L::debug(this, "tappy = " + std::to_string(t->x) + ", " + std::to_string(t->y));
        if (tappySprite) tappySprite->setXY(t->x, t->y);
    }
}

void Player::gainFleece() {
    hasFleece = true;
    // The descent gives its descent passive (it knows its depth).
    if (Mode *mode = modeOf()) mode->onFleeceGained(*this);
    dollDirty = true;
}

void Player::renderSelectedOverlay(vuz::Batch &batch, float delta) {
    if (tutorialTargetTile && tappySprite) tappySprite->render(batch, delta);
    if (selecting && selectedSprite) selectedSprite->render(batch, delta);
}

// Puts the overlays back over their tiles by reading the tiles' coordinates again. It is needed
// after the tiles move or after resize makes new sprites, which have no place yet.
void Player::placeSelectedOverlay() {
    setTutorialTileTappy(tutorialTargetTile);
    if (selecting && selectedSprite) selectedSprite->setXY(selecting->x, selecting->y);
}

bool Player::hasSpear() {
    // A thrown spear still fills the spear field, so ownership decides whether it is in hand. A
    // hidden one counts as absent.
    return spear && spear->getOwner() == this && !spear->hidden;
}

// Picks the arm picture: a full arm for an empty hand, a short one behind a held item, or none
// when the item asks for noArm. The SA_TILES doll has no separate arms, so nothing changes there.
void Player::setArm(bool left, bool holding, bool noArm) {
    if (Tile::isSA_TILES()) return;
    auto &arm = doll[left ? DOLL_LARM : DOLL_RARM];
    if (!holding)
        arm->set(std::string("doll_fullarm"));
    else if (noArm)
        arm->disable();
    else
        arm->set(std::string("doll_shortarm"));
}

// Shows an item on the doll: headgear on the head layer, hand items in the given hand with the arm
// adjusted first. Other slot types, and items without doll art, leave the doll unchanged.
void Player::setDoll(Item &item, bool left) {
    if (!item.dollRegions) return;
    Ref<TileSprite> sprite;
    if (item.slotType == Item::SlotType::HEAD) {
        sprite = doll[DOLL_HEAD];
    } else if (item.slotType == Item::SlotType::HAND) {
        setArm(left, true, item.noArm);
        sprite = doll[left ? DOLL_LINV : DOLL_RINV];
    } else {
        return;
    }
    // The regions are copied into a new list, so the sprite does not share the item's own array.
    auto frames = vuz::make<TileSprite::Frames>();
    for (int32_t i = 0; i < item.dollRegions->size; i++)
        frames->add(item.dollRegions->get(i));
    sprite->set(frames);
    sprite->set(item.getColor());
}

// Takes the SLOT_ constants, not the DOLL_ layer indexes. It empties the hand and brings the full
// arm back; other slots are ignored.
void Player::clearDoll(int32_t slot) {
    if (slot == SLOT_RARM) {
        doll[DOLL_RINV]->disable();
        setArm(false, false, false);
    } else if (slot == SLOT_LARM) {
        doll[DOLL_LINV]->disable();
        setArm(true, false, false);
    }
}

// Chooses every layer from the current state, so it can be called at any time. With SA_TILES only
// the body and the right hand change; the legacy art also sets the head, both arms and both held
// items.
void Player::updateDoll() {
    std::string bodyArt = "doll_body";
    vuz::Color bodyColor = C::white();
    if (Tile::isSA_TILES()) {
        if (hasFleece) bodyArt = "doll_body_fleece";
        std::string hand = "doll_fullarm";
        // A weapon whose key is not "SPEAR" is drawn as a staff, with a separate picture while its
        // ability cannot be used. That is why a cool-down tick marks the doll dirty.
        if (hasSpear()) hand = spear->key == "SPEAR" ? "doll_spear" : usable(spear) ? "doll_staff" : "doll_staff_cd";
        doll[DOLL_RINV]->set(hand, C::white());
    } else {
        std::string headArt = "doll_helm";
        vuz::Color headColor = C::vGrey(0.9f);
        if (hasFleece) {
            bodyArt = "doll_robe";
            bodyColor = fleeceColor();
            doll[DOLL_LARM]->set(fleeceColor());
            doll[DOLL_RARM]->set(fleeceColor());
        }
        if (crowned) {
            headArt = "doll_crown";
            headColor = fleeceColor();
        }
        doll[DOLL_HEAD]->set(headArt, headColor);
        if (hasSpear())
            setDoll(*spear, false);
        else
            clearDoll(SLOT_RARM);
        if (shield && !shield->hidden)
            setDoll(*shield, true);
        else
            clearDoll(SLOT_LARM);
    }
    graphic->set(bodyArt, bodyColor);
    dollDirty = false;
}

// Turns and levels

void Player::onLevelChanged() {
    // A new level starts fresh: full energy, no shield or spear cool-down, no bonus turn and no
    // memory of a swift leap.
    energy->incToMax();
    if (shield && shield->resource) shield->resource->setValue(0);
    if (spear && spear->resource) spear->resource->setValue(0);
    if (Mode *mode = modeOf()) mode->onPlayerDescended(*this);
    bonusTurn = false;
    clearSwiftLeap();
    if (depthPassive) {
        // Gives back the passive parked by deactivateUntilNextLevel, and the pointer is emptied so
        // that it is returned once and write no longer saves regen_used.
        addIntrinsic(depthPassive);
        depthPassive = nullptr;
    }
}

void Player::onTurnStart() {
    turnTaken = false;
    // Set for each new turn and cleared once a move or a landing strike is done, which marks turns
    // that really changed the warrior's place.
    skipTileInteraction = true;
    // Forgetting last turn's monster makes the first tap on it show its reach again instead of
    // toggling it off.
    targetingEntity = nullptr;
    didSwiftLeapThisTurn = false;
    refreshSlot(2);
    Mode *mode = modeOf();
    if (!mode) return;
    // One possible step or one usable ability is enough to go on, and the mode then makes its own
    // check. With neither, the stalemate is reported at once.
    if (isMovePossible() || isBasicAbilityAvaliable())
        mode->requestStalemateCheck();
    else
        mode->possibleStalemate(MM::format("MENU_STALEMATE_GENERAL"), true);
}

void Player::setTurnTaken() {
    if (turnTaken) L::debug(this, "turn already taken");
    turnTaken = true;
}

void Player::clearSwiftLeap() {
    didSwiftLeapLastTurn = didSwiftLeapThisTurn = false;
    refreshSlot(1);
}

void Player::stunInterrupted() {
    // The owners are collected first and stunned afterwards, so no status is added while Mind::M
    // is being walked.
    std::vector<Entity *> interrupted;
    Mind::M.each([&](const Ref<Mind> &mind) {
        if (mind->interrupted && mind->owner) interrupted.push_back(mind->owner);
    });
    for (Entity *owner : interrupted)
        owner->addStatus(Status::Type::STUNNED, 1);
}

void Player::updateMonsterDistMap() {
    monsterTiles.clear();
    Mind::M.each([&](const Ref<Mind> &mind) {
        // Sleeping monsters are left out, so the map measures distance only to those awake;
        // stunned ones still count.
        if (mind->owner && !mind->owner->hasStatus(Status::Type::SLEEPING))
            if (Tile *at = mind->owner->getTile()) monsterTiles.add(playerTileRef(at));
    });
    PathFinder::INSTANCE().generateDijMap(monsterTiles, true);
}

void Player::deactivateUntilNextLevel(const Ref<Passive> &p) {
    // Held first: the caller may pass the very slot of a passive list that the removal empties.
    Ref<Passive> held = p;
    // The removal takes the passive out of play, and depthPassive keeps it alive until
    // onLevelChanged adds it again.
    removeIntrinsic(held);
    removeResource("consecutiveKillTurns", consecutiveKillTurns);
    depthPassive = held;
}

// One neighbour is enough, but it must both accept the warrior and suit his way of moving.
// Abilities are not considered; isBasicAbilityAvaliable covers those.
bool Player::isMovePossible() {
    Tile *at = getTile();
    Ref<Entity> me = self();
    for (auto &neighbour : at->getNeighbours())
        if (neighbour->isAddable(me) && neighbour->isPathableBy(locomotion.get())) return true;
    if (VERBOSE()) L::debug(this, "no movement is possible");
    return false;
}

bool Player::isBasicAbilityAvaliable() {
    if (hasSpear() && usable(spear)) return true;
    if (usable(shield)) return true;
    // The sandals also need somewhere to land, so a ready leap with no target tile does not count
    // as a way out. The spear and the shield are judged by readiness alone.
    return usable(sandals) && !sandals->basicAbility->getTargetableTiles().empty();
}

// Places

bool Player::isAtExit() {
    return getTile()->hasExit();
}

bool Player::isAtPortal() {
    // A tile without an exit gives null, and the cast of null is null, so the answer is false.
    return dynamic_cast<Portal *>(getTile()->getExit().get()) != nullptr;
}

bool Player::isPathPossible(Tile *t) {
    auto path = PathFinder::INSTANCE().getAStarPath(playerTileRef(getTile()), playerTileRef(t), this, true, true, true);
    return path && !path->getList().empty();
}

bool Player::isLeapAvailable() {
    // Asks about readiness only; whether the leap has a target tile is not tested here.
    return usable(sandals);
}

// Holding items

bool Player::addEntity(const Ref<Entity> &entity) {
    entity->owner = this;
    items.push_back(entity);
    if (auto *item = dynamic_cast<Item *>(entity.get())) {
        // An item that names a resource shares the warrior's own one rather than having a copy. It
        // loses the link when removeEntity takes the item away.
        if (!item->resourceString.empty()) item->resource = getResource(item->resourceString);
        // The spear and the items that stand in for it for a while use the same HUD slot, so the
        // newest one added is shown.
        if ((entity == spear || item->slotType == Item::SlotType::TEMP) && HUD::itemSlots[2])
            HUD::itemSlots[2]->setItem(std::static_pointer_cast<Item>(entity));
        dollDirty = true;
    }
    return true;
}

// Unbinds the item from its HUD slot and its resource. It also succeeds for an entity the warrior
// does not hold, in which case the list is left alone.
bool Player::removeEntity(const Ref<Entity> &entity) {
    if (VERBOSE()) L::debug(this, "removing");
    auto found = std::find(items.begin(), items.end(), entity);
    if (found != items.end()) items.erase(found);
    if (auto *item = dynamic_cast<Item *>(entity.get())) {
        item->removeFromSlot();
        item->resource = nullptr;
    }
    if (entity == spear) spear->owner = nullptr;
    dollDirty = true;
    return true;
}

void Player::resize(bool large) {
    std::string suffix = large ? "_large" : "";
    // Both overlays are replaced by sprites of the new size. They have no position yet, so
    // placeSelectedOverlay has to follow for a selection that is still shown.
    selectedSprite = vuz::make<TileSprite>();
    selectedSprite->set("tile_outline" + suffix, C::vaGrey(1.0f, 0.8f));
    tappySprite = vuz::make<TileSprite>();
    tappySprite->set(std::string("ui_hand") + suffix);
    tappySprite->setAnimationMode(TileSprite::AnimationMode::PINGPONG_DWELL);
    if (large) {
        selectedSprite->overrideDimensions(40, 34, 20, 17);
        tappySprite->overrideDimensions(40, 42, 20, 17);
    }
}

// The stab

Player::PlayerStab::PlayerStab() {
    key = "bump";
    targetingType = TargetingType::MELEE;
    damageType = DamageType::RAW;
    aoeType = AOEType::NONE;
    onHitSFXString = "stab";
}

bool Player::PlayerStab::doUseOnTile(Tile *t) {
    // Refuses a tile without a monster, so false means that no blow was started; the damage itself
    // comes later in doOnHitEffect.
    if (!dynamic_cast<Monster *>(t->getBlocker().get())) return false;
    bump(t);
    return true;
}

void Player::PlayerStab::doOnHitEffect(Tile *t) {
    Ability::doOnHitEffect(t);
    // The blocker is looked up again, as the tile may have changed since the blow began. The
    // reference also keeps the monster alive through the hit, so its key can still be read if the
    // hit kills it.
    Ref<Entity> blocker = t->getBlocker();
    if (!dynamic_cast<Monster *>(blocker.get())) return;
    blocker->hit(DamageType::RAW, 1, false, user);
    if (blocker->key == "FOOTMAN")
        if (Mode *mode = modeOf()) mode->onFootmanStabbed();
}

Player::StabPassive::StabPassive() : stab(vuz::make<PlayerStab>()) {}

// Stabs each monster that stood next to the warrior before the move and still does after it. The
// count goes to the mode even when it is 0, so the mode hears of every move.
bool Player::StabPassive::onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) {
    int32_t count = 0;
    for (auto &tile : getAffectedTiles(owner, mover, from, to)) {
        if (!dynamic_cast<Monster *>(tile->getBlocker().get())) continue;
        stab->useOnTile(&owner, tile.get());
        count += 1;
    }
    if (Mode *mode = modeOf()) mode->onStabs(count);
    return false;
}

// Collects the tiles next to both ends of the move. Where a jump is so long that the two ends
// share no neighbour, the list is empty and nothing is stabbed. setSelected previews the same
// list, so preview and blow agree.
std::vector<Ref<Tile>> Player::StabPassive::getAffectedTiles(Entity &, Entity &, Tile *from, Tile *to) {
    std::vector<Ref<Tile>> common;
    for (auto &neighbour : from->getNeighbours())
        if (to->isNeighbour(neighbour.get())) common.push_back(neighbour);
    return common;
}

// Selection, targeting and activation

void Player::setTargeting(Ability *a) {
    HUD &h = HUD::getInstance();
    if (targeting) h.setSlotInUse(nullptr);
    // The old selection is dropped while the previous ability is still armed, since it was judged
    // by that ability's rules.
    setSelected(nullptr);
    targeting = a ? std::static_pointer_cast<Ability>(a->shared_from_this()) : nullptr;
    if (!targeting) return;
    // The user is set before the tiles are asked for, so that the ability can work out its range
    // from the warrior's place.
    targeting->user = this;
    targetableTiles = targeting->getTargetableTiles();
    updateTargeting();
    if (VERBOSE()) L::debug(this, "now targeting ability: " + targeting->toString());
    if (targeting->item && targeting->item->slot)
        h.setSlotInUse(targeting->item->slot);
    else
        L::error(this, "selecting target with null slot");
    h.updateStatus();
}

void Player::clearTargeting() {
    // The mode is told that inspecting has ended while the ability is still armed; after the next
    // assignment the comparison could no longer succeed.
    if (targeting && targeting == inspect)
        if (Mode *mode = modeOf()) mode->handle(STOP_TARGETING_INSPECT);
    targeting = nullptr;
    targetableTiles.clear();
    affectedTiles.clear();
    pathTiles.clear();
    newLocationTile = nullptr;
    selecting = nullptr;
    // Repaints after all lists are empty, which sets every tile back to NONE.
    updateTargeting();
    HUD &h = HUD::getInstance();
    h.setSlotInUse(nullptr);
    h.updateStatus();
}

// Takes a new choice, or null for none, and works out its preview: the path, the tiles that would
// be struck, the place the warrior would end on, and whether a second touch is needed. Nothing is
// carried out here.
void Player::setSelected(Tile *t) {
    if (VERBOSE())
        L::debug(this, "new selection = " + vuz::textOf(t) + ". current selection = " + vuz::textOf(selecting));
    // Choosing the same tile again leaves everything as it is, including a confirmation already
    // given by activateSelected.
    if (t == selecting) return;
    if (tutorialTargetTile) {
        if (t == tutorialTargetTile) {
            if (Mode *mode = modeOf()) mode->handle(TAPPY_TAPPED);
        } else {
            t = nullptr;
            HUD::getInstance().clearSwipeLine();
        }
    } else if (HUD *h = hud(); h && h->hasTappy()) {
        t = nullptr;
        h->clearSwipeLine();
    }
    clearQueue();
    // Unexplored tiles and tiles without terrain cannot be chosen and count as an empty choice.
    if (t && (!t->isExplored() || t->hasNullTerrain())) t = nullptr;
    if (t && selectedSprite) selectedSprite->setXY(t->x, t->y);
    selecting = t;
    if (!selecting) {
        affectedTiles.clear();
        pathTiles.clear();
        newLocationTile = nullptr;
    }
    bool confirmOption = ZerelGame::getInstance().isConfimActionsEnabled();
    if (targeting) {
        // All three conditions must hold: the ability asks for it, a monster could be met, and the
        // player has the option switched on. With no monster on either island the ability goes off
        // at the first touch.
        selectionRequiresConfirmation =
            targeting->requiresConfirmation && tileSharesIslandWithMonster(selecting) && confirmOption;
        if (selecting && containsTile(targetableTiles, selecting)) {
            invalidSelection = false;
            pathTiles.clear();
            affectedTiles = targeting->getAffectedTiles(selecting);
            newLocationTile = targeting->getExpectedLocation(selecting);
            // An ability that leaves the warrior in place has no new location to show. One that
            // strikes on landing skips the passives' preview, because activateTile skips the
            // passives themselves in that case.
            if (newLocationTile == getTile())
                newLocationTile = nullptr;
            else if (newLocationTile && !targeting->strikesOnLanding(selecting))
                addPassiveAffectedTiles(getTile(), newLocationTile);
        } else {
            // The tile stays selected but is marked invalid, so the player sees the mistake and
            // the ability remains armed.
            affectedTiles.clear();
            pathTiles.clear();
            invalidSelection = true;
            newLocationTile = nullptr;
        }
    } else {
        newLocationTile = nullptr;
        affectedTiles.clear();
        pathTiles.clear();
        if (selecting) {
            if (selecting->hasMonster()) {
                // Touching a monster only shows its reach, which costs nothing, so no second touch
                // is asked for.
                selectionRequiresConfirmation = false;
            } else if (getTile()->isNeighbour(selecting)) {
                // A single step shows the monsters it would strike. Here the option alone decides
                // about confirmation, while a longer walk asks for it by the islands, whatever the
                // option says.
                addPassiveAffectedTiles(getTile(), selecting);
                pathTiles = {playerTileRef(selecting)};
                selectionRequiresConfirmation = confirmOption;
            } else {
                pathTiles = getPlayerPathToTile(selecting);
                // A walk of several steps needs a second touch whenever a monster could be met.
                selectionRequiresConfirmation = tileSharesIslandWithMonster(selecting);
            }
        }
        invalidSelection = false;
    }
    L::debug(this,
             std::string("selected changed. confirmation = ") + (selectionRequiresConfirmation ? "true" : "false"));
    updateTargeting();
    if (HUD *h = hud()) h->updateStatus();
}

// Paints every tile from the current lists. The states are set one after another, so a tile in
// several lists ends with the last: one that is targetable, on the path and affected shows
// AFFECTED.
void Player::updateTargeting() {
    using TS = Tile::TargetingState;
    if (VERBOSE()) L::debug(this, "update targeting");
    for (auto &each : Level::sortedTileList())
        each->setTargeting(TS::NONE);
    for (auto &each : targetableTiles)
        each->setTargeting(TS::TARGETABLE);
    if (selecting) selecting->setTargeting(invalidSelection ? TS::INVALID : TS::SELECTED);
    for (auto &each : pathTiles)
        each->setTargeting(TS::PATH);
    for (auto &each : affectedTiles)
        each->setTargeting(TS::AFFECTED);
    if (newLocationTile) newLocationTile->setTargeting(TS::PATH);
}

void Player::showEntityTargeting(Entity *e) {
    // Repainting first wipes the reach of a monster shown earlier.
    updateTargeting();
    MM::INSTANCE().playSound("click");
    // A second tap on the same monster switches its reach off. A sleeping or stunned monster shows
    // none.
    if (e == targetingEntity || e->hasStatus(Status::Type::SLEEPING) || e->hasStatus(Status::Type::STUNNED)) {
        targetingEntity = nullptr;
        return;
    }
    targetingEntity = e;
    Ref<Ability> a = e->getTargetingAbility();
    if (!a) return;
    for (auto &each : a->getTilesInRange())
        each->setTargeting(Tile::TargetingState::MONSTER_IN_RANGE);
    // Painted after the range, so tiles the monster could really strike stand out from those
    // merely in reach.
    for (auto &each : a->getTargetableTiles())
        each->setTargeting(Tile::TargetingState::MONSTER_TARGETABLE);
}

std::optional<std::string> Player::getStatus() {
    if (!targeting || !targeting->key) return std::nullopt;
    static const std::map<std::string, std::string> texts{{"INSPECT", "ENTITY_INSPECT_ABILITY"},
                                                          {"BASH", "ENTITY_BUCKLER_ABILITY"},
                                                          {"BEAM", "ENTITY_SPEAR_ALT_ABILITY"},
                                                          {"LEAP", "ENTITY_BOOTS_ABILITY"},
                                                          {"THROW", "ENTITY_SPEAR_ABILITY"}};
    auto found = texts.find(*targeting->key);
    // An ability without a key, or with a key not listed above, has no status text.
    if (found == texts.end()) return std::nullopt;
    return MM::format(found->second);
}

void Player::activateSelected(bool forced) {
    if (!selecting) return;
    L::debug(this, std::string("activating selected. forced = ") + (forced ? "true" : "false") +
                       ". confirmation = " + (selectionRequiresConfirmation ? "true" : "false"));
    if (!selectionRequiresConfirmation || forced) {
        Tile *t = selecting;
        // The selection is dropped before the tile is activated. setSelected also clears the
        // queue, so the other order would throw away the walk that activateTile may just have
        // queued. The tile is kept in t because selecting becomes null here.
        setSelected(nullptr);
        activateTile(t);
        if (HUD *h = hud()) h->clearSwipeLine();
    } else {
        // The first touch only uses up the confirmation; the next call finds the flag down and
        // activates.
        selectionRequiresConfirmation = false;
    }
}

// Carries out a tap, trying the cases in order: an armed ability, the warrior's own tile, an exit
// the mode handles itself, a monster, something next to him to interact with, and last a walk. The
// first case that fits ends the method.
void Player::activateTile(Tile *t) {
    World &world = World::getNotNullInstance();
    // Taps outside the warrior's part of the turn are dropped, not stored.
    if (world.getState() != World::TurnState::WAITING_FOR_PLAYER) return;
    Tile *from = getTile();
    if (targeting) {
        // A reference of its own keeps the ability usable for the landing test after the use. If
        // the use fails, the ability stays armed and the player can pick another tile.
        Ref<Ability> armed = targeting;
        if (containsTile(targetableTiles, t) && armed->useOnTile(this, t)) {
            // A landing strike replaces the movement passives. It still counts as arriving, so
            // skipTileInteraction is cleared here instead of in checkMovementPassives.
            if (armed->didStrikeOnLanding())
                skipTileInteraction = false;
            else
                checkMovementPassives(from);
            clearTargeting();
        }
        return;
    }
    if (!t->isExplored()) return;
    // Tapping his own tile interacts with what lies there; failing that it passes the turn when
    // waiting is allowed, or shows the hint.
    if (t == from) {
        if (!interactWithCurrentTile()) {
            if (canWait)
                setTurnTaken();
            else if (WAIT_HINT)
                WAIT_HINT->showIfUnseen();
        }
        return;
    }
    if (t->hasExit())
        if (Mode *mode = modeOf(); mode && mode->handle(Mode::SELECTED_EXIT)) return;
    Ref<Entity> blocker = t->getBlocker();
    if (dynamic_cast<Monster *>(blocker.get())) {
        // Tapping a monster shows its reach; attacks come from moving next to it or past it.
        clearQueue();
        showEntityTargeting(blocker.get());
        return;
    }
    // An altar is tested by type as well, since it can be used without having any interactions.
    // Both kinds must be next to the warrior; from farther away the tap goes on to the walk below.
    if (blocker && (blocker->hasInteraction() || dynamic_cast<Altar *>(blocker.get())) && t->isNeighbour(from)) {
        interactWithEntity(blocker.get());
        return;
    }
    // True only when a step has begun. A queued walk gives false, so the turn is not spent until
    // its first step is taken.
    if (pathToTile(t)) {
        setTurnTaken();
        checkMovementPassives(from);
    }
}

// Steps onto a neighbour at once, or queues the way to a tile farther off and returns false. For a
// target three steps away the queue gets three tiles, and each executeQueue call brings one back
// to activateTile as a neighbour.
bool Player::pathToTile(Tile *t) {
    Tile *at = getTile();
    if (at->hasNullTerrain()) {
        L::error(this, "player has reached the edge of the level");
        return false;
    }
    if (VERBOSE()) {
        L::debug(this, "move from " + at->toString() + " to " + vuz::textOf(t));
        std::string list;
        for (auto &n : at->getNeighbours())
            list += n->toString() + " ";
        L::debug(this, "n:" + list);
    }
    if (at->isNeighbour(t)) {
        if (!t->isPathableBy(locomotion.get())) return false;
        if (!setAndTweenToTile(t, Tween::TweenType::LINEAR)) return false;
        MM::INSTANCE().playSound("step");
        return true;
    }
    if (VERBOSE()) L::debug(this, "target tile is not neighbour");
    auto path = getPlayerPathToTile(t);
    if (!path.empty()) {
        // A new way replaces what is left of the old one; when no way is found the queue is not
        // touched.
        moveQueue.clear();
        moveQueue.insert(moveQueue.end(), path.begin(), path.end());
    } else if (VERBOSE()) {
        L::debug(this, "no path to dest:" + at->toString());
    }
    return false;
}

// Turns the path finder's list into the steps to take by adding the target and dropping the first
// tile: A, B, C with target D becomes B, C, D. Without a path the result is empty.
std::vector<Ref<Tile>> Player::getPlayerPathToTile(Tile *t) {
    auto path =
        PathFinder::INSTANCE().getAStarPath(playerTileRef(getTile()), playerTileRef(t), this, true, true, false);
    std::vector<Ref<Tile>> steps;
    if (!path || path->getList().empty()) return steps;
    steps = path->getList();
    steps.push_back(playerTileRef(t));
    steps.erase(steps.begin());
    return steps;
}

void Player::executeQueue() {
    if (moveQueue.empty()) return;
    Ref<Tile> next = moveQueue.front();
    // Taken out before it is activated, since activateTile may clear or refill the queue.
    moveQueue.pop_front();
    activateTile(next.get());
}

// Must be called after the move, with the tile he left, because the new one is read from the
// warrior. Without a change of tile nothing fires, so abilities that do not move him pass through
// harmlessly.
void Player::checkMovementPassives(Tile *from) {
    Tile *to = getTile();
    if (to == from) return;
    if (VERBOSE()) L::debug(this, "check movement passives");
    if (Mode *mode = modeOf()) mode->onPlayerMovedPreCheck(from, to);
    // The order is fixed: the spear's lunge, the sandals, then the warrior's own (the stab).
    if (hasSpear()) spear->onMove(this, from, to);
    if (sandals && !sandals->hidden) sandals->onMove(this, from, to);
    onMove(this, from, to);
    skipTileInteraction = false;
}

// Adds the tiles with monsters that the spear's and the warrior's own passives would strike on
// this move. It only appends, so the caller decides what affectedTiles holds beforehand.
void Player::addPassiveAffectedTiles(Tile *from, Tile *to) {
    // The sandals' passive is not previewed.
    std::vector<Ref<Tile>> tiles;
    auto gather = [&](Entity &owner) {
        for (MovePassive *passive : movePassivesOf(owner)) {
            auto more = passive->getAffectedTiles(owner, *this, from, to);
            tiles.insert(tiles.end(), more.begin(), more.end());
        }
    };
    if (hasSpear()) gather(*spear);
    gather(*this);
    for (auto &each : tiles)
        if (dynamic_cast<Monster *>(each->getBlocker().get())) affectedTiles.push_back(each);
}

bool Player::interactWithCurrentTile() {
    if (VERBOSE()) L::debug(this, "interact with current tile");
    // Works on a copy of the list, since an interaction such as a pickup takes its entity off the
    // tile.
    std::vector<Ref<Entity>> here = getTile()->getEntities();
    Ref<Entity> exit;
    bool any = false;
    for (auto &e : here) {
        if (dynamic_cast<Exit *>(e.get())) {
            exit = e;
            continue;
        }
        // The call stands first so that it runs for every entity, even after an earlier one has
        // already succeeded.
        any = interactWithEntity(e.get()) || any;
    }
    // The exit comes last, after everything else on the tile has had its turn, and its first
    // interaction alone decides the result.
    if (exit) return exit->interactions.size > 0 && exit->interactions.get(0)->activate(exit.get(), this);
    return any;
}

void Player::activateAbility(Ability *a) {
    // A self-targeting ability needs no choice of tile and is used at once. The tile is noted
    // beforehand so that the passives fire if the ability moved him.
    if (a->isSelfTargeting()) {
        Tile *t = getTile();
        a->useSelfTargeting(this);
        checkMovementPassives(t);
    } else {
        setTargeting(a);
    }
}

// Runs the automatic interactions at once and offers the others in a menu. The result is true only
// when something was offered, so an entity with automatic ones alone gives false.
bool Player::interactWithEntity(Entity *e) {
    bool offered = false;
    for (int32_t i = 0; i < e->interactions.size; i++) {
        Ref<Interaction> interaction = e->interactions.get(i);
        if (interaction->automatic)
            interaction->activate(e, this);
        else
            offered = true;
    }
    Mode *mode = modeOf();
    if (dynamic_cast<Altar *>(e)) {
        // An altar opens its menu only while it has the PRAYABLE status, and the mode fills in its
        // choices before the menu is built.
        if (!e->hasStatus(Status::Type::PRAYABLE)) return false;
        if (mode) mode->populateAltar(*e);
    } else if (!offered) {
        return false;
    }
    MM::INSTANCE().playSound("click");
    if (mode) {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->setInteractable(e->self());
        mode->showMenu(builder);
    }
    return true;
}

// True when a monster can be met from either end, the warrior's tile or the target. A null tile
// counts as no monster on that side. Both sides are worked out first so that the log can show
// them.
bool Player::tileSharesIslandWithMonster(Tile *t) {
    bool mine = getTile()->sharesIslandWithMonster();
    bool theirs = t && t->sharesIslandWithMonster();
    L::debug(this, std::string("player shares = ") + (mine ? "true" : "false") +
                       ". tile shares = " + (theirs ? "true" : "false"));
    return mine || theirs;
}

} // namespace zerel
