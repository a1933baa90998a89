// The real game through the platform layer, headless: the launcher's own game object with the content joined
// to it, the game's bundle, SDL's offscreen window, mouse clicks as the player's finger. Screenshots go into
// the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "engine/Achievements.h"
#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/Hint.h"
#include "engine/ZerelGame.h"
#include "engine/common/Unlock.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/world/World.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/OptionsScreen.h"
#include "platform/GLKit/GLKView.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/utils/Timer.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::IOSHarness;

// The game's bundle for the test's length.
struct GameBundle {
    GameBundle() { setenv("ZEREL_BUNDLE", ZEREL_ASSETS, 1); }
    ~GameBundle() { unsetenv("ZEREL_BUNDLE"); }
};

class GamePlay : public ::testing::Test {
protected:
    GamePlay() : harness_(std::make_shared<IOSLauncher>()) { harness_.useDefaultInput(); }
    // The game's process-wide state goes while the application and its GL context are still there.
    ~GamePlay() override {
        zerel::World::I = nullptr;
        zerel::HUD::reset();
        zerel::MM::reset();
        zerel::Achievements::reset();
        zerel::Hint::resetStore();
        zerel::Unlock::resetStore();
        Timer::reset();
    }

    zerel::ZerelGame &game() { return zerel::ZerelGame::getInstance(); }
    template <class S> S *screen() { return dynamic_cast<S *>(game().getScreen().get()); }

    void frames(int count) {
        for (int i = 0; i < count; i++)
            harness_.frameAfter(16ms);
    }

    // The button or label reading text, anywhere under the group.
    static Actor *find(Group &root, const std::string &text) {
        auto &children = root.getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            if (auto *label = dynamic_cast<Label *>(child); label && label->getText().toString() == text) return label;
            if (auto *group = dynamic_cast<Group *>(child))
                if (Actor *inner = find(*group, text)) return dynamic_cast<Button *>(group) ? group : inner;
        }
        return nullptr;
    }

    // The screen's way up: the one pixel button outside its menu.
    static Actor *backButton(zerel::BaseMenuScreen &screen) {
        std::vector<Actor *> found;
        std::function<void(Group &)> walk = [&](Group &group) {
            auto &children = group.getChildren();
            for (int32_t i = 0; i < children.size; i++) {
                Actor *child = children.get(i).get();
                if (child == screen.menu.get()) continue;
                if (dynamic_cast<zerel::BaseMenu::PixelButton *>(child)) found.push_back(child);
                if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner);
            }
        };
        walk(screen.stage->getRoot());
        return found.size() == 1 ? found[0] : nullptr;
    }

    void click(Stage &stage, const std::string &text) {
        Actor *actor = find(stage.getRoot(), text);
        ASSERT_NE(actor, nullptr) << "nothing reads " << text;
        click(stage, *actor);
    }

    // A mouse click in the middle of the actor, as the player's finger.
    void click(Stage &stage, Actor &actor) {
        Vector2 point(actor.getWidth() / 2, actor.getHeight() / 2);
        actor.localToStageCoordinates(point);
        stage.stageToScreenCoordinates(point);
        test::desktop::mouseButton(true, static_cast<int>(point.x), static_cast<int>(point.y));
        frames(1);
        test::desktop::mouseButton(false, static_cast<int>(point.x), static_cast<int>(point.y));
        frames(1);
    }

    // Writes the GL view as a PNG into the build folder; returns how many different colours it shows.
    size_t screenshot(const std::string &name) {
        IOSGraphics &graphics = harness_.graphics();
        graphics.makeCurrent();
        auto &view = graphics.getView();
        std::vector<uint8_t> bytes = view.snapshot();
        int width = view.drawableWidth(), height = view.drawableHeight();
        Pixmap image(width, height, Pixmap::Format::RGBA8888);
        image.setBlending(Pixmap::Blending::None);
        std::set<uint32_t> colours;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                const uint8_t *p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
                uint32_t rgba = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                colours.insert(rgba);
                image.drawPixel(x, height - 1 - y, static_cast<int32_t>(rgba));
            }
        std::filesystem::create_directories(ZEREL_SCREENSHOT_DIR);
        PixmapIO::writePNG(make<FileHandle>(std::string(ZEREL_SCREENSHOT_DIR) + "/" + name + ".png"), image);
        return colours.size();
    }

    GameBundle bundle_;
    IOSHarness harness_;
};

// A returning player (the first play done) lands on the main menu; its options open and lead back.
TEST_F(GamePlay, TheMainMenuLeadsToTheOptionsAndBack) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(40);
    auto *menu = screen<zerel::MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(screenshot("play-main-menu"), 4u);

    click(*menu->stage, zerel::MM::format("MENU_OPTIONS_TITLE"));
    frames(40);
    auto *options = screen<zerel::OptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_GE(screenshot("play-options"), 4u);

    Actor *back = backButton(*options);
    ASSERT_NE(back, nullptr);
    click(*options->stage, *back);
    frames(40);
    EXPECT_NE(screen<zerel::MainMenuScreen>(), nullptr);
}

} // namespace
} // namespace vuz
