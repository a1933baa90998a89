/*
 * Plays the launched game from a test as a person at the desktop would. It owns the harness, finds
 * actors on a stage by the text they show, turns their place into window coordinates, sends mouse
 * and key events there and runs frames so the game takes them in. It can also freeze animation for
 * comparable pictures and start the game again with its files kept or cleared. Each launch must be
 * closed by endLaunch() before its harness is replaced, because the game service and the game's
 * global state outlive the harness.
 */
#include "backends/ios/launcher/GameDriver.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/WorldCamera.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/screens/BaseMenuScreen.h"
#include "platform/GLKit/GLKView.h"
#include "platform/GameKit/GameCenterService.h"
#include "platform/UIKit/UIWindow.h"
#include "support/TempDir.h"
#include "support/game/GameState.h"
#include "support/ios/DesktopEvents.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/utils/ByteBuffer.h"

namespace vuz::test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

GameDriver::Bundle::Bundle() {
    setenv("ZEREL_BUNDLE", ZEREL_ASSETS, 1);
}

GameDriver::Bundle::~Bundle() {
    // Removes the variable and does not bring back an earlier value, so two Bundles must not
    // overlap in time.
    unsetenv("ZEREL_BUNDLE");
}

// The device and the video driver are kept because relaunch() builds another harness from them.
// The harness takes device_ and not the parameter, which has been moved from.
GameDriver::GameDriver(const char *videoDriver, platform::SimulatedDevice device)
    : videoDriver_(videoDriver), device_(std::move(device)),
      harness_(std::make_unique<IOSHarness>(std::make_shared<IOSLauncher>(), device_, videoDriver)) {
    harness_->useDefaultInput();
}

GameDriver::~GameDriver() {
    endLaunch();
}

void GameDriver::endLaunch() {
    // The game service answers on a thread of its own that outlives the application in this process: what it
    // still owes this launch reaches it while it is there, never a launch made after it.
    platform::GameCenterService::shared().drain();
    // Comes after the drain, so that state changed by a late answer is reset too.
    resetGameState();
}

// Null while another kind of screen is up, so callers check it before each use.
zerel::BaseMenuScreen *GameDriver::menuScreen() {
    return screen<zerel::BaseMenuScreen>();
}

zerel::HUD &GameDriver::hud() {
    return zerel::HUD::getInstance();
}

bool GameDriver::onTheBoard() {
    return screen<zerel::GameScreen>() != nullptr;
}

// Tries at most ten times and does not fail if a menu is still open afterwards. Each try is 17
// frames, two in press() and 15 more, and the loop ends at once if the game leaves the board.
void GameDriver::dismissMenus() {
    for (int i = 0; i < 10 && onTheBoard() && hud().gameMenuVisible; i++) {
        press(BACK_KEY);
        frames(15);
    }
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string GameDriver::readFile(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void GameDriver::frames(int count) {
    // Every frame is given the same fixed step, so 60 frames make 960 ms of game time however fast
    // the test runs.
    for (int i = 0; i < count; i++)
        harness_->frameAfter(16ms);
}

// Searches depth first in child order and returns the first match, or null. A match inside a
// button returns the button, as that is what takes the click: for a table holding a button holding
// the label "OK", the result is the button. With nested buttons the outermost below the root wins.
Actor *GameDriver::find(Group &root, const std::function<bool(const std::string &)> &reads) {
    auto &children = root.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (auto *label = dynamic_cast<Label *>(child); label && reads(label->getText().toString())) return label;
        if (auto *group = dynamic_cast<Group *>(child))
            if (Actor *inner = find(*group, reads)) return dynamic_cast<Button *>(group) ? group : inner;
    }
    return nullptr;
}

Actor *GameDriver::find(Group &root, const std::string &text) {
    return find(root, [&](const std::string &read) { return read == text; });
}

Actor *GameDriver::findStarting(Group &root, const std::string &prefix) {
    // Searching backwards from position 0 tests only the start of the text and not the places
    // after it.
    return find(root, [&](const std::string &read) { return read.rfind(prefix, 0) == 0; });
}

// Looks for a PixelButton outside the screen's menu. Two or more give null just as none does, so a
// caller never gets an arbitrary one.
Actor *GameDriver::backButton(zerel::BaseMenuScreen &screen) {
    std::vector<Actor *> found;
    std::function<void(Group &)> walk = [&](Group &group) {
        auto &children = group.getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            // Skips the menu with everything inside it, so its own buttons are not counted.
            if (child == screen.menu.get()) continue;
            if (dynamic_cast<zerel::BaseMenu::PixelButton *>(child)) found.push_back(child);
            if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner);
        }
    };
    walk(screen.stage->getRoot());
    return found.size() == 1 ? found[0] : nullptr;
}

void GameDriver::click(Stage &stage, const std::string &text) {
    Actor *actor = find(stage.getRoot(), text);
    // A failed ASSERT leaves only this function; the caller carries on unless it checks for the
    // failure.
    ASSERT_NE(actor, nullptr) << "nothing reads " << text;
    click(stage, *actor);
}

