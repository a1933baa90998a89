/*
 * Tests the behaviour that choices inherit from their base class, with small subclasses in place
 * of real upgrades. The subclasses record what the base calls on them, and the fixture gives the
 * player three items, each with a fake slot, so a test can follow a choice from its target item
 * through its effect to the mark on the slot. Where nothing else is visible, such as which art was
 * requested, the log serves as evidence. Choices added to the global registry are also listed in
 * the fixture, which removes them at the end.
 */
#include "game/upgrades/Choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/HUD/Resource.h"
#include "engine/common/C.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Item.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "support/TempDir.h"
#include "support/game/Board.h"
#include "support/game/FileStores.h"
#include "support/game/Kit.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectMap.h"

namespace zerel {
namespace {

// An upgrade kind of the tests' own: a key, an item, a cost, and a count of its effects.
class Sample : public Choice {
public:
    // The key may be nullopt, which lets MissingKeyIsAStateError build a choice without one. The
    // defaults make a general choice that costs nothing.
    explicit Sample(std::optional<std::string> k, ItemType type = ItemType::NONE, int32_t c = 0) : cost(c) {
        key = std::move(k);
        itemType = type;
    }
    int32_t getCost() override { return cost; }
    int32_t cost;
};

// Keeps the pointer passed to each effect, so the size of targets counts the effects and its
// entries show what they acted on. A null target is recorded too.
class Counting : public Sample {
public:
    using Sample::Sample;
    void doEffectOnTarget(Entity *target) override { targets.push_back(target); }
    std::vector<Entity *> targets;
};

// Adds nothing to Sample except a typeid of its own, which the lookup by type needs.
class Other : public Sample {
public:
    using Sample::Sample;
};

class ChoiceTest : public ::testing::Test {
protected:
    // Slots 0, 1 and 2 belong to the spear, the sandals and the shield. The items only point at
    // them, so the tests read the marks straight from the fixture's array.
    ChoiceTest() {
        Unlock::resetStore();
        board.place(board.player, 4, 5);
        auto makeItem = [](vuz::Ref<Item> &field, test::FakeItemSlot &slot) {
            field = vuz::make<Item>();
            field->slot = &slot;
        };
        makeItem(board.player->spear, slots[0]);
        makeItem(board.player->sandals, slots[1]);
        makeItem(board.player->shield, slots[2]);
    }
    // The registry is global, so a choice left in it would turn up in Choice::values() for later
    // tests in the same process.
    ~ChoiceTest() override {
        for (auto &choice : registered)
            Choice::remove(choice);
        Unlock::resetStore();
    }
    // A cost can disable a choice only in the first of these states: cost 3 against health 2
    // disables with true and not with false.
    void midGame(bool on) {
        board.world().setState(on ? World::TurnState::WAITING_FOR_PLAYER : World::TurnState::RESET);
    }
    // The art names the media manager was asked for and could not find since the mark (the fixture's
    // atlases lack them).
    std::vector<std::string> missingArt() {
        std::vector<std::string> names;
        const std::string prefix = "Could not load texture: ";
        auto lines = board.fixture.lines("debug");
        // Capping the mark at the number of lines keeps the start iterator in range if the log is
        // shorter than the mark. Whatever follows the prefix, up to the end of the line, is taken
        // as the name.
        for (auto &line : std::vector<std::string>(lines.begin() + std::min(mark, lines.size()), lines.end()))
            if (auto at = line.find(prefix); at != std::string::npos) names.push_back(line.substr(at + prefix.size()));
        return names;
    }

    // Has to be called just before the code under test, or missingArt() also returns names
    // requested earlier.
    size_t markLines() { return mark = board.fixture.lines("debug").size(); }

