#include "engine/HUD/HUD.h"

#include <gtest/gtest.h>

#include "engine/HUD/ImageStat.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Resource.h"
#include "engine/entity/Player.h"
#include "engine/graphics/PixelAnimation.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "support/game/HudFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace zerel {
namespace {

TEST(HUDTest, NeedsCreating) {
    HUD::reset();
    EXPECT_THROW(HUD::getInstance(), vuz::StateException);
    EXPECT_EQ(HUD::imageScale, 1);
    EXPECT_EQ(HUD::textScale, 1);
    EXPECT_EQ(HUD::smallTextScale, 1);
    EXPECT_EQ(HUD::largeTextScale, 1);
}

// The HUD over a plain board: the action bar at the top, the slot strip at the bottom, a resource bar above it.
TEST(HUDTest, PictureOfTheHudOverTheBoard) {
    test::HudFixture fixture;
    auto level = fixture.base.buildLevel(nullptr);
    HUD &hud = fixture.build();
    fixture.base.world->player = fixture.player;
    fixture.player->shield = fixture.item("buckler");
    fixture.player->sandals = fixture.item("boots");
    fixture.player->spear = fixture.item("spear", vuz::make<Resource>("skull", 1, 2, vuz::Color::WHITE));
    hud.updateInventory(fixture.player.get());
    hud.setResourceBar(
        {vuz::make<Resource>("health", 2, 3, vuz::Color::RED), vuz::make<Resource>("skull", 1, 4, vuz::Color::YELLOW)});
    hud.updateStatus();
    hud.fadeInGameScreen();
    fixture.run(0.5f);
    hud.rootTable->validate();
    auto pixels = fixture.draw("hud", true);
    EXPECT_FALSE(hud.fadeScreenQuad->isVisible());
    // The slot strip fills the bottom edge with its grey, and each slot shows its picture.
    uint32_t strip = fixture.base.scope.context.pixel(2, 2);
    EXPECT_EQ(strip >> 24, (strip >> 16) & 0xff);
    EXPECT_GT(strip >> 24, 0x20u);
    for (auto &slot : HUD::itemSlots) {
        auto corner = test::HudFixture::onStage(*slot->image);
        int drawn = 0;
        for (int x = 0; x < static_cast<int>(slot->image->getWidth()); x++)
            for (int y = 0; y < static_cast<int>(slot->image->getHeight()); y++)
                drawn += fixture.base.scope.context.pixel(static_cast<int>(corner.x) + x,
                                                          static_cast<int>(corner.y) + y) != strip;
        EXPECT_GT(drawn, 20);
    }
    // The status line sits in the top band, the board's ground in the middle.
    int lit = 0;
    for (int x = 0; x < 256; x++)
        lit += fixture.base.scope.context.pixel(x, 300) != 0x000000ffu;
    EXPECT_GT(lit, 10);
    EXPECT_NE(fixture.base.scope.context.pixel(112, 160), 0x000000ffu);
    EXPECT_NEAR(hud.slotsTable->getHeight(), HUD::minSlotHeight, 0.01);
}

} // namespace
} // namespace zerel

