/*
 * Turns each request into a GameKit call and its answer into one listener call. Reports, loads and
 * resets share one shape: refuse at once when nobody is signed in, otherwise start the service
 * call with a completion block that passes through toMain. The blocks capture the listener and not
 * the manager, so a late answer needs only the listener. Views take another path: showView
 * presents them with the manager as delegate, and gameCenterViewControllerDidFinish closes them
 * and picks the callback. Signing in through login has to come first, since the other requests
 * depend on the player's state.
 */
#include "backends/ios/launcher/GameCenterManager.h"

#include <cstdio>

#include "backends/ios/IOSUIViewController.h"
#include "backends/ios/launcher/GameCenterListener.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "platform/GameKit/GKAchievement.h"
#include "platform/GameKit/GKLeaderboard.h"
#include "platform/GameKit/GKLocalPlayer.h"
#include "platform/GameKit/GKScore.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"

namespace vuz {

// Carries the adapter's own domain, by which a listener can tell a refusal made here from an error
// of the service.
platform::NSErrorRef GameCenterManager::notAuthenticatedError() {
    return std::make_shared<platform::NSError>(
        platform::NSError{GCM_DOMAIN, GCM_ERROR_NOT_AUTHENTICATED, "Local player is unauthenticated"});
}

void GameCenterManager::toMain(Ref<GameCenterListener> listener, std::function<void(GameCenterListener &)> call) {
    // Without an application there is no frame queue to post to, so the call runs at once on
    // whichever thread asked.
    if (Vuz::app == nullptr) {
        call(*listener);
        return;
    }
    // Both captures are by value because the runnable runs after this method, and usually the
    // block that called it, has returned.
    Vuz::app->postRunnable([listener, call = std::move(call)] { call(*listener); });
}

void GameCenterManager::login() {
    std::puts("GameCenterManager.login");
    std::fflush(stdout);
    // GameKit may call this handler more than once: first with a sign-in view to present, then
    // again with the result once the player has dealt with that view.
    platform::GKLocalPlayer::localPlayer().setAuthenticateHandler(
        [listener = listener_](std::shared_ptr<platform::UIViewController> signInView, platform::NSErrorRef error) {
            // Presenting and the listener both belong to the main thread.
            toMain(listener, [signInView, error](GameCenterListener &listener) {
                // A sign-in view means the outcome is still open, so the listener hears nothing
                // yet. The null test on the controller covers a time when no application is
                // running to present on.
                if (signInView != nullptr) {
                    std::puts("GameCenterManager.presentViewController");
                    std::fflush(stdout);
                    if (Ref<IOSUIViewController> controller = IOSLauncher::getViewController())
                        controller->presentViewController(signInView, true, nullptr);
                } else if (platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
                    // The player's state is read here, when the posted call runs, and not when the
                    // service answered. The state decides between success and failure; the error
                    // is only passed along.
                    listener.playerLoginCompleted();
                } else {
                    listener.playerLoginFailed(error);
                }
            });
        });
}

void GameCenterManager::reportAchievement(const std::string &id) {
    reportAchievement(id, 100.0);
}

void GameCenterManager::reportAchievement(const std::string &id, double percent) {
    // The refusal reaches the listener before this method returns, so a caller must be ready for
    // the callback inside its own call. The same holds for the other requests that report a
    // refusal.
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
        listener_->achievementReportFailed(notAuthenticatedError());
        return;
    }
    auto achievement = std::make_shared<platform::GKAchievement>(id);
    // The scale is 0 to 100 and not 0 to 1: a quarter done is 25.0.
    achievement->percentComplete = percent;
    // GameKit shows its own banner for a finished achievement only when this flag is set.
    achievement->showsCompletionBanner = true;
    platform::GKAchievement::reportAchievements({achievement}, [listener = listener_](platform::NSErrorRef error) {
        toMain(listener, [error](GameCenterListener &listener) {
            if (error != nullptr)
                listener.achievementReportFailed(error);
            else
                listener.achievementReportCompleted();
        });
    });
}

void GameCenterManager::loadAchievements() {
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
        listener_->achievementsLoadFailed(notAuthenticatedError());
        return;
    }
    platform::GKAchievement::loadAchievements(
        [listener = listener_](std::optional<platform::GKAchievement::Achievements> loaded,
                               platform::NSErrorRef error) {
            // A missing list counts as an empty one.
            platform::GKAchievement::Achievements list = loaded.value_or(platform::GKAchievement::Achievements());
            // The error decides: a partial list that came along with one is dropped. The list is
            // captured by value, as the block's own copy is gone when the posted call runs.
            toMain(listener, [error, list](GameCenterListener &listener) {
                if (error != nullptr)
                    listener.achievementsLoadFailed(error);
                else
                    listener.achievementsLoadCompleted(list);
            });
        });
}

