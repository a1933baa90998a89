/*
 * Checks the views that the platform puts over the running game: leaderboards, achievements,
 * sign-in and the mail composer. The fixture launches the game in a virtual X display, and a test
 * asks for a view through the game's backend or through the fixture's own GameCenterManager. It
 * then runs frames, takes the view from shown(), compares its text and answers it by mouse, key,
 * window close or a dismissal in code, and expectGone() confirms that it left. The game service is
 * shared by the whole process, so it is drained before it is configured and again before the
 * harness goes.
 */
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
#include "platform/UIKit/UTF16.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/SystemViews.h"
#include "support/ios/VirtualDisplay.h"

namespace vuz {
namespace {

using platform::GameCenterService;
using platform::SystemViewController;
using SigninStatus = zerel::ZerelBackend::SigninStatus;
namespace desktop = test::desktop;
namespace systemview = test::systemview;

// Key codes follow the USB HID keyboard usages, so Return is 0x28 and not its ASCII value 13.
constexpr int RETURN = 0x28, ESCAPE = 0x29, BACKSPACE = 0x2A, TAB = 0x2B;
// One bit for each modifier, given to keyStroke as its second argument.
constexpr uint16_t LEFT_SHIFT = 0x0001, LEFT_CTRL = 0x0040;

// The game object without its art: these tests follow only the views the platform shows for it.
class BareGame : public zerel::ZerelGame {
public:
    using ZerelGame::ZerelGame;
    // The base version is deliberately not called, so nothing it would set up exists here. The
    // tests touch only the game's backend and its online service status.
    void create() override {}
};

class BareLauncher : public IOSLauncher {
public:
    // The launcher's backend goes into the game, and the tests reach it again through
    // launcher_->game->backend.
    Ref<zerel::ZerelGame> createGame(std::shared_ptr<zerel::ZerelBackend> backend) override {
        return make<BareGame>(std::move(backend));
    }
};

// The launcher's own answers to the game, with the views' dismissals counted.
class CountingCallbacks : public IOSLauncher::GameCenterCallbacks {
public:
    using GameCenterCallbacks::GameCenterCallbacks;
    // Both overrides only record the call and leave the base's answer out. The names are kept in
    // call order, so a wrong or a second dismissal shows up in the compared list.
    void leaderboardViewDismissed() override { told.push_back("leaderboardViewDismissed"); }
    void achievementViewDismissed() override { told.push_back("achievementViewDismissed"); }
    // Empties the record as it returns it, so each round of a test compares only its own
    // dismissals.
    std::vector<std::string> take() { return std::exchange(told, {}); }
    std::vector<std::string> told;
};

// The launched game in a window of a virtual X server, on the local game service with the given sign-in, and a
// player whose name needs more than ASCII; the game's bundle, on an English desktop.
class SystemViewsTest : public ::testing::Test {
protected:
    // A derived fixture picks another sign-in outcome here, because SetUp() configures the service
    // before a test body could change it.
    explicit SystemViewsTest(GameCenterService::SignIn outcome = GameCenterService::SignIn::SignedIn)
        : outcome_(outcome) {}

    void SetUp() override {
        if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        // A missing Xvfb skips the test, but one that is installed and does not start is a
        // failure.
        ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
        if (const char *user = std::getenv("USER")) user_ = user;
        // The views are expected to show this name as the player's, so it is set before the
        // harness is built. It must stay byte for byte the same as PLAYER below.
        setenv("USER", "\xd0\x90\xd0\xbd\xd1\x8f Zo\xc3\xab", 1);
        harness_ = std::make_unique<test::IOSHarness>(launcher_, platform::SimulatedDevice(), "x11");
        // The drain comes first so that answers still owed to an earlier test are not mixed with
        // the outcome configured next. That outcome must be in place before launch().
        GameCenterService::shared().drain();
        GameCenterService::shared().configure(outcome_);
        harness_->launch();
        harness_->frame();
        // This manager is the test's own, with callbacks that record. Views opened through
        // backend() leave no entry here: the leaderboards test closes two of those, and its first
        // take() still expects a single entry.
        callbacks_ = make<CountingCallbacks>(*launcher_);
        manager_ = make<GameCenterManager>(callbacks_);
    }
    void TearDown() override {
        // Pending answers are delivered while the launched game still exists; only then is the
        // harness destroyed.
        GameCenterService::shared().drain();
        harness_.reset();
        // An unset USER is told apart from an empty one by the optional, so it is unset again and
        // not left as an empty string.
        if (user_)
            setenv("USER", user_->c_str(), 1);
        else
            unsetenv("USER");
    }

