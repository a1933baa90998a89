#include "engine/ZerelGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/Mode.h"
#include "engine/Score.h"
#include "engine/component/Status.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Player.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/RunEnd.h"
#include "engine/world/World.h"
#include "game/mode/ScoreList.h"
#include "support/ReadOnlyFolder.h"
#include "support/StoreFaults.h"
#include "support/TempFiles.h"
#include "support/UnreadableFolder.h"
#include "support/game/AppFixture.h"
#include "vuz/Files.h"
#include "vuz/Preferences.h"
#include "vuz/ScreenAdapter.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"

namespace zerel::test {
namespace {

using Event = ZerelGame::ZerelGameEvent;
using Status = ZerelBackend::SigninStatus;
using Strings = std::vector<std::string>;

// Start-up

struct StartCase {
    const char *name;
    const char *platform;
    std::optional<int32_t> lastVersion, fistVersion;
    std::optional<bool> sound, doneFirstPlay;
    int32_t wantFirst;
    bool wantSound, wantMusic, wantTutorial, wantCatchBack;
};

TEST(ZerelGameStart, SettingsMigrateFromTheStoredVersions) {
    const StartCase cases[] = {
        {"first install", "ios", {}, {}, {}, {}, 31, true, true, true, false},
        {"update from 26 without a first version", "ios", 26, {}, true, true, 26, false, false, false, false},
        {"last version 0 also silences", "ios", 0, {}, true, true, 26, false, false, false, false},
        {"later update keeps the options", "ios", 27, 20, true, true, 20, true, true, false, false},
        {"stored options off stay off", "android", 30, 28, false, true, 28, false, true, false, true},
        {"challenge-only ignores the store", "html", {}, {}, true, {}, 31, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        app.backend->platform = c.platform;
        auto prefs = app.stored();
        if (c.lastVersion) prefs->putInteger("lastVersion", *c.lastVersion);
        if (c.fistVersion) prefs->putInteger("fistVersion", *c.fistVersion);
        if (c.sound) prefs->putBoolean("soundEnabled", *c.sound).putBoolean("saTiles", true);
        if (c.doneFirstPlay) prefs->putBoolean("doneFirstPlay", *c.doneFirstPlay);
        prefs->flush();

        auto &game = app.start();
        EXPECT_EQ(game.firstVersion, c.wantFirst);
        EXPECT_EQ(ZerelGame::VERSION, 31);
        EXPECT_EQ(game.isSoundEnabled(), c.wantSound);
        EXPECT_EQ(game.isMusicEnabled(), c.wantMusic);
        EXPECT_EQ(app.input->isCatchBackKey(), c.wantCatchBack);
        bool html = std::string(c.platform) == "html";
        EXPECT_EQ(game.challengeModeOnly, html);
        EXPECT_EQ(game.iosLayout, html || std::string(c.platform) == "ios");
        EXPECT_EQ(game.isAndroid, std::string(c.platform) == "android");
        EXPECT_EQ(game.isSaTilesEnabled(), !html);
        EXPECT_FALSE(ZerelGame::debug);

        auto after = app.stored();
        EXPECT_EQ(after->getInteger("fistVersion", -5), c.wantFirst);
        EXPECT_EQ(after->getInteger("lastVersion", -5), 31);
        EXPECT_TRUE(after->getBoolean("doneFirstPlay", false) || html);
        if (c.wantTutorial) {
            EXPECT_EQ(app.log, (Strings{"tutorial handle 2001"}));
            EXPECT_TRUE(app.made.empty());
        } else {
            // No saved run: the main menu.
            EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
        }
    }
}

// Settings lost (set aside as damaged, or never flushed) while a run is saved: the player is a returning one,
// the run comes back and the tutorial never starts, so its first save cannot replace the run.
TEST(ZerelGameStart, ASavedRunIsRestoredWhateverTheSettingsHold) {
    const std::string body = "{\"level\":3}";
    const std::string content = body + std::to_string(ZerelGame::checkValue(body));
    for (bool storedFalse : {false, true}) {
        SCOPED_TRACE(storedFalse ? "first play stored as not done" : "empty settings");
        AppFixture app;
        vuz::test::TempFiles::put(app.savePath(), content);
        if (storedFalse) app.stored()->putBoolean("doneFirstPlay", false).flush();
        auto &game = app.start();
        EXPECT_EQ(game.restored, (Strings{body}));
        EXPECT_EQ(app.saveContent(), content);
        EXPECT_TRUE(app.log.empty()) << "no tutorial";
        EXPECT_TRUE(app.made.empty());
        EXPECT_TRUE(app.stored()->getBoolean("doneFirstPlay", false));
    }
}

TEST(ZerelGameStart, PlatformTextsAndApplicationTypeSetTheFlags) {
    AppFixture app;
    app.app.setType(vuz::Application::ApplicationType::Desktop);
    app.backend->versionString = "2.0 BETA";
    app.backend->platform = "desktop";
    auto &game = app.start();
    EXPECT_TRUE(ZerelGame::debug);
    EXPECT_TRUE(game.beta);
    EXPECT_FALSE(game.alpha);
    EXPECT_FALSE(game.iosLayout);
    EXPECT_TRUE(app.input->isCatchBackKey());
    EXPECT_EQ(game.getVersionString(), "2.0 BETA");
}

TEST(ZerelGameStart, TheFirstFrameUnpausesAndSignsInOnce) {
    AppFixture app;
    auto &game = app.start();
    EXPECT_TRUE(game.isPaused());
    game.render();
    game.render();
    EXPECT_FALSE(game.isPaused());
    EXPECT_EQ(app.backend->callsTo("beginUserInitiatedSignIn").size(), 1u);
    game.pause();
    EXPECT_TRUE(game.isPaused());
    game.resume();
    EXPECT_FALSE(game.isPaused());
}

TEST(ZerelGameStart, ResumeLetsAModeInProgressResumeFirst) {
    AppFixture app;
    auto &game = app.start();
    game.switchScreen(app.game().newScreen(ZerelGame::ScreenKind::GAME), true);
    app.makeWorld("descent");
    app.log.clear();
    game.resume();
    EXPECT_EQ(app.log, (Strings{"descent resume", "resume GAME"}));
    World::abandonInstance();
    app.log.clear();
    game.resume();
    EXPECT_EQ(app.log, (Strings{"resume GAME"}));
}

TEST(ZerelGameStart, InsetsAreAskedOnce) {
    AppFixture app;
    app.backend->insets = {12, 8};
    auto &game = app.game();
    EXPECT_EQ(game.getInsets(), (std::array<float, 2>{12, 8}));
    app.backend->insets = {1, 1};
    EXPECT_EQ(game.getInsets(), (std::array<float, 2>{12, 8}));
    EXPECT_EQ(app.backend->callsTo("getInsets").size(), 1u);
}

TEST(ZerelGameStart, NoInstanceIsAStateError) {
    ASSERT_EQ(ZerelGame::getInstanceOrNull(), nullptr);
    try {
        ZerelGame::getInstance();
        FAIL();
    } catch (const vuz::StateException &e) {
        EXPECT_STREQ(e.what(), "ZG INSTANCE is null");
    }
}

// Options

TEST(ZerelGameOptions, SettersStoreTheirKeyAndFlush) {
    struct Case {
        const char *key;
        void (ZerelGame::*set)(bool);
        bool (ZerelGame::*get)();
    };
    const Case cases[] = {
        {"soundEnabled", &ZerelGame::setSoundEnabled, &ZerelGame::isSoundEnabled},
        {"musicEnabled", &ZerelGame::setMusicEnabled, &ZerelGame::isMusicEnabled},
        {"wakeLockEnabled", &ZerelGame::setWakeLockEnabled, &ZerelGame::isWakeLockEnabled},
        {"swipeEnabled", &ZerelGame::setSwipeEnabled, &ZerelGame::isSwipeEnabled},
        {"safeMoveEnabled", &ZerelGame::setConfimActionsEnabled, &ZerelGame::isConfimActionsEnabled},
        {"showPrayerIcons", &ZerelGame::setShowPrayerIcons, &ZerelGame::isShowPrayerIcons},
    };
    AppFixture app;
    auto &game = app.start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        for (bool value : {false, true}) {
            (game.*c.set)(value);
            EXPECT_EQ((game.*c.get)(), value);
            EXPECT_EQ(app.stored()->getBoolean(c.key, !value), value);
        }
    }
    // The confirm option lives only under its one key.
    EXPECT_FALSE(app.stored()->contains("confirmActions"));
}

// The warrior rebuilding his resource bar.
class BarPlayer : public Player {
public:
    explicit BarPlayer(Strings *log) : log(log) {}
    void updateResourceBar() override {
        log->push_back("player updateResourceBar");
        Player::updateResourceBar();
    }
    Strings *log;
};

TEST(ZerelGameOptions, PrayerIconsRedrawOnlyMidGame) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    vuz::make<BarPlayer>(&app.log);
    app.log.clear();
    game.setShowPrayerIcons(false);
    EXPECT_EQ(app.log, (Strings{"descent showPrayerIcons", "player updateResourceBar"}));
    World::abandonInstance();
    app.log.clear();
    game.setShowPrayerIcons(true);
    EXPECT_TRUE(app.log.empty());
}

TEST(ZerelGameOptions, TileArtWithoutAGameShowsFreshOptionsAndWritesNoRun) {
    AppFixture app;
    auto &game = app.start();
    game.setSaTiles(false);
    EXPECT_FALSE(game.isSaTilesEnabled());
    EXPECT_FALSE(app.stored()->getBoolean("saTiles", true));
    EXPECT_EQ(app.made, (Strings{"OPTIONS"}));
    EXPECT_EQ(game.getScreen(), app.lastScreen);
    EXPECT_FALSE(std::filesystem::exists(app.savePath()));
}

TEST(ZerelGameOptions, TileArtMidGameSavesAndRestoresTheRun) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    game.saveText = "{\"art\":1}";
    game.setSaTiles(false);
    EXPECT_EQ(game.restored, (Strings{"{\"art\":1}"}));
    EXPECT_EQ(app.made, (Strings{"OPTIONS"}));
    // Restoring writes the run again.
    EXPECT_EQ(app.saveContent(), "{\"art\":1}" + std::to_string(ZerelGame::checkValue("{\"art\":1}")));
}

