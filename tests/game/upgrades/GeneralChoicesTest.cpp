/*
 * Takes real catalogue choices with a player on a test board and checks what changes: health,
 * energy, passives, the streak's icon, hints and achievements. Tables cover the fixed properties
 * and the pictures, while the other tests follow single choices through their effects. The
 * catalogue, the achievement and unlock stores and the bloodlust passive are shared by the whole
 * process, so tests that depend on a starting state set it themselves before taking a choice.
 */
#include "game/upgrades/Choices.h"

#include <gtest/gtest.h>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/common/Unlock.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "game/abilities/Passives.h"
#include "game/upgrades/Bloodlust.h"
#include "game/upgrades/Fortitude.h"
#include "game/upgrades/Healing.h"
#include "game/upgrades/Wait.h"
#include "support/game/Board.h"
#include "support/game/Kit.h"
#include "support/game/UpgradeRows.h"

namespace zerel {
namespace {

class GeneralChoicesTest : public ::testing::Test {
protected:
    // The state has to be mid-game for costs to count; otherwise PASSIVE_FLEECE would not show its
    // disabled picture at 1 health in Pictures.
    GeneralChoicesTest() {
        board.place(board.player, 4, 5);
        board.world().setState(World::TurnState::WAITING_FOR_PLAYER);
    }
    Player &warrior() { return *board.player; }
    // The art names asked of the media manager since the mark that its atlases lack.
    std::vector<std::string> missingArt() {
        std::vector<std::string> names;
        const std::string prefix = "Could not load texture: ";
        auto lines = board.fixture.lines("debug");
        // Starting at the smaller of the two numbers makes the loop do nothing if the log is
        // shorter than the mark.
        for (size_t i = std::min(mark, lines.size()); i < lines.size(); i++)
            if (auto at = lines[i].find(prefix); at != std::string::npos)
                names.push_back(lines[i].substr(at + prefix.size()));
        return names;
    }
    // Without a new mark for each row, missingArt() would still return the names of earlier rows
    // and the one-name comparison would fail.
    void markLines() { mark = board.fixture.lines("debug").size(); }

