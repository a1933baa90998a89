/*
 * Runs a polearm blow and a slash through one table and expects the same outcome from both: a
 * target that is not stunned survives and bleeds, a stunned one dies at once. The table stores
 * factories, so every case makes its ability for its own user on its own board. A second test
 * fixes the keys, the damage type and the reach.
 */
#include "game/abilities/PoleAttack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/tile/Tile.h"
#include "game/abilities/SlashAttack.h"
#include "game/monsters/TavrinoDemon.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

using vuz::Ref;

// The blows that cut: a wound first, death when the target is already stunned.
TEST(PoleAttackTest, BlowsCutOrKill) {
    struct Case {
        const char *name;
        std::function<Ref<Ability>(Entity *)> make;
        int r, s;
        bool stunned, dies;
    } cases[] = {
        {"pole at two", [](Entity *u) { return vuz::make<PoleAttack>(u); }, 4, 7, false, false},
        {"pole at one, stunned", [](Entity *u) { return vuz::make<PoleAttack>(u); }, 4, 6, true, true},
        {"slash", [](Entity *u) { return vuz::make<SlashAttack>(u); }, 4, 6, false, false},
        {"slash, stunned", [](Entity *u) { return vuz::make<SlashAttack>(u); }, 4, 6, true, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::Board board;
        auto user = board.place(test::monster("USER"), 4, 5);
        // A demon: it has a mind, so it can be stunned.
        auto target = TavrinoDemon::createSword(board.at(c.r, c.s));
        if (c.stunned) target->addStatus(Status::Type::STUNNED, 2);
        auto blow = c.make(user.get());
        // This test puts nobody on (3,5), so the blow is refused; the real blow follows with the
        // same ability.
        EXPECT_FALSE(blow->useOnTile(user.get(), board.at(3, 5)));
        ASSERT_TRUE(blow->useOnTile(user.get(), board.at(c.r, c.s)));
        EXPECT_EQ(target->isDead(), c.dies);
        // Bleeding and dying exclude each other here: a blow that kills must leave no wound.
        EXPECT_EQ(target->isBleeding(), !c.dies);
    }
}

TEST(PoleAttackTest, SettingsAndReach) {
    test::Board board;
    auto user = board.place(test::monster("USER"), 4, 5);
    auto pole = vuz::make<PoleAttack>(user.get());
    EXPECT_EQ(pole->key, "polearm attack");
    EXPECT_EQ(pole->damageType, DamageType::SLASH);
    auto reach = pole->getTargetableTiles();
    // Six lines with two tiles each; (4,7) is the far tile of one of them.
    EXPECT_EQ(reach.size(), 12u);
    EXPECT_NE(std::find(reach.begin(), reach.end(), board.tile(4, 7)), reach.end());
    auto slash = vuz::make<SlashAttack>(user.get());
    EXPECT_EQ(slash->key, "bump");
    EXPECT_EQ(slash->targetingType, Ability::TargetingType::PASSIVE);
}

} // namespace
} // namespace zerel
