/*
 * Checks that a god is found by its key, and that its choice list keeps kinds and reads back as
 * the registered instances. The first test compares six keys with the static gods and reads the
 * fixture's error lines. The second registers two local kinds of Choice and hands them to a God
 * built on the spot.
 */
#include "game/upgrades/God.h"

#include <gtest/gtest.h>

#include "game/upgrades/Choice.h"
#include "support/game/GameFixture.h"

namespace zerel {
namespace {

class Prayer : public Choice {
public:
    explicit Prayer(std::string k) { key = std::move(k); }
};
// Inherits from Prayer but has a typeid of its own, so the list has to tell the two kinds apart by
// exact type.
class OtherPrayer : public Prayer {
public:
    using Prayer::Prayer;
};

TEST(GodTest, SixGodsByKey) {
    test::GameFixture fixture;
    struct Case {
        const char *key;
        God *god;
    };
    const Case cases[] = {{"FILLER", &God::filler()}, {"LUNGE", &God::artemis()}, {"COMBO", &God::zeus()},
                          {"SPEAR", &God::athena()},  {"BOOTS", &God::hermes()},  {"BUCKLER", &God::hephaestus()}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(God::of(c.key), c.god);
        EXPECT_EQ(c.god->key, c.key);
    }
    // Has to run before the NOBODY lookup, which logs the single error line expected below.
    EXPECT_TRUE(fixture.lines("error").empty());
    EXPECT_EQ(God::of("NOBODY"), nullptr);
    EXPECT_EQ(fixture.lines("error"), std::vector<std::string>{"STATIC: missing god: NOBODY"});
}

TEST(GodTest, ListsHoldKindsAndYieldTheRegisteredInstances) {
    test::GameFixture fixture;
    auto first = Choice::add(vuz::make<Prayer>("TEST_GOD_FIRST"));
    auto second = Choice::add(vuz::make<OtherPrayer>("TEST_GOD_SECOND"));
    God god("TEST_GOD");
    // A fresh instance of a kind stands for the kind: the list yields the registered one.
    god.setChoices({vuz::make<OtherPrayer>("ANOTHER"), first});
    EXPECT_EQ(god.getChoiceTypes(),
              (std::vector<std::type_index>{std::type_index(typeid(OtherPrayer)), std::type_index(typeid(Prayer))}));
    EXPECT_EQ(god.getChoices(), (std::vector<vuz::Ref<Choice>>{second, first}));
    EXPECT_EQ(God::of("TEST_GOD"), &god);
    // Choice::add is static, so both entries are taken out again by hand.
    Choice::remove(first);
    Choice::remove(second);
}

} // namespace
} // namespace zerel
