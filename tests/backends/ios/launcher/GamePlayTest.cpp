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
#include "engine/Mode.h"
#include "engine/Score.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/ability/Ability.h"
#include "engine/ability/InspectAbility.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/PuzzleEnum.h"
#include "game/mode/PuzzleMode.h"
#include "game/mode/ScoreList.h"
#include "game/screens/AchievementsScreen.h"
#include "game/screens/CreditScreen.h"
#include "game/screens/LanguagePickerScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/ModeTypes.h"
#include "game/screens/OptionsScreen.h"
#include "platform/GLKit/GLKView.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"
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
    explicit GamePlay(platform::SimulatedDevice device = platform::SimulatedDevice())
        : harness_(std::make_shared<IOSLauncher>(), device) {
        harness_.useDefaultInput();
    }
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

// A window resized by the player lays the menus and the board's display out again at the new size.
TEST_F(GamePlay, AResizedWindowLaysTheGameOutAgain) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(40);
    ASSERT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    harness_.resize(600, 700);
    frames(5);
    auto *menu = screen<zerel::MainMenuScreen>();
    EXPECT_EQ(menu->stage->getWidth(), 600);
    EXPECT_EQ(menu->stage->getHeight(), 700);
    EXPECT_EQ(menu->screenTable->getWidth(), 600);
    screenshot("resized-main-menu");

    game().goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
    frames(30);
    click(*dynamic_cast<zerel::BaseMenuScreen *>(game().getScreen().get())->stage,
          zerel::MM::format("MENU_FLEECE_EMBARK"));
    frames(60);
    ASSERT_NE(screen<zerel::GameScreen>(), nullptr);
    harness_.resize(500, 820);
    frames(5);
    zerel::HUD &hud = zerel::HUD::getInstance();
    EXPECT_EQ(hud.stage->getWidth(), 500);
    EXPECT_EQ(hud.stage->getHeight(), 820);
    EXPECT_EQ(hud.slotsTable->getWidth(), 500);
    EXPECT_EQ(hud.actionBar->getWidth(), 500);
    if (hud.gameMenuVisible) EXPECT_EQ(hud.gameMenu->getWidth(), 500 - 2 * zerel::HUD::spacing);
    screenshot("resized-board");
}

// The stage's x range that a label's glyphs cover, as its last layout placed them.
std::pair<float, float> glyphSpan(Label &label) {
    label.validate();
    const GlyphLayout &layout = *label.getGlyphLayout();
    float left = 0, right = 0;
    bool any = false;
    for (const Ref<GlyphLayout::GlyphRun> &run : layout.runs) {
        if (run->width <= 0) continue;
        left = any ? std::min(left, run->x) : run->x;
        right = any ? std::max(right, run->x + run->width) : run->x + run->width;
        any = true;
    }
    if (!any) return {0, 0};
    // Several lines are laid out in a box as wide as the widest, placed in the label by its alignment.
    std::u16string_view text = label.getTextView();
    if (label.getWrap() || text.find(u'\n') != std::u16string_view::npos) {
        float spare = label.getWidth() - layout.width;
        float offset = (label.getLabelAlign() & 8) != 0 ? 0 : (label.getLabelAlign() & 16) != 0 ? spare : spare / 2;
        left += offset;
        right += offset;
    }
    Vector2 from(left, 0), to(right, 0);
    label.localToStageCoordinates(from);
    label.localToStageCoordinates(to);
    return {from.x, to.x};
}

// Every shown label under the group whose glyphs reach outside the stage's width, as "text [left, right]".
void textsOutside(Group &group, float width, std::vector<std::string> &out) {
    auto &children = group.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (!child->isVisible()) continue;
        if (auto *label = dynamic_cast<Label *>(child)) {
            auto [left, right] = glyphSpan(*label);
            if (left < -0.5f || right > width + 0.5f)
                out.push_back(label->getText().toString() + " [" + std::to_string(left) + ", " + std::to_string(right) +
                              "]");
        }
        if (auto *inner = dynamic_cast<Group *>(child)) textsOutside(*inner, width, out);
    }
}

// The game as it opens on a 1280 x 800 desktop: the default phone fitted to it.
class GameTexts : public GamePlay, public ::testing::WithParamInterface<const char *> {
protected:
    GameTexts() : GamePlay(desktopDevice()) {}
    static platform::SimulatedDevice desktopDevice() {
        return platform::SimulatedDevice::fitted(platform::SimulatedDevice(), 1280, 800);
    }

