#pragma once
// The working mind of every monster: builds every candidate turn (doing nothing, each step its locomotion
// allows, each use of each usable ability on each targetable tile), scores each with a fixed formula of
// tunable weights and one random draw, sorts them best first and executes them in that order.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ai/Mind.h"
#include "engine/ai/Turn.h"
#include "engine/utility/Array.h"

namespace zerel {

class SmartMind : public Mind {
public:
    SmartMind() = default;
    SmartMind(Entity *owner, std::vector<vuz::Ref<Ability>> abilities);

    void doPlanning() override;
    bool doExecution(int32_t phase, bool bonus) override;
    virtual void addPossibleTurnsUsingAbility(const vuz::Ref<Ability> &ability, utility::Array<vuz::Ref<Turn>> &into);
    virtual void evaluateTurn(Turn &turn);
    virtual bool executeTurn(const vuz::Ref<Turn> &turn, bool bonus);
    using Mind::executeTurn;
    virtual void interruptIfTileVisible(Tile *tile);

    utility::Array<vuz::Ref<Turn>> possibleTurns;
    float laziness = -0.2f;
    float cowardice = 0;
    float hatred = 2.0f;
    float hover = 0.4f;
    float peaceful = 1.0f;
    float guardHome = 0;
    float followLeader = 0;
    float insanity = 0.001f;
    float entityAvoidance = 0.6f;
    Tile *home = nullptr;
    int32_t homeRange = 3;
    std::weak_ptr<Entity> leader;
    int32_t leaderRange = 2;
    int32_t preferedRange = -1;
    float atRangeBonus = 0;
    float playerTargetableBonus = 1.5f;
};

// Fires self-targeting abilities in list order; content that is never created uses it.
class ConditionalMind : public Mind {
public:
    using Mind::Mind;
    void doPlanning() override {}
    bool doExecution(int32_t phase, bool bonus) override;

    std::vector<vuz::Ref<Turn>> possibleTurns;
};

} // namespace zerel