// Screens

TEST(ZerelGameScreens, TheFirstSwitchIsImmediate) {
    AppFixture app;
    auto &game = app.game();
    auto menu = vuz::make<FakeScreen>("menu", &app.log);
    game.switchScreen(menu, false);
    EXPECT_EQ(game.getScreen(), menu);
    EXPECT_EQ(app.log, (Strings{"show menu"}));
    EXPECT_EQ(app.backend->calls, (Strings{"setWakeLock off"}));
}

TEST(ZerelGameScreens, AFadedSwitchShowsTheNewScreenAfterTheFade) {
    AppFixture app;
    auto &game = app.game();
    auto board = vuz::make<FakeScreen>("board", &app.log, true, true);
    game.switchScreen(board, true);
    EXPECT_EQ(app.backend->calls, (Strings{"setWakeLock on"}));
    app.log.clear();

    auto options = vuz::make<FakeScreen>("options", &app.log);
    game.switchScreen(options, false);
    // The wake lock follows the screen asked for at once; the board still shows while it fades.
    EXPECT_EQ(app.backend->calls, (Strings{"setWakeLock on", "setWakeLock off"}));
    EXPECT_EQ(game.getScreen(), board);
    EXPECT_EQ(app.log, (Strings{"startHiding board"}));
    board->finishFade();
    EXPECT_EQ(game.getScreen(), options);
    EXPECT_EQ(app.log, (Strings{"startHiding board", "hide board", "show options"}));
    EXPECT_EQ(app.lines("debug").back(), "hide complete");
}

TEST(ZerelGameScreens, ImmediateOrPlainScreensSwitchAtOnce) {
    AppFixture app;
    auto &game = app.game();
    auto first = vuz::make<FakeScreen>("first", &app.log);
    game.switchScreen(first, false);
    auto second = vuz::make<FakeScreen>("second", &app.log);
    game.switchScreen(second, true);
    EXPECT_EQ(game.getScreen(), second);
    EXPECT_FALSE(first->pendingSwitch);
    auto plain = std::make_shared<vuz::ScreenAdapter>();
    game.switchScreen(plain, true);
    auto third = vuz::make<FakeScreen>("third", &app.log);
    game.switchScreen(third, false);
    EXPECT_EQ(game.getScreen(), third);
}

