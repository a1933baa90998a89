/*
 * Checks how the challenge picker pages, names, ticks and starts challenges, and what it remembers
 * between openings. The fixture replaces the running mode with one that records seeds, and the
 * preferences hook with one that hands out an in-memory store, so a test can both plant saved
 * values and read back what the picker wrote. Values the picker should start from go into the
 * store before open(). Rows show numbers from 1, while names, saved results and started games use
 * the seed, which is the offset plus that number.
 */
#include "game/screens/ChallengePickerScreen.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/common/NameGenerator.h"
#include "engine/graphics/PixelImage.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/world/World.h"
#include "support/game/MemoryPreferences.h"
#include "support/game/ScreenFixture.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/SnapshotArray.h"

namespace zerel {
namespace {

using test::ScreenFixture;

// A numbered challenge mode: the seeds it was asked to begin.
class PickedMode : public test::FakeMode {
public:
    std::vector<int64_t> begun;
    // Only records the seed, so a tap can be checked without a game starting.
    void beginGame(int64_t seed) override { begun.push_back(seed); }
};

// The running mode's progress store, one per difficulty.
class PickerFixture : public ScreenFixture {
public:
    PickerFixture() {
        picked = vuz::make<PickedMode>();
        base.world->mode = picked;
        // Member initialisers have already run here, so installed holds the earlier hook before
        // this line overwrites it. The lambda reads store on every call, so assigning another
        // store redirects the pickers opened afterwards.
        ChallengePickerScreen::modePreferences = [this](Mode &) { return store; };
    }
    // The hook set above captures this fixture, so it must not outlive it.
    ~PickerFixture() { ChallengePickerScreen::modePreferences = installed; }
    // The challenge modes' own hook, put back for the tests that follow.
    const std::function<vuz::Ref<vuz::Preferences>(Mode &)> installed = ChallengePickerScreen::modePreferences;

    vuz::Ref<ChallengePickerScreen> open(int64_t offset) {
        return show(vuz::make<ChallengePickerScreen>(&game(), "Challenges", offset));
    }

    vuz::Ref<PickedMode> picked;
    vuz::Ref<test::MemoryPreferences> store = std::make_shared<test::MemoryPreferences>();
};

// A page entry changes as a tap on it would.
void turn(ChallengePickerScreen &picker, const std::string &entry) {
    picker.menu->validate();
    auto *button = dynamic_cast<vuz::Button *>(ScreenFixture::findText(*picker.menu, entry));
    // A failed ASSERT leaves only this helper; the calling test carries on with the page unturned.
    ASSERT_NE(button, nullptr) << entry;
    button->setChecked(!button->isChecked());
}

std::string pickerNameOf(int64_t seed) {
    return ChallengePickerScreen::nameGenerator().getName(seed);
}

TEST(ChallengePickerScreenTest, FirstPageOfAnEmptyStore) {
    PickerFixture fixture;
    auto picker = fixture.open(100000);
    auto rows = ScreenFixture::rows(*picker->menu);
    // 100 challenges and "Next page"; page one has no "Previous page" row.
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0], "#1 " + pickerNameOf(100001));
    EXPECT_EQ(rows[6], "#7 " + pickerNameOf(100007));
    EXPECT_EQ(rows[99], "#100 " + pickerNameOf(100100));
    EXPECT_EQ(rows[100], "Next page");
    EXPECT_EQ(fixture.store->getLong("SCROLL_FIRST"), 1);
    EXPECT_GE(fixture.store->flushes, 1);
    // With no "Previous page" entry in front, child i is challenge i + 1. The loop stops at 100,
    // before the "Next page" entry.
    auto &entries = picker->menu->itemTable->getChildren();
    for (int32_t i = 0; i < 100; i++)
        EXPECT_EQ(dynamic_cast<BaseMenu::Selection &>(*entries.get(i)).leftImage->getDrawable(), HUD::tickEmptyDrawable);
    ScreenFixture::runStage(*picker->stage, 0.25f);
    fixture.photograph(*picker->stage, "challenge-picker");
}

TEST(ChallengePickerScreenTest, PageEndsAtTheHighestNumber) {
    struct Case {
        int64_t first;
        bool previous, next;
    } cases[] = {{1, false, true}, {101, true, true}, {99801, true, true}, {99901, true, false}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.first);
        PickerFixture fixture;
        fixture.store->putLong("SCROLL_FIRST", c.first);
        auto rows = ScreenFixture::rows(*fixture.open(0)->menu);
        // The flags count as 0 or 1: the page from 101 has 100 + 1 + 1 = 102 rows. Below, previous
        // also serves as the index of the first challenge, skipping the "Previous page" row.
        ASSERT_EQ(rows.size(), 100u + c.previous + c.next);
        EXPECT_EQ(rows.front() == "Previous page", c.previous);
        EXPECT_EQ(rows.back() == "Next page", c.next);
        EXPECT_EQ(rows[c.previous], "#" + std::to_string(c.first) + " " + pickerNameOf(c.first));
        EXPECT_EQ(rows[c.previous + 99], "#" + std::to_string(c.first + 99) + " " + pickerNameOf(c.first + 99));
    }
}

