// A window resized by the player lays the game out by its last size alone, whatever sizes it went through on the
// way: the first lesson's board under the window's points, its hand, the HUD and its open welcome dialog, the
// pause menu and the HUD under it, and the main menu, each as a window opened at that size shows them (every
// visible actor's place and size, and how each text breaks into lines); the board's pixels, also after a step
// of the warrior that the resize came in the middle of. Played through the launcher, headless; the sizes reach
// the game as the desktop's do, as size events of the SDL window.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/WorldCamera.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/Graphics.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

namespace desktop = test::desktop;

struct Size {
    int width, height;
};

// Opened at the first size, then resized to each of the others in turn.
struct Path {
    const char *name;
    std::vector<Size> sizes;
};

std::ostream &operator<<(std::ostream &out, const Path &path) {
    return out << path.name;
}

// What the player sees, in window terms.
struct Layout {
    // The tile under each sampled window point ("r,s", or "-" for none).
    std::vector<std::string> tiles;
    // The hand's picture on the window and the tile it points at.
    std::string hand;
    // Every visible actor of the stage shown over the board or of the menu screen, with its place and size, and
    // for a text its lines and the size they take.
    std::vector<std::string> actors;
};

class ResizeLayout : public test::GameDriver, public ::testing::WithParamInterface<Path> {
protected:
    // The game launched on fresh files in a window of the path's first size (the first lesson, or for a
    // returning player the main menu), then what the player does first, then resized along the path, a few
    // frames apart or (as a window manager sends them while a window is dragged) all in one frame.
    void play(const std::vector<Size> &sizes, bool lesson, const std::function<void()> &first = {},
              int framesApart = 5) {
        auto open = [&] {
            platform::SimulatedDevice device;
            device.width = sizes.front().width;
            device.height = sizes.front().height;
            platform::SimulatedDevice::use(device);
            if (lesson) return;
            auto prefs = IOSPreferences::open(".tavrino");
            prefs->putBoolean("doneFirstPlay", true);
            prefs->flush();
        };
        launchFresh(open);
        frames(40);
        if (first) first();
        for (size_t i = 1; i < sizes.size(); i++) {
            resizeWindow(sizes[i].width, sizes[i].height);
            frames(framesApart);
        }
        frames(5);
    }

    // The board's tile under every eighth window point, the hand, and the actors of the HUD's stage.
    Layout board() {
        Layout out;
        zerel::World &world = zerel::World::getNotNullInstance();
        IOSGraphics &graphics = harness().graphics();
        for (int y = 0; y < graphics.getHeight(); y += 8)
            for (int x = 0; x < graphics.getWidth(); x += 8) {
                Ref<zerel::Tile> tile =
                    world.camera->getTileAtScreen(static_cast<float>(x), static_cast<float>(y), true);
                out.tiles.push_back(tile ? std::to_string(tile->r) + "," + std::to_string(tile->s) : "-");
            }
        zerel::Player *player = world.player.get();
        if (player != nullptr && player->tutorialTargetTile != nullptr) {
            Sprite &sprite = *zerel::Player::tappySprite->sprite;
            Vector3 low(sprite.getX(), sprite.getY(), 0);
            Vector3 high(sprite.getX() + sprite.getWidth(), sprite.getY() + sprite.getHeight(), 0);
            world.camera->camera->project(low);
            world.camera->camera->project(high);
            std::ostringstream text;
            text << "on " << player->tutorialTargetTile->r << "," << player->tutorialTargetTile->s << " from " << low.x
                 << "," << low.y << " to " << high.x << "," << high.y;
            out.hand = text.str();
        }
        out.actors = actors(*zerel::HUD::getInstance().stage);
        return out;
    }

    Layout mainMenu() {
        Layout out;
        if (auto *menu = screen<zerel::MainMenuScreen>()) out.actors = actors(*menu->stage);
        return out;
    }