TEST(ZerelGameScreens, TheWakeLockFollowsTheOption) {
    AppFixture app;
    auto &game = app.start();
    game.setWakeLockEnabled(false);
    app.backend->calls.clear();
    game.switchScreen(game.newScreen(ZerelGame::ScreenKind::GAME), true);
    EXPECT_EQ(app.backend->calls, (Strings{"setWakeLock off"}));
}

TEST(ZerelGameScreens, AScreenKindWithoutAMakerIsAStateError) {
    AppFixture app;
    ZerelGame::setScreenMaker(ZerelGame::ScreenKind::CREDITS, nullptr);
    EXPECT_THROW(app.game().newScreen(ZerelGame::ScreenKind::CREDITS), vuz::StateException);
}

// Events

TEST(ZerelGameEvents, ScreenEventsFadeToANewScreenEachTime) {
    const std::pair<Event, const char *> cases[] = {{Event::SCREEN_OPTIONS, "OPTIONS"},
                                                    {Event::SCREEN_CREDITS, "CREDITS"},
                                                    {Event::SCREEN_DEBUG, "DEBUG"},
                                                    {Event::SCREEN_ACHIEVEMENTS, "ACHIEVEMENTS"},
                                                    {Event::EXIT_TO_MAIN_MENU, "MAIN_MENU"}};
    AppFixture app;
    auto &game = app.game();
    for (auto &[event, name] : cases) {
        SCOPED_TRACE(name);
        auto before = std::dynamic_pointer_cast<FakeScreen>(game.getScreen());
        game.handle(event);
        EXPECT_EQ(app.made.back(), name);
        if (before) before->finishFade();
        EXPECT_EQ(game.getScreen(), app.lastScreen);
        EXPECT_EQ(app.lines("debug").front().rfind("system event: ", 0), 0u);
    }
    for (auto &[event, name] : cases)
        game.handle(event), (void)name;
    EXPECT_EQ(app.made.size(), 10u);
}

TEST(ZerelGameEvents, ExitToMainMenuAbandonsTheWorldButKeepsTheRun) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    game.saveWorldToFile();
    game.handle(Event::EXIT_TO_MAIN_MENU);
    EXPECT_EQ(World::I->getState(), World::TurnState::ABANDONED);
    EXPECT_TRUE(std::filesystem::exists(app.savePath()));
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
}

TEST(ZerelGameEvents, EmbarkStartsAFreshDescentAndShowsIt) {
    AppFixture app;
    auto &game = app.start();
    auto tutorial = World::I;
    app.log.clear();
    game.handle(Event::TUTORIAL_EMBARK);
    EXPECT_EQ(tutorial->getState(), World::TurnState::ABANDONED);
    EXPECT_NE(World::I, tutorial);
    EXPECT_EQ(app.log, (Strings{"descent beginGame -1", "descent showWorld"}));
}

TEST(ZerelGameEvents, GameEventsNeedAWorld) {
    AppFixture app;
    auto &game = app.game();
    for (Event event : {Event::END_GAME, Event::TUTORIAL_EMBARK}) {
        try {
            game.handle(event);
            ADD_FAILURE();
        } catch (const vuz::StateException &e) {
            EXPECT_STREQ(e.what(), "world does not exist");
        }
    }
}

TEST(ZerelGameEvents, EndGameShowsTheLobbyAndLobbiesMakeANewWorld) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    app.log.clear();
    game.handle(Event::END_GAME);
    EXPECT_EQ(app.log, (Strings{"descent showLobby"}));
    auto before = World::I;
    game.goToLobby(typeid(AppMode), [&app] { return vuz::make<AppMode>("challenge", &app.log); });
    EXPECT_NE(World::I, before);
    EXPECT_EQ(app.log.back(), "challenge showLobby");
}

TEST(ZerelGameEvents, ExitAsksTheApplicationAndCrashTestsActOnlyInDebug) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    game.handle(Event::BEGIN_GAME);
    game.handle(Event::DEBUG_CRASH);
    game.handle(Event::DEBUG_CRASH2);
    EXPECT_FALSE(World::I->debugCrash);
    ZerelGame::debug = true;
    EXPECT_THROW(game.handle(Event::DEBUG_CRASH), vuz::StateException);
    game.handle(Event::DEBUG_CRASH2);
    EXPECT_TRUE(World::I->debugCrash);
    game.handle(Event::EXIT_GAME);
    EXPECT_TRUE(app.app.exitRequested());
}

// The saved run

TEST(SavedRun, TheCheckValueIsTheStringHash) {
    EXPECT_EQ(ZerelGame::checkValue(""), 0);
    EXPECT_EQ(ZerelGame::checkValue("abc"), 96354);
    // Counted over UTF-16 units, not bytes.
    EXPECT_EQ(ZerelGame::checkValue("\xc3\xa9"), 0xe9);
}

TEST(SavedRun, TrailerTable) {
    const std::string body = "{\"a\":[1,2]}";
    const std::string h = std::to_string(ZerelGame::checkValue(body));
    const std::string neg = "{\"seed\":\"zzzz\"}";
    ASSERT_LT(ZerelGame::checkValue(neg), 0);
    const std::string negH = std::to_string(ZerelGame::checkValue(neg));
    struct Case {
        std::string content, want;
    };
    const Case cases[] = {
        {body + h, body},
        {body + h + "\n", body},
        {body + "\t " + h + "\r\n", body},
        {neg + negH, neg},
        {body + h.substr(0, 2) + " " + h.substr(2), ""},
        {body + "+" + h, ""},
        {body, ""},
        {body + "-", ""},
        {body + "12x", ""},
        {body + "2147483648", ""},
        {body + "99999999999999999999", ""},
        {"", ""},
        {"0", ""},
        {" 0\n", ""},
        {"12", ""},
        {"{}" + std::to_string(ZerelGame::checkValue("{}")) + "}", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(ZerelGame::checkedBody(c.content), c.want);
    }
}

TEST(SavedRun, RoundTripRestoresTheRunAndWritesItAgain) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    game.saveText = "{\"level\":3,\"name\":\"\xc3\xa9l\"}";
    game.saveWorldToFile();
    game.saveWorldToFile();
    std::string written = app.saveContent();
    EXPECT_EQ(written, game.saveText + std::to_string(ZerelGame::checkValue(game.saveText)));
    EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.part")));

    app.restart();
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &again = app.start();
    EXPECT_EQ(again.restored, (Strings{"{\"level\":3,\"name\":\"\xc3\xa9l\"}"}));
    EXPECT_EQ(app.saveContent(), written);
    EXPECT_TRUE(app.made.empty());

    // Writes cut short by a kill left their temporary files (the run's and the score list's) and no run: the
    // start removes them.
    app.restart();
    std::filesystem::remove(app.savePath());
    vuz::test::TempFiles::put(app.savePath("world.json.part"), "{\"lev");
    vuz::test::TempFiles::put(app.savePath("fleece-scores.json.tmp"), "[{\"tot");
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    app.start();
    EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.part")));
    EXPECT_FALSE(std::filesystem::exists(app.savePath("fleece-scores.json.tmp")));
}

