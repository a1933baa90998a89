// A seeded random walk through the real game, played through the launcher as a player would: taps on random
// points and on random buttons in view, the back and menu keys, window resizes between the least size and a
// large one, and the game closed (its exit path run as on a real close) and launched again on its files. After
// every relaunch the run saved at the close is the run restored, nothing lost. Under the sanitizers a fault in
// any step ends the run with a report, and leaks are reported at exit.
//
// ctest runs each seed as a test of its own (ios_launcher.soak.seed<seed>), bounded by steps: every machine walks
// the same steps, however loaded. It names the seed and the step of a failure; ZEREL_SOAK_SEED=<seed> walks that
// seed alone, printing each step.

#include <gtest/gtest.h>

// Only a sanitized build links the sanitizer's runtime; its header ships with the compiler either way.
#if defined(__SANITIZE_ADDRESS__)
#define ZEREL_SOAK_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEREL_SOAK_DEATH_CALLBACK 1
#endif
#endif
#ifdef ZEREL_SOAK_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/WorldCamera.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/UIApplication.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using WallClock = std::chrono::steady_clock;

// The seeds CI walks, each for the same number of steps and as a test of its own (tests/GraphicsTests.cmake reads
// this line); a seed taken from the environment walks alone.
constexpr uint64_t SOAK_SEEDS[] = {1, 2, 3, 4, 13, 15};
constexpr int SOAK_STEPS = 300;

// The least window and a large one, in points.
constexpr int SOAK_LEAST_WIDTH = static_cast<int>(platform::SimulatedDevice::MINIMUM_WIDTH);
constexpr int SOAK_LEAST_HEIGHT = static_cast<int>(platform::SimulatedDevice::MINIMUM_HEIGHT);
constexpr int SOAK_LARGE_WIDTH = 1280, SOAK_LARGE_HEIGHT = 1024;

const char *soakReplaySeed() {
    const char *text = std::getenv("ZEREL_SOAK_SEED");
    return text != nullptr && *text != 0 ? text : nullptr;
}

std::vector<uint64_t> soakSeeds() {
    if (const char *text = soakReplaySeed()) return {std::strtoull(text, nullptr, 10)};
    return {std::begin(SOAK_SEEDS), std::end(SOAK_SEEDS)};
}

// Where the walk is (the step under way, and the seeds walked), for a sanitizer that ends the process: a fault
// in a step, or leaks found at exit. Plain buffers, since the leak check comes after the statics are gone.
char soakPlace[160] = "";
char soakWalked[400] = "";
#ifdef ZEREL_SOAK_DEATH_CALLBACK
void tellSoakPlace() {
    if (soakPlace[0] != 0)
        std::fprintf(stderr, "%s\n", soakPlace);
    else if (soakWalked[0] != 0)
        std::fprintf(stderr, "soak: seeds walked:%s; replay one with ZEREL_SOAK_SEED=<seed>\n", soakWalked);
}
#endif

std::optional<std::string> savedRunText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tutorial's puzzle that a saved run plays ("puzzle:<ordinal>"), or none for the other ways to play.
std::optional<std::string> tutorialPuzzle(const std::string &run) {
    static const std::regex puzzle("mode:\\{class:MODE_PUZZLE,(puzzle:[0-9]+)");
    std::smatch match;
    if (!std::regex_search(run, match, puzzle)) return std::nullopt;
    return match[1].str();
}

// The run's text without its check value, and without an empty kill streak: the streak is written only once
// the warrior has the streak's passive, and a challenge writes its first save before it hands him his build
// (which a load hands him again).
std::string comparable(const std::string &run) {
    std::string body = zerel::ZerelGame::checkedBody(run);
    if (body.empty()) return run;
    for (size_t at; (at = body.find(",consec:0}")) != std::string::npos;)
        body.erase(at, std::string(",consec:0").size());
    return body;
}

class LauncherSoak : public test::GameDriver, public ::testing::WithParamInterface<uint64_t> {
protected:
    void SetUp() override {
#ifdef ZEREL_SOAK_DEATH_CALLBACK
        __sanitizer_set_death_callback(tellSoakPlace);
#endif
    }

