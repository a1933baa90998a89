// The game in the windows a player gives it, from the least size to a maximized one on a large desktop, in both
// arts: the main menu shows every button whole where a tap reaches it, the board's tiles lie clear of the HUD, and
// the status line's prompts cover none of the tiles they ask the player to tap, in the languages whose prompts
// run longest. Played through the launcher, headless, in a window opened at each size; and the built game in a
// real X11 window on a 1920 x 1080 desktop with a window manager (Xvfb and openbox), maximized by the player's
// double-click on its title bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/WorldCamera.h"
#include "engine/ability/Ability.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/ModeTypes.h"
#include "game/screens/OptionsScreen.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/GameProcess.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/Preferences.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"

namespace vuz {
namespace {

struct FitSize {
    const char *name;
    int width, height;
};

std::ostream &operator<<(std::ostream &out, const FitSize &size) {
    return out << size.width << "x" << size.height;
}

platform::SimulatedDevice fitWindow(const FitSize &size) {
    platform::SimulatedDevice device;
    device.width = size.width;
    device.height = size.height;
    return device;
}

// An actor's box on its stage.
Rectangle boxOnStage(Actor &actor) {
    Vector2 low(0, 0), high(actor.getWidth(), actor.getHeight());
    actor.localToStageCoordinates(low);
    actor.localToStageCoordinates(high);
    return Rectangle(low.x, low.y, high.x - low.x, high.y - low.y);
}

bool liesInside(const Rectangle &inner, const Rectangle &outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

bool overlaps(const Rectangle &a, const Rectangle &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where a label's lines show on its stage.
Rectangle textBox(Label &label) {
    label.validate();
    const GlyphLayout &lines = *label.getGlyphLayout();
    Rectangle box = boxOnStage(label);
    return Rectangle(box.x, box.y + (box.height - lines.height) / 2, lines.width, lines.height);
}

// What the HUD draws over the board: the slots, the resource bar's values, the action bar's buttons and the status
// line's text.
std::vector<std::pair<std::string, Rectangle>> hudPieces(zerel::HUD &hud) {
    std::vector<std::pair<std::string, Rectangle>> out{{"the slots", boxOnStage(*hud.slotsTable)}};
    for (Group *bar : {static_cast<Group *>(hud.resourceBar.get()), static_cast<Group *>(hud.actionBar.get())}) {
        auto &children = bar->getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            if (!child->isVisible() || child->getWidth() <= 0) continue;
            if (child == hud.statusLabel.get())
                out.emplace_back("the status line", textBox(*hud.statusLabel));
            else
                out.emplace_back("a piece of a bar", boxOnStage(*child));
        }
    }
    return out;
}

class WindowFit : public test::GameDriver, public ::testing::WithParamInterface<std::tuple<FitSize, bool>> {
protected:
    WindowFit() : GameDriver("offscreen", fitWindow(std::get<0>(GetParam()))) {}

    bool saTiles() const { return std::get<1>(GetParam()); }
    std::string name(const std::string &what) const {
        return "fit-" + what + "-" + std::get<0>(GetParam()).name + (saTiles() ? "" : "-classic");
    }

    void launch(const std::string &language) {
        auto prefs = IOSPreferences::open(".tavrino");
        prefs->putBoolean("doneFirstPlay", true);
        prefs->putBoolean("saTiles", saTiles());
        prefs->putString("locale", language);
        prefs->flush();
        harness().launch();
        settle();
    }

    // The picture of each tile of the board on the HUD's stage.
    std::vector<std::pair<zerel::Tile *, Rectangle>> tilePictures() {
        std::vector<std::pair<zerel::Tile *, Rectangle>> out;
        zerel::World &world = zerel::World::getNotNullInstance();
        for (auto &tile : zerel::Level::sortedTileList()) {
            if (tile->hasNullTerrain()) continue;
            Sprite &sprite = *tile->bg_char->sprite;
            Vector3 low(sprite.getX(), sprite.getY(), 0);
            Vector3 high(sprite.getX() + sprite.getWidth(), sprite.getY() + sprite.getHeight(), 0);
            world.camera->camera->project(low);
            world.camera->camera->project(high);
            out.emplace_back(tile.get(), Rectangle(low.x, low.y, high.x - low.x, high.y - low.y));
        }
        return out;
    }

    // A descent's first board, its dialogs closed.
    void embark() {
        launch("en");
        game().goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
        settle();
        ASSERT_NE(menuScreen(), nullptr);
        click(*menuScreen()->stage, zerel::MM::format("MENU_FLEECE_EMBARK"));
        frames(60);
        zerel::HUD &hud = zerel::HUD::getInstance();
        for (int shown = 0; hud.gameMenuVisible && shown < 6; shown++) {
            hud.gameMenu->hide();
            frames(20);
        }
        ASSERT_FALSE(hud.gameMenuVisible);
    }

    // With each ability of the warrior's items armed, its prompt covers none of the tiles it can be aimed at.
    void expectPromptsClearOfTargets(std::initializer_list<const char *> languages, const std::string &shot) {
        zerel::HUD &hud = zerel::HUD::getInstance();
        zerel::Player &player = *zerel::World::getNotNullInstance().player;
        for (const char *language : languages) {
            zerel::MM::INSTANCE().setLocale(language, false);
            for (auto *item : {player.shield.get(), player.sandals.get(), player.spear.get()})
                for (auto &ability : item->abilities) {
                    if (!ability->key) continue;
                    player.setTargeting(ability.get());
                    hud.updateStatus();
                    frames(3);
                    const std::string prompt = hud.statusLabel->getText().toString();
                    SCOPED_TRACE(std::string(language) + " " + prompt);
                    const Rectangle text = textBox(*hud.statusLabel);
                    std::vector<zerel::Tile *> targets;
                    for (auto &target : player.targetableTiles)
                        targets.push_back(target.get());
                    EXPECT_FALSE(targets.empty());
                    for (auto &[tile, picture] : tilePictures()) {
                        if (std::find(targets.begin(), targets.end(), tile) == targets.end()) continue;
                        EXPECT_FALSE(overlaps(picture, text))
                            << tile->r << "," << tile->s << " " << picture.toString() << " under " << text.toString();
                    }
                    if (*ability->key == "THROW") screenshot(name(shot + "-" + language));
                    player.clearTargeting();
                }
        }
    }
};

// The warrior moved to the free walkable tile nearest the board's top-left corner, under the status line at the
// least size: the prompts there, four and five lines long at the line's own size, still cover none of his targets.
class WindowFitCorner : public WindowFit {};

TEST_P(WindowFitCorner, PromptsClearTheTargetsOfAWarriorAtTheTopLeft) {
    ASSERT_NO_FATAL_FAILURE(embark());
    zerel::Player &player = *zerel::World::getNotNullInstance().player;
    const float top = static_cast<float>(zerel::HUD::getInstance().stage->getHeight());
    zerel::Tile *corner = nullptr;
    float nearest = 0;
    for (auto &[tile, picture] : tilePictures()) {
        if (!tile->entities.empty() || !tile->isWalkable() || tile->hasExit()) continue;
        float away = picture.x + (top - (picture.y + picture.height));
        if (corner == nullptr || away < nearest) {
            corner = tile;
            nearest = away;
        }
    }
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(player.setAndMoveToTile(corner));
    frames(3);
    expectPromptsClearOfTargets({"en", "ru"}, "corner");
}

// Every button of the main menu lies whole inside the window and the menu's view, and a tap at its middle reaches
// it; in the languages with the longest labels.
TEST_P(WindowFit, TheMainMenuShowsEveryButtonWhole) {
    launch("en");
    for (const char *language : {"en", "ru", "pt_BR"}) {
        SCOPED_TRACE(language);
        zerel::MM::INSTANCE().setLocale(language, false);
        game().switchScreen(make<zerel::MainMenuScreen>(&game()), true);
        settle();
        auto *menu = screen<zerel::MainMenuScreen>();
        ASSERT_NE(menu, nullptr);
        Stage &stage = *menu->stage;
        const Rectangle window(0, 0, stage.getWidth(), stage.getHeight());
        const Rectangle view = boxOnStage(*menu->menu->scroll);
        for (const char *key : {"MENU_MAIN_TUTORIAL", "MENU_MAIN_FLEECE", "MENU_MAIN_CHALLENGE", "MENU_ACH_TITLE",
                                "MENU_OPTIONS_TITLE"}) {
            SCOPED_TRACE(key);
            Actor *button = find(stage.getRoot(), zerel::MM::format(key));
            ASSERT_NE(button, nullptr);
            Rectangle box = boxOnStage(*button);
            EXPECT_TRUE(liesInside(box, window)) << box.toString() << " in " << window.toString();
            EXPECT_TRUE(liesInside(box, view)) << box.toString() << " in " << view.toString();
            Actor *hit = stage.hit(box.x + box.width / 2, box.y + box.height / 2, true);
            while (hit != nullptr && hit != button)
                hit = hit->getParent();
            EXPECT_EQ(hit, button) << "a tap at its middle misses it";
        }
        screenshot(name(std::string("main-menu-") + language));
    }
}

// On a descent's first board: no tile's picture lies under what the HUD draws over the board, the pause menu shows
// every button whole; then with each ability of the warrior's items armed, its prompt covers none of the tiles it
// can be aimed at.
TEST_P(WindowFit, TheBoardAndItsTargetsLieClearOfTheHUD) {
    ASSERT_NO_FATAL_FAILURE(embark());
    zerel::HUD &hud = zerel::HUD::getInstance();
    screenshot(name("board"));
    for (auto &[tile, picture] : tilePictures())
        for (auto &[piece, box] : hudPieces(hud))
            EXPECT_FALSE(overlaps(picture, box)) << tile->r << "," << tile->s << " " << picture.toString() << " under "
                                                 << piece << " " << box.toString();

    // The pause menu shows every button whole.
    zerel::World::getNotNullInstance().mode->showPauseMenu();
    frames(20);
    ASSERT_TRUE(hud.gameMenuVisible);
    const Rectangle window(0, 0, hud.stage->getWidth(), hud.stage->getHeight());
    std::function<void(Group &)> walk = [&](Group &group) {
        auto &children = group.getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            if (!child->isVisible()) continue;
            if (auto *button = dynamic_cast<TextButton *>(child)) {
                Rectangle box = boxOnStage(*button);
                EXPECT_TRUE(liesInside(box, window))
                    << button->getLabel()->getText().toString() << " " << box.toString() << " in " << window.toString();
            } else if (auto *inner = dynamic_cast<Group *>(child)) {
                walk(*inner);
            }
        }
    };
    walk(*hud.gameMenu);
    screenshot(name("paused"));
    hud.gameMenu->hide();
    frames(20);

    expectPromptsClearOfTargets({"en", "ru", "pt_BR"}, "prompt");
}

namespace window = test::desktopwindow;
using namespace std::chrono_literals;

// Loaded machines and the sanitizer build start the game slowly.
constexpr auto MAXIMIZED_LAUNCH_WAIT = 120s;

class MaximizedWindow : public test::GameDriver, public ::testing::WithParamInterface<bool> {
protected:
    bool saTiles() const { return GetParam(); }

