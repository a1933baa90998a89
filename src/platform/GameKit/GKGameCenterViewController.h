#pragma once
// The game service's own view of achievements or leaderboards. The stand-in shows nothing; the player's side
// (a test) closes it, which tells the delegate.

#include <string>

#include "platform/UIKit/UIViewController.h"

namespace platform {

class GKGameCenterViewController;

class GKGameCenterControllerDelegate {
public:
    virtual ~GKGameCenterControllerDelegate() = default;
    virtual void gameCenterViewControllerDidFinish(GKGameCenterViewController &controller) = 0;
};

enum class GKGameCenterViewControllerState { Default, Leaderboards, Achievements };

class GKGameCenterViewController : public UIViewController {
public:
    // Not owned; may be null.
    GKGameCenterControllerDelegate *gameCenterDelegate = nullptr;
    GKGameCenterViewControllerState viewState = GKGameCenterViewControllerState::Default;
    std::string leaderboardIdentifier;

    // The player closes the view.
    void finish() {
        if (gameCenterDelegate != nullptr) gameCenterDelegate->gameCenterViewControllerDidFinish(*this);
    }
};

} // namespace platform