    test::Board board;
    size_t mark = 0;
    std::array<test::FakeItemSlot, 3> slots;
    // A test may remove one of these itself, as RegistryByKeyAndByType does with its first; the
    // destructor then calls Choice::remove on it a second time.
    std::vector<vuz::Ref<Choice>> registered;
};

using IT = Choice::ItemType;

TEST_F(ChoiceTest, OrderBySortOrderThenKey) {
    struct Case {
        std::string a;
        IT aType;
        std::string b;
        IT bType;
        int sign;
    };
    const Case cases[] = {
        {"BASH_CD", IT::BUCKLER, "BASH_CD2", IT::BUCKLER, -1}, // a prefix comes first
        {"BASH_CD2", IT::BUCKLER, "BASH_CONE", IT::BUCKLER, -1},
        {"BASH_CONE", IT::BUCKLER, "BASH_CD", IT::BUCKLER, 1},
        {"SAME", IT::NONE, "SAME", IT::NONE, 0},
        {"Z", IT::SPEAR, "A", IT::BOOTS, -1}, // spear 8 before sandals 9
        {"Z", IT::BOOTS, "A", IT::BUCKLER, -1},
        {"Z", IT::NONE, "A", IT::SPEAR, -1}, // general 4 before the items
        {"a", IT::NONE, "B", IT::NONE, 1},   // by code unit, not by letter
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        Sample a(c.a, c.aType), b(c.b, c.bType);
        int result = a.compareTo(b);
        // Only the sign is compared, since the size of the result varies: 6 becomes 1 and -6
        // becomes -1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        // Swapping the operands has to reverse the sign, or a sort could not rely on compareTo.
        EXPECT_EQ((-b.compareTo(a) > 0) - (-b.compareTo(a) < 0), c.sign);
    }
    // Across item types the result is the distance between the sort orders: with general at 4, a
    // result of 6 puts the buckler at 10. The equal keys play no part.
    EXPECT_EQ(Sample("X", IT::BUCKLER).compareTo(*vuz::make<Sample>("X", IT::NONE)), 6);
}

TEST_F(ChoiceTest, MissingKeyIsAStateError) {
    auto keyless = vuz::make<Sample>(std::nullopt);
    try {
        // Caught by hand instead of with EXPECT_THROW because the message is checked as well.
        keyless->getKey();
        FAIL() << "no error";
    } catch (const vuz::StateException &e) {
        EXPECT_EQ(std::string(e.what()), keyless->toString() + " has null key");
    }
    // The name is built from the key, so the same error comes through here.
    EXPECT_THROW(keyless->getName(), vuz::StateException);
    EXPECT_EQ(Sample("BASH_CD").getName(), "CHOICE_BASH_CD_NAME"); // the key itself when the bundle lacks it
    EXPECT_EQ(Sample("BASH_CD").getDesc(), "CHOICE_BASH_CD_DESC");
}

TEST_F(ChoiceTest, DisabledWhenTheCostTakesTheLastHealth) {
    struct Case {
        int32_t cost, health;
        bool midGame, disabled;
    };
    // Mid-game the limit includes equality: cost 2 disables at health 2 and not at health 3.
    // Outside a game even cost 3 at health 2 stays enabled.
    const Case cases[] = {
        {2, 2, true, true}, {2, 3, true, false}, {0, 1, true, false}, {3, 2, true, true}, {3, 2, false, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "cost " << c.cost << " health " << c.health << " mid " << c.midGame);
        midGame(c.midGame);
        board.player->health->setValue(c.health);
        EXPECT_EQ(Sample("X", IT::NONE, c.cost).isDisabled(), c.disabled);
    }
    // The global pointer has to be put back before later code uses the world. EXPECT carries on
    // after a failure, so the restoring line is still reached.
    World::I = nullptr; // no world at all
    EXPECT_FALSE(Sample("X", IT::NONE, 5).isDisabled());
    World::I = board.fixture.world;
}

TEST_F(ChoiceTest, TakingActsOnTheWarriorsItemAndMarksItsSlot) {
    struct Case {
        IT type;
        Item *item;
        test::FakeItemSlot *slot;
    };
    auto &player = *board.player;
    const Case cases[] = {{IT::SPEAR, player.spear.get(), &slots[0]},
                          {IT::BOOTS, player.sandals.get(), &slots[1]},
                          {IT::BUCKLER, player.shield.get(), &slots[2]},
                          {IT::NONE, nullptr, nullptr}};
    // The general type has no item, so its target is null; the effect still runs, with that null,
    // and activate still returns true.
    for (auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto choice = vuz::make<Counting>("X", c.type);
        // Without an icon the slot would get no mark. The index 2 is the number the slot has to
        // receive.
        choice->icon = "icon_star";
        choice->iconIndex = 2;
        EXPECT_EQ(choice->getTarget(), c.item);
        EXPECT_TRUE(choice->activate(nullptr, nullptr));
        ASSERT_EQ(choice->targets.size(), 1u);
        EXPECT_EQ(choice->targets[0], c.item);
        if (!c.slot) continue;
        ASSERT_EQ(c.slot->iconsSet.size(), 1u);
        EXPECT_EQ(c.slot->iconsSet[0].first, 2);
        EXPECT_TRUE(c.slot->iconsSet[0].second);
    }
    auto debug = board.fixture.lines("debug");
    // Four cases give four lines, so the choice without an item logs its taking too. Matching the
    // end of the line leaves room for anything in front of the class name.
    EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                            [](const std::string &line) { return line.ends_with("Counting: taken"); }),
              4);
}