    // The steps, by weight.
    enum class Move { BUTTON, POINT, BACK, MENU, WAIT, RESIZE, RELAUNCH };
    struct Weighted {
        Move move;
        int weight;
        const char *name;
    };
    static constexpr Weighted MOVES[] = {
        {Move::BUTTON, 40, "button"},    {Move::POINT, 24, "point"}, {Move::BACK, 8, "back"},
        {Move::MENU, 5, "menu"},         {Move::WAIT, 10, "wait"},   {Move::RESIZE, 8, "resize"},
        {Move::RELAUNCH, 5, "relaunch"},
    };
    // Buttons that lead to the game's parts the walk is to reach (its modes, the options, the embarking and the
    // pause menu's entries) are tapped more often than the others.
    static constexpr const char *LEADING[] = {
        "MENU_MAIN_TUTORIAL", "MENU_MAIN_FLEECE",  "MENU_MAIN_CHALLENGE", "MENU_OPTIONS_TITLE",
        "MENU_FLEECE_EMBARK", "MENU_PAUSE_RESUME", "MENU_CHALLENGE_NEXT", "MENU_MISC_OK",
    };
    static constexpr int LEADING_WEIGHT = 6;

    int below(int count) {
        return static_cast<int>(random_() % static_cast<uint64_t>(count));
    }
    int between(int low, int high) {
        return low + below(high - low + 1);
    }

    // A button in view (or another actor that takes taps), at its middle in window pixels, where the stage
    // finds it.
    struct Target {
        int x, y, weight;
        std::string text;
    };

    static std::string textOf(Actor &actor) {
        if (auto *label = dynamic_cast<Label *>(&actor)) return label->getText().toString();
        if (auto *group = dynamic_cast<Group *>(&actor)) {
            auto &children = group->getChildren();
            for (int32_t i = 0; i < children.size; i++)
                if (std::string text = textOf(*children.get(i)); !text.empty()) return text;
        }
        return "";
    }