namespace zerel {
namespace {

// The scales for a screen: the worked examples, a window too small for one art pixel per screen pixel, and wide
// landscape windows.
TEST(HUDScaleTest, ScalesForScreens) {
    struct Case {
        int width, height;
        float top, bottom;
        bool saTiles;
        int imageScale, textScale, smallTextScale, scaleDimension, spacing;
    } cases[] = {
        {1125, 2436, 132, 102, true, 4, 7, 4, 2025, 28},
        {640, 1136, 0, 0, false, 5, 4, 3, 1136, 15},
        {2048, 1536, 0, 0, true, 4, 8, 4, 2048, 28},
        {100, 150, 0, 0, true, 1, 2, 2, 150, 2},
        {100, 150, 0, 0, false, 1, 2, 2, 150, 2},
        // A landscape window wider than 4:3 is sized as a 4:3 one as high, so that the main menu and the board with
        // its slots have room for their rows: a landscape phone, a small window, a maximized one on a laptop and on
        // a 1920 x 1080 desktop, a landscape tablet.
        {800, 400, 0, 0, true, 1, 2, 2, 533, 7},
        {2532, 1170, 0, 0, true, 3, 6, 3, 1560, 21},
        {1366, 740, 0, 0, true, 2, 3, 2, 986, 13},
        {1920, 1040, 0, 0, true, 2, 5, 2, 1386, 19},
        {2388, 1668, 0, 0, true, 4, 8, 4, 2224, 30},
        {1000, 700, 0, 0, true, 1, 3, 2, 933, 12},
        // The board's zoom in the classic art leaves the slots' value and spacing their room under it.
        {1400, 900, 0, 0, false, 4, 4, 3, 1200, 16},
        // Portrait windows keep the sizes of their long side: the whole board at 3x in 720 and 721 wide ones.
        {720, 1280, 0, 0, true, 3, 5, 4, 1280, 17},
        {721, 1300, 0, 0, true, 3, 5, 3, 1297, 18},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::HudFixture fixture(c.saTiles);
        HUD &hud = fixture.build(c.width, c.height, {c.top, c.bottom});
        EXPECT_EQ(HUD::imageScale, c.imageScale);
        EXPECT_EQ(HUD::textScale, c.textScale);
        EXPECT_EQ(HUD::largeTextScale, c.textScale);
        EXPECT_EQ(HUD::smallTextScale, c.smallTextScale);
        EXPECT_EQ(HUD::scaleDimension, c.scaleDimension);
        EXPECT_EQ(HUD::spacing, c.spacing);
        // The action bar is as high as the long side gives while the status line has one line.
        hud.rootTable->validate();
        EXPECT_EQ(hud.actionBar->getHeight(), static_cast<float>(std::max(c.scaleDimension / 320, 2) * 28));
        float cap = HUD::bodyFont->getCapHeight();
        EXPECT_FLOAT_EQ(HUD::buttonHeight, (cap + 2.0f * static_cast<float>(c.spacing)) * 1.25f);
        EXPECT_FLOAT_EQ(HUD::statHeight, HUD::smallFont->getCapHeight());
        EXPECT_EQ(HUD::minSlotHeight, HUD::imageScale * Tile::HUDSize +
                                          static_cast<int>(HUD::smallFont->getCapHeight()) + HUD::spacing +
                                          static_cast<int>(c.bottom));
        // A top inset adds a spacer row above the action bar, a bottom one a row under the slots.
        hud.rootTable->validate();
        hud.slotsTable->validate();
        EXPECT_EQ(hud.gameTable->getRows(), c.top >= 1 ? 4 : 3);
        EXPECT_EQ(hud.slotsTable->getRows(), c.bottom >= 1 ? 2 : 1);
        // Resizing recomputes only the art scale; it never falls to 0.
        hud.resize(50, 60);
        EXPECT_EQ(HUD::imageScale, 1);
        EXPECT_EQ(HUD::textScale, c.textScale);
    }
}

TEST(HUDScaleTest, NinePatchEdgesGrowWithTheScale) {
    test::HudFixture fixture;
    fixture.build();
    vuz::NinePatch patch(MM::INSTANCE().getTexture("menu_background"), 1, 2, 3, 4);
    HUD::scaleNinePatch(patch, 3);
    EXPECT_EQ(patch.getLeftWidth(), 3);
    EXPECT_EQ(patch.getRightWidth(), 6);
    EXPECT_EQ(patch.getTopHeight(), 9);
    EXPECT_EQ(patch.getBottomHeight(), 12);
}

class HUDInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        hud = &fixture.build();
        hud->updateInventory(fixture.player.get());
        hud->fadeScreenQuad->setVisible(false);
        hud->rootTable->validate();
    }
    vuz::Ref<GameMenu::SimpleBuilder> menu(bool dismissable) {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->title("A title").add("A line.");
        builder->add(dismissable ? MenuEvent::OK() : MenuEvent::ABANDON_GAME());
        return builder;
    }
    test::HudFixture fixture;
    HUD *hud = nullptr;
};

TEST_F(HUDInputTest, BackAndMenuKeys) {
    auto &stage = *hud->stage;
    EXPECT_TRUE(stage.keyDown(4));
    EXPECT_EQ(fixture.mode->pauseMenus, 1);
    EXPECT_TRUE(stage.keyDown(30));
    EXPECT_EQ(fixture.mode->pauseMenus, 2);
    EXPECT_FALSE(stage.keyDown(29));
    // A dismissable menu closes; one without a dismiss event stays, and the key still opens no pause menu.
    fixture.mode->showMenu(menu(true));
    EXPECT_TRUE(hud->gameMenuVisible);
    EXPECT_TRUE(stage.keyDown(82));
    EXPECT_EQ(fixture.mode->pauseMenus, 2);
    EXPECT_TRUE(stage.keyDown(4));
    EXPECT_FALSE(hud->gameMenuVisible);
    EXPECT_EQ(fixture.mode->getNextMenu(), nullptr);
    fixture.mode->showMenu(menu(false));
    EXPECT_TRUE(stage.keyDown(4));
    EXPECT_TRUE(hud->gameMenuVisible);
    EXPECT_EQ(fixture.mode->pauseMenus, 2);
    fixture.mode->clearMenus();
    EXPECT_FALSE(hud->gameMenuVisible);
    EXPECT_TRUE(stage.keyDown(82));
    EXPECT_EQ(fixture.mode->pauseMenus, 3);
}