    zerel::ZerelBackend &backend() { return *launcher_->game->backend; }
    // The service's answers, then the frames that hand them over and draw.
    void settle() {
        // Two rounds are run so that a request made during the first frame also gets its answer,
        // and the second frame hands that answer over and draws it.
        GameCenterService::shared().drain();
        harness_->frame();
        GameCenterService::shared().drain();
        harness_->frame();
    }
    // The view shown now, which the game's controller presents, in its own window.
    SystemViewController *shown() {
        // Failures here are EXPECTs because gtest's ASSERT macros need a function returning void.
        // Null is returned instead, and a caller must check for it before using the view.
        SystemViewController *view = systemview::shown();
        EXPECT_NE(view, nullptr);
        if (view == nullptr) return nullptr;
        // The view found by the test support and the one held by the game's view controller must
        // be the same object.
        EXPECT_EQ(view, harness_->viewController().presentedViewController().get());
        EXPECT_NE(view->windowId(), 0u);
        return view;
    }
    void expectGone() {
        // Both records are checked, since a window could close while the controller still counts
        // the view as presented, which would get in the way of the next one.
        EXPECT_EQ(systemview::shown(), nullptr);
        EXPECT_EQ(harness_->viewController().presentedViewController(), nullptr);
    }
    // The lines, then each field's label and text.
    static std::vector<std::string> lines(SystemViewController &view) {
        SystemViewController::Content shown = view.content();
        std::vector<std::string> texts;
        for (const SystemViewController::Line &line : shown.lines)
            texts.push_back(line.text);
        // A field labelled "A:" that holds "b" reads "A: b", and a field without a label gives its
        // text alone. The text is converted to UTF-8 to compare with the tests' literals.
        for (const SystemViewController::Field &field : shown.fields)
            texts.push_back((field.label.empty() ? "" : field.label + " ") + platform::utf::toUtf8(field.text->text()));
        return texts;
    }
    // Enough only where the service signs the player in at once. With NeedsSignInView the view
    // would still be waiting for an answer after this returns.
    void signIn() {
        backend().beginUserInitiatedSignIn();
        settle();
    }