    std::vector<Target> buttons(Stage &stage, const Actor *left) {
        std::vector<std::string> leading;
        for (const char *key : LEADING)
            leading.push_back(zerel::MM::format(key));
        std::vector<Target> found;
        std::function<void(Group &)> walk = [&](Group &group) {
            auto &children = group.getChildren();
            for (int32_t i = 0; i < children.size; i++) {
                Actor *child = children.get(i).get();
                if (!child->isVisible() || child == left) continue;
                // A button, or any other actor that listens for the finger (the HUD's item slots).
                auto *button = dynamic_cast<Button *>(child);
                bool tappable = button != nullptr ? !button->isDisabled() : child->getListeners().size > 0;
                if (tappable && child->isTouchable()) {
                    Vector2 point(child->getWidth() / 2, child->getHeight() / 2);
                    child->localToStageCoordinates(point);
                    Actor *hit = stage.hit(point.x, point.y, true);
                    while (hit != nullptr && hit != child)
                        hit = hit->getParent();
                    if (hit == child) {
                        stage.stageToScreenCoordinates(point);
                        std::string text = textOf(*child);
                        bool leads = std::find(leading.begin(), leading.end(), text) != leading.end();
                        found.push_back(
                            {static_cast<int>(point.x), static_cast<int>(point.y), leads ? LEADING_WEIGHT : 1, text});
                    }
                }
                if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner);
            }
        };
        walk(stage.getRoot());
        return found;
    }

    // Taps a button in view: of a view the system shows over the game, of the front-end screen, or of the HUD
    // over the board.
    std::string tapButton() {
        if (platform::SystemViewController *view = platform::SystemViewController::shown()) {
            std::vector<std::string> titles = view->content().buttons;
            if (titles.empty()) return "a system view without buttons";
            const std::string &title = titles[below(static_cast<int>(titles.size()))];
            view->tap(title);
            frames(2);
            return "system view: " + title;
        }
        Stage *stage = nullptr;
        const Actor *left = nullptr;
        if (zerel::BaseMenuScreen *menu = menuScreen()) {
            stage = menu->stage.get();
            // Going up from the main menu ends the process, as it ends the application: the walk closes the
            // game its own way instead.
            if (dynamic_cast<zerel::MainMenuScreen *>(menu)) left = backButton(*menu);
        } else if (zerel::HUD *hud = zerel::HUD::getInstanceOrNull()) {
            stage = hud->stage.get();
        }
        if (stage == nullptr) return "no stage";
        std::vector<Target> targets = buttons(*stage, left);
        int total = 0;
        for (const Target &target : targets)
            total += target.weight;
        if (total == 0) return "none, a point: " + tapPoint();
        int pick = below(total);
        for (const Target &target : targets) {
            if ((pick -= target.weight) >= 0) continue;
            clickAt(target.x, target.y);
            return "\"" + target.text + "\" at " + std::to_string(target.x) + "," + std::to_string(target.y);
        }
        return "";
    }

    // A tap anywhere in the window, or on the board on the warrior's tile or one beside it, where the fights are.
    std::string tapPoint() {
        IOSGraphics &graphics = harness().graphics();
        int x = below(std::max(1, graphics.getWidth())), y = below(std::max(1, graphics.getHeight()));
        std::string near = below(2) == 0 ? nearTheWarrior(x, y) : "";
        clickAt(x, y);
        return std::to_string(x) + "," + std::to_string(y) + near;
    }

    // The window point of the warrior's tile or of a tile beside it, when the board shows it.
    std::string nearTheWarrior(int &x, int &y) {
        if (menuScreen() != nullptr || !zerel::World::isInstanceMidGame()) return "";
        zerel::World &world = zerel::World::getNotNullInstance();
        zerel::Tile *at = world.player ? world.player->getTile() : nullptr;
        if (at == nullptr || !world.camera || !world.camera->camera) return "";
        const auto &beside = at->getNeighbours();
        int pick = below(static_cast<int>(beside.size()) + 1);
        zerel::Tile *tile = pick < static_cast<int>(beside.size()) ? beside[pick].get() : at;
        if (tile == nullptr) return "";
        Vector3 point(tile->x, tile->y, 0);
        world.camera->camera->project(point);
        // Projected points have y up; the window's go down.
        int px = static_cast<int>(point.x), py = harness().graphics().getHeight() - 1 - static_cast<int>(point.y);
        if (world.camera->getTileAtScreen(static_cast<float>(px), static_cast<float>(py)).get() != tile) return "";
        x = px;
        y = py;
        return " (tile " + std::to_string(tile->r) + "," + std::to_string(tile->s) + ")";
    }

    bool onMainMenu() {
        return screen<zerel::MainMenuScreen>() != nullptr;
    }

    fs::path saveFile() {
        return harness().home() / "Library/local/world.json";
    }

    // Closes the game as the desktop does when its window closes, then launches it again on the same files,
    // at a window of a random size; the run saved at the close is the run restored.
    std::string closeAndRelaunch() {
        std::optional<std::string> saved;
        const int width = between(SOAK_LEAST_WIDTH, SOAK_LARGE_WIDTH),
                  height = between(SOAK_LEAST_HEIGHT, SOAK_LARGE_HEIGHT);
        // The close is the relaunch's own; the files the new launch starts on are the ones it left.
        relaunch([&](const fs::path &home) {
            saved = savedRunText(home / "Library/local/world.json");
            platform::SimulatedDevice device;
            device.width = width;
            device.height = height;
            platform::SimulatedDevice::use(device);
            MathUtils::random_().setSeed(static_cast<int64_t>(random_()));
        });
        keepAddressesHome();
        settle();
        const std::optional<std::string> restored = savedRunText(saveFile());
        if (saved) {
            EXPECT_TRUE(restored) << "the run saved at the close is gone";
            EXPECT_TRUE(zerel::World::isInstanceMidGame()) << "the run saved at the close was not restored";
            if (restored && tutorialPuzzle(*saved)) {
                // A restored tutorial starts its puzzle afresh, from its first step.
                EXPECT_EQ(tutorialPuzzle(*restored), tutorialPuzzle(*saved)) << "another puzzle was restored";
            } else if (restored) {
                EXPECT_EQ(comparable(*restored), comparable(*saved))
                    << "the run restored is not the run saved at the close";
            }
        } else {
            EXPECT_FALSE(restored) << "a run was saved that was not there at the close";
        }
        relaunches_++;
        return std::to_string(width) + "x" + std::to_string(height) + (saved ? " with a run" : "");
    }

    // Addresses the game opens (the store, a web page) are not handed to the desktop.
    void keepAddressesHome() {
        harness().system().setURLOpener([](const std::string &) { return true; });
    }

    std::string step(Move move) {
        switch (move) {
        case Move::BUTTON:
            return tapButton();
        case Move::POINT:
            return tapPoint();
        case Move::BACK:
            if (platform::SystemViewController::shown() == nullptr && onMainMenu())
                return "on the main menu, a close: " + closeAndRelaunch();
            press(BACK_KEY);
            return "";
        case Move::MENU:
            press(MENU_KEY);
            return "";
        case Move::WAIT: {
            int count = between(5, 90);
            frames(count);
            return std::to_string(count) + " frames";
        }
        case Move::RESIZE: {
            // The least size now and then, where the layout is tightest.
            bool least = below(4) == 0;
            int width = least ? SOAK_LEAST_WIDTH : between(SOAK_LEAST_WIDTH, SOAK_LARGE_WIDTH);
            int height = least ? SOAK_LEAST_HEIGHT : between(SOAK_LEAST_HEIGHT, SOAK_LARGE_HEIGHT);
            resizeWindow(width, height);
            frames(between(1, 12));
            return std::to_string(width) + "x" + std::to_string(height);
        }
        case Move::RELAUNCH:
            return closeAndRelaunch();
        }
        return "";
    }

    Move pickMove() {
        int total = 0;
        for (const Weighted &entry : MOVES)
            total += entry.weight;
        int pick = below(total);
        for (const Weighted &entry : MOVES)
            if ((pick -= entry.weight) < 0) return entry.move;
        return Move::WAIT;
    }

    static const char *nameOf(Move move) {
        for (const Weighted &entry : MOVES)
            if (entry.move == move) return entry.name;
        return "";
    }

    std::mt19937_64 random_;
    int relaunches_ = 0;
};