    // The game started for a returning player in the art, on the desktop; its window once it shows a menu.
    unsigned long start(test::GameProcess &game) {
        std::filesystem::create_directories(game.libraryFolder());
        std::ofstream(game.libraryFolder() / ".tavrino.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>doneFirstPlay</key><true/><key>saTiles</key>" << (saTiles() ? "<true/>" : "<false/>")
            << "</dict></plist>\n";
        EXPECT_TRUE(game.start());
        unsigned long shown = 0;
        for (auto deadline = std::chrono::steady_clock::now() + MAXIMIZED_LAUNCH_WAIT;
             shown == 0 && game.running() && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(20ms))
            shown = window::windowOfProcess(game.pid());
        if (shown != 0) settled(shown);
        return shown;
    }

    // What the window shows once it draws more than a blank and stays the same for a while (a menu faded in, no
    // frame on its way).
    static window::Picture settled(unsigned long shown) {
        window::Picture last = window::capture(shown);
        int same = 0;
        auto drawn = [](const window::Picture &picture) {
            std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
            return colours.size() >= 4;
        };
        for (auto deadline = std::chrono::steady_clock::now() + MAXIMIZED_LAUNCH_WAIT;
             same < 40 && std::chrono::steady_clock::now() < deadline;) {
            std::this_thread::sleep_for(20ms);
            window::Picture again = window::capture(shown);
            same = drawn(again) && window::differing(again, last) == 0 ? same + 1 : 0;
            last = std::move(again);
        }
        return last;
    }

    // The main menu, then what a click at that window point opens.
    struct Shown {
        window::Picture menu, clicked;
    };
    static Shown clickedAt(test::GameProcess &game, unsigned long shown, const Vector2 &point) {
        Shown seen;
        seen.menu = settled(shown);
        EXPECT_TRUE(window::clickAt(shown, static_cast<int>(point.x), static_cast<int>(point.y)));
        std::this_thread::sleep_for(500ms);
        seen.clicked = settled(shown);
        game.terminate();
        EXPECT_EQ(game.wait(60s), 0) << game.output();
        return seen;
    }
};

// Maximized by a double-click on its title bar, the window shows the main menu as a window opened at that size
// does, every button whole, and a click on the middle of Options, where a window opened at that size shows it,
// opens the options there as here.
TEST_P(MaximizedWindow, ShowsTheMainMenuWholeAsAWindowOpenedAtThatSize) {
    if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    test::VirtualDisplay desktop(1920, 1080);
    ASSERT_TRUE(desktop.up()) << "Xvfb did not start";
    if (!desktop.managed()) GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
    if (!window::canAskSize()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    test::GameProcess::Options options;
    options.display = desktop.display();
    test::GameProcess maximized(options);
    unsigned long shown = start(maximized);
    ASSERT_NE(shown, 0u) << maximized.output();
    int width = 0, height = 0;
    ASSERT_TRUE(window::windowSize(shown, width, height));
    const int opened = width;
    ASSERT_TRUE(window::doubleClickTitleBar(shown));
    for (auto deadline = std::chrono::steady_clock::now() + 20s;
         width == opened && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms))
        window::windowSize(shown, width, height);
    ASSERT_EQ(width, 1920) << "the window manager maximized the window";

    // Where a window opened at that size shows the buttons: each whole, its middle a tap reaches; Options there
    // opens the options.
    platform::SimulatedDevice device;
    device.width = width;
    device.height = height;
    platform::SimulatedDevice::use(device);
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->putBoolean("saTiles", saTiles());
    prefs->flush();
    harness().launch();
    settle();
    auto *front = screen<zerel::MainMenuScreen>();
    ASSERT_NE(front, nullptr);
    Stage &stage = *front->stage;
    const Rectangle whole(0, 0, stage.getWidth(), stage.getHeight()), view = boxOnStage(*front->menu->scroll);
    Vector2 middle(0, 0);
    for (const char *key :
         {"MENU_MAIN_TUTORIAL", "MENU_MAIN_FLEECE", "MENU_MAIN_CHALLENGE", "MENU_ACH_TITLE", "MENU_OPTIONS_TITLE"}) {
        Actor *button = find(stage.getRoot(), zerel::MM::format(key));
        ASSERT_NE(button, nullptr) << key;
        Rectangle box = boxOnStage(*button);
        ASSERT_TRUE(liesInside(box, whole) && liesInside(box, view)) << key << " " << box.toString();
        middle.set(box.x + box.width / 2, box.y + box.height / 2);
    }
    stage.stageToScreenCoordinates(middle);
    clickAt(static_cast<int>(middle.x), static_cast<int>(middle.y));
    settle();
    ASSERT_NE(screen<zerel::OptionsScreen>(), nullptr) << "the click opens the options";

    Shown resized = clickedAt(maximized, shown, middle);
    // A window opened at the maximized size, on a desktop with room for it and its title bar.
    test::VirtualDisplay roomy(width + 200, height + 200);
    ASSERT_TRUE(roomy.up() && roomy.managed());
    options.display = roomy.display();
    options.environment = {{"ZEREL_DEVICE", "x86_64:" + std::to_string(width) + "x" + std::to_string(height)}};
    test::GameProcess fresh(options);
    unsigned long other = start(fresh);
    ASSERT_NE(other, 0u) << fresh.output();
    Shown expected = clickedAt(fresh, other, middle);
    for (auto [what, seen, wanted] : {std::tuple{"the main menu", &resized.menu, &expected.menu},
                                      std::tuple{"the options", &resized.clicked, &expected.clicked}}) {
        SCOPED_TRACE(what);
        ASSERT_EQ(seen->width, width);
        ASSERT_EQ(seen->height, height);
        ASSERT_EQ(wanted->width, width);
        ASSERT_EQ(wanted->height, height);
        EXPECT_EQ(window::differing(*seen, *wanted), 0u)
            << "of " << seen->pixels.size() << " pixels differ from a window opened at the size";
    }
    EXPECT_NE(window::differing(resized.menu, resized.clicked), 0u) << "the click changed the screen";
}

INSTANTIATE_TEST_SUITE_P(Arts, MaximizedWindow, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "NewArt" : "Classic");
});

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFit,
                         ::testing::Combine(::testing::Values(FitSize{"Least", 264, 440}, FitSize{"Default", 343, 743},
                                                              FitSize{"Wide", 1280, 720}, FitSize{"Desktop", 1400, 900},
                                                              FitSize{"Large", 1600, 900},
                                                              FitSize{"Maximized", 1920, 1040}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<FitSize, bool>> &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "" : "Classic");
                         });

INSTANTIATE_TEST_SUITE_P(Least, WindowFitCorner,
                         ::testing::Combine(::testing::Values(FitSize{"Least", 264, 440}), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<FitSize, bool>> &info) {
                             return std::get<1>(info.param) ? "NewArt" : "Classic";
                         });

} // namespace
} // namespace vuz
