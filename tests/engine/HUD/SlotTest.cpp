/*
 * Exercises the item slots of the HUD from a tap to the picture on the screen. Items are bound to
 * slots, either through the player's inventory or with setItem, and the tests then change the
 * ability, the turn, the cooldown or the slot in use and look at what the slot shows and what the
 * player was asked. The slots live in the static HUD::itemSlots, so a display has to be built
 * before one is touched. The HUD holds the one armed slot, while each slot keeps its own disabled
 * state, refreshed by updateState or by its cooldown. The last tests measure laid-out positions
 * and send a touch through the fixture.
 */
#include "engine/HUD/ItemSlot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "engine/HUD/CooldownResource.h"
#include "engine/HUD/CooldownStat.h"
#include "engine/graphics/PixelImage.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "support/game/HudFixture.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

namespace zerel {
namespace {

// The members are public because the set-up lambdas of the tap table reach them through a SlotTest
// reference, which protected access would not allow even from a derived test.
class SlotTest : public ::testing::Test {
public:
    void SetUp() override {
        hud = &fixture.build();
        buckler = fixture.item("buckler");
        boots = fixture.item("boots");
        fixture.player->shield = buckler;
        fixture.player->sandals = boots;
        // Binds what the player wears: the buckler goes to slot 0 and the boots to slot 1. No
        // spear is given, so slot 2 stays empty, which the tap table relies on.
        hud->updateInventory(fixture.player.get());
        hint = vuz::make<test::FakeHint>("EMPTY_ITEM_SLOT");
        // The hint is a static of Slot, so the counting fake has to be in place before a test taps
        // an empty slot.
        Slot::NO_ITEM_HINT = hint;
    }
    ItemSlot &slot(int i) { return *HUD::itemSlots[static_cast<size_t>(i)]; }
    test::FakeAbility &ability(const vuz::Ref<test::FakeItem> &item) {
        // The cast is unchecked: the item must carry a FakeAbility, as those made by the fixture
        // do here.
        return static_cast<test::FakeAbility &>(*item->basicAbility);
    }