    // The screen made current at once, faded in, its texts checked and photographed.
    void visit(const Ref<Screen> &made, const std::string &name) {
        game().switchScreen(made, true);
        frames(16);
        auto *shown = dynamic_cast<zerel::BaseMenuScreen *>(game().getScreen().get());
        ASSERT_NE(shown, nullptr) << name;
        check(*shown->stage, name);
    }

    void check(Stage &stage, const std::string &name) {
        SCOPED_TRACE(name);
        std::vector<std::string> outside;
        textsOutside(stage.getRoot(), stage.getWidth(), outside);
        EXPECT_EQ(outside, std::vector<std::string>{});
        // Pictures of four of the languages, for a look by eye.
        for (const char *shown : {"en-", "de-", "ru-", "pt_BR-"})
            if (name.rfind(shown, 0) == 0) screenshot("texts-" + name);
    }
};

// Every label of the menu screens, the lobbies and the in-game panels lies inside the screen, and the status line
// stays clear of the action bar's buttons, in both arts.
TEST_P(GameTexts, EveryTextStaysInsideTheScreen) {
    const std::string language = GetParam();
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->putString("locale", language);
    prefs->flush();
    harness_.launch();
    frames(30);
    // Scores for the descent's lobby: its table of the best runs.
    auto score = zerel::Score::create();
    score->putInteger("total", 1234);
    score->putInteger("depth", 12);
    zerel::ScoreList(Vuz::files->local("fleece-scores.json")).add(score);
    for (bool saTiles : {true, false}) {
        if (game().isSaTilesEnabled() != saTiles) game().setSaTiles(saTiles);
        zerel::MM::INSTANCE().setLocale(language, false);
        const std::string prefix = language + (saTiles ? "-" : "-classic-");
        zerel::ZerelGame &g = game();
        visit(make<zerel::MainMenuScreen>(&g), prefix + "main-menu");
        visit(make<zerel::OptionsScreen>(&g), prefix + "options");
        visit(make<zerel::LanguagePickerScreen>(&g), prefix + "languages");
        visit(make<zerel::CreditScreen>(&g), prefix + "credits");
        visit(make<zerel::AchievementsScreen>(&g), prefix + "achievements");
        visit(make<zerel::AchievementDetailScreen>(&g, zerel::Achievements::getArray().front()),
              prefix + "achievement");
        for (auto [type, name] : {std::pair{&zerel::ModeTypes::puzzle, "tutorial-lobby"},
                                  std::pair{&zerel::ModeTypes::fleece, "descent-lobby"},
                                  std::pair{&zerel::ModeTypes::challenge, "challenge-lobby"}}) {
            ASSERT_TRUE(*type) << name;
            g.goToLobby(*type->type, type->maker);
            frames(30);
            auto *lobby = dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get());
            ASSERT_NE(lobby, nullptr) << name;
            check(*lobby->stage, prefix + name);
        }

        // The descent: its first panels, the pause menu, and the status line with every prompt.
        g.goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
        frames(30);
        click(*dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get())->stage,
              zerel::MM::format("MENU_FLEECE_EMBARK"));
        frames(60);
        ASSERT_NE(screen<zerel::GameScreen>(), nullptr);
        zerel::HUD &hud = zerel::HUD::getInstance();
        zerel::World &world = zerel::World::getNotNullInstance();
        for (int panel = 0; hud.gameMenuVisible && panel < 6; panel++) {
            check(*hud.stage, prefix + "panel-" + std::to_string(panel));
            hud.gameMenu->hide();
            frames(20);
        }
        world.mode->showPauseMenu();
        frames(20);
        check(*hud.stage, prefix + "pause");
        hud.gameMenu->hide();
        frames(20);
        ASSERT_NE(world.player, nullptr);
        zerel::Player &player = *world.player;
        std::vector<zerel::Ability *> prompting{player.inspect.get()};
        for (auto *item : {player.shield.get(), player.sandals.get(), player.spear.get()})
            for (auto &ability : item->abilities)
                prompting.push_back(ability.get());
        for (zerel::Ability *ability : prompting) {
            if (!ability->key) continue;
            player.setTargeting(ability);
            hud.updateStatus();
            frames(2);
            std::string name = prefix + "status-" + *ability->key;
            check(*hud.stage, name);
            // Clear of the buttons, in the bar's height.
            Vector2 buttons(0, 0);
            hud.warnButton->localToStageCoordinates(buttons);
            EXPECT_LE(glyphSpan(*hud.statusLabel).second, buttons.x) << name;
            EXPECT_LE(hud.statusLabel->getGlyphLayout()->height, hud.actionBar->getHeight()) << name;
            player.clearTargeting();
        }
        // The descent's panels, the game-over summary last.
        auto *descent = dynamic_cast<zerel::FleeceMode *>(world.mode.get());
        ASSERT_NE(descent, nullptr);
        auto panel = [&](const std::function<void()> &open, const std::string &name) {
            open();
            frames(20);
            EXPECT_TRUE(hud.gameMenuVisible) << name;
            check(*hud.stage, prefix + name);
            if (hud.gameMenuVisible) hud.gameMenu->hide();
            frames(20);
        };
        panel([&] { descent->showScoreMenu(); }, "score");
        panel([&] { descent->showPrayersMenu(); }, "prayers");
        panel([&] { descent->showConductMenu(); }, "conduct");
        panel(
            [&] {
                auto inspection = make<zerel::GameMenu::InspectableBuilder>();
                inspection->setInspectable(&player);
                descent->showMenu(inspection);
            },
            "inspect");
        panel([&] { descent->gameOver(false, zerel::MM::format("MENU_MISC_DEPTH")); }, "game-over");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, GameTexts, ::testing::Values("en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"));