void GameDriver::click(Stage &stage, Actor &actor) {
    Vector2 point(actor.getWidth() / 2, actor.getHeight() / 2);
    actor.localToStageCoordinates(point);
    // The hit is often a child, such as the label in a button, so the loop below climbs the
    // parents until it meets the actor. If something else covers the actor, the climb ends in null
    // and the assertion fails.
    Actor *hit = stage.hit(point.x, point.y, true);
    while (hit != nullptr && hit != &actor)
        hit = hit->getParent();
    ASSERT_EQ(hit, &actor) << "something else lies over the actor, or it is out of view";
    // Changes the point in place, so it must come after the hit test, which needs stage
    // coordinates.
    stage.stageToScreenCoordinates(point);
    clickAt(static_cast<int>(point.x), static_cast<int>(point.y));
}

void GameDriver::clickAt(int x, int y) {
    desktop::mouseButton(true, x, y);
    // A frame runs between press and release so the game sees the button held down; press() does
    // the same for keys.
    frames(1);
    desktop::mouseButton(false, x, y);
    frames(1);
}

void GameDriver::press(int usage) {
    desktop::key(true, usage);
    frames(1);
    desktop::key(false, usage);
    frames(1);
}

// Samples the window every 4 points and picks the sample nearest the average of those that
// qualify. The average itself may be covered or off the tile: for x values 0, 4 and 40 it is 14,
// and the point at 4 is chosen. Returns false and leaves x and y alone when the tile has no free
// point.
bool GameDriver::tilePoint(zerel::HUD &hud, zerel::Tile &tile, int &x, int &y) {
    zerel::World &world = zerel::World::getNotNullInstance();
    IOSGraphics &graphics = harness_->graphics();
    // The window's points that show the tile and nothing of the display over it; the one nearest their middle.
    std::vector<std::pair<int, int>> points;
    long sumX = 0, sumY = 0;
    for (int py = 0; py < graphics.getHeight(); py += 4)
        for (int px = 0; px < graphics.getWidth(); px += 4) {
            if (world.camera->getTileAtScreen(static_cast<float>(px), static_cast<float>(py), true).get() != &tile)
                continue;
            Vector2 stagePoint(static_cast<float>(px), static_cast<float>(py));
            hud.stage->screenToStageCoordinates(stagePoint);
            // Any actor of the display at this point would take the click in place of the tile.
            if (hud.stage->hit(stagePoint.x, stagePoint.y, true) != nullptr) continue;
            points.emplace_back(px, py);
            sumX += px;
            sumY += py;
        }
    // Must come before the averages, which divide by the number of points.
    if (points.empty()) return false;
    long midX = sumX / static_cast<long>(points.size()), midY = sumY / static_cast<long>(points.size());
    auto distance = [&](const std::pair<int, int> &p) {
        return (p.first - midX) * (p.first - midX) + (p.second - midY) * (p.second - midY);
    };
    auto best = points.front();
    for (const auto &p : points)
        if (distance(p) < distance(best)) best = p;
    x = best.first;
    y = best.second;
    return true;
}

void GameDriver::resizeWindow(int widthPoints, int heightPoints) {
    std::shared_ptr<platform::UIWindow> window = harness_->system().keyWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->nativeWindow(), nullptr);
    double scale = window->contentScaleFactor();
    // The size is given in points and the window is sized in scaled units: at a scale of 2, a
    // width of 400 asks for 800.
    SDL_SetWindowSize(window->nativeWindow(), static_cast<int>(std::lround(widthPoints * scale)),
                      static_cast<int>(std::lround(heightPoints * scale)));
}

// Makes pictures repeatable: sprites go back to their first animation frame, the random generator
// gets a fixed seed, and a frame of zero length draws them without moving time on.
void GameDriver::stillFrame() {
    auto still = [](zerel::TileSprite &sprite) {
        sprite.frame = 0;
        sprite.animTime = 0;
        // Setting the frame number alone leaves the old region on the sprite, so the first one is
        // put in place here, if there is one.
        if (sprite.textureRegions && sprite.textureRegions->size > 0) sprite.setRegion(sprite.textureRegions->get(0));
    };
    for (auto &tile : zerel::Level::sortedTileList())
        for (zerel::TileSprite *sprite : {tile->bg_char.get(), tile->bg_base.get(), tile->overlay.get()})
            if (sprite != nullptr) {
                still(*sprite);
                sprite->setFlipX(false);
            }
    zerel::Entity::M.each([&](const Ref<zerel::Entity> &entity) {
        if (entity->graphic) still(*entity->graphic);
    });
    for (zerel::TileSprite *sprite : {zerel::Player::tappySprite.get(), zerel::Player::selectedSprite.get()})
        if (sprite != nullptr) still(*sprite);
    // Seeded last, so the random numbers drawn during the next frame start from the same point
    // each time.
    MathUtils::random_().setSeed(1);
    harness_->frameAfter(0ms);
}

std::vector<uint8_t> GameDriver::pixels() {
    IOSGraphics &graphics = harness_->graphics();
    // The snapshot is read from the view's GL context, which has to be the current one.
    graphics.makeCurrent();
    return graphics.getView().snapshot();
}

