#include "backends/ios/launcher/IOSLauncher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSUIViewController.h"
#include "backends/ios/launcher/GameCenterManager.h"
#include "engine/Achievements.h"
#include "engine/Leaderboards.h"
#include "engine/ZerelGame.h"
#include "platform/Foundation/NSMutableDictionary.h"
#include "platform/GameKit/GKAchievement.h"
#include "platform/GameKit/GKGameCenterViewController.h"
#include "platform/GameKit/GKLeaderboard.h"
#include "platform/GameKit/GKLocalPlayer.h"
#include "platform/GameKit/GameCenterService.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "platform/UIKit/SystemViewText.h"
#include "support/TempDir.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/ScopedVariables.h"
#include "vuz/Vuz.h"

namespace vuz {
namespace {

using platform::GameCenterService;
using test::IOSHarness;
using SigninStatus = zerel::ZerelBackend::SigninStatus;

// The game object with its online-service entry points recorded, and the thread each was called on.
class RecordingGame : public zerel::ZerelGame {
public:
    using ZerelGame::ZerelGame;
    // The start-up loads the game's art and settings; these tests follow only the platform's services.
    void create() override {}
    // Still forwards to the real game, because the tests read the result back through
    // getOnlineGameServiceStatus().
    void setOnlineGameServiceStatus(SigninStatus status) override {
        threads.push_back(std::this_thread::get_id());
        ZerelGame::setOnlineGameServiceStatus(status);
    }
    // Records without forwarding, so the game's own achievement state stays untouched. An entry
    // reads like "ACH_WIN 33".
    void syncAchievementState(const std::string &id, int32_t percent) override {
        threads.push_back(std::this_thread::get_id());
        synced.push_back(id + " " + std::to_string(percent));
    }
    // One entry per recorded call, in call order. Tests compare these with their own thread, which
    // is the one that runs the frames.
    std::vector<std::thread::id> threads;
    std::vector<std::string> synced;
};

// The launcher with the game object recording.
class TestLauncher : public IOSLauncher {
public:
    // Keeps the concrete type next to the base reference it returns, so tests can read the
    // recorded calls without a cast. The member is empty until the launch calls this.
    Ref<zerel::ZerelGame> createGame(std::shared_ptr<zerel::ZerelBackend> backend) override {
        recording = make<RecordingGame>(std::move(backend));
        return recording;
    }
    Ref<RecordingGame> recording;
};

// The safe area is in points, in the order top, left, bottom, right. At scale 3 the top 47 becomes
// 141 pixels and the bottom 34 becomes 102.
platform::SimulatedDevice notchedPhone(const std::string &version) {
    platform::SimulatedDevice device;
    device.machine = "iPhone10,6";
    device.systemVersion = version;
    device.width = 375;
    device.height = 812;
    device.scale = 3;
    device.safeArea = platform::UIEdgeInsets{47, 0, 34, 0};
    return device;
}

// The launched game on the local game service, signed out, with the given sign-in outcome, on an English
// desktop.
class LauncherTest : public ::testing::Test {
protected:
    // The defaults make the fixture constructible without arguments, as TEST_F requires, while
    // derived fixtures pass another outcome or device. Draining comes before configure() so that
    // work left from an earlier test ends under the outcome it was started with, and configure()
    // comes before launch() so the game starts with the new one.
    explicit LauncherTest(GameCenterService::SignIn outcome = GameCenterService::SignIn::SignedIn,
                          platform::SimulatedDevice device = platform::SimulatedDevice())
        : launcher_(std::make_shared<TestLauncher>()), harness_(launcher_, std::move(device)) {
        GameCenterService::shared().drain();
        GameCenterService::shared().configure(outcome);
        harness_.launch();
    }
    // The body runs before the members are destroyed, so queued service work finishes while the
    // harness and launcher still exist.
    ~LauncherTest() override { GameCenterService::shared().drain(); }

