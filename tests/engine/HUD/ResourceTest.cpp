/*
 * Checks that a counted resource keeps its value between zero and its maximum, that a cooldown
 * counts the opposite way, and that widgets mirror the numbers. The first two tests use bare
 * resources; the last builds a HUD, then obtains widgets through getStat. A widget hears of
 * changes only while attached, which removeStat and reset both end.
 */
#include "engine/HUD/Resource.h"

#include <gtest/gtest.h>

#include "engine/HUD/CooldownResource.h"
#include "engine/HUD/CooldownStat.h"
#include "engine/HUD/ImageStat.h"
#include "engine/HUD/NumeralStat.h"
#include "support/game/HudFixture.h"

namespace zerel {
namespace {

// Each change of a resource of 3 of 3, as the value and maximum it leaves.
TEST(ResourceTest, ChangesStayWithinZeroAndTheMaximum) {
    // The lambdas capture nothing, so they convert to plain function pointers. In set(7, 4) the
    // maximum changes too, so the value ends at 4, not at the old limit of 3.
    struct Case {
        const char *name;
        void (*change)(Resource &);
        int value, max;
    } cases[] = {
        {"setValue below 0", [](Resource &r) { r.setValue(-4); }, 0, 3},
        {"setValue above max", [](Resource &r) { r.setValue(4); }, 3, 3},
        {"setMax below 0", [](Resource &r) { r.setMax(-1); }, 0, 0},
        {"setMax lower", [](Resource &r) { r.setMax(2); }, 2, 2},
        {"incMax keeps the value", [](Resource &r) { r.incMax(2); }, 3, 5},
        {"set clamps to the new max", [](Resource &r) { r.set(7, 4); }, 4, 4},
        {"inc negative", [](Resource &r) { r.inc(-2); }, 1, 3},
        {"use beyond the value", [](Resource &r) { r.use(5); }, 0, 3},
        {"decTozero", [](Resource &r) { r.decTozero(); }, 0, 3},
        {"incToMax after use", [](Resource &r) { r.use(3), r.incToMax(); }, 3, 3},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        Resource r("health", 3, 3, vuz::Color::RED);
        c.change(r);
        EXPECT_EQ(r.getValue(), c.value);
        EXPECT_EQ(r.getMax(), c.max);
    }
    Resource r("health", 2, 3, vuz::Color::RED);
    EXPECT_EQ(r.toString(), "health (2/3)");
    EXPECT_TRUE(r.isAvaliable(2));
    // The bound is inclusive: with a value of 2, asking for 2 succeeds and asking for 3 fails.
    EXPECT_FALSE(r.isAvaliable(3));
    EXPECT_FALSE(r.isMax());
    // The constructor clamps as well: 5 of 2 starts as 2 of 2.
    Resource unnamed(5, 2);
    EXPECT_EQ(unnamed.getValue(), 2);
    EXPECT_TRUE(unnamed.isMax());
}

TEST(ResourceTest, CooldownCountsDownToUsable) {
    CooldownResource cooldown(3);
    EXPECT_EQ(cooldown.getMax(), 999);
    EXPECT_EQ(cooldown.textureName, "cooldown");
    for (int turn = 0; turn < 3; turn++) {
        // A cooldown is available only at 0, whatever the amount: 0 is refused while turns remain,
        // 100 is accepted after three turns.
        EXPECT_FALSE(cooldown.isAvaliable(0));
        cooldown.onTurnComplete();
    }
    EXPECT_TRUE(cooldown.isAvaliable(100));
    cooldown.onTurnComplete();
    EXPECT_EQ(cooldown.getValue(), 0);
    // On a cooldown, use raises the value, here from 0 to 2.
    cooldown.use(2);
    EXPECT_EQ(cooldown.getValue(), 2);
    Resource plain("energy", 1, 3, vuz::Color::WHITE);
    plain.onTurnComplete();
    EXPECT_EQ(plain.getValue(), 1);
}

TEST(ResourceTest, WidgetsFollowTheValueUntilReset) {
    test::HudFixture fixture;
    fixture.build();
    // The maximum picks the widget: 8 still gives pips, 9 a number. The skulls are clamped to 9 of
    // 9 from the start.
    Resource small("health", 2, 8, vuz::Color::RED), large("skull", 12, 9, vuz::Color::WHITE);
    auto pips = small.getStat();
    auto number = large.getStat();
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageStat>(pips));
    ASSERT_TRUE(std::dynamic_pointer_cast<NumeralStat>(number));
    EXPECT_EQ(pips->val, 2);
    EXPECT_EQ(pips->max, 8);
    EXPECT_EQ(number->val, 9);
    // The kind is fixed when the widget is made.
    small.setMax(12);
    EXPECT_EQ(pips->max, 12);
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageStat>(pips));
    small.removeStat(pips.get());
    small.setValue(1);
    EXPECT_EQ(pips->val, 2);
    auto again = small.getStat();
    EXPECT_TRUE(std::dynamic_pointer_cast<NumeralStat>(again));
    // The widgets see the reset numbers once, then stop updating.
    small.reset();
    EXPECT_EQ(small.getValue(), 2);
    EXPECT_EQ(small.getMax(), 8);
    EXPECT_TRUE(small.stats.empty());
    // The value was 1 before the reset, so a 2 here shows that the widget was told before it was
    // detached.
    EXPECT_EQ(again->val, 2);
    small.setValue(5);
    EXPECT_EQ(again->val, 2);
    CooldownResource cooldown(0);
    auto turns = std::dynamic_pointer_cast<CooldownStat>(cooldown.getStat());
    ASSERT_TRUE(turns);
    cooldown.use(2);
    EXPECT_EQ(std::string(turns->label->getText().toString()), "2T");
    cooldown.setValue(0);
    EXPECT_EQ(std::string(turns->label->getText().toString()), "");
}

} // namespace
} // namespace zerel