    test::HudFixture fixture;
    HUD *hud = nullptr;
    vuz::Ref<test::FakeItem> buckler, boots;
    vuz::Ref<test::FakeHint> hint;
};

// What a tap on a slot does in each situation: what the player was asked, which slot ends armed, the hint,
// the click sound and the mode's codes.
TEST_F(SlotTest, TapDecisionTable) {
    // A row is a set-up, one tap and the state expected after it. In "the armed slot cancels", the
    // set-up arms slot 0 and the tap then clears it, so the player sees activateAbility and
    // clearTargeting, no slot stays armed and two clicks are heard.
    struct Case {
        const char *name;
        void (*setUp)(SlotTest &);
        int tapped;
        std::vector<std::string> playerCalls;
        int armed; // -1 none
        int hints, clicks;
        std::vector<int32_t> codes;
    } cases[] = {
        {"arms a usable slot", [](SlotTest &) {}, 0, {"activateAbility"}, 0, 0, 1, {}},
        {"the armed slot cancels",
         [](SlotTest &t) { t.slot(0).tapped(); },
         0,
         {"activateAbility", "clearTargeting"},
         -1,
         0,
         2,
         {}},
        {"another armed slot is cancelled first",
         [](SlotTest &t) { t.slot(0).tapped(); },
         1,
         {"activateAbility", "clearTargeting", "activateAbility"},
         1,
         0,
         2,
         {}},
        {"an empty slot shows the hint, silently", [](SlotTest &) {}, 2, {}, -1, 1, 0, {}},
        {"a disabled slot does nothing",
         [](SlotTest &t) {
             t.ability(t.buckler).usable = false;
             // Changing the ability's flag alone does not reach the slot; updateState makes it
             // read the flag again.
             t.slot(0).updateState();
         },
         0,
         {},
         -1,
         0,
         0,
         {}},
        {"not the player's turn",
         [](SlotTest &t) { t.fixture.base.world->turn = World::TurnState::DRAWING_MONSTERS_TURN; },
         0,
         {},
         -1,
         0,
         0,
         {}},
        {"a hint on a board tile", [](SlotTest &t) { t.fixture.player->tappyTile = true; }, 0, {}, -1, 0, 0, {}},
        {"the slot hint points elsewhere",
         [](SlotTest &t) { t.hud->setSlotTappy(1); },
         0,
         {"setTutorialTileTappy"},
         -1,
         0,
         0,
         {}},
        {"the slot hint points here",
         [](SlotTest &t) { t.hud->setSlotTappy(0); },
         0,
         {"setTutorialTileTappy", "activateAbility"},
         0,
         0,
         1,
         {2005}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so whatever an earlier row may have left behind is undone
        // here: recorded calls, a hint, the target, the turn, the armed slot and the disabled
        // state. A new row that changes anything else needs its own reset in this block.
        fixture.player->calls.clear();
        fixture.player->tappyTile = false;
        fixture.player->targeting = nullptr;
        fixture.base.world->turn = World::TurnState::WAITING_FOR_PLAYER;
        hud->setSlotInUse(nullptr);
        hud->clearSlotTappy();
        ability(buckler).usable = true;
        slot(0).updateState();
        fixture.mode->codes.clear();
        // Clicks and hint showings keep adding up over the rows, so only their increase is
        // compared. The counts are taken before the set-up runs.
        int clicksBefore = fixture.plays("click"), hintsBefore = hint->shows;
        c.setUp(*this);
        slot(c.tapped).tapped();
        EXPECT_EQ(fixture.player->calls, c.playerCalls);
        Slot *expected = c.armed < 0 ? nullptr : &slot(c.armed);
        EXPECT_EQ(hud->inUseSlot, expected);
        EXPECT_EQ(hint->shows - hintsBefore, c.hints);
        EXPECT_EQ(fixture.plays("click") - clicksBefore, c.clicks); // the set-up's taps included
        EXPECT_EQ(fixture.mode->codes, c.codes);
    }
}

// The picture and its tint in each state, in both arts.
TEST(SlotPictureTest, PictureAndTintTable) {
    // True selects the current art, false the classic one. The current art tells ready, empty and
    // disabled apart by separate pictures; the classic art keeps the ready picture and changes its
    // tint.
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        test::HudFixture fixture(saTiles);
        HUD &hud = fixture.build();
        auto spear = fixture.item("spear");
        // Green differs from white, so the ready row can tell whether the item's own tint is used
        // (classic art) or ignored (current art).
        spear->graphic->set(std::string("item_spear"), vuz::Color::GREEN);
        auto &slot = *HUD::itemSlots[2];
        auto &empty = *HUD::itemSlots[0];
        empty.setItem(nullptr);
        slot.setItem(spear);
        auto white = vuz::Color::WHITE;
        struct Row {
            const char *state;
            Slot *slot;
            vuz::Ref<vuz::Drawable> picture;
            vuz::Color tint;
        };
        // The first pass walks through the states only to collect the expected drawables and
        // tints. The second pass puts each state back before comparing.
        std::vector<Row> rows;
        rows.push_back({"ready", &slot, slot.readyDrawable, saTiles ? white : vuz::Color::GREEN});
        rows.push_back({"empty", &empty, saTiles ? empty.emptyDrawable : empty.readyDrawable, empty.emptyColor});
        static_cast<test::FakeAbility &>(*spear->basicAbility).usable = false;
        slot.updateState();
        rows.push_back({"disabled", &slot, saTiles ? slot.disabledDrawable : slot.readyDrawable,
                        saTiles ? white : slot.disabledColor});
        static_cast<test::FakeAbility &>(*spear->basicAbility).usable = true;
        slot.updateState();
        hud.setSlotInUse(&slot);
        rows.push_back({"armed", &slot, slot.cancelDrawable, saTiles ? white : slot.cancelColor});
        // Rows are checked as they were taken: rebuild each state in order.
        int i = 0;
        for (auto &row : rows) {
            SCOPED_TRACE(row.state);
            // The index ties each step to the order in which the rows were pushed. Rows 0 and 1
            // need only the slot disarmed, since the ability was left usable. Row 2 disables the
            // slot, so row 3 must make it usable again before arming it. Reordering the rows means
            // changing these branches too.
            if (i == 2) {
                static_cast<test::FakeAbility &>(*spear->basicAbility).usable = false;
                hud.setSlotInUse(nullptr);
                slot.updateState();
            } else if (i == 3) {
                static_cast<test::FakeAbility &>(*spear->basicAbility).usable = true;
                slot.updateState();
                hud.setSlotInUse(&slot);
            } else if (i < 2) {
                hud.setSlotInUse(nullptr);
            }
            EXPECT_EQ(row.slot->image->getDrawable(), row.picture);
            EXPECT_EQ(row.slot->image->getColor(), row.tint);
            i++;
        }
        if (saTiles) {
            EXPECT_NE(slot.disabledDrawable, slot.readyDrawable);
        }
    }
}

TEST_F(SlotTest, CooldownRunningOutReenablesTheSlot) {
    auto cooldown = vuz::make<CooldownResource>(0);
    auto spear = fixture.item("spear", cooldown);
    // The item shows the cooldown as its resource, and the ability is given the same object, so a
    // single count drives both.
    ability(spear).cooldown = cooldown;
    slot(2).setItem(spear);
    ASSERT_TRUE(std::dynamic_pointer_cast<CooldownStat>(slot(2).stat));
    cooldown->use(2);
    // The slot is disabled by the change of the cooldown itself, with no call to updateState.
    EXPECT_TRUE(slot(2).disabled);
    EXPECT_EQ(spear->calls, (std::vector<std::string>{"onUnavaliable"}));
    fixture.player->calls.clear();
    slot(2).tapped();
    EXPECT_EQ(ability(spear).uses, 0);
    EXPECT_TRUE(fixture.player->calls.empty());
    // Two turns are needed: the first takes 2 to 1 and leaves the slot disabled, the second
    // reaches 0 and enables it.
    cooldown->onTurnComplete();
    EXPECT_TRUE(slot(2).disabled);
    cooldown->onTurnComplete();
    EXPECT_FALSE(slot(2).disabled);
    EXPECT_EQ(spear->calls, (std::vector<std::string>{"onUnavaliable", "onAvaliable"}));
    EXPECT_EQ(slot(2).image->getDrawable(), slot(2).readyDrawable);
    // Rebinding detaches the old widget from the resource.
    auto old = slot(2).stat;
    slot(2).setItem(nullptr);
    EXPECT_TRUE(cooldown->stats.empty());
    EXPECT_TRUE(slot(2).isEmpty());
}

TEST_F(SlotTest, HiddenItemsLeaveTheSlotEmptyAndIconsSitBesideThePicture) {
    // The boots are already in slot 1 from SetUp; the flag takes effect when they are bound again.
    boots->hidden = true;
    slot(1).setItem(boots);
    EXPECT_TRUE(slot(1).isEmpty());
    auto icon = vuz::make<vuz::TextureRegionDrawable>(MM::INSTANCE().getTexture("menu_info"));
    slot(0).setIcon(2, icon);
    slot(0).validate();
    auto &topRight = *slot(0).icons[2];
    auto pos = test::HudFixture::onStage(topRight);
    auto picture = test::HudFixture::onStage(*slot(0).image);
    EXPECT_GT(pos.x, picture.x);
    // Stage y grows upwards, so icon 2 sits above icon 3.
    EXPECT_GT(pos.y, test::HudFixture::onStage(*slot(0).icons[3]).y);
    EXPECT_EQ(topRight.getDrawable(), icon);
    slot(0).clearIcons();
    EXPECT_EQ(topRight.getDrawable(), nullptr);
}

// The drawn part of a pixel image, on the stage: left, bottom, right, top.
std::array<float, 4> drawnOnStage(PixelImage &image) {
    // The image offsets and sizes are results of the layout, so it has to be up to date before
    // they are read.
    image.validate();
    auto low = test::HudFixture::onStage(image, image.getImageX(), image.getImageY());
    return {low.x, low.y, low.x + image.getImageWidth(), low.y + image.getImageHeight()};
}

// The prayer marks beside a slot's picture stay clear of it, in both arts, on a phone and on a tablet (where the
// classic art's marks, drawn at the picture's scale, covered the shield and the spear).
TEST(SlotMarksTest, MarksKeepClearOfThePicture) {
    for (bool saTiles : {true, false})
        for (auto [width, height] : {std::pair{390, 844}, std::pair{834, 1194}}) {
            SCOPED_TRACE(std::string(saTiles ? "current art " : "classic art ") + std::to_string(width));
            test::HudFixture fixture(saTiles);
            fixture.build(width, height);
            auto spear = fixture.item("spear");
            spear->graphic->set(std::string("item_spear"), vuz::Color::GREEN);
            auto &slot = *HUD::itemSlots[2];
            slot.setItem(spear);
            for (int i = 0; i < 4; i++)
                slot.setIcon(i, MM::INSTANCE().getDrawable("icon_star", vuz::Color::WHITE));
            slot.validate();
            auto picture = drawnOnStage(*slot.image);
            // A picture of no width would make the separation below meaningless, so the test stops
            // here in that case.
            ASSERT_GT(picture[2] - picture[0], 0);
            // One art pixel at the scale of this window; it is read after build, which sets the
            // scale.
            const float margin = static_cast<float>(HUD::imageScale);
            for (auto &icon : slot.icons) {
                auto mark = drawnOnStage(*icon);
                EXPECT_GT(mark[2] - mark[0], 0);
                // Two rectangles are apart if a gap exists on at least one side: left, right,
                // below or above. With a margin of 3 and a picture starting at x 40, a mark ending
                // at 37 passes on the left, while one ending at 38 needs a gap on another side.
                bool apart = mark[2] + margin <= picture[0] || picture[2] + margin <= mark[0] ||
                             mark[3] + margin <= picture[1] || picture[3] + margin <= mark[1];
                EXPECT_TRUE(apart) << "mark " << mark[0] << ".." << mark[2] << ", picture " << picture[0] << ".."
                                   << picture[2];
            }
        }
}

// The full path of a finger: a touch on the slot's picture reaches its gesture listener.
TEST_F(SlotTest, ATouchOnTheStripArmsTheSlot) {
    fixture.tapOn(slot(1));
    EXPECT_EQ(hud->inUseSlot, &slot(1));
    // The finger has been lifted again, so the slot is armed but no longer pressed.
    EXPECT_FALSE(slot(1).isPressed);
}

} // namespace
} // namespace zerel