    zerel::ZerelBackend &backend() { return *launcher_->game->backend; }
    RecordingGame &game() { return *launcher_->recording; }
    // The service's answers, then the frame that hands them to the game.
    void settle() {
        // The order matters: a frame run before the drain could come too early for answers still
        // being worked out, and a drain alone leaves them waiting for the next frame.
        GameCenterService::shared().drain();
        harness_.frame();
    }
    // A store file that can't be read counts as an empty one, so a lookup before the first report
    // finds nothing instead of failing.
    platform::NSMutableDictionary store() {
        return platform::NSMutableDictionary::dictionaryWithContentsOfFile(GameCenterService::shared().storePath())
            .value_or(platform::NSMutableDictionary());
    }
    // Returns -1 for a key that is absent, a value none of these tests store. The dictionary is
    // held in a local so that the pointer into it stays valid while it is read. A value that is
    // not a number makes std::get throw, which fails the test.
    double stored(const std::string &key) {
        platform::NSMutableDictionary all = store();
        const platform::NSMutableDictionary::Value *value = all.objectForKey(key);
        return value != nullptr ? std::get<platform::NSNumber>(*value).doubleValue() : -1;
    }

    // Members are built in declaration order and destroyed in reverse, so the language is set
    // before the launcher and harness exist and stays set until both are gone.
    test::ScopedVariables english_{test::ScopedVariables::desktopLanguage("C.UTF-8")};
    // Must stay declared before harness_, which is constructed from it.
    std::shared_ptr<TestLauncher> launcher_;
    IOSHarness harness_;
};

TEST_F(LauncherTest, TheApplicationRunsTheGameWithTheGamesOptions) {
    IOSApplicationConfiguration &config = harness_.app().getConfiguration();
    EXPECT_FALSE(config.useAccelerometer);
    EXPECT_TRUE(config.allowIpod);
    EXPECT_EQ(config.hdpiMode, HdpiMode::Pixels);
    // The casts check the concrete types behind the interfaces: the application must run the game
    // itself, and the game must hold the launcher's own backend.
    EXPECT_NE(dynamic_cast<zerel::ZerelGame *>(harness_.app().getApplicationListener().get()), nullptr);
    EXPECT_NE(dynamic_cast<IOSLauncher::PlatformBackend *>(&backend()), nullptr);
    EXPECT_NE(launcher_->gcManager, nullptr);
    EXPECT_NE(Vuz::input, nullptr);
    EXPECT_NE(Vuz::audio, nullptr);
    EXPECT_NE(Vuz::net, nullptr);
    EXPECT_EQ(backend().getPlatform(), "ios");
    EXPECT_EQ(backend().getDebugInfo(), "");
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::RESET) << "nothing is signed in at launch";
}

TEST_F(LauncherTest, VersionsComeFromTheBundle) {
    struct Case {
        std::string version;
        int32_t code;
    };
    // Each version is the raw plist element placed after the key, so both element types can be
    // tried. Text that is not a whole number gives 0, so "1.2" does not become 1, and the last row
    // leaves the key out entirely.
    Case cases[] = {{"<string>120</string>", 120},
                    {"<string>1.2</string>", 0},
                    {"<string></string>", 0},
                    {"<integer>7</integer>", 7},
                    {"", 0}};
    test::TempDir bundle;
    // The game is already running here, so this works only because the bundle is looked up when a
    // version is asked for, not at launch.
    setenv("ZEREL_BUNDLE", bundle.path().c_str(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the backend reads it. Each pass overwrites the previous plist, so a
        // cached version code would fail on the second row.
        std::ofstream(bundle.path() / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            << "<key>CFBundleShortVersionString</key><string>2.5 BETA</string>"
            << (c.version.empty() ? "" : "<key>CFBundleVersion</key>" + c.version) << "</dict></plist>";
        EXPECT_EQ(backend().getVersionCode(), c.code);
        // The display version is returned as written, suffix included, and an unusable build
        // number does not disturb it.
        EXPECT_EQ(backend().getVersionString(), "2.5 BETA");
    }
    // With no plist at all the version code falls back to 0, just as it does for a missing key.
    std::filesystem::remove(bundle.path() / "Info.plist");
    EXPECT_EQ(backend().getVersionCode(), 0);
    // The environment belongs to the whole process, so the variable has to go before the next test
    // runs and the temporary folder disappears.
    unsetenv("ZEREL_BUNDLE");
}

TEST(LauncherBundleTest, TheGamesBundleNamesItsVersion) {
    setenv("ZEREL_BUNDLE", ZEREL_ASSETS, 1);
    // The lookup is static, so it needs no launched game. It returns the text "30", not a number,
    // and an unknown key gives no value rather than an empty text.
    EXPECT_EQ(IOSLauncher::getInfoDictionaryValue("CFBundleVersion"), "30");
    EXPECT_NE(IOSLauncher::getInfoDictionaryValue("CFBundleShortVersionString"), std::nullopt);
    EXPECT_EQ(IOSLauncher::getInfoDictionaryValue("NoSuchKey"), std::nullopt);
    unsetenv("ZEREL_BUNDLE");
}

TEST(LauncherInsetsTest, InsetsArePointsTimesScaleFromVersion11) {
    struct Case {
        std::string version;
        std::array<float, 2> insets;
    };
    // Both rows use the same phone with the same safe area, so only the system version can explain
    // the difference. The pair is top then bottom: 47 * 3 = 141 and 34 * 3 = 102 on 16.4, and
    // zeros on 10.3.
    for (const Case &c : {Case{"16.4", {141, 102}}, Case{"10.3", {0, 0}}}) {
        SCOPED_TRACE(c.version);
        auto launcher = std::make_shared<TestLauncher>();
        // The device is fixed when the harness is built, so each version needs a launcher and
        // harness of its own.
        IOSHarness harness(launcher, notchedPhone(c.version));
        harness.launch();
        EXPECT_EQ(launcher->game->backend->getInsets(), c.insets);
    }
}

TEST_F(LauncherTest, ASignInReachesTheGameOnTheMainThreadAndSyncs) {
    backend().beginUserInitiatedSignIn();
    // Draining without a frame separates the two halves of settle(): the service has answered, but
    // the game must not know yet.
    GameCenterService::shared().drain();
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::RESET) << "nothing before the next frame";
    harness_.frame();
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::LOGGED_IN);
    // The achievement load starts only once the frame above has delivered the sign-in, so its
    // answer needs another drain and frame.
    settle();
    std::vector<std::string> log = harness_.log();
    EXPECT_NE(std::find(log.begin(), log.end(), "achievementsLoadCompleted: received data for 0 achievements"),
              log.end())
        << "signing in loads the online achievements";
    for (std::thread::id thread : game().threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

class FailingSignInTest : public LauncherTest {
protected:
    // TEST_F builds fixtures without arguments, so a different sign-in outcome takes a derived
    // class.
    FailingSignInTest() : LauncherTest(GameCenterService::SignIn::Fails) {}
};

TEST_F(FailingSignInTest, AFailedSignInIsReported) {
    backend().beginUserInitiatedSignIn();
    settle();
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::FAILED);
}

class SignInViewTest : public LauncherTest {
protected:
    SignInViewTest() : LauncherTest(GameCenterService::SignIn::NeedsSignInView) {}
};

TEST_F(SignInViewTest, TheSignInViewIsShownAndNothingIsToldUntilThePlayerIsDone) {
    backend().beginUserInitiatedSignIn();
    settle();
    // The cast yields null both when nothing is presented and when another kind of view is, so the
    // one assertion covers both and stops the test before the view is used.
    auto view = std::dynamic_pointer_cast<platform::GKLocalPlayer::SignInViewController>(
        harness_.viewController().presentedViewController());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::RESET);
    // Finishing the view only completes the player's part. The result still travels through the
    // service and a frame, hence the second settle().
    view->finish(true);
    settle();
    EXPECT_EQ(game().getOnlineGameServiceStatus(), SigninStatus::LOGGED_IN);
}

TEST_F(LauncherTest, ScoresAndAchievementsReachTheService) {
    backend().beginUserInitiatedSignIn();
    settle();
    // This identifier is translated on its way out and stored as FLEECE, while the next one passes
    // through unchanged. The -1 check below makes sure the score is not also stored under the
    // untranslated name.
    backend().submitToLeaderboard(500, "leaderboard_quest_for_the_fleece");
    backend().submitToLeaderboard(7, "leaderboard_deepest_victory");
    // Of the two numbers, the first is what the store receives as the percentage. An unlock is
    // stored as 100 percent.
    backend().setProgressAchievement("ACH_BOMB_KILLS", 30, 10);
    backend().unlockAchievement("ACH_WIN");
    settle();
    EXPECT_EQ(stored("score/FLEECE"), 500);
    EXPECT_EQ(stored("score/leaderboard_deepest_victory"), 7);
    EXPECT_EQ(stored("score/leaderboard_quest_for_the_fleece"), -1);
    EXPECT_EQ(stored("achievement/ACH_BOMB_KILLS"), 30.0);
    EXPECT_EQ(stored("achievement/ACH_WIN"), 100.0);

    // Loaded percentages merge rounded half up.
    platform::NSMutableDictionary all = store();
    // Fractions are written straight into the service's file to reach the rounding. Truncation
    // would turn 99.5 into 99, and rounding up regardless would turn 33.4 into 34.
    all.setObject("achievement/ACH_BOMB_KILLS", platform::NSNumber::numberWithDouble(99.5));
    all.setObject("achievement/ACH_WIN", platform::NSNumber::numberWithDouble(33.4));
    ASSERT_TRUE(all.writeToFile(GameCenterService::shared().storePath()));
    backend().syncUnlocks();
    settle();
    // Comparing the whole list also shows that the load made at sign-in synced nothing, since no
    // achievement had been reported by then.
    EXPECT_EQ(game().synced, (std::vector<std::string>{"ACH_BOMB_KILLS 100", "ACH_WIN 33"}));

    backend().resetAchievements();
    settle();
    // Here -1 means the entry is gone from the store, not that its progress went back to zero.
    EXPECT_EQ(stored("achievement/ACH_WIN"), -1);
    EXPECT_EQ(stored("score/FLEECE"), 500) << "scores stay";
}

// Every leaderboard the game reports to and every achievement it keeps has a title of its own in each of the
// seven languages, in the game's configuration of the service.
TEST_F(LauncherTest, EveryLeaderboardAndAchievementOfTheGameHasATitleInEachLanguage) {
    test::ScopedVariables bundle({{"ZEREL_BUNDLE", ZEREL_ASSETS}});
    backend().beginUserInitiatedSignIn();
    settle();
    // Reporting to each board and unlocking each achievement fills the store with the identifiers
    // the service really receives, after translations such as the one to FLEECE. The titles are
    // then checked against those and not against the game's constants.
    for (const char *board : {zerel::Leaderboards::CLASSIC_SCORE, zerel::Leaderboards::MAX_DEPTH_VICTORY,
                              zerel::Leaderboards::MAX_MONSTER_KILLS, zerel::Leaderboards::MIN_TURN_VICTORY})
        backend().submitToLeaderboard(1, board);
    for (const zerel::Achievements::Entry &entry : zerel::Achievements::entries())
        backend().unlockAchievement(entry.key);
    settle();
    platform::NSMutableDictionary titles;
    // The titles are read on the service's own queue. The lambda writes to a local by reference,
    // so the drain below must finish before the local is used or goes out of scope.
    GameCenterService::shared().async([&titles] { titles = GameCenterService::shared().readTitles(); });
    GameCenterService::shared().drain();
    size_t checked = 0;
    platform::NSMutableDictionary reported = store();
    for (const auto &[key, value] : reported.entries()) {
        // Store keys and title keys differ in their first part: "score/FLEECE" gives the kind
        // "leaderboard" and the identifier "FLEECE", and so the title key "leaderboard/FLEECE/"
        // plus the language.
        size_t slash = key.find('/');
        std::string kind = key.substr(0, slash) == "score" ? "leaderboard" : "achievement";
        std::string identifier = key.substr(slash + 1);
        for (const char *language : platform::SystemViewText::LANGUAGES) {
            SCOPED_TRACE(kind + " " + identifier + " " + language);
            EXPECT_NE(titles.objectForKey(kind + "/" + identifier + "/" + language), nullptr);
            // A title that merely repeats the identifier is no title, so presence alone is not
            // enough.
            EXPECT_NE(GameCenterService::titleOf(titles, kind, identifier, language), identifier);
        }
        checked++;
    }
    // Without this count the loop would pass on an empty store. It also catches a lost report, or
    // two identifiers that end up under one key.
    EXPECT_EQ(checked, 4 + zerel::Achievements::entries().size());
}

TEST_F(LauncherTest, MailIsWrittenToTheOutbox) {
    EXPECT_TRUE(backend().canSendMail());
    // The line break in the subject is deliberate. In the written mail it becomes a space, so the
    // "Bcc:" text stays part of the subject and does not start a header of its own. Line breaks in
    // the body are kept.
    backend().mailTo("support@example.org", "Test\nBcc: x@example.org", "Line one\nLine two");
    std::vector<std::string> log = harness_.log();
    // Success is logged once the composer is on screen. The mail itself is written only after the
    // tap on Send.
    EXPECT_EQ(log.back(), "mailTo successful");
    auto composer = std::dynamic_pointer_cast<platform::MFMailComposeViewController>(
        harness_.viewController().presentedViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_TRUE(composer->tap("Send"));
    EXPECT_EQ(harness_.viewController().presentedViewController(), nullptr) << "dismissed when done";
    std::vector<std::filesystem::path> mails;
    for (const auto &entry : std::filesystem::directory_iterator(platform::MFMailComposeViewController::outbox()))
        mails.push_back(entry.path());
    // Stops the test here unless there is exactly one mail, since the next step opens the first
    // entry.
    ASSERT_EQ(mails.size(), 1u);
    std::ifstream in(mails[0]);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "To: support@example.org\r\nSubject: Test Bcc: x@example.org\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\nLine one\nLine two");
}

TEST_F(LauncherTest, MailIsDroppedWhenItCannotBeWritten) {
    // The parent folder has to exist first, because opening a file stream does not create folders.
    std::filesystem::create_directories(harness_.home() / "Library");
    // An ordinary file takes the place of the outbox folder, so the folder can't be created and
    // mail counts as unavailable.
    std::ofstream(harness_.home() / "Library" / "Outbox") << "not a folder";
    EXPECT_FALSE(backend().canSendMail());
    backend().mailTo("support@example.org", "Test", "Body");
    EXPECT_EQ(harness_.log().back(), "mailTo failed: canSendMail returned false");
    EXPECT_EQ(harness_.viewController().presentedViewController(), nullptr);
}

// Records each callback with its argument and the thread it came on.
class RecordingCallbacks : public Object, public GameCenterListener {
public:
    void playerLoginCompleted() override { add("login"); }
    void playerLoginFailed(const platform::NSErrorRef &e) override { add("loginFailed", e); }
    void achievementReportCompleted() override { add("achievementReported"); }
    void achievementReportFailed(const platform::NSErrorRef &e) override { add("achievementReportFailed", e); }
    void achievementsLoadCompleted(const std::vector<std::shared_ptr<platform::GKAchievement>> &list) override {
        add("achievementsLoaded " + std::to_string(list.size()));
    }
    void achievementsLoadFailed(const platform::NSErrorRef &e) override { add("achievementsLoadFailed", e); }
    void achievementsResetCompleted() override { add("achievementsReset"); }
    void achievementsResetFailed(const platform::NSErrorRef &e) override { add("achievementsResetFailed", e); }
    void scoreReportCompleted() override { add("scoreReported"); }
    void scoreReportFailed(const platform::NSErrorRef &e) override { add("scoreReportFailed", e); }
    void leaderboardsLoadCompleted(const std::vector<std::shared_ptr<platform::GKLeaderboard>> &list) override {
        std::string ids;
        // Each identifier brings its own leading space, so an empty list is recorded as the bare
        // "leaderboardsLoaded".
        for (const auto &leaderboard : list)
            ids += " " + GameCenterManager::getLeaderboardId(*leaderboard);
        add("leaderboardsLoaded" + ids);
    }
    void leaderboardsLoadFailed(const platform::NSErrorRef &e) override { add("leaderboardsLoadFailed", e); }
    void leaderboardViewDismissed() override { add("leaderboardViewDismissed"); }
    void achievementViewDismissed() override { add("achievementViewDismissed"); }