    static std::vector<std::string> actors(Stage &stage) {
        std::vector<std::string> out;
        std::function<void(Group &, const std::string &)> walk = [&](Group &group, const std::string &path) {
            auto &children = group.getChildren();
            for (int32_t i = 0; i < children.size; i++) {
                Actor *child = children.get(i).get();
                if (!child->isVisible()) continue;
                Vector2 corner(0, 0);
                child->localToStageCoordinates(corner);
                std::ostringstream text;
                std::string here = path + "/" + std::to_string(i);
                text << here << " at " << corner.x << "," << corner.y << " " << child->getWidth() << "x"
                     << child->getHeight();
                if (auto *label = dynamic_cast<Label *>(child)) {
                    label->validate();
                    const GlyphLayout &layout = *label->getGlyphLayout();
                    std::set<float> lines;
                    for (const Ref<GlyphLayout::GlyphRun> &run : layout.runs)
                        lines.insert(run->y);
                    text << " text in " << lines.size() << " lines of " << layout.width << "x" << layout.height;
                }
                out.push_back(text.str());
                if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner, here);
            }
        };
        walk(stage.getRoot(), "");
        return out;
    }

    std::string name(const std::string &what) { return "resize-" + what + "-" + GetParam().name; }

    void closeWelcome() {
        click(*zerel::HUD::getInstance().stage, zerel::MM::format("MENU_MISC_OK"));
        frames(40);
    }

    // The welcome closed, the warrior is sent to the tile the lesson's hand shows, then the window goes through
    // the other sizes (each two frames after the last; or, with resize false, the same frames go by at the
    // size it opened at) while he walks, until the step under way ends.
    void walkWhileResized(const std::vector<Size> &sizes, bool resize) {
        play({resize ? sizes.front() : sizes.back()}, true, [&] { closeWelcome(); });
        zerel::World &world = zerel::World::getNotNullInstance();
        zerel::Tile *target = world.player->tutorialTargetTile;
        int x = 0, y = 0;
        ASSERT_TRUE(target != nullptr && tilePoint(zerel::HUD::getInstance(), *target, x, y));
        clickAt(x, y);
        frames(2);
        ASSERT_TRUE(world.player->isTweening()) << "the warrior walks";
        for (size_t i = 1; i < sizes.size(); i++) {
            if (resize) resizeWindow(sizes[i].width, sizes[i].height);
            frames(2);
        }
        ASSERT_TRUE(world.player->isTweening()) << "the sizes came during one step";
        for (int i = 0; i < 60 && world.player->isTweening(); i++)
            frames(1);
    }

    // The board as the last frame drew it, every animation made still first (see stillFrame).
    std::vector<uint8_t> stillBoard(const std::string &what) {
        stillFrame();
        screenshot(name(what));
        return pixels();
    }
};

void expectSameBoard(const Layout &seen, const Layout &expected) {
    ASSERT_EQ(seen.tiles.size(), expected.tiles.size());
    size_t differing = 0;
    for (size_t i = 0; i < seen.tiles.size(); i++)
        differing += seen.tiles[i] != expected.tiles[i];
    EXPECT_EQ(differing, 0u) << "of " << seen.tiles.size() << " window points show another tile";
    EXPECT_NE(seen.hand, "");
    EXPECT_EQ(seen.hand, expected.hand);
}

void expectSamePixels(const std::vector<uint8_t> &seen, const std::vector<uint8_t> &expected) {
    ASSERT_EQ(seen.size(), expected.size());
    size_t differing = 0;
    for (size_t i = 0; i < seen.size(); i += 4)
        differing += !std::equal(&seen[i], &seen[i] + 4, &expected[i]);
    EXPECT_EQ(differing, 0u) << "of " << seen.size() / 4 << " pixels differ from a window opened at the size";
}

// Every entity on a tile stands on its tile's place.
void expectActorsOnTheirTiles() {
    zerel::Entity::M.each([](const Ref<zerel::Entity> &entity) {
        zerel::Tile *tile = entity->getTile();
        // Carried things name their bearer's tile but lie in the HUD's slots.
        if (tile == nullptr || !entity->graphic ||
            std::find(tile->entities.begin(), tile->entities.end(), entity) == tile->entities.end())
            return;
        EXPECT_FALSE(entity->isTweening()) << entity->key;
        EXPECT_EQ(entity->graphic->x, tile->getX()) << entity->key;
        EXPECT_EQ(entity->graphic->y, tile->getY()) << entity->key;
    });
}

// The board and the actors on the HUD's stage, as the named way of reaching the size shows them.
void expectSameLayout(const std::string &way, const Layout &seen, const Layout &expected) {
    SCOPED_TRACE(way);
    expectSameBoard(seen, expected);
    EXPECT_EQ(seen.actors, expected.actors);
}

TEST_P(ResizeLayout, TheFirstLessonShowsAsWhenResizedStraightToTheLastSize) {
    const std::vector<Size> &sizes = GetParam().sizes;
    play(sizes, true);
    ASSERT_TRUE(zerel::HUD::getInstance().gameMenuVisible) << "the lesson's welcome";
    Layout detour = board();
    screenshot(name("lesson"));
    play({sizes.front(), sizes.back()}, true);
    Layout straight = board();
    screenshot(name("lesson-straight"));
    play({sizes.back()}, true);
    Layout opened = board();
    screenshot(name("lesson-opened"));
    expectSameLayout("resized straight there", detour, straight);
    expectSameLayout("opened there", detour, opened);
}

