/*
 * Checks the upgrade catalogue as a whole against tables written out by hand: the key, named
 * accessor and concrete type of each choice, the order in which walks visit them, the choices each
 * god offers, and the choice each achievement unlocks. The first two tests share the table in
 * rows(), and its order matters to the second; the other two carry tables of their own. Nothing
 * here takes a choice, so no board or player is set up and the tests read only process-wide state.
 */
#include "game/upgrades/Choice.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/Achievements.h"
#include "game/upgrades/God.h"
#include "game/upgrades/UnlockedChoices.h"
#include "vuz/utils/ObjectMap.h"

namespace zerel {
namespace {

// named points to a static accessor that returns a reference to the Ref it holds, so the table can
// be built without calling any accessor; the tests make the calls.
struct Row {
    const vuz::Ref<Choice> &(*named)();
    const char *key;
};

// The catalogue's registration order.
const std::vector<Row> &rows() {
    // The local static is built on the first call and shared after that. Moving a row changes the
    // order in which ValuesFollowTheKeyMapInRegistrationOrder fills its expected map.
    static const std::vector<Row> table = {
        {Choice::restoration, "HEAL"},
        {Choice::fortitude, "FORTITUDE"},
        {Choice::wait, "WAIT"},
        {Choice::bashCone, "BASH_CONE"},
        {Choice::bashRing, "BASH_RING"},
        {Choice::bashCone2, "BASH_CONE2"},
        {Choice::bashSelfKnock, "BASH_SELF_KNOCK"},
        {Choice::bashCD, "BASH_CD"},
        {Choice::bashCD2, "BASH_CD2"},
        {Choice::bashShielding, "BASH_PROT"},
        {Choice::bashShielding2, "BASH_PROT2"},
        {Choice::bashForce, "BASH_FORCE"},
        {Choice::bashForce2, "BASH_FORCE2"},
        {Choice::leapDistChoice, "LEAP_DIST"},
        {Choice::leapStunChoice, "LEAP_STUN"},
        {Choice::leapEnergyRegen, "BLOODLUST"},
        {Choice::leapEnergyRegen2, "BLOODLUST2"},
        {Choice::leapEnergyRegen3, "BLOODLUST3"},
        {Choice::leapEnergyRegen4, "BLOODLUST4"},
        {Choice::leapMaxEnergy, "LEAP_ENERGY"},
        {Choice::leapMaxEnergy2, "LEAP_ENERGY2"},
        {Choice::leapMaxEnergy3, "LEAP_ENERGY3"},
        {Choice::leapMaxEnergy4, "LEAP_ENERGY4"},
        {Choice::leapStrikeChoice, "LEAP_STRIKE"},
        {Choice::leapSwiftnessChoice, "LEAP_SWIFT"},
        {Choice::lungeDepthChoice, "LUNGE_DEPTH"},
        {Choice::lungeWidthChoice, "LUNGE_WIDTH"},
        {Choice::lungeSwordChoice, "LUNGE_SWORD"},
        {Choice::throwDist, "THROW_DIST"},
        {Choice::throwDist2, "THROW_DIST2"},
        {Choice::throwDist3, "THROW_DIST3"},
        {Choice::throwRecallChoice, "THROW_RECALL"},
        {Choice::throwFollowChoice, "THROW_FOLLOW"},
        {Choice::throwStandardChoice, "THROW_STANDARD"},
        {Choice::throwBeamChoice, "THROW_BEAM"},
        {Choice::regenerationChoice, "COMBO_HEAL"},
        {Choice::surgeChoice, "COMBO_REFRESH"},
        {Choice::agilityChoice, "COMBO_AGILITY"},
        {Choice::startDummyChoice, "DUMMY"},
        {Choice::fleeceRegenChoice, "PASSIVE_FLEECE"},
        {Choice::fortitude2, "FORTITUDE2"},
        {Choice::fortitude3, "FORTITUDE3"},
    };
    return table;
}

// All 42, each under its named static, its key and its concrete type; keys are distinct.
TEST(ChoiceRegistryTest, ChoicesByKeyTypeAndName) {
    ASSERT_EQ(rows().size(), 42u);
    std::set<std::string> keys;
    std::set<Choice *> instances;
    for (auto &row : rows()) {
        SCOPED_TRACE(row.key);
        auto &choice = row.named();
        // A null Ref has to end the test here, because the next checks dereference it.
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->getKey(), row.key);
        EXPECT_EQ(Choice::of(row.key), choice);
        // Choice is polymorphic, so typeid of the dereferenced Ref gives the concrete class. Both
        // lookups have to return this very object, not merely one with the same key.
        EXPECT_EQ(Choice::of(typeid(*choice)), choice);
        keys.insert(row.key);
        instances.insert(choice.get());
    }
    // Sets drop duplicates, so a key used twice, or two accessors returning one object, would
    // leave fewer than 42 entries.
    EXPECT_EQ(keys.size(), 42u);
    EXPECT_EQ(instances.size(), 42u);
    auto all = Choice::values();
    EXPECT_EQ(all.size(), 42u);
    // Comparing sets of addresses ignores order, which the next test covers. With the size of 42
    // checked above, it shows that values() holds the accessors' objects with none repeated or
    // added. A choice that another test in the same process added and left behind would break the
    // count.
    EXPECT_EQ(std::set<Choice *>(instances), [&] {
        std::set<Choice *> walked;
        for (auto &choice : all)
            walked.insert(choice.get());
        return walked;
    }());
    EXPECT_EQ(Choice::of("NO_SUCH_CHOICE"), nullptr);
}

// Every walk over the catalogue follows the key map built in registration order: the same on every run.
TEST(ChoiceRegistryTest, ValuesFollowTheKeyMapInRegistrationOrder) {
    // The expectation is made by replaying the puts on a fresh ObjectMap instead of taking the
    // rows as they stand, because a walk follows the map's slots, and these depend on the
    // insertion order where keys collide.
    vuz::ObjectMap<std::string, vuz::Ref<Choice>> expected;
    for (auto &row : rows())
        if (row.named()) expected.put(row.key, row.named());
    std::vector<vuz::Ref<Choice>> order;
    for (auto entry : expected)
        order.push_back(entry.value);
    EXPECT_EQ(Choice::values(), order);
}

TEST(ChoiceRegistryTest, TheGodsLists) {
    struct Case {
        God &god;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {God::filler(), {"WAIT",         "THROW_STANDARD",  "BASH_CONE",  "BASH_CONE2",  "BASH_RING",   "BASH_PROT",
                         "BASH_PROT2",   "BASH_SELF_KNOCK", "BASH_CD",    "BASH_CD2",    "LEAP_ENERGY", "LEAP_ENERGY2",
                         "LEAP_ENERGY3", "LEAP_ENERGY4",    "THROW_DIST", "THROW_DIST2", "THROW_DIST3", "BASH_FORCE",
                         "BASH_FORCE2",  "BLOODLUST",       "BLOODLUST2", "BLOODLUST3",  "BLOODLUST4"}},
        {God::artemis(), {"LUNGE_DEPTH", "LUNGE_WIDTH", "LUNGE_SWORD"}},
        {God::zeus(), {"COMBO_REFRESH", "COMBO_HEAL", "COMBO_AGILITY"}},
        {God::athena(), {"THROW_RECALL", "THROW_FOLLOW", "THROW_BEAM"}},
        {God::hermes(), {"LEAP_DIST", "LEAP_STUN", "LEAP_SWIFT", "LEAP_STRIKE"}},
        {God::hephaestus(), {"BASH_PROT", "BASH_CONE", "BASH_CD", "BASH_FORCE"}},
    };
    EXPECT_EQ(cases[0].keys.size(), 23u);
    for (auto &c : cases) {
        SCOPED_TRACE(c.god.key);
        std::vector<std::string> keys;
        for (auto &choice : c.god.getChoices()) {
            ASSERT_TRUE(choice);
            keys.push_back(choice->getKey());
            // The gods of the lunge, the streak, the spear and the sandals offer only their own, special, choices;
            // the filler and the buckler god none.
            bool own = &c.god != &God::filler() && &c.god != &God::hephaestus();
            // Gods are told apart by address. BASH_CONE stands under both the filler and
            // hephaestus, so a choice can be shared, and it has to be non-special in both passes.
            EXPECT_EQ(choice->isSpecial(), own) << choice->getKey();
        }
        // Both sides are vectors, so the order within a god's list counts as well as its content.
        EXPECT_EQ(keys, c.keys);
    }
}

// Each achievement that unlocks an upgrade names it, and completing one unlocks it from the start of the
// program on (the catalogue installs the lookup).
TEST(ChoiceRegistryTest, WhatEachAchievementUnlocks) {
    const std::pair<const char *, const char *> rows[] = {
        {"ACH_WIN_NEW", "THROW_STANDARD"},       {"ACH_DEPTH_27_NEW", "LEAP_STRIKE"},
        {"ACH_NO_PRAY_NEW", "BASH_CONE2"},       {"ACH_TURNS_NEW", "LEAP_SWIFT"},
        {"ACH_NO_DAMANGE_NEW", "BASH_PROT2"},    {"ACH_NO_WIZ_DEM_KILL_NEW", "THROW_BEAM"},
        {"ACH_WIN_STREAK_3", "LUNGE_SWORD"},     {"ACH_NO_KILL_AFTER_FLEECE", "LUNGE_WIDTH"},
        {"ACH_DEPTH_10", "THROW_RECALL"},        {"ACH_MULTI_KILL", "COMBO_AGILITY"},
        {"ACH_CONSEC_KILLS", "THROW_FOLLOW"},    {"ACH_COMBO_BASH", "BASH_SELF_KNOCK"},
        {"ACH_MAX_RESTO", "BASH_PROT"},          {"ACH_LEAP_STAB_KILLS", "LEAP_ENERGY3"},
        {"ACH_LEAP_LUNGE_KILLS", "THROW_DIST3"}, {"ACH_BOMB_KILLS", "BASH_FORCE2"},
        {"ACH_ZEREL_KILLS", "BASH_CD2"},         {"ACH_CRUSH_KILLS", "BLOODLUST2"},
    };
    for (auto &[achievement, key] : rows) {
        SCOPED_TRACE(achievement);
        auto choice = UnlockedChoices::of(achievement);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->getKey(), key);
        // The upgrade's own unlock record is what the completion sets.
        EXPECT_TRUE(choice->getUnlock());
    }
    // An id without an upgrade gives null and no error, whether or not an achievement of that name
    // exists.
    EXPECT_EQ(UnlockedChoices::of("ACH_UNIQUE_PRAYER_STREAK"), nullptr);
    EXPECT_EQ(UnlockedChoices::of("ACH_DAILY_CHALLENGE_3"), nullptr);
    EXPECT_EQ(UnlockedChoices::of("NO_SUCH_ACHIEVEMENT"), nullptr);
    // The engine reaches the game's upgrades through this installed callable, so its presence is
    // asserted before it is called. The answer has to be the same object that the named accessor
    // returns.
    auto &installed = Achievements::unlockedChoices();
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed("ACH_BOMB_KILLS"), Choice::bashForce2());
}

} // namespace
} // namespace zerel
