/*
 * Gives passive upgrades their effects, mostly by changing the player's resources, mortality or
 * statuses. The kill streak is the one with state: onPassiveGained ties it to the player's streak
 * counter, onKill fires when that counter is full, and onTurnComplete, reached through
 * StreakTurnEnd, runs a delayed effect and clears the per-turn flags. Agility, Regeneration and
 * Surge each supply a doEffect.
 */
#include "game/abilities/Passives.h"

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Mortality.h"
#include "engine/component/Status.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

namespace {

Player &warrior() {
    auto &player = World::getNotNullInstance().player;
    if (!player) throw vuz::StateException("no warrior");
    return *player;
}

// The kill streak's turn-end step as the warrior calls it.
class StreakTurnEnd : public TurnCompletePassive {
public:
    // Kept as a plain pointer, since a counted reference back to the streak would form a cycle and
    // neither object would be freed.
    explicit StreakTurnEnd(Passives::ConsecutiveKillsPassive *streak) : streak(streak) {}
    bool onTurnComplete(Entity &) override {
        streak->onTurnComplete();
        return true;
    }
    // The streak passive owns this step.
    Passives::ConsecutiveKillsPassive *streak;
};

} // namespace

// Bloodlust

std::string Passives::BloodlustPassive::getName() {
    return MM::format("CHOICE_BLOODLUST_NAME");
}

std::string Passives::BloodlustPassive::getLevelDescription() {
    return MM::format("CHOICE_BLOODLUST_DESC", {vuz::Value(getEnergyRestored())});
}

bool Passives::BloodlustPassive::onKill(Entity &, Entity &) {
    warrior().energy->inc(getEnergyRestored());
    return true;
}

int32_t Passives::BloodlustPassive::getEnergyRestored() {
    // Each further level adds ENERGY_PER_LEVEL to the flat 3. The description and onKill both read
    // this value, so they cannot disagree.
    return level * ENERGY_PER_LEVEL + 3;
}

// The kill streak

Passives::ConsecutiveKillsPassive::ConsecutiveKillsPassive()
    : color(C::hColor(0)), turnEnd(vuz::make<StreakTurnEnd>(this)) {}

void Passives::ConsecutiveKillsPassive::onPassiveGained(Entity &) {
    L::debug(this, "gained");
    auto &player = warrior();
    auto &streak = player.consecutiveKillTurns;
    streak->setMax(killRequired);
    // The count restarts, so kills made before the passive was gained do not help fill it.
    streak->decTozero();
    streak->setColor(color);
    player.addResource("consecutiveKillTurns", streak, true);
    // This overwrites the slot, so a streak gained later replaces the turn-end step of an earlier
    // one.
    player.consecPassive = turnEnd;
}

vuz::Ref<vuz::Drawable> Passives::ConsecutiveKillsPassive::getDrawable() {
    if (Tile::isSA_TILES()) return Passive::getDrawable();
    return MM::INSTANCE().getDrawable("icon_skull", color);
}

bool Passives::ConsecutiveKillsPassive::onKill(Entity &, Entity &) {
    if (effectDoneThisTurn) return false;
    auto &player = warrior();
    if (!player.consecutiveKillTurns->isMax()) return false;
    // An immediate effect that declines, as Regeneration does at full health, leaves the flags
    // clear, so a later kill this turn can try again. A delayed effect is not run here, only
    // marked.
    if (!delayEffect && !doEffect(player)) return true;
    effectDoneThisTurn = true;
    doEffectAtTurnComplete = true;
    MM::INSTANCE().playSound("kill3");
    // Comes after the declined case has returned, so a declined effect does not use up the depth's
    // single activation.
    if (oncePerDepth) player.deactivateUntilNextLevel(std::static_pointer_cast<Passive>(shared_from_this()));
    return true;
}

void Passives::ConsecutiveKillsPassive::onTurnComplete() {
    // Both tests are needed: the mark is also set for immediate effects, which have already run.
    if (delayEffect && doEffectAtTurnComplete) doEffect(warrior());
    doEffectAtTurnComplete = false;
    effectDoneThisTurn = false;
}

Passives::AgilityPassive::AgilityPassive() {
    key = "COMBO_AGILITY";
    color = C::hColor(120);
}

bool Passives::AgilityPassive::doEffect(Player &player) {
    player.bonusTurn = true;
    player.clearSwiftLeap();
    return true;
}

Passives::RegenerationPassive::RegenerationPassive() {
    key = "COMBO_HEAL";
    oncePerDepth = true;
    color = C::hColor(0);
}

bool Passives::RegenerationPassive::doEffect(Player &player) {
    if (player.health->isMax()) return false;
    player.mortality->regen(1);
    return true;
}

Passives::SurgePassive::SurgePassive() {
    key = "COMBO_REFRESH";
    delayEffect = true;
    color = C::hColor(60);
}

bool Passives::SurgePassive::doEffect(Player &player) {
    // Items and their resources may be absent; a missing one is skipped and the others are still
    // handled.
    if (player.sandals && player.sandals->resource) player.sandals->resource->inc(100);
    if (player.shield && player.shield->resource) player.shield->resource->setValue(0);
    if (player.spear && player.spear->resource) player.spear->resource->setValue(0);
    // A spear with another owner, or none, goes back to the player.
    if (player.spear && player.spear->getOwner() != &player) player.spear->setOwner(&player);
    return true;
}

// Passives fired by game code

Passives::FleeceDescendPassive::FleeceDescendPassive() {
    key = "PASSIVE_FLEECE";
}

bool Passives::FleeceDescendPassive::trigger(Entity &owner) {
    owner.mortality->regen(1);
    return true;
}

void Passives::ProtectionPassive::onPassiveGained(Entity &owner) {
    // An owner with another kind of mortality gets no hook, and no error is raised.
    if (auto *mortality = dynamic_cast<PlayerMortality *>(owner.mortality.get()))
        mortality->onTakeDamagePassive = std::static_pointer_cast<ManualPassive>(shared_from_this());
}

vuz::Ref<vuz::Drawable> Passives::ProtectionPassive::getDrawable() {
    if (Tile::isSA_TILES()) return Passive::getDrawable();
    return MM::INSTANCE().getDrawable("icon_protection", Status::INVULN_COLOR);
}

bool Passives::ProtectionPassive::trigger(Entity &owner) {
    owner.addStatus(Status::Type::INVULN, 1);
    return true;
}

bool Passives::CouragePassive::onMove(Entity &, Entity &, Tile *, Tile *to) {
    auto &player = warrior();
    for (auto &neighbour : to->getNeighbours()) {
        // The blocker must be the player itself, and returning at the first match pays the amount
        // once per move.
        if (neighbour->getBlocker().get() != &player) continue;
        player.energy->inc(amount);
        return true;
    }
    return false;
}

} // namespace zerel