TEST_P(LauncherSoak, ARandomWalkKeepsTheRunAcrossRelaunches) {
    const uint64_t seed = GetParam();
    const bool replay = soakReplaySeed() != nullptr;
    const WallClock::time_point start = WallClock::now();
    random_.seed(seed);
    // The game's own generator follows the seed too, so that a seed replays the same boards.
    MathUtils::random_().setSeed(static_cast<int64_t>(seed));
    harness().launch();
    keepAddressesHome();
    settle();
    int steps = 0;
    for (; steps < SOAK_STEPS; steps++) {
        const Move move = pickMove();
        std::snprintf(soakPlace, sizeof soakPlace, "soak: seed %llu, step %d (%s); replay with ZEREL_SOAK_SEED=%llu",
                      static_cast<unsigned long long>(seed), steps, nameOf(move),
                      static_cast<unsigned long long>(seed));
        SCOPED_TRACE(soakPlace);
        const std::string what = step(move);
        if (replay) std::printf("step %d: %s %s\n", steps, nameOf(move), what.c_str());
        if (HasFailure()) return;
    }
    soakPlace[0] = 0;
    size_t used = std::strlen(soakWalked);
    std::snprintf(soakWalked + used, sizeof soakWalked - used, " %llu (%d steps)",
                  static_cast<unsigned long long>(seed), steps);
    std::printf("soak seed %llu: %d steps, %d relaunches in %.1f s\n", static_cast<unsigned long long>(seed), steps,
                relaunches_, std::chrono::duration<double>(WallClock::now() - start).count());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LauncherSoak, ::testing::ValuesIn(soakSeeds()),
                         [](const ::testing::TestParamInfo<uint64_t> &info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace vuz
