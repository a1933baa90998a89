#pragma once
// The brain of a non-player entity. In the monsters' turn every mind plans, then all execute in two phases so
// that monsters acting in place act before monsters that move; a fast mover that moved earns a bonus turn.
// The base holds the skip rules (asleep, interrupted, stunned, sleeping) and the registry of all minds;
// SmartMind scores every candidate turn, ConditionalMind fires self-targeting abilities in order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/managers/Manager.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Ability;
class Entity;
class Tile;

class Mind : public vuz::Object {
public:
    // Every live mind, in the order the world walks them.
    static Manager<Mind> M;

    Mind() = default;
    explicit Mind(Entity *owner) : owner(owner) {}

    virtual void addAbilities(const std::vector<vuz::Ref<Ability>> &added);
    virtual void free();
    // The tile is a current target of any of the mind's abilities.
    virtual bool canTargetTile(Tile *tile);
    // After the monsters' turn: cool-downs step unless the owner is stunned.
    virtual void onTurnComplete();
    virtual void planTurn();
    // True when the mind earned a bonus turn.
    virtual bool executeTurn(int32_t phase, bool bonus);
    virtual void doPlanning() = 0;
    virtual bool doExecution(int32_t phase, bool bonus) = 0;
    std::string toString() const override;

    std::vector<vuz::Ref<Ability>> abilities;
    Entity *owner = nullptr;
    bool fastMover = false;
    // A new mind starts asleep and wakes when its owner is seen.
    bool sleeping = true;
    // Set when its owner is hurt or knocked: the next planned turn is a skip.
    bool interrupted = false;
    bool turnTaken = true;

protected:
    // Registers with M once owned by a reference.
    void constructed() override;
};

} // namespace zerel
