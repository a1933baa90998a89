#include "game/upgrades/Choice.h"

#include <gtest/gtest.h>

#include <set>

#include "game/upgrades/God.h"
#include "vuz/utils/ObjectMap.h"

namespace zerel {
namespace {

struct Row {
    const vuz::Ref<Choice> &(*named)();
    const char *key;
};

// The catalogue's registration order.
const std::vector<Row> &rows() {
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

// The general and passive rows are always there; the item upgrade rows stand once their kinds are registered.
TEST(ChoiceRegistryTest, ChoicesByKeyTypeAndName) {
    ASSERT_EQ(rows().size(), 42u);
    const std::set<std::string> general = {
        "HEAL",       "FORTITUDE",     "WAIT",          "BLOODLUST", "BLOODLUST2",     "BLOODLUST3", "BLOODLUST4",
        "COMBO_HEAL", "COMBO_REFRESH", "COMBO_AGILITY", "DUMMY",     "PASSIVE_FLEECE", "FORTITUDE2", "FORTITUDE3"};
    std::set<std::string> keys;
    for (auto &row : rows()) {
        SCOPED_TRACE(row.key);
        auto &choice = row.named();
        if (general.count(row.key)) ASSERT_TRUE(choice);
        if (!choice) continue;
        EXPECT_EQ(choice->getKey(), row.key);
        EXPECT_EQ(Choice::of(row.key), choice);
        EXPECT_EQ(Choice::of(typeid(*choice)), choice);
        keys.insert(row.key);
    }
    EXPECT_GE(keys.size(), general.size());
    EXPECT_EQ(Choice::values().size(), keys.size());
    EXPECT_EQ(Choice::of("NO_SUCH_CHOICE"), nullptr);
}

// Every walk over the catalogue follows the key map built in registration order: the same on every run.
TEST(ChoiceRegistryTest, ValuesFollowTheKeyMapInRegistrationOrder) {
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
    EXPECT_EQ(God::zeus().getChoices().size(), 3u);
    EXPECT_GE(God::filler().getChoices().size(), 5u);
    for (auto &c : cases) {
        SCOPED_TRACE(c.god.key);
        std::vector<std::string> registered, keys;
        for (auto &key : c.keys)
            if (Choice::of(key)) registered.push_back(key);
        for (auto &choice : c.god.getChoices()) {
            ASSERT_TRUE(choice);
            keys.push_back(choice->getKey());
            // The gods of the lunge, the streak, the spear and the sandals offer only their own, special, choices.
            bool own = &c.god != &God::filler() && &c.god != &God::hephaestus();
            if (own) EXPECT_TRUE(choice->isSpecial()) << choice->getKey();
        }
        EXPECT_EQ(keys, registered);
    }
}

} // namespace
} // namespace zerel