TEST_F(HUDInputTest, TouchesPassToTheBoardUnlessAMenuIsUp) {
    auto &stage = *hud->stage;
    // The middle of the board area holds no HUD actor.
    EXPECT_FALSE(stage.touchDown(128, 150, 0, 0));
    EXPECT_FALSE(stage.touchUp(128, 150, 0, 0));
    fixture.mode->showMenu(menu(false));
    EXPECT_TRUE(stage.touchDown(128, 150, 0, 0));
    EXPECT_TRUE(stage.touchDragged(129, 150, 0));
    EXPECT_TRUE(stage.touchUp(129, 150, 0, 0));
}

TEST_F(HUDInputTest, SwipeDirections) {
    float far = static_cast<float>(HUD::swipeMinDist * HUD::imageScale) + 50;
    struct Case {
        const char *name;
        float dx, dy; // finger movement on screen, y down
        int direction;
    } cases[] = {
        {"up", 0, -far, 0},         {"right", far, 0, 2},        {"left", -far, 0, 5},     {"down", 0, far, 3},
        {"up-right", far, -far, 1}, {"down-left", -far, far, 4}, {"too short", 2, -3, -1},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        int direction = hud->setSwipeLine(100, 200, 100 + c.dx, 200 + c.dy);
        EXPECT_EQ(direction, c.direction);
        EXPECT_EQ(hud->swipeLine->isVisible(), c.direction >= 0);
        EXPECT_EQ(hud->swipeStart->isVisible(), c.direction >= 0);
        hud->clearSwipeLine();
    }
    // The start marker is centred on the start point (stage y up).
    hud->setSwipeLine(100, 200, 100, 200 - far);
    float half = static_cast<float>(HUD::imageScale * HUD::swipeStartSize / 2);
    EXPECT_FLOAT_EQ(hud->swipeStart->getX(), 100 - half);
    EXPECT_FLOAT_EQ(hud->swipeStart->getY(), 320 - 200 - half);
    EXPECT_FALSE(hud->swipeLine->isVisible() && hud->setSwipeLine(100, 200, 101, 201) >= 0);
    EXPECT_FALSE(hud->swipeLine->isVisible());
}