// A name depends on the seed alone: the same number in the two difficulties has two names.
TEST(ChallengePickerScreenTest, NamesComeFromTheSeed) {
    EXPECT_NE(pickerNameOf(100001), pickerNameOf(1));
    EXPECT_EQ(pickerNameOf(100001), pickerNameOf(100001));
    std::vector<std::string> words(ChallengePickerScreen::names().begin(), ChallengePickerScreen::names().end());
    // A new generator over the same words must agree with the shared one, which has already
    // produced other names, so earlier calls leave no trace in a name.
    NameGenerator fresh(words);
    EXPECT_EQ(fresh.getName(42), pickerNameOf(42));
    EXPECT_EQ(words.size(), 609u);
    EXPECT_EQ(words[12], "Actor ");
    EXPECT_EQ(words.back(), "Ontichus");
}

TEST(ChallengePickerScreenTest, TappingAChallengeBeginsItsSeed) {
    for (int64_t offset : {100000, 0}) {
        SCOPED_TRACE(offset);
        PickerFixture fixture;
        auto picker = fixture.open(offset);
        fixture.tapText(*picker->stage, "#5 " + pickerNameOf(offset + 5));
        // The braces make a list of one element, so beginning twice fails as well as beginning the
        // wrong seed.
        EXPECT_EQ(fixture.picked->begun, std::vector<int64_t>{offset + 5});
    }
}

// Won challenges (1) show the filled tick; a failed one (-2) and an untried one the empty tick.
TEST(ChallengePickerScreenTest, WonChallengesAreTicked) {
    PickerFixture fixture;
    // Results are keyed by the seed in decimal: challenge 3 at offset 100000 is "100003".
    fixture.store->putInteger("100003", 1);
    fixture.store->putInteger("100004", -2);
    auto picker = fixture.open(100000);
    ScreenFixture::rows(*picker->menu);
    auto &entries = picker->menu->itemTable->getChildren();
    auto tick = [&](int32_t n) { return dynamic_cast<BaseMenu::Selection &>(*entries.get(n - 1)).leftImage->getDrawable(); };
    EXPECT_EQ(tick(3), HUD::tickFilledDrawable);
    EXPECT_EQ(tick(4), HUD::tickEmptyDrawable);
    EXPECT_EQ(tick(5), HUD::tickEmptyDrawable);
}

// Turning forward stores the new page and shows it from the top; turning back shows the page from its bottom.
TEST(ChallengePickerScreenTest, TurningPages) {
    PickerFixture fixture;
    auto picker = fixture.open(0);
    ScreenFixture::runStage(*picker->stage, 0.25f);
    picker->menu->scroll->layout();
    // Starting from the bottom makes the 0 expected after the turn meaningful: a scroll position
    // merely left alone would fail.
    picker->menu->scroll->setScrollPercentY(1);
    turn(*picker, "Next page");
    EXPECT_EQ(fixture.store->getLong("SCROLL_FIRST"), 101);
    auto rows = ScreenFixture::rows(*picker->menu);
    EXPECT_EQ(rows.front(), "Previous page");
    EXPECT_EQ(rows[1], "#101 " + pickerNameOf(101));
    picker->menu->scroll->layout();
    EXPECT_FLOAT_EQ(picker->menu->scroll->getScrollPercentY(), 0);
    // The scroll stands at the top here, so the 1 expected below must come from turning back.
    turn(*picker, "Previous page");
    EXPECT_EQ(fixture.store->getLong("SCROLL_FIRST"), 1);
    picker->menu->scroll->layout();
    EXPECT_FLOAT_EQ(picker->menu->scroll->getScrollPercentY(), 1);
}

// A picker hidden on page 301 scrolled down opens there again at the same place; a store of its own keeps
// the other difficulty's page.
TEST(ChallengePickerScreenTest, RemembersPageAndScrollPerStore) {
    PickerFixture fixture;
    fixture.store->putLong("SCROLL_FIRST", 301);
    auto picker = fixture.open(0);
    ScreenFixture::runStage(*picker->stage, 0.25f);
    picker->menu->scroll->layout();
    picker->menu->scroll->setScrollY(700);
    picker->menu->scroll->updateVisualScroll();
    picker->hide();
    EXPECT_FLOAT_EQ(fixture.store->getFloat("SCROLL_POS"), 700);

    auto again = fixture.open(0);
    // Row 0 is "Previous page", so the page's first challenge is row 1.
    EXPECT_EQ(ScreenFixture::rows(*again->menu)[1], "#301 " + pickerNameOf(301));
    EXPECT_FLOAT_EQ(again->menu->scroll->getScrollY(), 700);

    auto other = std::make_shared<test::MemoryPreferences>();
    // Keeps the first store alive and readable once the fixture points to the other one.
    auto mine = fixture.store;
    fixture.store = other;
    EXPECT_EQ(ScreenFixture::rows(*fixture.open(100000)->menu)[0], "#1 " + pickerNameOf(100001));
    EXPECT_EQ(mine->getLong("SCROLL_FIRST"), 301);
}

} // namespace
} // namespace zerel