// What happens as a choice is taken, in order: its effect, the descent hearing of the prayer, its HUD mark.
std::vector<std::string> steps;

// Replaces both the effect and the mark with entries in steps, so no item or slot is touched and
// only the order of calls is left to compare.
class Stepping : public Sample {
public:
    using Sample::Sample;
    void doEffectOnTarget(Entity *) override { steps.push_back("effect " + getKey()); }
    void updateHUD() override { steps.push_back("mark " + getKey()); }
};

class PrayingDescent : public test::DescentMode {
public:
    void onChoiceMade(Choice &choice) override { steps.push_back("prayer " + choice.getKey()); }
};

TEST_F(ChoiceTest, TheDescentHearsOfEveryPrayerBetweenTheEffectAndTheMark) {
    // steps is a global and keeps its entries between runs in one process, so it is emptied first.
    steps.clear();
    auto descent = vuz::make<PrayingDescent>();
    board.world().mode = descent;
    Stepping("IN_DESCENT", IT::SPEAR).takeChoice();
    // Taking a choice through activate has to give the same three steps, in the same order, as
    // calling takeChoice directly.
    EXPECT_TRUE(Stepping("BY_ALTAR", IT::BOOTS).activate(nullptr, nullptr));
    // With the board's own mode back there is no prayer entry, so ELSEWHERE leaves two steps where
    // the others leave three: 3 + 3 + 2 = 8 in all.
    board.world().mode = board.mode;
    Stepping("ELSEWHERE", IT::BUCKLER).takeChoice();
    EXPECT_EQ(steps,
              (std::vector<std::string>{"effect IN_DESCENT", "prayer IN_DESCENT", "mark IN_DESCENT", "effect BY_ALTAR",
                                        "prayer BY_ALTAR", "mark BY_ALTAR", "effect ELSEWHERE", "mark ELSEWHERE"}));
}

TEST_F(ChoiceTest, NoSlotMarkWithoutAnIconOrWithTheOptionOff) {
    auto marked = vuz::make<Counting>("X", IT::SPEAR);
    marked->takeChoice(); // no icon
    marked->icon = "icon_star";
    marked->iconIndex = 0;
    board.fixture.game.prayerIcons = false;
    EXPECT_FALSE(marked->isIconDrawn());
    marked->takeChoice();
    EXPECT_TRUE(slots[0].iconsSet.empty());
    // Turning the option on and redrawing shows the mark of a choice taken earlier.
    board.fixture.game.prayerIcons = true;
    marked->updateHUD();
    EXPECT_EQ(slots[0].iconsSet.size(), 1u);
    // Two takings gave two effects, even with the option off, and updateHUD() drew the mark
    // without running the effect a third time.
    EXPECT_EQ(marked->targets.size(), 2u);
}