    // Hands over the recorded calls and leaves the list empty, so each check sees only what came
    // since the previous one. The threads are not cleared and cover the whole test.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

private:
    // An error is appended as domain, code and description, for example "scoreReportFailed
    // GameCenterManager -1024 Local player is unauthenticated".
    void add(std::string call, const platform::NSErrorRef &error = nullptr) {
        if (error != nullptr)
            call += " " + error->domain + " " + std::to_string(error->code) + " " + error->localizedDescription;
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
};

class GameCenterManagerTest : public LauncherTest {
protected:
    Ref<RecordingCallbacks> callbacks_ = make<RecordingCallbacks>();
    // A second manager beside the launcher's own, on the same service, so the callbacks can be
    // checked without the game in between. It takes callbacks_ in its constructor and so must be
    // declared after it.
    Ref<GameCenterManager> manager_ = make<GameCenterManager>(callbacks_);
};

TEST_F(GameCenterManagerTest, WithoutASignedInPlayerEveryRequestFailsAtOnce) {
    const std::string unauthenticated = " GameCenterManager -1024 Local player is unauthenticated";
    manager_->reportScore("FLEECE", 1);
    manager_->reportAchievement("ACH_WIN");
    manager_->loadAchievements();
    manager_->resetAchievements();
    manager_->loadLeaderboards();
    // No drain or frame has run yet, so the failures must have been reported from inside the calls
    // themselves, in call order.
    EXPECT_EQ(callbacks_->take(), (std::vector<std::string>{"scoreReportFailed" + unauthenticated,
                                                            "achievementReportFailed" + unauthenticated,
                                                            "achievementsLoadFailed" + unauthenticated,
                                                            "achievementsResetFailed" + unauthenticated,
                                                            "leaderboardsLoadFailed" + unauthenticated}));
    // The view requests differ from the others: without a player they show nothing and report
    // nothing, not even after the service has settled.
    manager_->showAchievementsView();
    manager_->showLeaderboardsView();
    EXPECT_EQ(harness_.viewController().presentedViewController(), nullptr);
    settle();
    EXPECT_TRUE(callbacks_->take().empty());
}

TEST_F(GameCenterManagerTest, AnswersArriveInTheNextFrameOnTheMainThread) {
    manager_->login();
    settle();
    // The service works in request order. The first two loads run before the reports and find
    // nothing, the second two find one achievement and the FLEECE board, and the reset comes last
    // so that it can't affect either count.
    manager_->loadAchievements();
    manager_->loadLeaderboards();
    manager_->reportAchievement("ACH_WIN", 50);
    manager_->reportScore("FLEECE", 12);
    manager_->loadAchievements();
    manager_->loadLeaderboards();
    manager_->resetAchievements();
    GameCenterService::shared().drain();
    // The login was delivered by the earlier settle() and has not been taken yet, so it is the
    // only entry expected here.
    EXPECT_EQ(callbacks_->take(), (std::vector<std::string>{"login"})) << "nothing from the service's thread";
    harness_.frame();
    // A single frame delivers all seven waiting answers, in the order of the requests.
    EXPECT_EQ(
        callbacks_->take(),
        (std::vector<std::string>{"achievementsLoaded 0", "leaderboardsLoaded", "achievementReported", "scoreReported",
                                  "achievementsLoaded 1", "leaderboardsLoaded FLEECE", "achievementsReset"}));
    for (std::thread::id thread : callbacks_->threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(GameCenterManagerTest, ViewsReportTheirDismissalAsTheyShould) {
    manager_->login();
    settle();
    // Discards the login entry, which would otherwise show up in the first case's comparison.
    callbacks_->take();
    struct Case {
        std::function<void()> show;
        platform::GKGameCenterViewControllerState state;
        std::vector<std::string> told;
    };
    // The first two cases open the same kind of view and differ only in the report: closing the
    // general leaderboards view tells the listener nothing, while closing a single board's view
    // does.
    Case cases[] = {
        {[&] { manager_->showLeaderboardsView(); }, platform::GKGameCenterViewControllerState::Leaderboards, {}},
        {[&] { manager_->showLeaderboardView("FLEECE"); },
         platform::GKGameCenterViewControllerState::Leaderboards,
         {"leaderboardViewDismissed"}},
        {[&] { manager_->showAchievementsView(); },
         platform::GKGameCenterViewControllerState::Achievements,
         {"achievementViewDismissed"}},
    };
    for (const Case &c : cases) {
        c.show();
        auto view = std::dynamic_pointer_cast<platform::GKGameCenterViewController>(
            harness_.viewController().presentedViewController());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->viewState, c.state);
        // The dismissal and its callback happen inside this call, so unlike the service's answers
        // they are checked without a frame.
        view->finish();
        EXPECT_EQ(harness_.viewController().presentedViewController(), nullptr);
        EXPECT_EQ(callbacks_->take(), c.told);
    }
}

} // namespace
} // namespace vuz