    GameCenterService::SignIn outcome_;
    std::optional<std::string> user_;
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let LANG decide. As
    // this member is declared before the launcher and the harness, the variables are set before
    // those are made and restored after they are gone.
    test::ScopedVariables desktop_{
        {{"ZEREL_BUNDLE", ZEREL_ASSETS}, {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", "C.UTF-8"}}};
    std::shared_ptr<BareLauncher> launcher_ = std::make_shared<BareLauncher>();
    std::unique_ptr<test::IOSHarness> harness_;
    // Declared after launcher_ and so destroyed before it, because the callbacks are constructed
    // on *launcher_.
    Ref<CountingCallbacks> callbacks_;
    Ref<GameCenterManager> manager_;
};

const std::string PLAYER = "\xd0\x90\xd0\xbd\xd1\x8f Zo\xc3\xab";

// Covers both ways in: the backend's request for all boards, and the manager's request for one
// board, which also reports the dismissal. The scores are sent after signing in and settled before
// the first view opens.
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
        // Under the titles the game configures.
        EXPECT_EQ(lines(*view),
                  (std::vector<std::string>{"The Quest for the Fleece", "1.\t" + PLAYER + "\t500", "Your rank: 1 of 1",
                                            "Deepest Victory", "1.\t" + PLAYER + "\t7", "Your rank: 1 of 1"}));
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
        // The adapter's short name FLEECE leads to the same board as the backend's
        // leaderboard_quest_for_the_fleece, so the 500 sent above is found. Rounds 0 and 1 close
        // it with Return and Escape; round 2 uses an unknown board and a dismissal in code.
        manager_->showLeaderboardView(round == 2 ? "NoSuchBoard" : "FLEECE");
        settle();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        if (round == 2) {
            EXPECT_EQ(view->content().title, "NoSuchBoard") << "a board without a title goes by its identifier";
            EXPECT_EQ(lines(*view), std::vector<std::string>{"No scores yet."});
            harness_->viewController().dismissViewController(false, nullptr);
        } else {
            EXPECT_EQ(view->content().title, "The Quest for the Fleece");
            EXPECT_EQ(lines(*view), (std::vector<std::string>{"1.\t" + PLAYER + "\t500", "Your rank: 1 of 1"}));
            desktop::keyStroke(round == 0 ? RETURN : ESCAPE);
            // A second key follows with no frame in between. The single entry expected from take()
            // shows that a view already answered does not report its dismissal again.
            desktop::keyStroke(RETURN);
        }
        harness_->frame();
        expectGone();
        EXPECT_EQ(callbacks_->take(), std::vector<std::string>{"leaderboardViewDismissed"});
    }
}

TEST_F(SystemViewsTest, TheAchievementsViewShowsProgressAndCompletionAndCloses) {
    signIn();
    // The values 30 and 10 are expected to read as 30% in progress. ACH_WIN is unlocked after this
    // call, yet it is listed first.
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
        // The game's title where it gives one, else the identifier.
        EXPECT_EQ(lines(*view),
                  (std::vector<std::string>{"ACH_WIN\t100%  \u2713 Completed", "Sapper\t30%  In progress"}));
        if (round == 0) {
            EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-achievements.png"), 200);
            EXPECT_TRUE(systemview::click(*view, "Done"));
        } else {
            // The desktop closing the window must count as a dismissal just as Done does, with the
            // same single callback.
            desktop::closeWindow(view->windowId());
        }
        harness_->frame();
        expectGone();
        EXPECT_EQ(callbacks_->take(), std::vector<std::string>{"achievementViewDismissed"});
    }
}

// The same fixture with a service that does not sign the player in by itself but asks for the
// sign-in view first.
class SignInWindowTest : public SystemViewsTest {
protected:
    SignInWindowTest() : SystemViewsTest(GameCenterService::SignIn::NeedsSignInView) {}
};

// Follows one refusal and one acceptance in the same launch. The refusal must leave the status at
// FAILED without keeping a later request from showing the view again.
TEST_F(SignInWindowTest, TheSignInViewNamesThePlayerAndAnswersTheServiceEachTime) {
    backend().beginUserInitiatedSignIn();
    settle();
    SystemViewController *view = shown();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<platform::GKLocalPlayer::SignInViewController *>(view), nullptr);
    EXPECT_EQ(lines(*view).front(), PLAYER);
    EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-sign-in.png"), 200);
    EXPECT_TRUE(systemview::click(*view, "Not Now"));
    // More than a frame is needed here: the view's answer goes to the service, and the service's
    // result has to come back before the status is read.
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

// The system's words on a desktop in another language, and what the views show there.
struct DesktopLanguage {
    // Goes into the screenshots' file names and into the test's name, where gtest accepts only
    // letters, digits and underscores; hence pt_BR and not pt-BR.
    const char *name;
    const char *lang;
    const char *signIn, *notNow, *leaderboards, *done;
    // The two boards' titles and the rank line.
    const char *fleece, *kills, *rank;
};

// Inherits the outcome that needs the sign-in view, since that view's words are part of what is
// compared.
class SystemViewsInLanguage : public SignInWindowTest, public ::testing::WithParamInterface<DesktopLanguage> {};

// The player signs in with the mouse on the sign-in view's own button and reads the leaderboards, all in the
// desktop's language whatever the game speaks.
TEST_P(SystemViewsInLanguage, TheSignInAndTheLeaderboardsSpeakTheDesktopsLanguage) {
    const DesktopLanguage &language = GetParam();
    // The game was already launched under the fixture's LANG, so the views must take up the
    // language when they are shown and not at launch. At the end of the test body the fixture's
    // variables come back, before TearDown() runs.
    test::ScopedVariables desktop(test::ScopedVariables::desktopLanguage(language.lang));
    const std::string prefix = ZEREL_SCREENSHOT_DIR "/system-view-";
    backend().beginUserInitiatedSignIn();
    settle();
    SystemViewController *view = shown();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content().buttons, (std::vector<std::string>{language.notNow, language.signIn}));
    EXPECT_GT(systemview::screenshot(*view, prefix + "sign-in-" + language.name + ".png"), 200);
    // The button is found by its translated label, so a missing translation fails here as well as
    // in the comparison above.
    EXPECT_TRUE(systemview::click(*view, language.signIn));
    settle();
    expectGone();
    EXPECT_EQ(launcher_->game->getOnlineGameServiceStatus(), SigninStatus::LOGGED_IN);

