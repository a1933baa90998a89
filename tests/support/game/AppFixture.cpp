/*
 * Runs the real game object against recording fakes and undoes its global changes afterwards. The
 * constructor swaps the global input, links the real assets in and registers makers that write to
 * the fixture's lists; game() makes the game object on first use and start() also calls create().
 * restart() drops the game but keeps the makers, the lists and the files. The makers hold a
 * pointer to the fixture, so the destructor has to replace them.
 */
#include "support/game/AppFixture.h"

#include "game/mode/Modes.h"
#include "game/screens/Screens.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Slot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/common/Unlock.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "game/upgrades/UnlockedChoices.h"
#include "vuz/Vuz.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Timer.h"

namespace zerel::test {

namespace fs = std::filesystem;

std::vector<std::string> FakeBackend::callsTo(const std::string &prefix) const {
    std::vector<std::string> out;
    for (auto &call : calls)
        if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
}

void FakeScreen::startHiding(vuz::Runnable then) {
    log->push_back("startHiding " + name);
    pendingSwitch = std::move(then);
}

void FakeScreen::finishFade() {
    // The task is moved out and the field cleared before it runs, so a startHiding call made by
    // the task itself is kept for the next finishFade(). A second call without a new task does
    // nothing.
    auto task = std::move(pendingSwitch);
    pendingSwitch = nullptr;
    if (task) task();
}

std::string TestGame::worldSaveText() {
    if (realWorld) return ZerelGame::worldSaveText();
    World::getNotNullInstance();
    return saveText;
}

void TestGame::restoreWorld(const std::string &text) {
    // Recorded before either path is chosen, so a restore that fails is listed too.
    restored.push_back(text);
    if (realWorld) return ZerelGame::restoreWorld(text);
    if (failRestore) throw vuz::RuntimeException("the save names no level");
    World::create([] { return vuz::make<FakeMode>(); });
    saveText = text;
    // Runs when the new world and saveText are in place but the save file is not yet written
    // again.
    if (beforeRewrite) beforeRewrite();
    saveWorldToFile();
}

AppFixture::AppFixture() : previousInput_(vuz::Vuz::input) {
    vuz::Vuz::input = input.get();
    // The real art and texts: the HUD is built from them at start-up.
    for (const char *folder : {"data", "font", "i18n"}) {
        // Creating a link fails where the name is taken, so the old entry goes first; remove_all
        // deletes a link itself and does not follow it to the real assets.
        fs::remove_all(base.files.internalRoot() / folder);
        fs::create_directory_symlink(fs::path(ZEREL_ASSETS) / folder, base.files.internalRoot() / folder);
    }
    using Kind = ZerelGame::ScreenKind;
    const std::pair<Kind, const char *> kinds[] = {{Kind::MAIN_MENU, "MAIN_MENU"},       {Kind::OPTIONS, "OPTIONS"},
                                                   {Kind::CREDITS, "CREDITS"},           {Kind::DEBUG, "DEBUG"},
                                                   {Kind::ACHIEVEMENTS, "ACHIEVEMENTS"}, {Kind::GAME, "GAME"}};
    for (auto &[kind, name] : kinds) {
        std::string screenName = name;
        // Only the GAME screen answers true to keepsAwake().
        bool board = kind == Kind::GAME;
        ZerelGame::setScreenMaker(kind, [this, screenName, board](ZerelGame &) {
            made.push_back(screenName);
            lastScreen = vuz::make<FakeScreen>(screenName, &log, true, board);
            return lastScreen;
        });
    }
    ZerelGame::setModeMaker(ZerelGame::ModeKind::TUTORIAL, [this] { return vuz::make<AppMode>("tutorial", &log); });
    ZerelGame::setModeMaker(ZerelGame::ModeKind::DESCENT, [this] { return vuz::make<AppMode>("descent", &log); });
}

AppFixture::~AppFixture() {
    World::I = nullptr;
    base.world = nullptr;
    HUD::reset();
    Slot::NO_ITEM_HINT = nullptr;
    if (game_) game_->setScreen(nullptr);
    game_ = nullptr;
    // The game's own screens and ways to play, as start-up registered them, for the tests that follow.
    registerScreens();
    registerModes();
    ZerelGame::debug = false;
    ZerelGame::VERSION = 0;
    Achievements::reset();
    UnlockedChoices::install();
    Hint::resetStore();
    Unlock::resetStore();
    vuz::Vuz::input = previousInput_;
    vuz::Timer::reset();
}

TestGame &AppFixture::game() {
    // Made late, so a test can set up the backend before the game object is constructed with it.
    if (!game_) game_ = vuz::make<TestGame>(backend);
    return *game_;
}

TestGame &AppFixture::start() {
    game().create();
    return *game_;
}

void AppFixture::restart() {
    World::I = nullptr;
    HUD::reset();
    if (game_) game_->setScreen(nullptr);
    game_ = nullptr;
    MM::reset();
    Achievements::reset();
    Hint::resetStore();
    Unlock::resetStore();
    app.forget();
}

vuz::Ref<vuz::Preferences> AppFixture::stored(const std::string &name) {
    // Forgetting the opened stores first makes the next line read what was written to the file,
    // not what an open store still holds in memory.
    app.forget();
    return app.getPreferences(name);
}

fs::path AppFixture::savePath(const char *name) const {
    return base.files.localRoot() / name;
}

std::string AppFixture::saveContent(const char *name) const {
    // Binary mode keeps line ends as they were written. A missing file leaves the stream failed
    // and the text empty, so the result cannot tell an absent save from an empty one.
    std::ifstream in(savePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void AppFixture::makeWorld(const std::string &kind) {
    game();
    World::create([this, kind] { return vuz::make<AppMode>(kind, &log); });
    World::I->turn = World::TurnState::WAITING_FOR_PLAYER;
}

std::vector<std::string> AppFixture::lines(const std::string &kind) {
    std::vector<std::string> out;
    for (auto &line : app.lines())
        if (line.kind == kind) out.push_back(line.message);
    return out;
}

} // namespace zerel::test