TEST_F(HUDInputTest, Fades) {
    hud->fadeInWorld();
    EXPECT_TRUE(hud->fadeWorldQuad->isVisible());
    EXPECT_EQ(hud->fadeWorldQuad->getColor().a, 1);
    fixture.run(0.45f);
    EXPECT_FALSE(hud->fadeWorldQuad->isVisible());
    int done = 0;
    hud->fadeOutWorld([&] { done++; });
    fixture.run(0.2f);
    hud->fadeOutWorld([&] { done++; }, 0.4f); // restarts from alpha 0
    EXPECT_EQ(hud->fadeWorldQuad->getColor().a, 0);
    fixture.run(0.45f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(hud->fadeWorldQuad->isVisible());
    EXPECT_FLOAT_EQ(hud->fadeWorldQuad->getColor().a, 1);
    hud->fadeInGameScreen();
    EXPECT_FALSE(hud->fadeWorldQuad->isVisible());
    fixture.run(0.25f);
    EXPECT_FALSE(hud->fadeScreenQuad->isVisible());
    hud->fadeOutGameScreen([&] { done++; });
    fixture.run(0.1f);
    hud->clearFadeActions();
    float alpha = hud->fadeScreenQuad->getColor().a;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    fixture.run(0.3f);
    EXPECT_EQ(hud->fadeScreenQuad->getColor().a, alpha);
    EXPECT_EQ(done, 1);
}

TEST_F(HUDInputTest, ActionBarButtonsAndStatus) {
    auto &inspect = static_cast<BaseMenu::PixelButton &>(*hud->inspectButton);
    auto tapOn = [&](vuz::Actor &actor) { fixture.tapOn(actor); };
    fixture.player->inspect = vuz::make<test::FakeAbility>();
    tapOn(inspect);
    EXPECT_EQ(fixture.player->targeting, fixture.player->inspect.get());
    EXPECT_EQ(fixture.mode->codes, (std::vector<int32_t>{2006}));
    EXPECT_EQ(inspect.image->getDrawable(), HUD::cancelDrawable);
    tapOn(inspect);
    EXPECT_EQ(fixture.player->targeting, nullptr);
    EXPECT_EQ(inspect.image->getDrawable(), HUD::inspectDrawable);
    hud->updateWarning();
    EXPECT_FALSE(hud->warnButton->isVisible());
    fixture.mode->warning = menu(true);
    hud->updateWarning();
    EXPECT_TRUE(hud->warnButton->isVisible());
    tapOn(*hud->warnButton);
    EXPECT_TRUE(hud->gameMenuVisible);
    hud->updateStatus();
    EXPECT_EQ(hud->statusLabel->getText().toString(), "mode status");
    fixture.player->status = "standing";
    hud->updateStatus();
    EXPECT_EQ(hud->statusLabel->getText().toString(), "standing");
    fixture.base.world->player = nullptr;
    hud->updateStatus();
    EXPECT_EQ(hud->statusLabel->getText().toString(), "");
    hud->updateFPSLabel();
    EXPECT_EQ(hud->fpsLabel->getText().toString(), "FPS: 60");
}

TEST_F(HUDInputTest, ResourceBarRebuildsAndDetaches) {
    auto health = vuz::make<Resource>("health", 2, 3, vuz::Color::RED);
    auto skulls = vuz::make<Resource>("skull", 1, 3, vuz::Color::WHITE);
    hud->setResourceBar({health, skulls});
    ASSERT_EQ(hud->resourceBar->getCells().size, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<ImageStat>(hud->resourceMap[1].second)->flipY);
    EXPECT_FALSE(std::dynamic_pointer_cast<ImageStat>(hud->resourceMap[0].second)->flipY);
    hud->setResourceBar({});
    EXPECT_EQ(hud->resourceBar->getCells().size, 0);
    EXPECT_TRUE(health->stats.empty());
    EXPECT_TRUE(skulls->stats.empty());
}

// A display built again for a new window size takes over every item that names one of its slots: one in its slot,
// and one away from it (a spear thrown keeps naming the spear's slot, where its prayer marks go). A display dropped
// leaves no item naming its slots, and no widget of a resource telling them of changes.
TEST(HUDRebuildTest, NoItemNamesASlotOfADisplayGone) {
    test::HudFixture fixture;
    HUD &first = fixture.build();
    auto skulls = vuz::make<Resource>("skull", 1, 2, vuz::Color::WHITE);
    fixture.player->shield = fixture.item("buckler");
    fixture.player->sandals = fixture.item("boots");
    fixture.player->spear = fixture.item("spear", skulls);
    first.updateInventory(fixture.player.get());
    // The spear thrown: out of its slot, its resource's widget kept by the resource bar.
    fixture.player->spear->removeFromSlot();
    first.setResourceBar({skulls});
    std::array<Item *, 3> items{fixture.player->shield.get(), fixture.player->sandals.get(),
                                fixture.player->spear.get()};

    HUD::rebuild(&fixture.base.game);
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->slot, HUD::itemSlots[i].get());
    }
    EXPECT_TRUE(HUD::itemSlots[2]->isEmpty());
    EXPECT_FALSE(HUD::itemSlots[0]->isEmpty());

    // A resource keeps a widget of a slot beyond the display (bound again while the bar is rebuilt elsewhere).
    auto kept = skulls->getStat();
    HUD::itemSlots[0]->setStat(kept);
    HUD::create(&fixture.base.game);
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->slot, nullptr);
    }
    EXPECT_EQ(kept->slot, nullptr);
    skulls->setValue(2);
}

TEST_F(HUDInputTest, TapHintFollowsItsSlot) {
    EXPECT_FALSE(hud->hasTappy());
    hud->slotsTable->validate();
    hud->setSlotTappy(2);
    EXPECT_TRUE(hud->hasTappy());
    EXPECT_TRUE(hud->slotTappy->isVisible());
    auto &slot = *HUD::itemSlots[2];
    EXPECT_FLOAT_EQ(hud->slotTappy->getX(), slot.getCentreX() - hud->slotTappy->getWidth() / 2);
    EXPECT_FLOAT_EQ(hud->slotOutlineImage->getX(), slot.getX());
    EXPECT_FLOAT_EQ(hud->slotOutlineImage->getWidth(), slot.getWidth());
    hud->resize(256, 320);
    EXPECT_TRUE(hud->slotTappy->isVisible());
    hud->clearSlotTappy();
    EXPECT_FALSE(hud->slotTappy->isVisible());
    EXPECT_FALSE(hud->slotOutlineImage->isVisible());
}

} // namespace
} // namespace zerel