    backend().submitToLeaderboard(500, "leaderboard_quest_for_the_fleece");
    backend().submitToLeaderboard(42, "leaderboard_greatest_kill_count");
    settle();
    backend().viewAllLeaderboards();
    settle();
    view = shown();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content().title, language.leaderboards);
    EXPECT_EQ(lines(*view), (std::vector<std::string>{language.fleece, "1.\t" + PLAYER + "\t500", language.rank,
                                                      language.kills, "1.\t" + PLAYER + "\t42", language.rank}));
    EXPECT_GT(systemview::screenshot(*view, prefix + "leaderboards-" + language.name + ".png"), 200);
    EXPECT_TRUE(systemview::click(*view, language.done));
    harness_->frame();
    expectGone();
}

// The two Portuguese rows differ in most titles, so the region must be honoured and not the
// language alone. The comparison is exact: the French rank line has a no-break space before its
// colon, and a plain space would fail.
INSTANTIATE_TEST_SUITE_P(
    Languages, SystemViewsInLanguage,
    ::testing::Values(DesktopLanguage{"ru", "ru_RU.UTF-8", "Войти", "Не сейчас", "Таблицы лидеров", "Готово",
                                      "Поход за руном", "Больше всего убитых демонов", "Ваше место: 1 из 1"},
                      DesktopLanguage{"de", "de_DE.UTF-8", "Anmelden", "Jetzt nicht", "Bestenlisten", "Fertig",
                                      "Die Suche nach dem Vlies", "Die meisten erschlagenen Dämonen",
                                      "Dein Rang: 1 von 1"},
                      DesktopLanguage{"fr", "fr_FR.UTF-8", "Se connecter", "Plus tard", "Classements", "OK",
                                      "La Quête de la Toison", "Le plus de démons tués", "Votre rang\u00a0: 1 sur 1"},
                      DesktopLanguage{"pl", "pl_PL.UTF-8", "Zaloguj się", "Nie teraz", "Rankingi", "Gotowe",
                                      "Wyprawa po runo", "Najwięcej zabitych demonów", "Twoje miejsce: 1 z 1"},
                      DesktopLanguage{"pt_BR", "pt_BR.UTF-8", "Iniciar sessão", "Agora não", "Placares", "OK",
                                      "A Busca pelo Velo", "Mais demônios mortos", "Sua posição: 1 de 1"},
                      DesktopLanguage{"pt_PT", "pt_PT.UTF-8", "Iniciar sessão", "Agora não", "Tabelas de classificação",
                                      "OK", "A Demanda do Velo", "Mais demónios mortos", "A sua posição: 1 de 1"}),
    [](const ::testing::TestParamInfo<DesktopLanguage> &info) { return std::string(info.param.name); });