// The player pauses the first lesson (the welcome closed), resizes the window with the pause menu up and then
// resumes; the sizes come a few frames apart, or all in one frame.
TEST_P(ResizeLayout, ThePausedLessonShowsAsInAWindowOpenedAtTheLastSize) {
    const std::vector<Size> &sizes = GetParam().sizes;
    auto pause = [&] {
        zerel::HUD &hud = zerel::HUD::getInstance();
        click(*hud.stage, zerel::MM::format("MENU_MISC_OK"));
        frames(40);
        // The menu button ends the action bar.
        auto &bar = hud.actionBar->getChildren();
        click(*hud.stage, *bar.get(bar.size - 1));
        frames(40);
    };
    auto resume = [&] {
        zerel::HUD &hud = zerel::HUD::getInstance();
        ASSERT_TRUE(hud.gameMenuVisible) << "the pause menu";
        click(*hud.stage, zerel::MM::format("MENU_PAUSE_RESUME"));
        frames(40);
        EXPECT_FALSE(zerel::HUD::getInstance().gameMenuVisible);
    };
    play(sizes, true, pause);
    Layout paused = board();
    screenshot(name("paused"));
    resume();
    Layout resumed = board();
    play(sizes, true, pause, 0);
    Layout pausedAtOnce = board();
    resume();
    Layout resumedAtOnce = board();
    play({sizes.back()}, true, pause);
    Layout pausedOpened = board();
    screenshot(name("paused-opened"));
    resume();
    Layout resumedOpened = board();
    expectSameLayout("paused", paused, pausedOpened);
    expectSameLayout("resumed", resumed, resumedOpened);
    expectSameLayout("paused, sizes in one frame", pausedAtOnce, pausedOpened);
    expectSameLayout("resumed, sizes in one frame", resumedAtOnce, resumedOpened);
}

TEST_P(ResizeLayout, TheMainMenuShowsAsWhenResizedStraightToTheLastSize) {
    const std::vector<Size> &sizes = GetParam().sizes;
    play(sizes, false);
    Layout detour = mainMenu();
    play({sizes.front(), sizes.back()}, false);
    Layout straight = mainMenu();
    play({sizes.back()}, false);
    Layout opened = mainMenu();
    EXPECT_NE(detour.actors, std::vector<std::string>{});
    EXPECT_EQ(detour.actors, straight.actors);
    EXPECT_EQ(detour.actors, opened.actors);
}

// The first lesson's board once its welcome is closed, resized through the sizes: drawn pixel for pixel as in a
// window opened at the last size (the tiles, their art and its size, the warrior and the hand).
TEST_P(ResizeLayout, TheBoardIsDrawnAsInAWindowOpenedAtTheLastSize) {
    const std::vector<Size> &sizes = GetParam().sizes;
    play(sizes, true, [&] { closeWelcome(); });
    std::vector<uint8_t> resized = stillBoard("board");
    play({sizes.back()}, true, [&] { closeWelcome(); });
    std::vector<uint8_t> opened = stillBoard("board-opened");
    expectSamePixels(resized, opened);
}

// The window is resized while the warrior walks to the next tile: once the step is over he and everything else
// stand on their tiles, drawn as in a window opened at the last size where he took the same step.
TEST_P(ResizeLayout, AStepUnderWayEndsOnItsTileAsInAWindowOpenedAtTheLastSize) {
    const std::vector<Size> &sizes = GetParam().sizes;
    walkWhileResized(sizes, true);
    expectActorsOnTheirTiles();
    std::vector<uint8_t> resized = stillBoard("step");
    walkWhileResized(sizes, false);
    std::vector<uint8_t> opened = stillBoard("step-opened");
    expectSamePixels(resized, opened);
}

class BoardFit : public test::GameDriver {};

// At every size the window can take, down to its least, the whole board shows: every tile's picture lies inside the
// window, at the largest zoom and tile size that keep it there.
TEST_F(BoardFit, TheWholeBoardShowsAtEverySize) {
    platform::SimulatedDevice device;
    platform::SimulatedDevice::use(device);
    harness().launch();
    frames(40);
    struct Fit {
        Size size;
        int32_t zoom;
        bool large;
    };
    // The sizes where the larger zoom or tiles would cross a side and those just wide enough for them.
    const Fit fits[] = {{{264, 440}, 1, false},   {{264, 520}, 1, false},  {{280, 600}, 1, false},
                        {{296, 700}, 1, false},   {{297, 700}, 1, true},   {{319, 700}, 1, true},
                        {{390, 844}, 1, true},    {{479, 1000}, 1, true},  {{480, 1000}, 2, false},
                        {{593, 1000}, 2, false},  {{594, 1000}, 2, true},  {{700, 440}, 1, true},
                        {{720, 1280}, 3, false},  {{721, 1300}, 3, false}, {{1000, 700}, 1, true},
                        {{2000, 1200}, 3, false}, {{264, 844}, 1, false}};
    for (const Fit &fit : fits) {
        const Size &size = fit.size;
        resizeWindow(size.width, size.height);
        frames(5);
        ASSERT_EQ(Vuz::graphics->getWidth(), size.width);
        EXPECT_EQ(zerel::HUD::imageScale, fit.zoom) << size.width << "x" << size.height;
        EXPECT_EQ(zerel::Tile::large, fit.large) << size.width << "x" << size.height;
        zerel::World &world = zerel::World::getNotNullInstance();
        float left = 1e9f, right = -1e9f;
        for (auto &tile : zerel::Level::sortedTileList()) {
            if (tile->hasNullTerrain()) continue;
            Sprite &sprite = *tile->bg_char->sprite;
            Vector3 low(sprite.getX(), sprite.getY(), 0), high(sprite.getX() + sprite.getWidth(), sprite.getY(), 0);
            world.camera->camera->project(low);
            world.camera->camera->project(high);
            left = std::min(left, low.x);
            right = std::max(right, high.x);
        }
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        // The board is centred to half a pixel.
        EXPECT_GE(left, -0.5f);
        EXPECT_LE(right, size.width + 0.5f);
    }
}

