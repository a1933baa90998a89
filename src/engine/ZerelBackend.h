#pragma once
// The platform's services beyond the engine's, as the game object uses them: version and platform names, the
// mail composer, the online game service (sign-in, achievements, leaderboards), analytics events and the safe
// insets. The platform layer implements it and hands it to the game object; no operation reports a failure.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zerel {

class ZerelBackend {
public:
    enum class SigninStatus { RESET, LOGGED_IN, FAILED };

    virtual ~ZerelBackend() = default;

    // The installed build; 0 when unknown.
    virtual int32_t getVersionCode() = 0;
    virtual std::string getVersionString() = 0;
    // "ios", "android", "html", ...
    virtual std::string getPlatform() = 0;
    virtual bool canSendMail() = 0;
    // Opens a message to send; what becomes of it is not reported.
    virtual void mailTo(const std::string &to, const std::string &subject, const std::string &body) = 0;
    virtual std::string getDebugInfo() = 0;
    virtual void setWakeLock(bool keepScreenOn) = 0;
    // The outcome arrives later through ZerelGame::setOnlineGameServiceStatus.
    virtual void beginUserInitiatedSignIn() = 0;
    virtual void signOut() = 0;
    virtual void unlockAchievement(const std::string &id) = 0;
    virtual void resetAchievements() = 0;
    // percent of 100; max is the achievement's largest progress.
    virtual void setProgressAchievement(const std::string &id, int32_t percent, int32_t max) = 0;
    // The answer arrives as one ZerelGame::syncAchievementState call per achievement.
    virtual void syncUnlocks() = 0;
    virtual void syncChallengeProgress() = 0;
    virtual void submitToLeaderboard(int32_t score, const std::string &leaderboardId) = 0;
    virtual void viewAllLeaderboards() = 0;
    virtual void reportEvent(const std::optional<std::string> &a, const std::optional<std::string> &b,
                             const std::optional<std::string> &c) = 0;
    // The safe-area insets in pixels: top, then bottom.
    virtual std::array<float, 2> getInsets() = 0;

    static std::string_view nameOf(SigninStatus status) {
        switch (status) {
        case SigninStatus::LOGGED_IN:
            return "LOGGED_IN";
        case SigninStatus::FAILED:
            return "FAILED";
        default:
            return "RESET";
        }
    }
};

} // namespace zerel