// Writes the picture as a PNG and returns how many different colours it has, so a blank picture
// gives 1 and a test can tell that something was drawn.
size_t screenshot(IOSGraphics &graphics, const std::string &name) {
    graphics.makeCurrent();
    auto &view = graphics.getView();
    std::vector<uint8_t> bytes = view.snapshot();
    const size_t count = static_cast<size_t>(view.drawableWidth()) * view.drawableHeight();
    // The view's bytes are the image's (RGBA), with its rows from the bottom: copied whole and written flipped.
    Pixmap image(view.drawableWidth(), view.drawableHeight(), Pixmap::Format::RGBA8888);
    std::memcpy(image.getPixels()->address(), bytes.data(), count * 4);
    fs::create_directories(ZEREL_SCREENSHOT_DIR);
    PixmapIO::writePNG(make<FileHandle>(std::string(ZEREL_SCREENSHOT_DIR) + "/" + name + ".png"), image, -1, true);
    // The colours: a pixel like the one before it adds none, which leaves few to sort in pixel art.
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < count; i++) {
        uint32_t rgba;
        // Copied and not read through a cast pointer, as the byte buffer gives no promise of
        // alignment for a 32-bit value.
        std::memcpy(&rgba, &bytes[i * 4], 4);
        if (colours.empty() || colours.back() != rgba) colours.push_back(rgba);
    }
    std::sort(colours.begin(), colours.end());
    // std::unique drops only equal neighbours, hence the sort. Pixels A A B A are collected as A B
    // A, sorted to A A B and counted as 2.
    return static_cast<size_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

size_t GameDriver::screenshot(const std::string &name) {
    // The namespace is spelled out because the bare name would find this method and not the free
    // function.
    return test::screenshot(harness_->graphics(), name);
}

// Needs a game that is not launched yet: the preference is written and flushed first so that the
// launch reads it. The keys name texts, which are looked up and then clicked as they appear on the
// buttons.
void GameDriver::launchThroughMenus(std::initializer_list<const char *> buttonKeys) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness().launch();
    settle();
    for (const char *key : buttonKeys) {
        ASSERT_NE(menuScreen(), nullptr) << "no menu to find " << key << " in";
        click(*menuScreen()->stage, zerel::MM::format(key));
        settle();
    }
}

void GameDriver::beginChallenge(int number) {
    for (const char *key : {"MENU_MAIN_CHALLENGE", "MENU_CHALLENGE_DIFFICULTY_0"}) {
        ASSERT_NE(menuScreen(), nullptr) << "no menu to find " << key << " in";
        click(*menuScreen()->stage, zerel::MM::format(key));
        settle();
    }
    ASSERT_NE(menuScreen(), nullptr);
    // The space after the number keeps 1 from matching 12: "#1 " starts "#1 Name" but not "#12
    // Name".
    Actor *entry = findStarting(menuScreen()->stage->getRoot(), "#" + std::to_string(number) + " ");
    ASSERT_NE(entry, nullptr) << "no challenge #" << number;
    click(*menuScreen()->stage, *entry);
    frames(60);
    zerel::HUD &hud = zerel::HUD::getInstance();
    // Clicks through at most four menus in a row; one that is still open after that fails the
    // assertion below.
    for (int shown = 0; hud.gameMenuVisible && shown < 4; shown++) {
        click(*hud.stage, zerel::MM::format("MENU_MISC_OK"));
        frames(40);
    }
    ASSERT_FALSE(hud.gameMenuVisible) << "the challenge's gifts taken";
}

void GameDriver::relaunch(const std::function<void(const fs::path &home)> &before) {
    // Closed as its window closes: the main loop ends and the application terminates.
    harness_->system().terminate();
    // The files outlive the process: kept aside while the old home folder goes with its harness.
    endLaunch();
    TempDir kept;
    // The closed launch must have left a Library folder, since the copy throws when its source
    // does not exist.
    fs::copy(harness_->home() / "Library", kept.path() / "Library", fs::copy_options::recursive);
    // Destroyed before the next one is made. Assigning the new harness directly would build it
    // while the old one was still alive.
    harness_.reset();
    harness_ = std::make_unique<IOSHarness>(std::make_shared<IOSLauncher>(), device_, videoDriver_);
    harness_->useDefaultInput();
    fs::copy(kept.path() / "Library", harness_->home() / "Library", fs::copy_options::recursive);
    // Runs with the kept files in place and the game not yet started, so it can change what the
    // launch will find.
    if (before) before(harness_->home());
    harness_->launch();
}

// The first call uses the harness made by the constructor, which must not have been launched yet.
// Later calls go through relaunch() and delete the Library folder it carried over, then run the
// callback on the cleared home. The callback is called unchecked, so it must not be empty.
void GameDriver::launchFresh(const std::function<void()> &before) {
    if (!launchedFresh_) {
        before();
        harness_->launch();
        launchedFresh_ = true;
        return;
    }
    relaunch([&](const fs::path &home) {
        fs::remove_all(home / "Library");
        before();
    });
}

} // namespace vuz::test
