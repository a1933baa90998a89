/*
 * Runs a beam and a melee effect from queue to completion. Using an ability puts its effect in the
 * world's queue, and the tests start it directly instead of through the world. The beam then
 * finishes by its tiles being rendered, the melee effect by its user being updated.
 */
#include "engine/ability/Effect.h"

#include <gtest/gtest.h>

#include "engine/ability/Ability.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "support/game/Board.h"
#include "support/scene/RecordingBatch.h"

namespace zerel {
namespace {

using vuz::Ref;

// A beam along the line up from its user, five tiles long, that records its start and hits.
class Beam : public Ability {
public:
    // The targeting range and the ray's length are both 5, so a user at (4,2) covers (4,3) to
    // (4,7).
    explicit Beam(Entity *user) : Ability(user) {
        targetingType = TargetingType::DIR;
        maxRange = 5;
        minRange = 1;
        aoeType = AOEType::RAY_FROM_USER;
        aoeRange = 5;
        onStartSFXString = "beam";
        effect = vuz::make<Effect::BeamEffect>();
    }
    // Returning true lets the use count as done, so that the effect gets queued.
    bool doUse(Tile *) override { return true; }
    void start(const TileList &tiles) override { started = tiles.size(); }
    // Overriding one overload hides the others of that name, so the using line below brings them
    // back.
    void doOnHitEffect(Tile *target) override { hits.push_back(target); }
    using Ability::doOnHitEffect;
    size_t started = 0;
    std::vector<Tile *> hits;
};

TEST(EffectTest, ABeamMarksItsTilesInTurnAndCompletesWhenTheyFade) {
    test::Board board(nullptr, false); // the legacy art marks tiles with coloured overlays
    auto user = board.place(test::monster(), 4, 2);
    auto beam = vuz::make<Beam>(user.get());
    ASSERT_TRUE(beam->use(board.at(4, 3)));
    auto &effect = *board.world().queuedEffects.front();
    EXPECT_EQ(effect.affectedTiles.size(), 5u);
    effect.start();
    effect.start();
    EXPECT_EQ(board.plays("beam"), 1); // started once
    EXPECT_EQ(beam->started, 5u);
    // All five tiles are marked at once, but right after the start only the one next to the user
    // has been hit.
    EXPECT_EQ(beam->hits, std::vector<Tile *>{board.at(4, 3)});
    for (int s = 3; s <= 7; s++)
        EXPECT_TRUE(board.at(4, s)->hasEffect());
    EXPECT_FALSE(effect.isComplete());
    vuz::test::RecordingBatch batch;
    // The overlays fade as their tiles are drawn, so rendering drives the effect: 30 frames of
    // 0.02 add up to 0.6 for each tile.
    for (int frame = 0; frame < 30; frame++)
        for (auto &tile : effect.affectedTiles)
            tile->render(batch, 0.02f);
    EXPECT_TRUE(effect.isComplete());
}

TEST(EffectTest, AMeleeEffectReleasesItsUsersTweens) {
    class Swing : public Ability {
    public:
        explicit Swing(Entity *user) : Ability(user) {
            targetingType = TargetingType::MELEE;
            effect = vuz::make<Effect::MeleeEffect>();
        }
        bool doUse(Tile *target) override {
            // The bump gives the user the tween that the effect later waits for.
            bump(target);
            return true;
        }
    };
    test::Board board;
    auto user = board.place(test::monster(), 4, 2);
    auto swing = vuz::make<Swing>(user.get());
    user->delayTween = true; // as a mind holds its monster's tweens
    ASSERT_TRUE(swing->use(board.at(4, 3)));
    auto &effect = *board.world().queuedEffects.front();
    // The tween already exists but is held back until the effect starts and clears the delay.
    EXPECT_TRUE(user->isTweening());
    effect.start();
    EXPECT_FALSE(user->delayTween);
    EXPECT_FALSE(effect.isComplete());
    // Once released, the tween runs out within this update, and that completes the effect.
    user->update(0.25f);
    EXPECT_TRUE(effect.isComplete());
}

} // namespace
} // namespace zerel