    test::Board board;
    size_t mark = 0;
};

TEST_F(GeneralChoicesTest, RestorationFillsHealthAndEnergy) {
    auto &resto = *Choice::restoration();
    EXPECT_TRUE(resto.isDisabled()); // both full, whatever its cost of 0
    warrior().energy->setValue(0);
    // One of the two being short is enough: health is still full here and only energy is at 0.
    EXPECT_FALSE(resto.isDisabled());
    warrior().health->setValue(1);
    resto.takeChoice();
    EXPECT_TRUE(warrior().health->isMax());
    EXPECT_TRUE(warrior().energy->isMax());
    EXPECT_TRUE(resto.isDisabled());
    EXPECT_EQ(resto.getSortOrder(), 0);
    EXPECT_TRUE(resto.repeatable);
}

TEST_F(GeneralChoicesTest, CatalogueRows) {
    using test::UpgradeRow;
    using IT = Choice::ItemType;
    // The sort order is given for each row because the item type does not settle it: rows without
    // an item have 1, 4 or 6, while the BOOTS rows have 9.
    struct Row {
        UpgradeRow row;
        IT itemType;
        int32_t sortOrder;
    };
    using C = Choices;
    // The rows fill UpgradeRow by position, so a field inserted in the middle of it would shift
    // the values here. The typeid lists tie choices together: each Bloodlust step after the first
    // names the step before it, and each of the three streak rewards names the other two.
    const Row rows[] = {
        {{Choice::wait(), "WAIT", 0, 5, "", -1, 0, false, {}, {}, "", 1}, IT::NONE, 4},
        {{Choice::fortitude2(), "FORTITUDE2", 0, 0, "", -1, 0, false, {}, {}, ""}, IT::NONE, 1},
        {{Choice::fortitude3(), "FORTITUDE3", 0, 0, "", -1, 0, false, {}, {}, ""}, IT::NONE, 1},
        {{Choice::leapEnergyRegen(), "BLOODLUST", 1, 0, "icon_blood", 3, 0, false, {}, {}, ""}, IT::BOOTS, 9},
        {{Choice::leapEnergyRegen2(),
          "BLOODLUST2",
          1,
          3,
          "icon_blood_l1",
          3,
          0,
          false,
          {typeid(Bloodlust)},
          {},
          "CHOICE_LEAP_ENERGY_REGEN"},
         IT::BOOTS,
         9},
        {{Choice::leapEnergyRegen3(), "BLOODLUST3", 1, 5, "icon_blood_l2", 3, 0, false, {typeid(Bloodlust2)}, {}, ""},
         IT::BOOTS,
         9},
        {{Choice::leapEnergyRegen4(), "BLOODLUST4", 1, 7, "icon_blood_l3", 3, 0, false, {typeid(Bloodlust3)}, {}, ""},
         IT::BOOTS,
         9},
        {{Choice::regenerationChoice(),
          "COMBO_HEAL",
          1,
          0,
          "icon_heart",
          -1,
          0,
          true,
          {},
          {typeid(C::SurgeChoice), typeid(C::AgilityChoice)},
          ""},
         IT::NONE,
         6},
        {{Choice::surgeChoice(),
          "COMBO_REFRESH",
          1,
          0,
          "icon_recycle",
          -1,
          2,
          true,
          {},
          {typeid(C::RegenerationChoice), typeid(C::AgilityChoice)},
          ""},
         IT::NONE,
         6},
        {{Choice::agilityChoice(),
          "COMBO_AGILITY",
          1,
          0,
          "icon_energy",
          -1,
          1,
          true,
          {},
          {typeid(C::SurgeChoice), typeid(C::RegenerationChoice)},
          "CHOICE_ZEUS_AGILITY"},
         IT::NONE,
         6},
        {{Choice::fleeceRegenChoice(), "PASSIVE_FLEECE", 1, 0, "", -1, 0, false, {}, {}, ""}, IT::NONE, 4},
        {{Choice::startDummyChoice(), "DUMMY", 0, 0, "", -1, 0, true, {}, {}, ""}, IT::NONE, 4},
    };
    for (auto &r : rows)
        test::expectRow(r.row, r.itemType, r.sortOrder);
    // The two repeatable ones.
    for (auto *repeatable : {&Choice::restoration, &Choice::fortitude}) {
        // repeatable is a pointer to a static accessor, so it is called first, and the outer star
        // then dereferences the Ref that comes back.
        auto &choice = *(*repeatable)();
        SCOPED_TRACE(choice.getKey());
        EXPECT_TRUE(choice.repeatable);
        EXPECT_EQ(choice.getCost(), 0);
        EXPECT_EQ(choice.getUnlock(), nullptr);
        EXPECT_EQ(choice.itemType, IT::NONE);
    }
    EXPECT_EQ(Choice::fortitude()->getSortOrder(), 1);
}

// Taken at the brink in the descent, restoration completes its achievement first, which unlocks the first
// bash-shielding upgrade; anywhere else, or with any energy left, it only heals.
TEST_F(GeneralChoicesTest, RestorationAtTheBrinkCompletesItsAchievementInTheDescent) {
    struct Case {
        bool descent;
        int32_t health, energy;
        bool completes;
    };
    // The first row meets the three conditions: in the descent, 1 health, 0 energy. Each of the
    // others breaks exactly one of them, so a failure shows which condition went wrong.
    const Case cases[] = {{true, 1, 0, true}, {true, 1, 1, false}, {true, 2, 0, false}, {false, 1, 0, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.descent) + " " + std::to_string(c.health) + " " + std::to_string(c.energy));
        // The first row completes the achievement and unlocks the shielding. Without clearing the
        // stores and resetting what was loaded from them, the later rows would start with both
        // already done.
        Achievement::store().clear();
        Achievement::store().flush();
        Unlock::prefs().clear();
        Unlock::prefs().flush();
        Achievements::reset();
        Unlock::resetStore();
        auto descent = vuz::make<test::DescentMode>();
        // The descent is made in each pass, even when it is not installed, so that its queue can
        // be checked as empty for the last row too.
        if (c.descent) board.world().mode = descent;
        warrior().health->setValue(c.health);
        warrior().energy->setValue(c.energy);
        Choice::restoration()->takeChoice();
        // The board's own mode has to return before the next pass, since the row outside the
        // descent installs none and relies on what it finds.
        board.world().mode = board.mode;
        auto resto = Achievements::getAchievement(std::string("ACH_MAX_RESTO"));
        EXPECT_EQ(resto->isComplete(), c.completes);
        EXPECT_EQ(Choice::bashShielding()->isUnlocked(), c.completes);
        EXPECT_TRUE(warrior().health->isMax());
        EXPECT_TRUE(warrior().energy->isMax());
        // The completion window waits in the descent's menu queue.
        EXPECT_EQ(descent->shown.size(), c.completes ? 1u : 0u);
    }
    Achievements::reset();
    Unlock::resetStore();
}

TEST_F(GeneralChoicesTest, FortitudeRaisesHealthWithItsMaximum) {
    struct Case {
        const vuz::Ref<Choice> &choice;
        int32_t value, max;
    };
    const Case cases[] = {{Choice::fortitude(), 4, 6}, {Choice::fortitude2(), 5, 7}, {Choice::fortitude3(), 6, 8}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.choice->getKey());
        // Starting each row from 3 of 5 keeps the rows independent. Value and maximum rise by the
        // same amount: FORTITUDE gives 4 of 6, FORTITUDE2 gives 5 of 7 and FORTITUDE3 gives 6 of
        // 8.
        warrior().health->set(3, 5);
        c.choice->takeChoice();
        EXPECT_EQ(warrior().health->getValue(), c.value);
        EXPECT_EQ(warrior().health->getMax(), c.max);
        EXPECT_EQ(c.choice->getSortOrder(), 1);
    }
}