TEST_F(ChoiceTest, TheBaseEffectOnlyLogs) {
    auto plain = vuz::make<Sample>("X", IT::BUCKLER);
    // Sample leaves doEffectOnTarget to the base, which writes an error line and does not throw,
    // so the taking runs to its end.
    plain->takeChoice();
    auto errors = board.fixture.lines("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("doEffectOnTarget not overridden"), std::string::npos);
}

TEST_F(ChoiceTest, Pictures) {
    struct Case {
        IT type;
        bool currentArt, disabled, forceEnabled;
        std::string art;
        vuz::Color tint;
    };
    // With the current art, being disabled swaps the picture and the tint stays white, unless
    // forceEnabled asks for the normal one. With the legacy art the items keep one picture and are
    // told apart by hue: 0, 30 and 60.
    const Case cases[] = {
        {IT::BUCKLER, true, false, false, "item_buckler", C::white()},
        {IT::BUCKLER, true, true, false, "item_buckler_disabled", C::white()},
        {IT::BUCKLER, true, true, true, "item_buckler", C::white()},
        {IT::BOOTS, true, true, false, "item_boots_disabled", C::white()},
        {IT::SPEAR, true, false, false, "item_spear", C::white()},
        {IT::BUCKLER, false, true, false, "item_buckler", C::hColor(0)},
        {IT::BOOTS, false, false, false, "item_boots", C::hColor(30)},
        {IT::SPEAR, false, true, false, "item_spear", C::hColor(60)},
        {IT::NONE, true, false, false, "ui_skull_full", C::white()},
        {IT::NONE, true, true, false, "ui_skull_empty", C::white()},
    };
    // At 1 health a cost of 1 takes the last of it and a cost of 0 does not, which is how each
    // row's disabled flag becomes real state.
    board.player->health->setValue(1);
    for (auto &c : cases) {
        SCOPED_TRACE(c.art + (c.currentArt ? " current" : " legacy"));
        board.fixture.setSaTiles(c.currentArt);
        midGame(true);
        markLines();
        auto drawable = std::dynamic_pointer_cast<ColoredTextureRegionDrawable>(
            Sample("X", c.type, c.disabled ? 1 : 0).getDrawable(c.forceEnabled));
        ASSERT_TRUE(drawable);
        // Comparing with a one-name list also fails if a second picture is requested.
        EXPECT_EQ(missingArt(), std::vector<std::string>{c.art});
        EXPECT_EQ(drawable->color, c.tint);
    }
    board.fixture.setSaTiles(false);
    // With the legacy art a general choice has no picture, so null is the right answer; the
    // current art gives it a skull.
    EXPECT_FALSE(Sample("X").getDrawable());
    markLines();
    auto icon = Sample("X");
    icon.icon = "icon_ring";
    EXPECT_TRUE(icon.getIconDrawable());
    EXPECT_EQ(missingArt(), std::vector<std::string>{"icon_ring"});
}

// Unlock records live in the unlock store, real files here.
TEST(ChoiceUnlockTest, UnlockRecords) {
    // Declared before app so that the directory outlives it, since locals are destroyed in reverse
    // order.
    vuz::test::TempDir dir;
    vuz::test::FileStoreApplication app{dir.path()};
    Unlock::resetStore();
    Sample open("X"), locked("Y");
    // A choice without an unlock record counts as unlocked, so only this one starts out locked.
    locked.unlock_ = Unlock::newBinaryInstance("CHOICE_TEST_LOCK", 0);
    EXPECT_TRUE(open.isUnlocked());
    EXPECT_FALSE(locked.isUnlocked());
    open.unlock(); // nothing to complete
    locked.unlock();
    EXPECT_TRUE(locked.isUnlocked());
    app.forget();
    Unlock::resetStore();
    // Read back after app.forget() and a store reset, to test what was saved and not what the
    // locked choice still holds.
    EXPECT_EQ(Unlock::prefs().getInteger("CHOICE_TEST_LOCK"), 1);
    Unlock::resetStore();
}

TEST_F(ChoiceTest, RegistryByKeyAndByType) {
    // emplace_back returns a reference to the new element, and auto copies the Ref from it, so
    // first stays valid when the next emplace_back makes the vector grow.
    auto first = registered.emplace_back(Choice::add(vuz::make<Sample>("TEST_FIRST")));
    auto second = registered.emplace_back(Choice::add(vuz::make<Other>("TEST_SECOND")));
    EXPECT_EQ(Choice::of("TEST_FIRST"), first);
    EXPECT_EQ(Choice::of(typeid(Other)), second);
    // Counting derives from Sample, and a Sample is registered, yet the result is null: the lookup
    // wants the exact type and ignores inheritance.
    EXPECT_EQ(Choice::of(typeid(Counting)), nullptr);
    EXPECT_EQ(Choice::of("TEST_NOBODY"), nullptr);
    // values() walks the key map: every choice once, the same order on every walk. (Refilling a second map
    // in that order need not give the same slots: where keys collide, the slots follow insertion order.)
    auto all = Choice::values();
    vuz::ObjectMap<std::string, vuz::Ref<Choice>> same;
    for (auto &choice : all)
        same.put(choice->getKey(), choice);
    // A put under a key already present would replace the entry, so equal sizes show that no key
    // occurs twice in values().
    ASSERT_EQ(same.size, static_cast<int32_t>(all.size()));
    EXPECT_EQ(Choice::values(), all);
    EXPECT_EQ(std::count(all.begin(), all.end(), first), 1);
    // One removal has to clear both ways in, by key and by type, as well as the walk.
    Choice::remove(first);
    EXPECT_EQ(Choice::of("TEST_FIRST"), nullptr);
    EXPECT_EQ(Choice::of(typeid(Sample)), nullptr);
    all = Choice::values();
    EXPECT_EQ(std::count(all.begin(), all.end(), first), 0);
}

} // namespace
} // namespace zerel
