#pragma once
// The game service's own view of achievements or leaderboards. On the desktop it is drawn in a window of its
// own (see SystemViewController) with what the local service holds: a leaderboard's entries best first with
// the local player's rank (one leaderboard, or all of them), or each achievement with its progress, under the
// titles the game configures, in the desktop's language. Its "Done" button (Enter, Escape) tells the delegate,
// which dismisses it; one dismissed by its presenter tells the delegate too.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/UIKit/SystemViewController.h"
#include "platform/UIKit/SystemViewText.h"

namespace platform {

class GKGameCenterViewController;

class GKGameCenterControllerDelegate {
public:
    virtual ~GKGameCenterControllerDelegate() = default;
    virtual void gameCenterViewControllerDidFinish(GKGameCenterViewController &controller) = 0;
};

enum class GKGameCenterViewControllerState { Default, Leaderboards, Achievements };

class GKGameCenterViewController : public SystemViewController {
public:
    // Not owned; may be null.
    GKGameCenterControllerDelegate *gameCenterDelegate = nullptr;
    GKGameCenterViewControllerState viewState = GKGameCenterViewControllerState::Default;
    std::string leaderboardIdentifier;

    // The player closes the view.
    void finish() { press(0); }

    // Starts loading what the view shows from the service.
    void viewDidAppear(bool animated) override;
    Content content() override;

protected:
    void answer(int button) override;

private:
    // Filled on the service's thread.
    struct Loaded {
        std::mutex lock;
        bool done = false;
        std::vector<Line> lines;
        // One leaderboard's title; empty until loaded.
        std::string title;
    };
    std::shared_ptr<Loaded> loaded_ = std::make_shared<Loaded>();
    std::string language_ = SystemViewText::language();
};

} // namespace platform