TEST_F(GeneralChoicesTest, Pictures) {
    struct Case {
        const vuz::Ref<Choice> &choice;
        bool currentArt;
        int32_t health, energy;
        std::string art;
        vuz::Color tint;
    };
    // Restoration at 3 health is disabled with 100 energy and enabled with none. PASSIVE_FLEECE
    // changes between 1 and 2 health. WAIT has its own picture only in the legacy art and
    // otherwise gets the general skull.
    const Case cases[] = {
        {Choice::restoration(), true, 3, 100, "ui_resto_disabled", C::white()},
        {Choice::restoration(), true, 3, 0, "ui_resto", C::white()},
        {Choice::restoration(), false, 3, 100, "icon_resto", C::hColor(90)},
        {Choice::fortitude(), true, 1, 0, "ui_fort", C::white()},
        {Choice::fortitude3(), false, 1, 0, "icon_fortitude", C::hColor(0)},
        {Choice::fleeceRegenChoice(), true, 1, 0, "ui_fort_disabled", C::white()}, // costs the last health
        {Choice::fleeceRegenChoice(), true, 2, 0, "ui_fort", C::white()},
        {Choice::wait(), false, 1, 0, "icon_wait", C::white()},
        {Choice::wait(), true, 1, 0, "ui_skull_full", C::white()},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.art);
        board.fixture.setSaTiles(c.currentArt);
        warrior().health->setValue(c.health);
        warrior().energy->setValue(c.energy);
        markLines();
        auto drawable = std::dynamic_pointer_cast<ColoredTextureRegionDrawable>(c.choice->getDrawable(false));
        // The cast gives null for a missing picture and for a drawable of another class, and
        // either has to end the test before the colour is read.
        ASSERT_TRUE(drawable);
        EXPECT_EQ(missingArt(), std::vector<std::string>{c.art});
        EXPECT_EQ(drawable->color, c.tint);
    }
}

TEST_F(GeneralChoicesTest, WaitingIsAllowedAndExplainedOnce) {
    auto &hint = *Wait::GET_WAIT_HINT;
    EXPECT_EQ(hint.key, "GET_WAIT");
    // The flag may still be set from earlier in the process; then neither taking would show the
    // hint and the count at the end would be 0.
    hint.setShown(false);
    auto &wait = *Choice::wait();
    EXPECT_EQ(wait.minDepth, 5);
    EXPECT_EQ(wait.initialCount, 1);
    // Taken twice on purpose: both takings allow waiting, but the mode is shown the hint once, so
    // its list holds 1 entry and not 2.
    wait.takeChoice();
    wait.takeChoice();
    EXPECT_TRUE(warrior().canWait);
    EXPECT_TRUE(hint.isShown());
    EXPECT_EQ(board.mode->shown.size(), 1u);
}