TEST_F(SystemViewsTest, TheMailComposerSendsOnlyWhenSentAndClosesEveryWay) {
    // Reads each file of the outbox folder whole. With the error code passed in, a folder that
    // does not exist yet gives an empty list where the other overload would throw.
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
    // The literal is split before the d because a hex escape takes in every hex digit after it:
    // \xb3d would be read as one escape too large for a char. The body below is split before its c
    // for the same reason.
    const std::string subject = "\xd0\x9e\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0 \xc5\x81\xc3\xb3"
                                "d\xc5\xba";
    const std::string body = "Zo\xc3\xab \xc3\xa9"
                             "crit:\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82";
    struct Case {
        const char *name;
        std::function<void(SystemViewController &)> answer;
        bool sends;
    };
    // The three answers that send nothing come first, so the expected count stays 0 through them
    // and then goes to 1 and 2.
    Case cases[] = {
        {"Cancel clicked", [](SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Cancel")); }, false},
        {"Escape", [](SystemViewController &) { desktop::keyStroke(ESCAPE); }, false},
        {"dismissed by the game",
         [this](SystemViewController &) { harness_->viewController().dismissViewController(false, nullptr); }, false},
        {"Send clicked", [](SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Send")); }, true},
        {"Ctrl+Enter", [](SystemViewController &) { desktop::keyStroke(RETURN, LEFT_CTRL); }, true},
    };
    // Counts the mails expected so far. Starting at 0 relies on an outbox that is empty when the
    // test begins.
    size_t sent = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend().mailTo("support@example.org", subject, body);
        // One frame is enough to present the composer, as the game service has no part in it.
        harness_->frame();
        SystemViewController *view = shown();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(lines(*view), (std::vector<std::string>{"To: support@example.org", "Subject: " + subject, body}));
        // True only for the first case that sends, so the picture is taken once.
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
    // Both sent mails have the same text, so it does not matter which one the folder lists first.
    // Header lines end in CRLF and an empty line ends the headers, while the body keeps its own
    // plain line feed.
    EXPECT_EQ(outbox().front(), "To: support@example.org\r\nSubject: " + subject +
                                    "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body);
}

// The keyboard alone: typing goes to the subject first; Enter there moves on to the message, where it starts a
// line; Tab and Shift+Tab go between the two; Ctrl+Enter sends.
TEST_F(SystemViewsTest, TheMailComposersKeysWriteTheSubjectAndAMessageOfSeveralLines) {
    backend().mailTo("support@example.org", "", "");
    harness_->frame();
    SystemViewController *view = shown();
    ASSERT_NE(view, nullptr);
    desktop::text("Bug!");
    // Takes the exclamation mark off again and leaves "Bug" as the subject.
    desktop::keyStroke(BACKSPACE);
    desktop::keyStroke(RETURN);
    desktop::text("One");
    desktop::keyStroke(RETURN);
    // The second Return makes the empty line, so the message stands at "One", an empty line, then
    // "Three".
    desktop::keyStroke(RETURN);
    desktop::text("Three");
    // Back to the subject with the caret at its end: the next text is added to "Bug" and gives
    // "Bug report".
    desktop::keyStroke(TAB);
    desktop::text(" report");
    // With two fields to go between, Shift+Tab leads from the subject to the message, where the
    // full stop lands after "Three".
    desktop::keyStroke(TAB, LEFT_SHIFT);
    desktop::text(".");
    harness_->frame();
    EXPECT_EQ(lines(*view),
              (std::vector<std::string>{"To: support@example.org", "Subject: Bug report", "One\n\nThree."}));
    EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-mail-keys.png"), 200);
    // With Ctrl held, Return must close the composer and not start another line. That the mail is
    // really written is checked by the test above.
    desktop::keyStroke(RETURN, LEFT_CTRL);
    harness_->frame();
    expectGone();
}

} // namespace
} // namespace vuz