// A way to play the save text can name; it records being shown.
class SavedRunMode : public FakeMode {
public:
    static inline std::vector<std::string> *log = nullptr;
    void showWorld() override { log->push_back("showWorld"); }
};

// The real world's run: written at a monsters' turn end, read back by a new game object at its start-up,
// rebuilt equal and shown, and written again as it was.
TEST(SavedRun, TheWorldsRunSurvivesARestart) {
    J::add<SavedRunMode>("MODE_SAVED_RUN");
    AppFixture app;
    SavedRunMode::log = &app.log;
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    app.start().realWorld = true;
    auto world = World::create([] { return vuz::make<SavedRunMode>(); });
    world->level = Level::createAndSetLayout(world.get(), nullptr);
    auto player = vuz::make<Player>();
    player->setAndMoveToTile(world->level->getTileAtRS(4, 5).get());
    player->addStatus(zerel::Status::Type::SHIELD, 3);
    vuz::make<Ladder>()->setAndMoveToTile(world->level->getTileAtRS(4, 9).get());
    world->level->getTileAtRS(5, 5)->setTerrain(Terrain::LAVA());
    world->setState(World::TurnState::WAITING_FOR_PLAYER);
    const std::string text = world->saveToString();
    app.game().saveWorldToFile();
    const std::string written = app.saveContent();
    ASSERT_EQ(written, text + std::to_string(ZerelGame::checkValue(text)));
    world = nullptr;
    player = nullptr;

    app.restart();
    app.log.clear();
    app.made.clear();
    app.game().realWorld = true;
    app.start();
    ASSERT_NE(World::I, nullptr);
    EXPECT_EQ(World::I->saveToString(), text);
    EXPECT_EQ(World::I->getState(), World::TurnState::WAITING_FOR_PLAYER);
    EXPECT_EQ(World::I->player->getTile(), World::I->level->getTileAtRS(4, 5).get());
    EXPECT_EQ(app.log, (Strings{"showWorld"}));
    EXPECT_TRUE(app.made.empty());
    EXPECT_EQ(app.saveContent(), written);
    J::db().erase("MODE_SAVED_RUN");
}

// A run whose check passes but whose text names nothing the game knows: the failing load is caught, the
// file kept aside, no world is left and the main menu shows.
TEST(SavedRun, AWorldThatCannotBeLoadedLeavesNoWorld) {
    AppFixture app;
    const std::string body = "{\"version\":31,\"mode\":{\"class\":\"NO_SUCH_MODE\"},\"entities\":[]}";
    vuz::test::TempFiles::put(app.savePath(), body + std::to_string(ZerelGame::checkValue(body)));
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    app.game().realWorld = true;
    EXPECT_NO_THROW(app.start());
    EXPECT_EQ(World::I, nullptr);
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
    EXPECT_FALSE(std::filesystem::exists(app.savePath()));
    EXPECT_TRUE(std::filesystem::exists(app.savePath(ZerelGame::KEPT_SAVE_FILE)));
    ASSERT_EQ(app.lines("error").size(), 1u);
    EXPECT_EQ(app.lines("error")[0].rfind("could not restore the saved run: ", 0), 0u);
}

// Damaged files (another text, a wrong or missing check value, an empty file) are set aside with one error
// line, each under a name of its own, and the main menu shows.
TEST(SavedRun, DamagedFilesAreSetAsideAndTheMainMenuShown) {
    const std::string body = "{\"level\":3}";
    const std::string h = std::to_string(ZerelGame::checkValue(body));
    const std::string cases[] = {
        "{\"level\":4}" + h, body + std::to_string(ZerelGame::checkValue(body) + 1), body + "x" + h, "", "0", body};
    AppFixture app;
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &game = app.start();
    for (size_t i = 0; i < std::size(cases); i++) {
        const std::string &content = cases[i];
        SCOPED_TRACE(content);
        const std::string aside = std::string(ZerelGame::KEPT_SAVE_FILE) + (i == 0 ? "" : "." + std::to_string(i));
        vuz::test::TempFiles::put(app.savePath(), content);
        app.made.clear();
        size_t errorsBefore = app.lines("error").size();
        game.loadFromFile();
        EXPECT_TRUE(game.restored.empty());
        EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
        EXPECT_FALSE(std::filesystem::exists(app.savePath()));
        EXPECT_EQ(app.saveContent(aside.c_str()), content);
        auto errors = app.lines("error");
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        EXPECT_EQ(errors.back(), "the saved run does not match its check; set aside as " + aside);
    }
}

// A run out of reach (a folder, a pipe, a link to an endless device, a file this user may not read) is no damaged
// run: it stays under its name with one error line giving the reason, the main menu shows, and no save writes over
// it. Only a run that was read and does not hold together (cut short) is set aside.
class SavedRunFaultTest : public ::testing::TestWithParam<vuz::test::StoreFault> {};