void GameCenterManager::resetAchievements() {
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
        listener_->achievementsResetFailed(notAuthenticatedError());
        return;
    }
    // Clears the player's achievements at the service; the progress stored on the device is not
    // touched here.
    platform::GKAchievement::resetAchievements([listener = listener_](platform::NSErrorRef error) {
        toMain(listener, [error](GameCenterListener &listener) {
            if (error != nullptr)
                listener.achievementsResetFailed(error);
            else
                listener.achievementsResetCompleted();
        });
    });
}

void GameCenterManager::reportScore(const std::string &leaderboardId, int64_t value) {
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
        listener_->scoreReportFailed(notAuthenticatedError());
        return;
    }
    auto score = std::make_shared<platform::GKScore>();
    score->value = value;
    // The score itself names its leaderboard, since reportScores takes a list whose entries may go
    // to different ones.
    score->leaderboardIdentifier = leaderboardId;
    platform::GKScore::reportScores({score}, [listener = listener_](platform::NSErrorRef error) {
        toMain(listener, [error](GameCenterListener &listener) {
            if (error != nullptr)
                listener.scoreReportFailed(error);
            else
                listener.scoreReportCompleted();
        });
    });
}

void GameCenterManager::loadLeaderboards() {
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) {
        listener_->leaderboardsLoadFailed(notAuthenticatedError());
        return;
    }
    platform::GKLeaderboard::loadLeaderboards(
        [listener = listener_](std::optional<platform::GKLeaderboard::Leaderboards> loaded,
                               platform::NSErrorRef error) {
            // Unwrapped before posting, so the listener gets a plain list, empty when the service
            // sent none.
            platform::GKLeaderboard::Leaderboards list = loaded.value_or(platform::GKLeaderboard::Leaderboards());
            toMain(listener, [error, list](GameCenterListener &listener) {
                if (error != nullptr)
                    listener.leaderboardsLoadFailed(error);
                else
                    listener.leaderboardsLoadCompleted(list);
            });
        });
}

std::string GameCenterManager::getLeaderboardId(const platform::GKLeaderboard &leaderboard) {
    return leaderboard.identifier;
}

// Unlike the other requests, this one returns silently when the player is not signed in or there
// is no view controller. An empty leaderboardId asks for no particular leaderboard.
void GameCenterManager::showView(platform::GKGameCenterViewControllerState state, const std::string &leaderboardId) {
    if (!platform::GKLocalPlayer::localPlayer().isAuthenticated()) return;
    Ref<IOSUIViewController> controller = IOSLauncher::getViewController();
    if (controller == nullptr) return;
    auto view = std::make_shared<platform::GKGameCenterViewController>();
    // The manager is the delegate, so it has to live for as long as the view is on screen.
    view->gameCenterDelegate = this;
    view->viewState = state;
    // The identifier is also the view's memory of how it was opened:
    // gameCenterViewControllerDidFinish reads it back, and an empty one on a leaderboards view
    // means all of them.
    view->leaderboardIdentifier = leaderboardId;
    controller->presentViewController(view, true, nullptr);
}

void GameCenterManager::showAchievementsView() {
    showView(platform::GKGameCenterViewControllerState::Achievements, "");
}

void GameCenterManager::showLeaderboardsView() {
    showView(platform::GKGameCenterViewControllerState::Leaderboards, "");
}

void GameCenterManager::showLeaderboardView(const std::string &leaderboardId) {
    showView(platform::GKGameCenterViewControllerState::Leaderboards, leaderboardId);
}

// GameKit leaves closing the view to its delegate, so without the dismissal below it would stay on
// screen.
void GameCenterManager::gameCenterViewControllerDidFinish(platform::GKGameCenterViewController &controller) {
    Ref<GameCenterListener> listener = listener_;
    // The all-leaderboards view reports nothing; the other two report once they are gone.
    std::function<void()> dismissed;
    // The achievements state is tested first because that view also has an empty identifier and
    // would otherwise look like the silent case.
    if (controller.viewState == platform::GKGameCenterViewControllerState::Achievements)
        dismissed = [listener] { listener->achievementViewDismissed(); };
    else if (!controller.leaderboardIdentifier.empty())
        dismissed = [listener] { listener->leaderboardViewDismissed(); };
    // For the all-leaderboards view the completion is an empty function; the view is dismissed all
    // the same.
    controller.dismissViewController(true, dismissed);
}

} // namespace vuz
