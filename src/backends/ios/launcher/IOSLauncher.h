#pragma once
// The game's entry point on the phone and its application delegate: it starts the platform's loop, and when
// launching finishes it builds the start-up options, the game-service adapter and the game, giving the game
// the platform's services beyond the engine's (bundle versions, mail, the online game service, safe insets).

#include <optional>
#include <string>

#include "backends/ios/IOSApplication.h"
#include "backends/ios/launcher/GameCenterListener.h"
#include "engine/ZerelBackend.h"
#include "platform/MessageUI/MFMailComposeViewController.h"

namespace zerel {
class ZerelGame;
}

namespace vuz {

class GameCenterManager;

class IOSLauncher : public IOSApplication::Delegate {
public:
    // The game's platform interface on the phone.
    class PlatformBackend : public zerel::ZerelBackend {
    public:
        explicit PlatformBackend(IOSLauncher &launcher) : launcher_(launcher) {}
        int32_t getVersionCode() override;
        std::string getVersionString() override;
        std::string getPlatform() override { return "ios"; }
        bool canSendMail() override;
        void mailTo(const std::string &to, const std::string &subject, const std::string &body) override;
        std::string getDebugInfo() override { return ""; }
        void setWakeLock(bool) override {}
        void beginUserInitiatedSignIn() override;
        void signOut() override {}
        void unlockAchievement(const std::string &id) override;
        void resetAchievements() override;
        void setProgressAchievement(const std::string &id, int32_t percent, int32_t max) override;
        void syncUnlocks() override;
        void syncChallengeProgress() override {}
        void submitToLeaderboard(int32_t score, const std::string &leaderboardId) override;
        void viewAllLeaderboards() override;
        void reportEvent(const std::optional<std::string> &, const std::optional<std::string> &,
                         const std::optional<std::string> &) override {}
        std::array<float, 2> getInsets() override;

    private:
        IOSLauncher &launcher_;
    };

    // Carries the game service's answers to the game (on the main thread, where the adapter delivers them).
    class GameCenterCallbacks : public Object, public GameCenterListener {
    public:
        explicit GameCenterCallbacks(IOSLauncher &launcher) : launcher_(launcher) {}
        void playerLoginCompleted() override;
        void playerLoginFailed(const platform::NSErrorRef &error) override;
        void achievementReportCompleted() override {}
        void achievementReportFailed(const platform::NSErrorRef &) override {}
        void achievementsLoadCompleted(const std::vector<std::shared_ptr<platform::GKAchievement>> &list) override;
        void achievementsLoadFailed(const platform::NSErrorRef &) override {}
        void achievementsResetCompleted() override {}
        void achievementsResetFailed(const platform::NSErrorRef &) override {}
        void scoreReportCompleted() override {}
        void scoreReportFailed(const platform::NSErrorRef &) override {}
        void leaderboardsLoadCompleted(const std::vector<std::shared_ptr<platform::GKLeaderboard>> &) override {}
        void leaderboardsLoadFailed(const platform::NSErrorRef &) override {}
        void leaderboardViewDismissed() override {}
        void achievementViewDismissed() override {}

    private:
        IOSLauncher &launcher_;
    };

    // Closes the mail composer when the user is done with it, whatever the outcome.
    class MailComposeDelegate : public platform::MFMailComposeViewControllerDelegate {
    public:
        explicit MailComposeDelegate(PlatformBackend &backend) : backend_(backend) {}
        void didFinish(platform::MFMailComposeViewController &controller, platform::MFMailComposeResult result,
                       platform::NSErrorRef error) override;

    private:
        [[maybe_unused]] PlatformBackend &backend_;
    };

    // Runs the application until it ends; the process's exit status.
    static int main(int argc, char **argv);
    Ref<IOSApplication> createApplication() override;
    // The game object the application runs, with the content joined to it (tests make a recording one).
    virtual Ref<zerel::ZerelGame> createGame(std::shared_ptr<zerel::ZerelBackend> backend);
    // The running application's view controller, on which every view the game shows is presented.
    static Ref<IOSUIViewController> getViewController();
    static std::optional<std::string> getInfoDictionaryValue(const std::string &key);

    // Made by createApplication; the game may be replaced before launch ends (tests do).
    Ref<zerel::ZerelGame> game;
    Ref<GameCenterManager> gcManager;
};

} // namespace vuz
