#include "backends/ios/launcher/GameCenterManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/ios/IOSUIViewController.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "engine/ZerelGame.h"
#include "platform/GameKit/GKGameCenterViewController.h"
#include "platform/GameKit/GKLocalPlayer.h"
#include "platform/GameKit/GameCenterService.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/SystemViews.h"
#include "support/ios/VirtualDisplay.h"

namespace vuz {
namespace {

using platform::GameCenterService;
using platform::SystemViewController;
using SigninStatus = zerel::ZerelBackend::SigninStatus;
namespace desktop = test::desktop;
namespace systemview = test::systemview;

constexpr int RETURN = 0x28, ESCAPE = 0x29;

// The game object without its art: these tests follow only the views the platform shows for it.
class BareGame : public zerel::ZerelGame {
public:
    using ZerelGame::ZerelGame;
    void create() override {}
};

class BareLauncher : public IOSLauncher {
public:
    Ref<zerel::ZerelGame> createGame(std::shared_ptr<zerel::ZerelBackend> backend) override {
        return make<BareGame>(std::move(backend));
    }
};

// The launcher's own answers to the game, with the views' dismissals counted.
class CountingCallbacks : public IOSLauncher::GameCenterCallbacks {
public:
    using GameCenterCallbacks::GameCenterCallbacks;
    void leaderboardViewDismissed() override { told.push_back("leaderboardViewDismissed"); }
    void achievementViewDismissed() override { told.push_back("achievementViewDismissed"); }
    std::vector<std::string> take() { return std::exchange(told, {}); }
    std::vector<std::string> told;
};

// The launched game in a window of a virtual X server, on the local game service with the given sign-in, and a
// player whose name needs more than ASCII.
class SystemViewsTest : public ::testing::Test {
protected:
    explicit SystemViewsTest(GameCenterService::SignIn outcome = GameCenterService::SignIn::SignedIn)
        : outcome_(outcome) {}

    void SetUp() override {
        if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
        if (const char *user = std::getenv("USER")) user_ = user;
        setenv("USER", "\xd0\x90\xd0\xbd\xd1\x8f Zo\xc3\xab", 1);
        harness_ = std::make_unique<test::IOSHarness>(launcher_, platform::SimulatedDevice(), "x11");
        GameCenterService::shared().drain();
        GameCenterService::shared().configure(outcome_);
        harness_->launch();
        harness_->frame();
        callbacks_ = make<CountingCallbacks>(*launcher_);
        manager_ = make<GameCenterManager>(callbacks_);
    }
    void TearDown() override {
        GameCenterService::shared().drain();
        harness_.reset();
        if (user_)
            setenv("USER", user_->c_str(), 1);
        else
            unsetenv("USER");
    }

    zerel::ZerelBackend &backend() { return *launcher_->game->backend; }
    // The service's answers, then the frames that hand them over and draw.
    void settle() {
        GameCenterService::shared().drain();
        harness_->frame();
        GameCenterService::shared().drain();
        harness_->frame();
    }
    // The view shown now, which the game's controller presents, in its own window.
    SystemViewController *shown() {
        SystemViewController *view = systemview::shown();
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        EXPECT_EQ(view, harness_->viewController().presentedViewController().get());
        EXPECT_NE(view->windowId(), 0u);
        return view;
    }
    void expectGone() {
        EXPECT_EQ(systemview::shown(), nullptr);
        EXPECT_EQ(harness_->viewController().presentedViewController(), nullptr);
    }
    static std::vector<std::string> lines(SystemViewController &view) {
        std::vector<std::string> texts;
        for (const SystemViewController::Line &line : view.content().lines)
            texts.push_back(line.text);
        return texts;
    }
    void signIn() {
        backend().beginUserInitiatedSignIn();
        settle();
    }

    GameCenterService::SignIn outcome_;
    std::optional<std::string> user_;
    std::shared_ptr<BareLauncher> launcher_ = std::make_shared<BareLauncher>();
    std::unique_ptr<test::IOSHarness> harness_;
    Ref<CountingCallbacks> callbacks_;
    Ref<GameCenterManager> manager_;
};

const std::string PLAYER = "\xd0\x90\xd0\xbd\xd1\x8f Zo\xc3\xab";

TEST_F(SystemViewsTest, TheLeaderboardsViewShowsTheBoardsBestFirstWithTheRankAndCloses) {
    signIn();
    backend().submitToLeaderboard(500, "leaderboard_quest_for_the_fleece");
    backend().submitToLeaderboard(7, "leaderboard_deepest_victory");
    settle();

    // The descent lobby's leaderboards button, twice: Done clicked, then Escape.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        backend().viewAllLeaderboards();
        settle();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->content().title, "Leaderboards");
        EXPECT_EQ(lines(*view), (std::vector<std::string>{"FLEECE", "1.\t" + PLAYER + "\t500", "Your rank: 1 of 1",
                                                          "leaderboard_deepest_victory", "1.\t" + PLAYER + "\t7",
                                                          "Your rank: 1 of 1"}));
        if (round == 0) {
            EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-leaderboards.png"), 200);
            EXPECT_TRUE(systemview::click(*view, "Done"));
        } else {
            desktop::keyStroke(ESCAPE);
        }
        harness_->frame();
        expectGone();
    }