TEST_F(GeneralChoicesTest, EveryBloodlustStepRaisesTheOneSharedPassive) {
    auto &first = *Choice::leapEnergyRegen();
    auto &second = *Choice::leapEnergyRegen2();
    first.takeChoice();
    auto held = warrior().getIntrinsicOfType<Passives::BloodlustPassive>();
    ASSERT_TRUE(held);
    // The warrior holds the shared static object itself and not a copy, so held goes on showing
    // the current level through the later takings.
    EXPECT_EQ(held, Player::bloodlustPassive);
    EXPECT_EQ(held->level, 1);
    second.takeChoice();
    // Repeating the same step raises the level again: 1 after the first choice, then 2 and 3. The
    // level follows the number of takings, not which step was taken.
    second.takeChoice();
    EXPECT_EQ(held->level, 3);
    // The description speaks of the choice's own level and leaves the passive's alone.
    EXPECT_EQ(dynamic_cast<PassiveChoice &>(*Choice::leapEnergyRegen4()).level, 4);
    Choice::leapEnergyRegen4()->getDesc();
    EXPECT_EQ(held->level, 3);
    EXPECT_EQ(first.getCost(), 1);
    EXPECT_EQ(first.getSortOrder(), 9);
    // Energy on a kill at level 3: 12.
    warrior().energy->setValue(10);
    // The kill is reported to onKill directly, without a fight, so the gain from the passive is
    // the only change expected: 10 + 12 = 22.
    warrior().onKill(board.place(test::monster(), 4, 6).get(), false);
    EXPECT_EQ(warrior().energy->getValue(), 22);
}

TEST_F(GeneralChoicesTest, StreakRewardsMarkTheStreakResource) {
    auto &surge = *Choice::surgeChoice();
    board.fixture.setSaTiles(false);
    EXPECT_FALSE(surge.isIconDrawn()); // legacy art
    surge.takeChoice();
    // The name reaches the streak resource although the legacy art does not draw it. Whether to
    // draw is a separate question, which isIconDrawn() answers anew at each call.
    EXPECT_EQ(warrior().consecutiveKillTurns->iconName, "icon_recycle");
    EXPECT_TRUE(warrior().getIntrinsicOfType<Passives::SurgePassive>());
    board.fixture.setSaTiles(true);
    EXPECT_TRUE(surge.isIconDrawn());
    // The current art and the option both have to be on; switching off either one gives false.
    board.fixture.game.prayerIcons = false;
    EXPECT_FALSE(surge.isIconDrawn());
    EXPECT_EQ(surge.getSortOrder(), 6);
}

TEST_F(GeneralChoicesTest, TheDummyOnlyLogs) {
    Choice::startDummyChoice()->takeChoice();
    auto errors = board.fixture.lines("error");
    // Exactly one line is expected, so the rest of the taking must not log an error of its own.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("doEffectOnTarget not overridden"), std::string::npos);
}

TEST_F(GeneralChoicesTest, ProtectionIsNeverRegistered) {
    // Making a choice does not register it; that takes Choice::add. The lookup by type therefore
    // finds nothing even while this object exists.
    auto protection = vuz::make<Choices::ProtectionChoice>();
    EXPECT_EQ(Choice::of(typeid(Choices::ProtectionChoice)), nullptr);
    EXPECT_EQ(protection->getMinDepth(), 99);
    EXPECT_EQ(protection->getDesc(), "Become temporarily invulnerable after taking damage.");
    // Being absent from the registry does not stop it from working: once taken, it gives the
    // warrior its passive like the others.
    protection->takeChoice();
    EXPECT_TRUE(warrior().getIntrinsicOfType<Passives::ProtectionPassive>());
}

} // namespace
} // namespace zerel
