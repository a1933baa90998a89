#include "game/Install.h"

#include <gtest/gtest.h>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/Slot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/entity/Player.h"
#include "game/features/Altar.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/Wait.h"
#include "support/game/Board.h"

namespace zerel {
namespace {

// Joins the content from empty seams, and puts every seam back as it was for the tests that follow.
struct Installed {
    Installed() {
        Player::giveKit = nullptr;
        for (auto *hint : hints())
            *hint = nullptr;
        Achievements::unlockedChoices() = nullptr;
        installContent();
    }
    ~Installed() {
        Player::giveKit = kit;
        for (size_t i = 0; i < hints().size(); i++)
            *hints()[i] = before[i];
        Achievements::unlockedChoices() = unlocks;
        Achievements::reset();
    }
    static std::vector<vuz::Ref<Hint> *> hints() {
        return {&Slot::NO_ITEM_HINT,     &Mode::NULL_BUMP_HINT,     &Mode::NO_SPEAR_EXIT_HINT,
                &Mode::WARNING_HINT,     &Player::WAIT_HINT,        &Altar::PRAY_HINT,
                &Boots::UNAVALIBLE_HINT, &Buckler::UNAVALIBLE_HINT, &Wait::GET_WAIT_HINT};
    }
    static std::vector<vuz::Ref<Hint>> current() {
        std::vector<vuz::Ref<Hint>> out;
        for (auto *hint : hints())
            out.push_back(*hint);
        return out;
    }
    const std::function<void(Player &)> kit = Player::giveKit;
    const std::vector<vuz::Ref<Hint>> before = current();
    const std::function<vuz::Ref<Choice>(const std::string &)> unlocks = Achievements::unlockedChoices();
};

TEST(InstallTest, EveryHintOfTheContentIsThereUnderItsKey) {
    Installed installed;
    std::vector<std::string> keys;
    for (auto *hint : Installed::hints()) {
        ASSERT_NE(*hint, nullptr);
        keys.push_back((*hint)->key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"EMPTY_ITEM_SLOT", "NULL_BUMP", "NO_SPEAR_EXIT", "NEW_WARNING", "NO_WAITING",
                                        "PRAY_HINT", "BOOTS_UNAVALIBLE", "SHIELD_UNAVALIBLE", "GET_WAIT"}));
}

// A new warrior gets his spear, sandals and buckler.
TEST(InstallTest, TheWarriorGetsHisKit) {
    Installed installed;
    test::Board board;
    board.player->tavrinoify();
    EXPECT_NE(board.player->spear, nullptr);
    EXPECT_NE(board.player->sandals, nullptr);
    EXPECT_NE(board.player->shield, nullptr);
}

TEST(InstallTest, AchievementsUnlockTheirUpgrades) {
    test::GameFixture fixture;
    Installed installed;
    struct Case {
        const char *key;
        const vuz::Ref<Choice> &(*choice)();
    } cases[] = {
        {"ACH_MAX_RESTO", Choice::bashShielding},        {"ACH_MULTI_KILL", Choice::agilityChoice},
        {"ACH_LEAP_STAB_KILLS", Choice::leapMaxEnergy3}, {"ACH_CRUSH_KILLS", Choice::leapEnergyRegen2},
        {"ACH_BOMB_KILLS", Choice::bashForce2},          {"ACH_NO_KILL_AFTER_FLEECE", Choice::lungeWidthChoice}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(c.choice(), nullptr);
        EXPECT_EQ(Achievements::getAchievement(std::string(c.key))->getUnlockedChoice(), c.choice());
    }
    int withUpgrade = 0;
    for (const auto &achievement : Achievements::getArray())
        withUpgrade += achievement->getUnlockedChoice() != nullptr;
    EXPECT_EQ(withUpgrade, 18);
    EXPECT_EQ(Achievements::getAchievement(std::string("ACH_DAILY_CHALLENGE_3"))->getUnlockedChoice(), nullptr);
}

} // namespace
} // namespace zerel
