#pragma once
// A thin adapter over the game service (GameKit): signs the local player in, reports achievement percentages
// and scores, loads and resets achievements, loads leaderboards and shows the service's views on the
// launcher's view controller. Every outcome goes to the one listener, and always on the main thread: the
// service answers on its own thread, so those answers are posted (Application::postRunnable) and reach the
// listener in the next frame; a refusal for a player who is not signed in is told at once.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Foundation/NSError.h"
#include "platform/GameKit/GKGameCenterViewController.h"
#include "vuz/utils/Object.h"

namespace platform {
class GKLeaderboard;
}

namespace vuz {

class GameCenterListener;

class GameCenterManager : public Object, public platform::GKGameCenterControllerDelegate {
public:
    // The error domain of the adapter's own errors, and the code of a request without a signed-in player.
    static inline const std::string GCM_DOMAIN = "GameCenterManager";
    static constexpr int64_t GCM_ERROR_NOT_AUTHENTICATED = -1024;

    explicit GameCenterManager(Ref<GameCenterListener> listener) : listener_(std::move(listener)) {}

    // Sets the local player's authenticate handler (replacing any earlier one), which starts a sign-in.
    void login();
    void reportAchievement(const std::string &id);
    void reportAchievement(const std::string &id, double percent);
    void loadAchievements();
    void resetAchievements();
    void reportScore(const std::string &leaderboardId, int64_t value);
    void loadLeaderboards();
    static std::string getLeaderboardId(const platform::GKLeaderboard &leaderboard);
    // Shown only to a signed-in player.
    void showAchievementsView();
    void showLeaderboardsView();
    void showLeaderboardView(const std::string &leaderboardId);

    void gameCenterViewControllerDidFinish(platform::GKGameCenterViewController &controller) override;
    // The error of a request without a signed-in player.
    static platform::NSErrorRef notAuthenticatedError();

private:
    // Runs the call on the main thread: posted from another thread, at once on the main thread.
    static void toMain(Ref<GameCenterListener> listener, std::function<void(GameCenterListener &)> call);
    void showView(platform::GKGameCenterViewControllerState state, const std::string &leaderboardId);

    Ref<GameCenterListener> listener_;
};

} // namespace vuz