TEST_P(SavedRunFaultTest, ARunOutOfReachIsLeftAsItIsAndOnlyADamagedOneSetAside) {
    using vuz::test::StoreFaults;
    AppFixture app;
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &game = app.start();
    const std::string body = "{\"level\":3}";
    StoreFaults fault(GetParam(), app.savePath(), body + std::to_string(ZerelGame::checkValue(body)));
    app.made.clear();
    const size_t errorsBefore = app.lines("error").size();
    ASSERT_NO_THROW(game.loadFromFile());
    EXPECT_TRUE(game.restored.empty());
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
    app.makeWorld("descent");
    EXPECT_NO_THROW(game.saveWorldToFile());
    auto errors = app.lines("error");
    errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore));
    if (StoreFaults::leftInPlace(GetParam())) {
        const std::string reason = StoreFaults::reasonOf(GetParam());
        // A folder cannot be replaced at all; anything else is not, while it cannot be read.
        const std::string refused =
            GetParam() == vuz::test::StoreFault::Folder
                ? "could not replace " + app.savePath().string() + ": " + reason
                : "will not write over " + app.savePath().string() + ", which cannot be read: " + reason;
        EXPECT_EQ(errors, (Strings{"could not read the saved run world.json: " + reason + "; left as it is",
                                   "could not write the saved run: " + refused}));
        EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.part")));
        // Nor does the end of the run that took its place remove it.
        game.deleteSaveFile();
        EXPECT_TRUE(fault.unchanged());
        EXPECT_FALSE(std::filesystem::exists(app.savePath(ZerelGame::KEPT_SAVE_FILE)));
    } else {
        EXPECT_EQ(errors, (Strings{"the saved run does not match its check; set aside as world.json.bad"}));
        EXPECT_EQ(app.saveContent(ZerelGame::KEPT_SAVE_FILE), fault.text());
        EXPECT_EQ(app.saveContent(), game.saveText + std::to_string(ZerelGame::checkValue(game.saveText)));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFault, SavedRunFaultTest, ::testing::ValuesIn(vuz::test::StoreFaults::ALL),
                         [](const auto &info) { return vuz::test::StoreFaults::nameOf(info.param); });

// A save keeps the mode the run's file had; a new one gets 0644 less the umask, as every store of the game does.
TEST(SavedRun, ASaveKeepsTheFilesModeAndANewFileGetsTheStoresMode) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    game.saveWorldToFile();
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(app.savePath()),
              vuz::test::StoreFaults::newFileMode(app.savePath().parent_path()));
    std::filesystem::permissions(app.savePath(), std::filesystem::perms(0600));
    game.saveWorldToFile();
    EXPECT_EQ(vuz::test::StoreFaults::modeOf(app.savePath()), std::filesystem::perms(0600));
}

TEST(SavedRun, ARunThatCannotBeRebuiltIsKeptAsideAndTheMenuShown) {
    AppFixture app;
    auto &game = app.game();
    game.failRestore = true;
    const std::string content = "{\"level\":3}" + std::to_string(ZerelGame::checkValue("{\"level\":3}")) + "\n";
    vuz::test::TempFiles::put(app.savePath(), content);
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    EXPECT_NO_THROW(app.start());
    EXPECT_EQ(game.restored.size(), 1u);
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
    EXPECT_FALSE(std::filesystem::exists(app.savePath()));
    EXPECT_EQ(app.saveContent(ZerelGame::KEPT_SAVE_FILE), content);
    EXPECT_EQ(app.lines("error"),
              (Strings{"could not restore the saved run: the save names no level; set aside as world.json.bad"}));
}

// A store of the game's own that fails as the run is rebuilt (its file out of reach) is no fault of the run: the
// run stays under its name for the next start, and only its count of loads goes.
TEST(SavedRun, AStoresFailureAsTheRunIsRebuiltKeepsTheRun) {
    AppFixture app;
    auto &game = app.game();
    game.beforeRewrite = [] {
        throw vuz::RuntimeException("could not open the tutorial's progress",
                                    std::make_exception_ptr(vuz::IOException("puzzle.prog.plist: Is a directory")));
    };
    const std::string content = "{\"level\":3}" + std::to_string(ZerelGame::checkValue("{\"level\":3}")) + "\n";
    vuz::test::TempFiles::put(app.savePath(), content);
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    EXPECT_NO_THROW(app.start());
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
    EXPECT_EQ(app.saveContent(), content);
    EXPECT_FALSE(std::filesystem::exists(app.savePath(ZerelGame::KEPT_SAVE_FILE)));
    EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.loading")));
    EXPECT_EQ(app.lines("error"), (Strings{"could not restore the saved run: could not open the tutorial's "
                                           "progress; the run is kept"}));
}