    // One board, by the adapter: its dismissal is told once, whichever way it goes.
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        manager_->showLeaderboardView(round == 2 ? "NoSuchBoard" : "FLEECE");
        settle();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        if (round == 2) {
            EXPECT_EQ(lines(*view), std::vector<std::string>{"No scores yet."});
            harness_->viewController().dismissViewController(false, nullptr);
        } else {
            EXPECT_EQ(view->content().title, "FLEECE");
            EXPECT_EQ(lines(*view), (std::vector<std::string>{"1.\t" + PLAYER + "\t500", "Your rank: 1 of 1"}));
            desktop::keyStroke(round == 0 ? RETURN : ESCAPE);
            desktop::keyStroke(RETURN);
        }
        harness_->frame();
        expectGone();
        EXPECT_EQ(callbacks_->take(), std::vector<std::string>{"leaderboardViewDismissed"});
    }
}

TEST_F(SystemViewsTest, TheAchievementsViewShowsProgressAndCompletionAndCloses) {
    signIn();
    backend().setProgressAchievement("ACH_BOMB_KILLS", 30, 10);
    backend().unlockAchievement("ACH_WIN");
    settle();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        manager_->showAchievementsView();
        settle();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->content().title, "Achievements");
        EXPECT_EQ(lines(*view),
                  (std::vector<std::string>{"ACH_BOMB_KILLS\t30%  In progress", "ACH_WIN\t100%  \u2713 Completed"}));
        if (round == 0) {
            EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-achievements.png"), 200);
            EXPECT_TRUE(systemview::click(*view, "Done"));
        } else {
            desktop::closeWindow(view->windowId());
        }
        harness_->frame();
        expectGone();
        EXPECT_EQ(callbacks_->take(), std::vector<std::string>{"achievementViewDismissed"});
    }
}

class SignInWindowTest : public SystemViewsTest {
protected:
    SignInWindowTest() : SystemViewsTest(GameCenterService::SignIn::NeedsSignInView) {}
};

TEST_F(SignInWindowTest, TheSignInViewNamesThePlayerAndAnswersTheServiceEachTime) {
    backend().beginUserInitiatedSignIn();
    settle();
    SystemViewController *view = shown();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<platform::GKLocalPlayer::SignInViewController *>(view), nullptr);
    EXPECT_EQ(lines(*view).front(), PLAYER);
    EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-sign-in.png"), 200);
    EXPECT_TRUE(systemview::click(*view, "Not Now"));
    settle();
    expectGone();
    EXPECT_EQ(launcher_->game->getOnlineGameServiceStatus(), SigninStatus::FAILED);

    // Asked again, the view shows again; Enter signs in.
    backend().beginUserInitiatedSignIn();
    settle();
    ASSERT_NE(shown(), nullptr);
    desktop::keyStroke(RETURN);
    settle();
    expectGone();
    EXPECT_EQ(launcher_->game->getOnlineGameServiceStatus(), SigninStatus::LOGGED_IN);
}

TEST_F(SystemViewsTest, TheMailComposerSendsOnlyWhenSentAndClosesEveryWay) {
    auto outbox = [] {
        std::vector<std::string> mails;
        std::error_code error;
        for (const auto &entry :
             std::filesystem::directory_iterator(platform::MFMailComposeViewController::outbox(), error)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            mails.push_back(text.str());
        }
        return mails;
    };
    const std::string subject = "\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0 \xc5\x81\xc3\xb3"
                                "d\xc5\xba";
    const std::string body = "Zo\xc3\xab \xc3\xa9"
                             "crit:\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82";
    struct Case {
        const char *name;
        std::function<void(SystemViewController &)> answer;
        bool sends;
    };
    Case cases[] = {
        {"Cancel clicked", [](SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Cancel")); }, false},
        {"Escape", [](SystemViewController &) { desktop::keyStroke(ESCAPE); }, false},
        {"dismissed by the game",
         [this](SystemViewController &) { harness_->viewController().dismissViewController(false, nullptr); }, false},
        {"Send clicked", [](SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Send")); }, true},
        {"Enter", [](SystemViewController &) { desktop::keyStroke(RETURN); }, true},
    };
    size_t sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend().mailTo("support@example.org", subject, body);
        harness_->frame();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(lines(*view), (std::vector<std::string>{"To: support@example.org", "Subject: " + subject, "",
                                                          "Zo\xc3\xab \xc3\xa9"
                                                          "crit:",
                                                          "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"}));
        if (sent == 0 && c.sends) {
            EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-mail.png"), 200);
        }
        EXPECT_EQ(outbox().size(), sent) << "nothing is sent while the composer is up";
        c.answer(*view);
        harness_->frame();
        expectGone();
        sent += c.sends ? 1 : 0;
        EXPECT_EQ(outbox().size(), sent);
    }
    EXPECT_EQ(outbox().front(), "To: support@example.org\r\nSubject: " + subject +
                                    "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body);
}

} // namespace
} // namespace vuz