// A new player starts in the first lesson; after its welcome, one click on the exit the hand points at walks
// the warrior there (no demon is on the board, so nothing asks for a second touch).
TEST_F(GamePlay, TheFirstLessonWalksOnOneClick) {
    harness_.launch();
    frames(40);
    zerel::World &world = zerel::World::getNotNullInstance();
    auto *lesson = dynamic_cast<zerel::PuzzleMode *>(world.mode.get());
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(lesson->currentPuzzle, &zerel::PuzzleEnum::BASIC_MOVE());
    Stage &hud = *zerel::HUD::getInstance().stage;
    click(hud, zerel::MM::format("MENU_MISC_OK"));
    frames(40);

    zerel::Tile *exit = world.level->exitTile.get();
    ASSERT_EQ(world.player->tutorialTargetTile, exit);
    // The middle of the screen points that fall on the exit.
    float sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < Vuz::graphics->getHeight(); y += 2)
        for (int x = 0; x < Vuz::graphics->getWidth(); x += 2)
            if (world.camera->getTileAtScreen(float(x), float(y), true).get() == exit) {
                sumX += float(x);
                sumY += float(y);
                count++;
            }
    ASSERT_GT(count, 0);
    int x = static_cast<int>(sumX / float(count)), y = static_cast<int>(sumY / float(count));
    test::desktop::mouseButton(true, x, y);
    frames(1);
    test::desktop::mouseButton(false, x, y);
    frames(1);
    EXPECT_TRUE(world.player->isTurnTaken() || world.player->getTile() != world.level->startTile.get());
    // The walk is one step a turn; give it the frames of a long one.
    for (int frame = 0; frame < 600 && world.player->getTile() != exit; frame++)
        frames(1);
    screenshot("play-lesson-1-one-click");
    EXPECT_TRUE(lesson->currentPuzzle != &zerel::PuzzleEnum::BASIC_MOVE() || world.player->getTile() == exit);
}

// The pause menu, opened with the HUD's menu button over the first lesson's board, shows over the board
// standing still as one picture: the launched game's frame shows the dimmed board and the panel, and the
// picture goes when the menu closes.
TEST_F(GamePlay, ThePauseMenuShowsOverTheStillBoard) {
    harness_.launch();
    frames(40);
    zerel::HUD &hud = zerel::HUD::getInstance();
    if (hud.gameMenuVisible) hud.gameMenu->hide();
    frames(40);
    auto *board = screen<zerel::GameScreen>();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(hud.gameMenuVisible);
    EXPECT_EQ(board->boardUnderMenu, nullptr);
    // The menu button ends the action bar.
    auto &bar = hud.actionBar->getChildren();
    click(*hud.stage, *bar.get(bar.size - 1));
    frames(60);
    ASSERT_TRUE(hud.gameMenuVisible);
    EXPECT_NE(board->boardUnderMenu, nullptr);
    EXPECT_GE(screenshot("play-paused"), 8u);
    click(*hud.stage, zerel::MM::format("MENU_PAUSE_RESUME"));
    frames(30);
    EXPECT_FALSE(hud.gameMenuVisible);
    EXPECT_EQ(board->boardUnderMenu, nullptr);
}

} // namespace
} // namespace vuz