TEST(SavedRun, NoFileLogsAndShowsTheMenuAndDeletingReportsIt) {
    AppFixture app;
    app.app.setType(vuz::Application::ApplicationType::Desktop);
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &game = app.start();
    EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
    game.deleteSaveFile();
    app.makeWorld("descent");
    game.handle(Event::UPDATE_SAVE);
    game.deleteSaveFile();
    auto debug = app.lines("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "no save file to load"), debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), "deleted = false"), debug.end());
    EXPECT_EQ(debug.back(), "deleted = true");
}

// A save that cannot be written is logged and the last run kept; the frame goes on, and no unfinished
// temporary file is left behind.
TEST(SavedRun, AWriteThatFailsKeepsTheLastRunAndRaisesNothing) {
    struct Case {
        const char *name;
        // What stands in the way, under the folder of the local files.
        const char *blocked;
        std::string error;
    };
    const Case cases[] = {
        {"the rename fails", "world.json", "could not write the saved run: could not replace "},
        {"the temporary file cannot be written", "world.json.part", "could not write the saved run: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        auto &game = app.start();
        app.makeWorld("descent");
        std::filesystem::create_directories(app.savePath(c.blocked) / "in-the-way");
        const bool renameBlocked = std::string(c.blocked) == ZerelGame::SAVE_FILE;
        if (!renameBlocked) vuz::test::TempFiles::put(app.savePath(), "the last run");
        EXPECT_NO_THROW(game.saveWorldToFile());
        auto errors = app.lines("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        if (renameBlocked) {
            EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.part")));
            EXPECT_TRUE(std::filesystem::is_directory(app.savePath()));
        } else {
            EXPECT_EQ(app.saveContent(), "the last run");
        }
    }
}

// After the rename the folder is flushed, so a power cut cannot bring the old run back; a folder that cannot be
// flushed is logged, and the run is written all the same.
TEST(SavedRun, AFolderThatCannotBeFlushedIsLoggedAndTheRunWritten) {
    AppFixture app;
    auto &game = app.start();
    app.makeWorld("descent");
    {
        vuz::test::UnreadableFolder unreadable(app.savePath().parent_path());
        EXPECT_NO_THROW(game.saveWorldToFile());
    }
    EXPECT_EQ(app.saveContent(), game.saveText + std::to_string(ZerelGame::checkValue(game.saveText)));
    EXPECT_EQ(app.lines("error"), (Strings{"could not flush the folder " + app.savePath().parent_path().string() +
                                           " to the disk: Permission denied"}));
}

// A run that cannot be written back as it loads (a full disk) stays the run, to be loaded again at the next start.
TEST(SavedRun, ARunThatCannotBeWrittenBackAsItLoadsStaysTheRun) {
    AppFixture app;
    const std::string body = "{\"level\":3}";
    const std::string content = body + std::to_string(ZerelGame::checkValue(body));
    vuz::test::TempFiles::put(app.savePath(), content);
    std::filesystem::create_directories(app.savePath("world.json.part") / "in-the-way");
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &game = app.start();
    EXPECT_EQ(game.restored, (Strings{body}));
    EXPECT_EQ(app.saveContent(), content);
    EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.loading")));
    ASSERT_EQ(app.lines("error").size(), 1u);
    EXPECT_EQ(app.lines("error")[0].rfind("could not write the saved run: ", 0), 0u);

    std::filesystem::remove_all(app.savePath("world.json.part"));
    app.restart();
    EXPECT_EQ(app.start().restored, (Strings{body}));
    EXPECT_EQ(app.saveContent(), content);
}

// A folder that takes no new names as the run loads (locked before the start, or only once the load is counted)
// leaves one error line per step it stops, with the system's reason; the run stays the run, and is restored.
TEST(SavedRun, AFolderThatTakesNoNewNamesAsTheRunLoadsKeepsTheRun) {
    const std::string body = "{\"level\":3}";
    const std::string content = body + std::to_string(ZerelGame::checkValue(body));
    struct Case {
        const char *name;
        bool lockedFirst;
        bool failRestore;
        Strings errors;
    };
    // The writes the start makes, with <loading> and <part> for the paths of their temporary files.
    const std::string notCounted =
        "could not count the load of the saved run: could not write <loading>: Permission denied";
    const std::string notWritten = "could not write the saved run: could not write <part>: Permission denied";
    const Case cases[] = {
        {"before the start", true, false, {notCounted, notWritten}},
        {"before the start, and the restore fails",
         true,
         true,
         {notCounted,
          "could not restore the saved run: the save names no level; could not set it aside: Permission denied"}},
        {"once the load is counted", false, false, {notWritten}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        vuz::test::TempFiles::put(app.savePath(), content);
        app.stored()->putBoolean("doneFirstPlay", true).flush();
        const auto folder = app.savePath().parent_path();
        std::optional<vuz::test::ReadOnlyFolder> locked;
        if (c.lockedFirst)
            locked.emplace(folder);
        else
            app.game().beforeRewrite = [&] { locked.emplace(folder); };
        app.game().failRestore = c.failRestore;
        app.start();
        locked.reset();
        EXPECT_EQ(app.game().restored, (Strings{body}));
        Strings errors = app.lines("error");
        for (const auto &[path, shown] : {std::pair{app.savePath("world.json.loading.part").string(), "<loading>"},
                                          std::pair{app.savePath("world.json.part").string(), "<part>"}})
            for (auto &line : errors)
                if (auto at = line.find(path); at != std::string::npos) line.replace(at, path.size(), shown);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(app.saveContent(), content);
    }
}

// The loading file counts the loads of the run begun and not finished. One start cut short as it loaded (a kill,
// a power cut, a crash) costs nothing: the run is restored. A run whose loads failed at two starts is set aside
// with one error line, and the main menu shows. An older version kept the run itself under the loading name while
// it loaded: cut short there, that is the run.
TEST(SavedRun, ARunSetAsideOnlyOnceItsLoadsFailedTwice) {
    const std::string body = "{\"level\":3}";
    const std::string content = body + std::to_string(ZerelGame::checkValue(body));
    struct Case {
        const char *name;
        const char *run;
        const char *loading;
        bool restored;
    };
    const Case cases[] = {
        {"no load cut short", "run", nullptr, true},
        {"one load cut short", "run", "1", true},
        {"two loads cut short", "run", "2", false},
        {"an older version's load cut short before it wrote the run", nullptr, "run", true},
        {"an older version's load cut short after it wrote the run", "run", "run", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        auto text = [&](const char *given) { return std::string(given) == "run" ? content : std::string(given); };
        if (c.run) vuz::test::TempFiles::put(app.savePath(), text(c.run));
        if (c.loading) vuz::test::TempFiles::put(app.savePath("world.json.loading"), text(c.loading));
        app.stored()->putBoolean("doneFirstPlay", true).flush();
        auto &game = app.start();
        EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.loading")));
        if (c.restored) {
            EXPECT_EQ(game.restored, (Strings{body}));
            EXPECT_EQ(app.saveContent(), content);
            EXPECT_FALSE(std::filesystem::exists(app.savePath(ZerelGame::KEPT_SAVE_FILE)));
            EXPECT_EQ(app.lines("error"), Strings{});
        } else {
            EXPECT_TRUE(game.restored.empty());
            EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
            EXPECT_FALSE(std::filesystem::exists(app.savePath()));
            EXPECT_EQ(app.saveContent(ZerelGame::KEPT_SAVE_FILE), content);
            EXPECT_EQ(app.lines("error"),
                      (Strings{"the saved run brought the game down as it loaded; set aside as world.json.bad"}));
        }
    }
}

vuz::Ref<Score> madeScore(int32_t total, int64_t time) {
    auto made = Score::createEmpty();
    made->putInteger("total", total);
    made->putLong("time", time);
    return made;
}

// A descent's end: the streaks it sets and its score, of the run at time 77.
RunEnd descentEnd() {
    RunEnd end;
    end.progressStore = "fleece.prog";
    end.progress = {{"FLEECE_MODE_STREAK", 0}, {"FLEECE_MODE_UNIQUE", 4}};
    end.scoreFile = ScoreList::DESCENT_FILE;
    end.score = madeScore(27, 77);
    return end;
}

// The times of the records the descent's score list holds, in its order.
std::vector<int64_t> recordedTimes() {
    std::vector<int64_t> times;
    for (auto &kept : ScoreList(vuz::Vuz::files->local(ScoreList::DESCENT_FILE)).load())
        times.push_back(kept->getLong("time"));
    return times;
}

// A run's end that a kill left in the run's file (written, and carried into the stores in part or whole) is
// carried at the next start, once whatever had been carried, and the start opens on the main menu.
TEST(SavedRun, ARunsEndCutShortIsCarriedOnceAtTheNextStart) {
    auto score = madeScore;
    const RunEnd end = descentEnd();
    const std::string body = end.toText();
    EXPECT_TRUE(RunEnd::isEnd(body));
    const std::string content = body + std::to_string(ZerelGame::checkValue(body));
    for (bool carriedBefore : {false, true}) {
        SCOPED_TRACE(carriedBefore ? "carried before the kill" : "killed before it was carried");
        AppFixture app;
        app.stored()->putBoolean("doneFirstPlay", true).flush();
        app.stored("fleece.prog")->putInteger("FLEECE_MODE_STREAK", 3).putInteger("OTHER", 9).flush();
        ScoreList list(vuz::Vuz::files->local(ScoreList::DESCENT_FILE));
        list.save({score(90, 1), score(40, 2)});
        if (carriedBefore) RunEnd::parse(body).carry();
        app.restart();
        vuz::test::TempFiles::put(app.savePath(), content);
        auto &game = app.start();
        EXPECT_TRUE(game.restored.empty());
        EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
        EXPECT_FALSE(std::filesystem::exists(app.savePath()));
        EXPECT_FALSE(std::filesystem::exists(app.savePath("world.json.loading")));
        EXPECT_EQ(app.lines("error"), Strings{});
        auto progress = app.stored("fleece.prog");
        EXPECT_EQ(progress->getInteger("FLEECE_MODE_STREAK", -1), 0);
        EXPECT_EQ(progress->getInteger("FLEECE_MODE_UNIQUE", -1), 4);
        EXPECT_EQ(progress->getInteger("OTHER", -1), 9);
        EXPECT_EQ(recordedTimes(), (std::vector<int64_t>{1, 2, 77}));
    }
}

// The order of a run's end's writes: the end takes the run's place in its file before any store changes, and the
// file goes only once every store holds its part.
TEST(SavedRun, ARunsEndTakesTheRunsPlaceBeforeAnyStoreChanges) {
    AppFixture app;
    ScoreList(vuz::Vuz::files->local(ScoreList::DESCENT_FILE)).save({madeScore(90, 1)});
    vuz::test::TempFiles::put(app.savePath(), "the run");
    const RunEnd end = descentEnd();
    auto &game = app.game();
    Strings seen;
    app.app.flushed = [&](const std::string &store) {
        const std::string body = ZerelGame::checkedBody(app.saveContent());
        seen.push_back(store + (body == end.toText() ? ": the end in place" : ": no end in place"));
        seen.push_back(recordedTimes() == std::vector<int64_t>{1} ? "no score yet" : "the score recorded");
    };
    game.recordRunEnd(end);
    EXPECT_EQ(seen, (Strings{"fleece.prog: the end in place", "no score yet"}));
    EXPECT_EQ(recordedTimes(), (std::vector<int64_t>{1, 77}));
    EXPECT_FALSE(std::filesystem::exists(app.savePath()));
    EXPECT_EQ(app.lines("error"), Strings{});
}

// A store that does not take its part of a run's end (a progress store that cannot be written, a score list
// whose reads fail): the other stores take theirs, the run's file keeps only the part left with one line naming
// the store, and the next start with a healthy disk carries that part, once, and removes the file.
TEST(SavedRun, ARunsEndAStoreDidNotTakeIsKeptAndCarriedAtTheNextStart) {
    struct Case {
        const char *name;
        bool progressRefused, scoreRefused;
        // What the one line of each refusing store names.
        Strings named;
    };
    const Case cases[] = {
        {"the progress store", true, false, {"fleece.prog.plist"}},
        {"the score list", false, true, {"fleece-scores.json, which cannot be read: Input/output error"}},
        {"both", true, true, {"fleece.prog.plist", "fleece-scores.json, which cannot be read"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        const std::filesystem::path list = app.savePath(ScoreList::DESCENT_FILE);
        const std::filesystem::path progress = app.storeDir.path() / "fleece.prog";
        ScoreList(vuz::Vuz::files->local(ScoreList::DESCENT_FILE)).save({madeScore(90, 1), madeScore(40, 2)});
        const std::string records = app.saveContent(ScoreList::DESCENT_FILE);
        std::optional<vuz::test::StoreFaults> unreadable;
        if (c.scoreRefused) {
            std::filesystem::remove(list);
            unreadable.emplace(vuz::test::StoreFault::ReadError, list, records);
        }
        if (c.progressRefused) std::filesystem::create_directory(progress);
        vuz::test::TempFiles::put(app.savePath(), "the run");
        const RunEnd end = descentEnd();
        app.game().recordRunEnd(end);

        // Beside the lines of a store's own about its file.
        const Strings lines = app.lines("error");
        Strings kept;
        for (const std::string &line : lines)
            if (line.ends_with("; kept for the next start")) kept.push_back(line);
        ASSERT_EQ(kept.size(), c.named.size()) << ::testing::PrintToString(lines);
        for (size_t i = 0; i < kept.size(); i++)
            EXPECT_NE(kept[i].find(c.named[i]), std::string::npos) << kept[i];
        ASSERT_TRUE(std::filesystem::exists(app.savePath())) << "the end is gone";
        const RunEnd left = RunEnd::parse(ZerelGame::checkedBody(app.saveContent()));
        EXPECT_EQ(left.progress, c.progressRefused ? end.progress : decltype(end.progress){});
        EXPECT_EQ(left.score != nullptr, c.scoreRefused);
        // A store that took its part is not given it again over what a later run set.
        if (!c.progressRefused) app.stored("fleece.prog")->putInteger("FLEECE_MODE_UNIQUE", 6).flush();

        // The disk heals; the next start.
        if (c.scoreRefused) {
            unreadable.reset();
            std::filesystem::remove(list);
            vuz::test::TempFiles::put(list, records);
        }
        if (c.progressRefused) std::filesystem::remove(progress);
        app.restart();
        app.stored()->putBoolean("doneFirstPlay", true).flush();
        app.start();
        EXPECT_EQ(app.made, (Strings{"MAIN_MENU"}));
        EXPECT_FALSE(std::filesystem::exists(app.savePath()));
        EXPECT_EQ(app.lines("error"), lines);
        auto stored = app.stored("fleece.prog");
        EXPECT_EQ(stored->getInteger("FLEECE_MODE_STREAK", -1), 0);
        EXPECT_EQ(stored->getInteger("FLEECE_MODE_UNIQUE", -1), c.progressRefused ? 4 : 6);
        EXPECT_EQ(recordedTimes(), (std::vector<int64_t>{1, 2, 77}));
    }
}

// A run begun while a store has yet to take its part of the last run's end: the run's file holds both, the new
// run's end joins the first, and the next start with a healthy disk restores the run then played and carries each
// part once, the run's file holding the run alone from then on.
TEST(SavedRun, ARunBegunWhileAnEndWaitsForAStoreKeepsTheEndInTheRunsFile) {
    AppFixture app;
    const std::filesystem::path list = app.savePath(ScoreList::DESCENT_FILE);
    ScoreList(vuz::Vuz::files->local(ScoreList::DESCENT_FILE)).save({madeScore(90, 1)});
    const std::string records = app.saveContent(ScoreList::DESCENT_FILE);
    std::filesystem::remove(list);
    std::optional<vuz::test::StoreFaults> unreadable;
    unreadable.emplace(vuz::test::StoreFault::ReadError, list, records);
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &game = app.start();
    vuz::test::TempFiles::put(app.savePath(), "the run");
    game.recordRunEnd(descentEnd());
    auto held = [&] { return RunEnd::parse(ZerelGame::checkedBody(app.saveContent())); };
    auto timeOf = [](const RunEnd &end) { return end.score ? end.score->getLong("time") : -1; };

    app.makeWorld();
    game.saveText = "{\"turn\":2}";
    game.saveWorldToFile();
    EXPECT_EQ(held().run, "{\"turn\":2}");
    EXPECT_EQ(timeOf(held()), 77);
    RunEnd second = descentEnd();
    second.progress = {{"FLEECE_MODE_STREAK", 1}};
    second.score = madeScore(30, 78);
    game.recordRunEnd(second);
    EXPECT_EQ(held().run, "");
    EXPECT_EQ(timeOf(held()), 78);
    ASSERT_EQ(held().earlier.size(), 1u);
    EXPECT_EQ(timeOf(held().earlier[0]), 77);
    EXPECT_TRUE(held().earlier[0].progress.empty());
    app.makeWorld();
    game.saveText = "{\"turn\":3}";
    game.saveWorldToFile();

    // The disk heals; the next start.
    unreadable.reset();
    std::filesystem::remove(list);
    vuz::test::TempFiles::put(list, records);
    app.restart();
    app.stored()->putBoolean("doneFirstPlay", true).flush();
    auto &next = app.start();
    EXPECT_EQ(next.restored, (Strings{"{\"turn\":3}"}));
    EXPECT_EQ(ZerelGame::checkedBody(app.saveContent()), "{\"turn\":3}");
    // In the order of their totals.
    EXPECT_EQ(recordedTimes(), (std::vector<int64_t>{1, 78, 77}));
    EXPECT_EQ(app.stored("fleece.prog")->getInteger("FLEECE_MODE_STREAK", -1), 1);
}

TEST(SavedRun, SavingWithoutAWorldFails) {
    AppFixture app;
    World::I = nullptr;
    try {
        app.game().saveWorldToFile();
        FAIL();
    } catch (const vuz::StateException &e) {
        EXPECT_STREQ(e.what(), "world does not exist");
    }
}

// The online game service

TEST(OnlineService, SignInTransitionsSyncOnEveryChangeIntoSignedIn) {
    struct Case {
        const char *name;
        std::vector<Status> reports;
        size_t syncs;
    };
    const Case cases[] = {
        {"twice in a row", {Status::LOGGED_IN, Status::LOGGED_IN}, 1},
        {"success, failure, success", {Status::LOGGED_IN, Status::FAILED, Status::LOGGED_IN}, 2},
        {"failures only", {Status::FAILED, Status::FAILED}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture app;
        auto &game = app.game();
        auto options = vuz::make<FakeScreen>("options", &app.log);
        game.switchScreen(options, true);
        app.backend->calls.clear();
        for (Status status : c.reports)
            game.setOnlineGameServiceStatus(status);
        EXPECT_EQ(app.backend->callsTo("syncUnlocks").size(), c.syncs);
        EXPECT_EQ(app.backend->callsTo("syncChallengeProgress").size(), c.syncs);
        EXPECT_EQ(options->signInChanges, static_cast<int>(c.reports.size()));
        EXPECT_EQ(game.getOnlineGameServiceStatus(), c.reports.back());
        EXPECT_EQ(game.isOnlineGameServiceReady(), c.reports.back() == Status::LOGGED_IN);
    }
}

TEST(OnlineService, ReportsAreSentOnlyWhileSignedInScoresAlwaysButInDebug) {
    AppFixture app;
    auto &game = app.game();
    auto send = [&] {
        game.unlockAchievementOnline("ACH_WIN_NEW");
        game.setProgressAchievementOnline("ACH_BOMB_KILLS", 50, 10);
        game.submitChallengeProgress(800123);
        game.submitScoreOnline(77, "leaderboard_deepest_victory");
    };
    send();
    EXPECT_EQ(app.backend->calls, (Strings{"submitToLeaderboard 77 leaderboard_deepest_victory"}));
    game.setOnlineGameServiceStatus(Status::LOGGED_IN);
    app.backend->calls.clear();
    ZerelGame::debug = true;
    send();
    EXPECT_EQ(app.backend->calls, (Strings{"unlockAchievement ACH_WIN_NEW",
                                           "setProgressAchievement ACH_BOMB_KILLS 50 10", "syncChallengeProgress"}));
}

TEST(OnlineService, RequestsAreForwarded) {
    AppFixture app;
    auto &game = app.game();
    auto options = vuz::make<FakeScreen>("options", &app.log);
    game.switchScreen(options, true);
    app.backend->calls.clear();
    game.setUserRequestedOnlineEnabled(true);
    game.setUserRequestedOnlineEnabled(false);
    game.reportEvent("event_fleece_win");
    game.viewAllLeaderboards();
    game.resetAchievements();
    game.mailTo("a@b", "subject", "body");
    EXPECT_EQ(app.backend->calls,
              (Strings{"beginUserInitiatedSignIn", "signOut", "reportEvent null event_fleece_win null",
                       "viewAllLeaderboards", "resetAchievements", "mailTo a@b|subject|body"}));
    EXPECT_EQ(options->signInChanges, 2);
    EXPECT_EQ(game.getOnlineGameServiceStatus(), Status::RESET);
}

} // namespace
} // namespace zerel::test