// A challenge of the player's, on the board.
class ResizedChallenge : public test::GameDriver {
protected:
    // The spear's slot tapped, then an empty tile it can reach (twice, where the game asks to confirm).
    void throwSpear() {
        zerel::World &world = zerel::World::getNotNullInstance();
        zerel::Player &player = *world.player;
        zerel::HUD &hud = zerel::HUD::getInstance();
        click(*hud.stage, *zerel::HUD::itemSlots[2]);
        frames(2);
        ASSERT_NE(player.targeting, nullptr) << "the throw is armed";
        int x = 0, y = 0;
        zerel::Tile *target = nullptr;
        for (auto &tile : player.targetableTiles)
            if (tile->entities.empty() && !tile->getBlocker() && tilePoint(hud, *tile, x, y)) {
                target = tile.get();
                break;
            }
        ASSERT_NE(target, nullptr) << "no empty tile in reach";
        for (int taps = 0; taps < 2 && player.targeting; taps++)
            clickAt(x, y);
        for (int i = 0; i < 120 && world.getState() != zerel::World::TurnState::WAITING_FOR_PLAYER; i++)
            frames(1);
        frames(10);
        ASSERT_TRUE(target->hasSpear()) << "the spear lies on the tile";
    }
};

// The spear thrown onto an empty tile, the window resized, then the prayer marks switched from the pause menu's
// options: the marks go to the slots of the display the resize built. Under the sanitizers a slot of the display
// the resize let go, still used, ends the run with a report.
TEST_F(ResizedChallenge, PrayerMarksSwitchedAfterAResizeWithTheSpearOnTheFloor) {
    launchThroughMenus({});
    beginChallenge(2);
    throwSpear();
    zerel::Item *spear = zerel::World::getNotNullInstance().player->spear.get();
    resizeWindow(700, 460);
    frames(10);
    zerel::HUD &hud = zerel::HUD::getInstance();
    ASSERT_EQ(Vuz::graphics->getWidth(), 700);
    auto &bar = hud.actionBar->getChildren();
    click(*hud.stage, *bar.get(bar.size - 1));
    frames(40);
    click(*hud.stage, zerel::MM::format("MENU_OPTIONS_TITLE"));
    settle();
    ASSERT_NE(menuScreen(), nullptr);
    bool shown = game().isShowPrayerIcons();
    click(*menuScreen()->stage, zerel::MM::format("MENU_OPTIONS_SHOW_PRAYER_ICONS"));
    frames(2);
    EXPECT_NE(game().isShowPrayerIcons(), shown);
    click(*menuScreen()->stage, zerel::MM::format("MENU_OPTIONS_SHOW_PRAYER_ICONS"));
    frames(2);
    EXPECT_EQ(spear->slot, zerel::HUD::itemSlots[2].get());
}

INSTANTIATE_TEST_SUITE_P(Paths, ResizeLayout,
                         ::testing::Values(Path{"ThroughASmallWindow", {{330, 720}, {240, 520}, {300, 650}}},
                                           Path{"HalvedThroughASmallWindow", {{600, 1000}, {240, 520}, {300, 500}}},
                                           Path{"PhoneThroughATablet", {{390, 844}, {834, 1194}, {390, 844}}},
                                           Path{"TabletThroughASmallWindow", {{834, 1194}, {240, 520}, {834, 1194}}},
                                           Path{"PhoneThroughLandscape", {{390, 844}, {844, 390}, {390, 844}}},
                                           Path{"PhoneToASmallWindow", {{390, 844}, {264, 520}}},
                                           Path{"PhoneToLandscape", {{390, 844}, {700, 460}}}),
                         [](const ::testing::TestParamInfo<Path> &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
